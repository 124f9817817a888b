// The real Cover pane in a print dialog of a temporary root seeded with the
// built driver (its bundle, nib, strings and customisation file), on the
// shipped PPD or a fixture, with an edited customisation file or a fixture
// constraint file when a test asks; Prologue, Initialize and Open through
// the core.
#pragma once

#include "CoverPlugin.h"
#include "PDECoreContext.h"
#include "TestBundle.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr OSType kCoverSignature = FourCC("OVCv");
inline constexpr OSType kCoreFrameSignature = FourCC("OVCo");

struct CoverDialogOptions {
    std::function<void(const CFMutableDictionaryRef& root)> customize;  // edits PDECustomize.plist
    std::string ppd;  // a fixture under Tests/Fixtures (empty: the shipped PPD)
    std::string cst;  // a fixture installed as PDECustomize.CST.plist (empty: the shipped one)
    std::string localizable;  // lines added to the bundle's Localizable.strings
    bool open = true;
};

class CoverDialog {
public:
    explicit CoverDialog(const CoverDialogOptions& options = {});
    ~CoverDialog();
    CoverDialog(const CoverDialog&) = delete;
    CoverDialog& operator=(const CoverDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    PDEPaneShellContext* pane() const { return CoverPluginGetContextArgument(session_); }
    CoverDetailView* detail() const { return CoverPluginGetDetailViewArgument(session_); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const;
    ControlRef coreControl(SInt32 id) const;

    // The stores as strings; "" when absent.
    std::string model(const char* key) const;
    std::string ticket(const char* key) const;
    void setModel(const char* key, const char* value) const;
    std::vector<std::pair<std::string, std::string>> summary() const;
    OSStatus sync(bool reload = false);
    OSStatus update(int flag = 0) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// The rows of the detail list, and the text of one item through the list's
// item-data callback.
std::vector<DataBrowserItemID> DetailRows(ControlRef browser);
std::string DetailText(ControlRef browser, DataBrowserItemID item);
