/*
 * Runs the Output pane on a test session and lets a test read back what it stored. The constructor
 * lays down a driver root, applies any customisation or extra PPD text, then makes the session,
 * the factory and the pane host in that order. The readers turn values of the model, the job
 * ticket and the user's file into plain strings, and the free functions work on the window's
 * controls.
 */
#include "OutputDialog.h"

#include "CF/PropertyList.h"
#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <stdexcept>


namespace {
// A missing value and an empty string both read as ""; prefsHas tells them apart for the user's
// file.
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    if (CFBooleanRef b = CFAsBoolean(v)) return b->value ? "true" : "false";
    return v ? "<other>" : "";
}
}  // namespace

OutputDialog::OutputDialog(const Edit& edit, bool open, const std::string& extraPPD) {
    root_.seedDriver();
    if (edit) EditCustomizeFile(root_, edit);
    std::string ppd = root_.driver() + "/PPD/Q7R-3.ppd";
    if (!extraPPD.empty()) {
        const std::string copy = root_.root() + "/Q7R-3-extra.ppd";
        // The extra text goes into a copy, so the driver folder's own PPD stays as laid down.
        WriteFile(copy, ReadFile(ppd) + extraPPD);
        ppd = copy;
    }
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ppd));
    factory_ = RegisterTestPaneBundle(root_, std::string(PDE_SOURCE_DIR) + "/Resources/Output/Resources/Output.nib",
                                      OutputPluginVTable());
    host_ = std::make_unique<TestPaneHost>(OutputPluginVTable(), session_, open);
    UIClearAlertLog();
}

OutputDialog::~OutputDialog() {
    // The host works on the session, so it goes first.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

std::string OutputDialog::model(const char* key) const {
    return AsText(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
}

std::string OutputDialog::ticket(const char* key) const {
    CFTypeRef v;
    PDECustomGetJobTicketPPDDictRoot(session_, CFSTR(key), &v);
    return AsText(v);
}

std::string OutputDialog::prefs(const char* key) const {
    return AsText(CFDictionaryGetValue(CreateUserPListDictionaryArgument(session_), key));
}

bool OutputDialog::prefsHas(const char* key) const {
    return CFDictionaryContainsKey(CreateUserPListDictionaryArgument(session_), key);
}

std::vector<std::pair<std::string, std::string>> OutputDialog::summary() const { return TestPaneSummary(core()); }

OSStatus OutputDialog::sync(bool reload) { return PDECoreOnSync(core(), session_, reload); }

std::string Text(ControlRef control) {
    CFStringRef s;
    if (CopyEditTextCFString(control, &s) != 0) return "<none>";
    return CFStringUTF8(s);
}

void SetText(WindowRef window, SInt32 id, const std::string& text) {
    SetEditTextCFString(UIFindControl(window, kOutputSignature, id), CFSTR(text), false);
}

MenuItemIndex ItemOf(ControlRef popup, const std::string& text) {
    MenuRef menu = GetControlPopupMenuHandle(popup);
    // Menu items count from 1, which leaves 0 free to mean not found.
    for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) {
        CFStringRef t;
        if (CopyMenuItemTextAsCFString(menu, i, &t) == 0 && CFStringUTF8(t) == text) return i;
    }
    return 0;
}
