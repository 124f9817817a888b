// The real Tonal pane in a print dialog of a temporary root seeded with the
// built driver, with an edited customisation file or a seeded per-user file
// when a test asks; Prologue, Initialize and Open through the core.  Its
// group dialogs can be opened as the user would (a modal loop fed by an
// InputScript) or bound to a window of their own without one.
#pragma once

#include "PDECoreContext.h"
#include "TestBundle.h"
#include "TonalPlugin.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline constexpr OSType kTonalSignature = FourCC("OVIq");

struct TonalPaneOptions {
    std::function<void(const CFMutableDictionaryRef& root)> customize;  // edits PDECustomize.plist
    std::string userPList;  // bytes of the per-user file laid down before the dialog (empty: none)
    bool open = true;
};

class TonalPaneDialog {
public:
    explicit TonalPaneDialog(const TonalPaneOptions& options = {});
    ~TonalPaneDialog();
    TonalPaneDialog(const TonalPaneDialog&) = delete;
    TonalPaneDialog& operator=(const TonalPaneDialog&) = delete;

    OSStatus initializeResult() const { return host_->initializeResult(); }
    PMPrintSession session() const { return session_; }
    PDECoreContext* core() const { return host_->context(); }
    const TempRoot& root() const { return root_; }
    TonalPaneState* state() const { return ImagePluginGetStateArgument(session_); }
    PDEPaneShellContext* pane() const { return ImagePluginGetContextArgument(session_); }
    WindowRef window() const { return host_->window(); }
    ControlRef control(SInt32 id) const;

    std::string model(const char* key) const;
    void setModel(const char* key, const char* value) const;
    void setTicket(const char* key, const char* value) const;
    std::vector<std::pair<std::string, std::string>> summary() const;
    OSStatus sync(bool reload = false);
    OSStatus update(int flag = 0) const;
    std::string userPListPath() const;

    // The group's dialog bound to a window of its nib, without a modal
    // loop; closed (as the frame would after Cancel) when the returned
    // window goes.
    CoreDialog* dialog(SInt32 group) const { return PDEPaneShellGetDialogArgument(session_, group); }
    WindowRef bind(SInt32 group);
    void unbind(SInt32 group);

private:
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    void* factory_ = nullptr;
    std::unique_ptr<TestPaneHost> host_;
};

CFMutableDictionaryRef TonalGroup(const CFMutableDictionaryRef& root);
