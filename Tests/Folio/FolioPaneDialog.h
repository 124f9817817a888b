// The real Folio pane in a print dialog of a temporary root seeded with the
// built driver, on the shipped PPD or a fixture, with a seeded per-user
// file and a fixture constraint file when a test asks; Prologue,
// Initialize and Open through the core.  Sub-dialogs and alerts take their
// input from an InputScript the test sets up.
#pragma once

#include "FolioPlugin.h"
#include "PDECoreContext.h"
#include "TestBundle.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr OSType kFolioSignature = FourCC("OVPg");

struct FolioPaneOptions {
    std::string prefs;  // a per-user fixture (Plist/...) laid down before Initialize
    std::string cst;    // a fixture installed as PDECustomize.CST.plist
    std::string ppd;    // a PPD fixture (empty: the shipped PPD)
    std::string customize;  // a fixture installed as PDECustomize.plist
    std::function<void(const CFMutableDictionaryRef& root)> edit;  // edits PDECustomize.plist
};

class FolioPaneDialog {
public:
    explicit FolioPaneDialog(const FolioPaneOptions& options = {});
    ~FolioPaneDialog();
    FolioPaneDialog(const FolioPaneDialog&) = delete;
    FolioPaneDialog& operator=(const FolioPaneDialog&) = delete;

    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    FolioPaneState* state() const { return FolioPluginGetStateArgument(session_); }
    WindowRef window() const { return host_->window(); }
    const TempRoot& root() const { return root_; }
    ControlRef control(SInt32 id) const;
    // A control of a sub-dialog's window.
    static ControlRef In(WindowRef window, SInt32 id);

    std::string model(const char* key) const;
    OSStatus update(int flag = 0) const;
    std::string userPListPath() const;
    CFMutableDictionaryRef User() const;
    // Writes the per-user file as another print dialog would: stamped newer
    // than anything this dialog saw.
    void WriteUserAsAnotherDialog(const CFMutableDictionaryRef& user) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// The browser's item names through its item-data callback, in item order.
std::vector<std::string> BrowserNames(ControlRef browser);
bool Enabled(ControlRef control);
