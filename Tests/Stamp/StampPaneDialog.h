// The real Stamp pane in a print dialog of a temporary root seeded with the
// built driver (its bundle, nib, strings and customisation file), with an
// edited customisation file or bundle strings when a test asks; Prologue,
// Initialize and Open through the core.
#pragma once

#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "StampPlugin.h"
#include "TestBundle.h"

#include <functional>
#include <memory>
#include <string>

struct StampPaneOptions {
    std::function<void(const CFMutableDictionaryRef& root)> customize;  // edits PDECustomize.plist
    std::string prefs;  // a fixture under Tests/Fixtures laid down as the per-user file
    std::function<std::string(const std::string&)> localizable;  // rewrites the bundle's Localizable.strings
};

class StampPaneDialog {
public:
    explicit StampPaneDialog(const StampPaneOptions& options = {});
    ~StampPaneDialog();
    StampPaneDialog(const StampPaneDialog&) = delete;
    StampPaneDialog& operator=(const StampPaneDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const;
    PDEPaneShellContext* pane() const { return StampPluginGetContextArgument(session_); }
    PDEDialogRecord* dialog(SInt32 group) const { return StampPluginGetDialogRecordArgument(session_, group); }
    // A record's current value, or -1 without one.
    SInt32 value(SInt32 group, SInt32 controlID) const;
    void customize(const std::function<void(const CFMutableDictionaryRef& root)>& edit) const;

    // The stores as strings; "" when absent.  "ticket" is the print-settings
    // ticket's PPD dictionary.
    std::string model(const char* key) const;
    std::string ticket(const char* key) const;
    void setModel(const char* key, const char* value) const;
    void setTicket(const char* key, const char* value) const;
    OSStatus update(int flag = 1) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// The "Stamp" group of a PDECustomize.plist root being edited, and one of
// its dictionaries.
CFMutableDictionaryRef StampGroupOf(const CFMutableDictionaryRef& root, const char* key = nullptr);
