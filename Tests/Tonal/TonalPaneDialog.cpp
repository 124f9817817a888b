/*
 * Runs the Tonal pane against a temporary driver tree and gives tests short ways to its model,
 * ticket, controls and group dialogs. The constructor's order matters: the driver is copied, its
 * settings edited, the session and bundle made, and the per-user file written before the host
 * starts the pane. bind and unbind open and close a group dialog directly, without a modal loop.
 */
#include "TonalPaneDialog.h"

#include "PDEControlToolkit.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"

#include <filesystem>

namespace {
// "<other>" marks a value that is present but no string, so a test can tell it from a missing one,
// which gives "".
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    return v ? "<other>" : "";
}
}  // namespace

CFMutableDictionaryRef TonalGroup(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Tonal"));
}

TonalPaneDialog::TonalPaneDialog(const TonalPaneOptions& options) {
    root_.seedDriver();
    if (options.customize) EditCustomizeFile(root_, options.customize);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", root_.driver() + "/PPD/Q7R-3.ppd"));
    factory_ = RegisterPaneBundle(root_, "Tonal", "jp.orvanta.print.pde.Q7R-3.Tonal", kTonalPaneCode,
                                  TonalPluginVTable());
    if (!options.userPList.empty()) {
        const std::string path = userPListPath();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFile(path, options.userPList);
    }
    host_ = std::make_unique<TestPaneHost>(TonalPluginVTable(), session_, options.open, false, "Tonal");
}

TonalPaneDialog::~TonalPaneDialog() {
    // The host was built on the session and the pane's factory, so it goes before either is
    // released.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

ControlRef TonalPaneDialog::control(SInt32 id) const { return UIFindControl(window(), kTonalSignature, id); }

std::string TonalPaneDialog::model(const char* key) const {
    return AsText(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
}

void TonalPaneDialog::setModel(const char* key, const char* value) const {
    CFDictionarySetValue(PDECoreGetModelDictionary(session_), key, CFSTR(value));
}

void TonalPaneDialog::setTicket(const char* key, const char* value) const {
    // Nothing is reported when the ticket or its PPD dictionary cannot be had; the value is then
    // simply not set.
    PMTicketRef settings = 0;
    CFMutableDictionaryRef ppd;
    if (GetTicket(session_, kPMPrintSettingsTicketKey, &settings) == 0 && settings &&
        PMTicketGetPPDDict(settings, &ppd) == 0 && ppd)
        CFDictionarySetValue(ppd, key, CFSTR(value));
}

std::vector<std::pair<std::string, std::string>> TonalPaneDialog::summary() const { return TestPaneSummary(core()); }
OSStatus TonalPaneDialog::sync(bool reload) { return PDECoreOnSync(core(), session_, reload); }
OSStatus TonalPaneDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

std::string TonalPaneDialog::userPListPath() const {
    return CFStringUTF8(CreateUserPListPathString(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
}

// Answers null when the group has no dialog or its nib gives no window. The window is stored in
// the dialog before Open is called, and stays there until unbind takes it back.
WindowRef TonalPaneDialog::bind(SInt32 group) {
    CoreDialog* d = dialog(group);
    if (!d) return nullptr;
    WindowRef w = nullptr;
    if (MyCreateWindowFromNib(d->nibName, d->windowName, &w) != 0 || !w) return nullptr;
    d->window = w;
    d->vtable->Open(d->data, w, 0);
    return w;
}

// Does nothing for a group that is not bound, so a second call is harmless. The dialog's pointer
// is cleared before the window is disposed of, so it never names a dead window.
void TonalPaneDialog::unbind(SInt32 group) {
    CoreDialog* d = dialog(group);
    if (!d || !d->window) return;
    WindowRef w = d->window;
    if (d->vtable->Close) d->vtable->Close(d->data, w);
    d->window = nullptr;
    DisposeWindow(w);
}
