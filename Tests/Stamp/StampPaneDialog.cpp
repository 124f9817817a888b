/*
 * Runs the Stamp pane on a temporary root and lets a test read and change what it works on. The
 * constructor lays down the driver, edited files and preferences, then makes the session,
 * registers the bundle and starts the host. Later calls reach the model dictionary, the ticket and
 * the core through that one session.
 */
#include "StampPaneDialog.h"

#include "PDECustomTicket.h"
#include "PDECoreFrame.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"

#include <filesystem>

namespace {
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    // A value that is present but no string reads as "<other>", so a test can tell it from an
    // absent key.
    return v ? "<other>" : "";
}
}  // namespace

StampPaneDialog::StampPaneDialog(const StampPaneOptions& options) {
    root_.seedDriver();
    // File edits come before the session and the host exist, so the pane opens with them in place;
    // customize() edits the same file once the pane is open.
    if (options.customize) EditCustomizeFile(root_, options.customize);
    if (options.localizable) {
        const std::string strings = root_.driver() + "/PDEs/Stamp.plugin/Contents/Resources/en.lproj/Localizable.strings";
        WriteFile(strings, options.localizable(ReadFile(strings)));
    }
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", root_.driver() + "/PPD/Q7R-3.ppd"));
    if (!options.prefs.empty()) {
        const std::string folder = root_.userPrefs();
        std::filesystem::create_directories(folder);
        WriteFile(folder + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist", ReadFile(FixturePath(options.prefs)));
    }
    factory_ = RegisterPaneBundle(root_, kStampPaneName, kStampBundleIdentifier, kStampPaneCode, StampPluginVTable());
    host_ = std::make_unique<TestPaneHost>(StampPluginVTable(), session_, true, false, kStampPaneName);
}

StampPaneDialog::~StampPaneDialog() {
    // The host was built on the session and the registered factory, so it goes first, while both
    // are still held.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

ControlRef StampPaneDialog::control(SInt32 id) const { return UIFindControl(window(), kStampPaneCode, id); }

SInt32 StampPaneDialog::value(SInt32 group, SInt32 controlID) const {
    PDEControlData* data = PDEDialogRecordFor(dialog(group), controlID);
    return data ? data->currentValue : -1;
}

void StampPaneDialog::customize(const std::function<void(const CFMutableDictionaryRef& root)>& edit) const {
    EditCustomizeFile(root_, edit);
}

std::string StampPaneDialog::model(const char* key) const {
    return AsText(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
}

std::string StampPaneDialog::ticket(const char* key) const {
    CFTypeRef v;
    PDECustomGetJobTicketPPDDictRoot(session_, CFSTR(key), &v);
    return AsText(v);
}

void StampPaneDialog::setModel(const char* key, const char* value) const {
    CFDictionarySetValue(PDECoreGetModelDictionary(session_), key, CFSTR(value));
}

void StampPaneDialog::setTicket(const char* key, const char* value) const {
    PMTicketRef settings = 0;
    CFMutableDictionaryRef ppd;
    // ppd is looked at only after the call that fills it has succeeded; if a step fails, nothing
    // is stored and the caller is not told.
    if (GetTicket(session_, kPMPrintSettingsTicketKey, &settings) == 0 && settings &&
        PMTicketGetPPDDict(settings, &ppd) == kPMNoError && ppd)
        CFDictionarySetValue(ppd, key, CFSTR(value));
}

OSStatus StampPaneDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

CFMutableDictionaryRef StampGroupOf(const CFMutableDictionaryRef& root, const char* key) {
    CFMutableDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(root, "Stamp"));
    return key ? CFAsDictionary(CFDictionaryGetValue(group, key)) : group;
}
