#include "CoverDialog.h"

#include "CF/PropertyList.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <stdexcept>

namespace {
std::string AsText(const CFTypeRef& v) {
    if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
    return v ? "<other>" : "";
}
}  // namespace

CoverDialog::CoverDialog(const CoverDialogOptions& options) {
    root_.seedDriver();
    if (options.customize) {
        const std::string customize = root_.driver() + "/Plist/PDECustomize.plist";
        CFMutableDictionaryRef dict = CFAsDictionary(CFPropertyListReadFile(customize).value);
        if (!dict) throw std::runtime_error("the customisation file does not read");
        options.customize(dict);
        if (!CFPropertyListWriteFile(dict, customize)) throw std::runtime_error("cannot write " + customize);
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

std::vector<std::pair<std::string, std::string>> CoverDialog::summary() const {
    CFMutableArrayRef titles, values;
    std::vector<std::pair<std::string, std::string>> rows;
    if (PDECoreOnGetSummaryText(core(), &titles, &values) != 0 || !titles || !values) return rows;
    for (CFIndex i = 0; i < CFArrayGetCount(titles); ++i)
        rows.emplace_back(AsText(CFArrayGetValueAtIndex(titles, i)), AsText(CFArrayGetValueAtIndex(values, i)));
    return rows;
}

OSStatus CoverDialog::sync(bool reload) { return PDECoreOnSync(core(), session_, reload); }
OSStatus CoverDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

std::vector<DataBrowserItemID> DetailRows(ControlRef browser) {
    std::vector<DataBrowserItemID> rows;
    GetDataBrowserItems(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &rows);
    return rows;
}

std::string DetailText(ControlRef browser, DataBrowserItemID item) {
    std::string text;
    UIRequestDataBrowserItemData(browser, item, FourCC("data"), false, &text);
    return text;
}
