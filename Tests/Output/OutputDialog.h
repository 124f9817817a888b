// The real Output pane in a print dialog of a temporary root: the shipped
// PPD, nib, strings and customisation file (edited by a test when asked),
// Prologue, Initialize and Open through the core.
#pragma once

#include "OutputPlugin.h"
#include "PDECoreContext.h"
#include "TestBundle.h"
#include "UI/UIDriver.h"

#include <functional>
#include <memory>
#include <string>

inline constexpr OSType kOutputSignature = FourCC("OVOu");
inline constexpr OSType kCoreSignature = FourCC("OVCo");

using Steps = InputScript;

class OutputDialog {
public:
    using Edit = std::function<void(const CFMutableDictionaryRef& root)>;
    // extraPPD: lines appended to the queue's copy of the shipped PPD.
    explicit OutputDialog(const Edit& editCustomize = {}, bool open = true, const std::string& extraPPD = "");
    ~OutputDialog();
    OutputDialog(const OutputDialog&) = delete;
    OutputDialog& operator=(const OutputDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    const TempRoot& root() const { return root_; }
    std::string keyFile() const { return root_.driver() + "/Plist/PDECipherKeys.plist"; }
    std::string prefsFile() const { return root_.userPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist"; }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    PDEPaneShellContext* pane() const { return OutputPluginGetContextArgument(session_); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const { return UIFindControl(window(), kOutputSignature, id); }
    ControlRef coreControl(SInt32 id) const { return UIFindControl(window(), kCoreSignature, id); }

    // The stores as strings (booleans as "true"/"false"); "" when absent.
    std::string model(const char* key) const;
    std::string ticket(const char* key) const;
    std::string prefs(const char* key) const;
    bool prefsHas(const char* key) const;
    std::vector<std::pair<std::string, std::string>> summary() const;
    OSStatus sync(bool reload = false);

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

std::string Text(ControlRef control);
void SetText(WindowRef window, SInt32 id, const std::string& text);
// The menu item of the pop-up whose text is the PPD choice's text.
MenuItemIndex ItemOf(ControlRef popup, const std::string& text);
