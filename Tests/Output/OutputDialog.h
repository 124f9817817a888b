// The real Output pane in a print dialog of a temporary root: the shipped
// PPD, nib, strings and customisation file (edited by a test when asked),
// Prologue, Initialize and Open through the core.
#pragma once

#include "OutputPlugin.h"
#include "PDECoreContext.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

inline constexpr OSType kOutputSignature = UIFourCC("OVOu");
inline constexpr OSType kCoreSignature = UIFourCC("OVCo");

// Scripted user input for modal loops and alerts; every step gets the
// waiting window.  Running out of steps fails the loop.
struct Steps {
    std::deque<std::function<void(WindowRef)>> steps;
    Steps();
    ~Steps();
    void then(std::function<void(WindowRef)> step) { steps.push_back(std::move(step)); }
};

class OutputDialog {
public:
    using Edit = std::function<void(const CFMutableDictionaryRef& root)>;
    // extraPPD: lines appended to the queue's copy of the shipped PPD.
    explicit OutputDialog(const Edit& editCustomize = {}, bool open = true, const std::string& extraPPD = "");
    ~OutputDialog();
    OutputDialog(const OutputDialog&) = delete;
    OutputDialog& operator=(const OutputDialog&) = delete;

    OSStatus initializeResult() const { return initResult_; }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return context_; }
    OutputPluginContext* pane() const { return OutputPluginGetContextArgument(session_); }
    WindowRef window() const { return window_; }
    ControlRef control(SInt32 id) const { return UIFindControl(window_, kOutputSignature, id); }
    ControlRef coreControl(SInt32 id) const { return UIFindControl(window_, kCoreSignature, id); }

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
    WindowRef window_ = nullptr;
    ControlRef userPane_ = nullptr;
    PDECoreContext* context_ = nullptr;
    void* factory_ = nullptr;
    OSStatus initResult_ = 0;
    bool opened_ = false;
};

std::string Text(ControlRef control);
void SetText(WindowRef window, SInt32 id, const std::string& text);
// The menu item of the pop-up whose text is the PPD choice's text.
MenuItemIndex ItemOf(ControlRef popup, const std::string& text);
