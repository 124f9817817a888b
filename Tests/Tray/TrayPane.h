// The real Tray pane in a print dialog of a temporary root seeded with the
// built driver (its bundle, nib, strings and customisation file), on the
// two-tray-unit queue or another fixture, with an edited customisation file
// when a test asks; Prologue, Initialize and Open through the core.
#pragma once

#include "PDECoreContext.h"
#include "TestBundle.h"
#include "TrayPlugin.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TrayPaneOptions {
    std::function<void(const CFMutableDictionaryRef& root)> customize;  // edits PDECustomize.plist
    std::string ppd = "PPD/TrayUnit2.ppd";  // a fixture under Tests/Fixtures
    bool open = true;
};

class TrayPane {
public:
    explicit TrayPane(const TrayPaneOptions& options = {});
    ~TrayPane();
    TrayPane(const TrayPane&) = delete;
    TrayPane& operator=(const TrayPane&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    const TempRoot& root() const { return root_; }
    PDECoreContext* core() const { return host_->context(); }
    PDEPaneShellContext* pane() const { return TrayPluginGetContextArgument(session_); }
    TrUtil* model() const { return TrayPluginGetModelArgument(session_); }
    TrayDetailView* detail() const;
    ControlRef control(SInt32 id) const;

    // A store's string; "" when absent.  A key with "/" walks dictionaries.
    std::string modelValue(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> summary() const;
    OSStatus update(int flag = 0) const;
    // The user chooses a pop-up's item (1-based) or sets a box.
    void choose(SInt32 id, SInt32 value) const;

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

// The "Tray" group of the customisation root and one of its entries.
CFMutableDictionaryRef TrayGroup(const CFMutableDictionaryRef& root);
CFMutableDictionaryRef TrayEntry(const CFMutableDictionaryRef& root, const char* entry);

// A dictionary's string at a "/" path; "" when absent.
std::string PathValue(const CFDictionaryRef& dict, const std::string& path);
// The rows of a list, and the text of one item's cell.
std::vector<DataBrowserItemID> ListRows(ControlRef list);
std::string ListText(ControlRef list, DataBrowserItemID item, OSType property = FourCC("data"));
