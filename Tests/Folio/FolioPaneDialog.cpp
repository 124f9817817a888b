/*
 * Runs the real Folio pane on a queue of its own and gives tests a handle on its controls, model
 * and per-user file. The constructor lays down every file first, then registers the bundle and
 * lets the host initialize the pane. After that a test drives the controls, or changes the file
 * behind the pane's back and calls update.
 */
#include "FolioPaneDialog.h"

#include "CF/PropertyList.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <filesystem>
#include <stdexcept>

FolioPaneDialog::FolioPaneDialog(const FolioPaneOptions& options) {
    root_.seedDriver();
    if (!options.customize.empty())
        WriteFile(root_.driver() + "/Plist/PDECustomize.plist", ReadFile(FixturePath(options.customize)));
    // Comes after the fixture is copied, so a test that sets both edits the fixture and not the
    // shipped file.
    if (options.edit) EditCustomizeFile(root_, options.edit);
    if (!options.cst.empty())
        WriteFile(root_.driver() + "/Plist/PDECustomize.CST.plist", ReadFile(FixturePath(options.cst)));
    const std::string ppd = options.ppd.empty() ? root_.driver() + "/PPD/Q7R-3.ppd" : FixturePath(options.ppd);
    session_ = CreateTestSession("Q7R-3", root_.addQueue("Q7R-3", ppd));
    // The per-user file has to be in place before the host below initializes the pane.
    if (!options.prefs.empty()) {
        std::filesystem::create_directories(root_.userPrefs());
        WriteFile(userPListPath(), ReadFile(FixturePath(options.prefs)));
    }
    factory_ = RegisterPaneBundle(root_, "Folio", "jp.orvanta.print.pde.Q7R-3.Folio", kFolioPaneCode,
                                  FolioPluginVTable());
    host_ = std::make_unique<TestPaneHost>(FolioPluginVTable(), session_, true, false, "Folio");
    if (host_->initializeResult() != 0) throw std::runtime_error("the Folio pane did not initialize");
}

// The host goes first because its pane works on the session; the factory is released once no pane
// is left.
FolioPaneDialog::~FolioPaneDialog() {
    host_.reset();
    PMRelease(session_);
    if (factory_) MyIUnknownRelease(factory_);
}

ControlRef FolioPaneDialog::control(SInt32 id) const { return UIFindControl(window(), kFolioSignature, id); }
ControlRef FolioPaneDialog::In(WindowRef window, SInt32 id) { return UIFindControl(window, kFolioSignature, id); }

// A missing key and a value that is no string both read as "".
std::string FolioPaneDialog::model(const char* key) const {
    CFStringRef value = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session_), key));
    return value ? CFStringUTF8(value) : "";
}

OSStatus FolioPaneDialog::update(int flag) const { return PDECoreUpdateArgument(flag, session_); }

std::string FolioPaneDialog::userPListPath() const {
    return root_.userPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
}

CFMutableDictionaryRef FolioPaneDialog::User() const { return CreateUserPListDictionaryArgument(session_); }

// Adds 100 to the stamp read for this session, so 700000000 becomes 700000100, and puts it into
// the caller's dictionary as well as the file.
void FolioPaneDialog::WriteUserAsAnotherDialog(const CFMutableDictionaryRef& user) const {
    const uint64_t seen = GetTimeStampFromUserPList(session_);
    CFDictionarySetValue(user, "LastUpdated.Folio", CFNumberCreateInt(int64_t(seen + 100)));
    if (!WriteDictionaryToPlistFile(user, CFSTR(userPListPath()))) throw std::runtime_error("no per-user file");
}

std::vector<std::string> BrowserNames(ControlRef browser) {
    std::vector<DataBrowserItemID> items;
    GetDataBrowserItems(browser, kDataBrowserNoItem, false, kDataBrowserItemAnyState, &items);
    std::vector<std::string> names;
    for (DataBrowserItemID item : items) {
        // Fresh for each item, so one whose callback supplies nothing adds "" and the later names
        // keep their positions.
        std::string text;
        UIRequestDataBrowserItemData(browser, item, FourCC("name"), false, &text);
        names.push_back(text);
    }
    return names;
}

// A null control, as from a lookup that found nothing, counts as disabled.
bool Enabled(ControlRef control) { return control && IsControlEnabled(control); }
