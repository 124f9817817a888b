/*
 * Runs the Tray pane on a temporary driver root and lets tests operate and read it. The
 * constructor seeds the root, opens a session on its queue, registers the bundle and only then
 * starts the host on that session. Controls are found through the host's window, while model
 * values are read through the session.
 */
#include "TrayPane.h"

#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

TrayPane::TrayPane(const TrayPaneOptions& options) {
    root_.seedDriver();
    // Edited before the session and host exist, so the change is in place when the pane starts.
    if (options.customize) EditCustomizeFile(root_, options.customize);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", FixturePath(options.ppd)));
    factory_ = RegisterPaneBundle(root_, "Tray", "jp.orvanta.print.pde.Q7R-3.Tray", kTrayPaneCode, TrayPluginVTable());
    host_ = std::make_unique<TestPaneHost>(TrayPluginVTable(), session_, options.open, false, "Tray");
}

TrayPane::~TrayPane() {
    // The host was built on session_, so it goes before the session is released.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

TrayDetailView* TrayPane::detail() const {
    TrayPaneState* state = TrayPluginGetStateArgument(session_);
    return state ? &state->detail : nullptr;
}

ControlRef TrayPane::control(SInt32 id) const { return UIFindControl(host_->window(), kTrayPaneCode, id); }

std::string TrayPane::modelValue(const std::string& key) const {
    return PathValue(PDECoreGetModelDictionary(session_), key);
}

std::vector<std::pair<std::string, std::string>> TrayPane::summary() const { return TestPaneSummary(core()); }

OSStatus TrayPane::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

void TrayPane::choose(SInt32 id, SInt32 value) const {
    ControlRef c = control(id);
    if (!c) return;
    // A pop-up is chosen from even if it already shows the value. Another control is clicked only
    // when its value differs, since clicking a box that is already right would change it.
    if (UIGetControlKind(c) == kControlKindPopupButton) UIChooseMenuItem(c, MenuItemIndex(value));
    else if (GetControl32BitValue(c) != value) UIClickControl(c);
}

CFMutableDictionaryRef TrayGroup(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Tray"));
}

CFMutableDictionaryRef TrayEntry(const CFMutableDictionaryRef& root, const char* entry) {
    return CFAsDictionary(CFDictionaryGetValue(TrayGroup(root), entry));
}

std::string PathValue(const CFDictionaryRef& dict, const std::string& path) {
    CFTypeRef value = dict;
    size_t start = 0;
    // For "A/B" the first pass looks up "A" and moves start to 2; the second finds no slash, looks
    // up "B" and stops. A missing key makes value null and ends the walk early.
    while (value) {
        const size_t slash = path.find('/', start);
        const std::string key = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        value = CFDictionaryGetValue(CFAsDictionary(value), key);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    CFStringRef text = CFAsString(value);
    return text ? CFStringUTF8(text) : "";
}

std::vector<DataBrowserItemID> ListRows(ControlRef list) {
    std::vector<DataBrowserItemID> rows;
    GetDataBrowserItems(list, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &rows);
    return rows;
}

std::string ListText(ControlRef list, DataBrowserItemID item, OSType property) {
    std::string text;
    UIRequestDataBrowserItemData(list, item, property, false, &text);
    return text;
}
