/*
 * Prepares a driver tree on disk, opens the pane on it and lets tests read the results as plain
 * strings. The constructor finishes its edits to the files before it creates the session, the
 * registered bundle and the host, in that order, since each later step builds on the earlier ones.
 * The accessors then work on that one session and the host's window.
 */
#include "CoverDialog.h"

#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"


namespace {
// Keeps a missing value ("") apart from one that is present but no string ("<other>"), so a number
// stored by mistake does not look absent.
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    return v ? "<other>" : "";
}
}  // namespace

CoverDialog::CoverDialog(const CoverDialogOptions& options) {
    root_.seedDriver();
    if (options.customize) EditCustomizeFile(root_, options.customize);
    if (!options.localizable.empty()) {
        const std::string strings = root_.driver() + "/PDEs/Cover.plugin/Contents/Resources/en.lproj/Localizable.strings";
        // Appends to the seeded strings; the newline keeps the added text off the file's last
        // line.
        WriteFile(strings, ReadFile(strings) + "\n" + options.localizable);
    }
    if (!options.cst.empty())
        WriteFile(root_.driver() + "/Plist/PDECustomize.CST.plist", ReadFile(FixturePath(options.cst)));
    const std::string ppd = options.ppd.empty() ? root_.driver() + "/PPD/Q7R-3.ppd" : FixturePath(options.ppd);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ppd));
    factory_ = RegisterPaneBundle(root_, "Cover", "jp.orvanta.print.pde.Q7R-3.Cover", kCoverPaneCode,
                                  CoverPluginVTable());
    host_ = std::make_unique<TestPaneHost>(CoverPluginVTable(), session_, options.open, false, "Cover");
}

CoverDialog::~CoverDialog() {
    // The host was built on the session and the plug-in, so it goes first, while both still exist.
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

ControlRef CoverDialog::control(SInt32 id) const { return UIFindControl(window(), kCoverSignature, id); }
ControlRef CoverDialog::coreControl(SInt32 id) const { return UIFindControl(window(), kCoreFrameSignature, id); }

std::string CoverDialog::model(const char* key) const {
    return AsText(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
}

std::string CoverDialog::ticket(const char* key) const {
    CFTypeRef v;
    PDECustomGetJobTicketPPDDictRoot(session_, CFSTR(key), &v);
    return AsText(v);
}

void CoverDialog::setModel(const char* key, const char* value) const {
    CFDictionarySetValue(PDECoreGetModelDictionary(session_), key, CFSTR(value));
}

std::vector<std::pair<std::string, std::string>> CoverDialog::summary() const { return TestPaneSummary(core()); }

OSStatus CoverDialog::sync(bool reload) { return PDECoreOnSync(core(), session_, reload); }
OSStatus CoverDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

std::vector<DataBrowserItemID> DetailRows(ControlRef browser) {
    std::vector<DataBrowserItemID> rows;
    // Lists the top level without descending into containers, whatever state the rows are in.
    GetDataBrowserItems(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &rows);
    return rows;
}

std::string DetailText(ControlRef browser, DataBrowserItemID item) {
    std::string text;
    // The status is dropped, so an item without text reads as "".
    UIRequestDataBrowserItemData(browser, item, FourCC("data"), false, &text);
    return text;
}
