// The real Finishing pane in a print dialog of a temporary root seeded with
// the built driver (its bundle, nib, strings and customisation file), on the
// shipped PPD or a fixture, with an edited customisation file when a test
// asks; Prologue, Initialize and Open through the core.
#pragma once

#include "FinishingPlugin.h"
#include "PDECoreContext.h"
#include "PDEPaneShell.h"
#include "TestBundle.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr OSType kFinishingCoreSignature = FourCC("OVCo");

struct FinishingDialogOptions {
    std::function<void(const CFMutableDictionaryRef& root)> customize;  // edits PDECustomize.plist
    std::string ppd;  // a fixture under Tests/Fixtures (empty: the shipped PPD)
    bool open = true;
};

class FinishingDialog {
public:
    explicit FinishingDialog(const FinishingDialogOptions& options = {});
    ~FinishingDialog();
    FinishingDialog(const FinishingDialog&) = delete;
    FinishingDialog& operator=(const FinishingDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    PDEPaneShellContext* pane() const { return FinishingPluginGetContextArgument(session_); }
    CoreDialog* dialog(SInt32 group) const { return FinishingPluginGetDialogData(pane(), group); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const;

    // The stores as strings; "" when absent.
    std::string model(const char* key) const;
    std::string ticket(const char* key) const;
    // The per-user file's value: "true", "false", another value's text, or
    // "" when absent.
    std::string prefs(const char* key) const;
    void setModel(const char* key, const char* value) const;
    std::vector<std::pair<std::string, std::string>> summary() const;
    OSStatus sync(bool reload = false);
    OSStatus update(int flag = 0) const;
    // Sets the page format's paper rectangle (width and length in points).
    void setPaper(double width, double length) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// Opens the group's dialog with the steps given, each with the dialog's
// window: the dialog runs until a step ends it (an alert that comes up takes
// the next step).
void RunDialog(CoreDialog* dialog, PMPrintSession session, std::vector<std::function<void(WindowRef)>> steps);
ControlRef DialogControl(WindowRef window, SInt32 id);
void SetText(WindowRef window, SInt32 id, const std::string& text);
std::string TextOf(WindowRef window, SInt32 id);
