/*
 * Builds a print queue in a temporary root and opens print dialogs on it through the core alone,
 * with no pane code behind them. The constructor lays down the files, registers the Folio bundle
 * and opens the first dialog; later dialogs share the same queue and per-user file, so one can
 * save what another reads. The functions at the end turn tables and files into names, and build
 * rows to store.
 */
#include "FolioDialog.h"

#include "CF/Bundle.h"
#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "FolioPageChecks.h"
#include "PDEConstraintTable.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "TestBundle.h"
#include "TestPane.h"

#include <filesystem>
#include <stdexcept>

namespace {
const PluginVTable kNoPane = {};
}

FolioQueue::FolioQueue(const std::string& ppd, const std::string& cst) {
    root_.seedDriver();
    // Runs after the seeding, which it overrides, and before a dialog builds its rules from the
    // file.
    if (!cst.empty())
        std::filesystem::copy_file(FixturePath(cst), root_.driver() + "/Plist/PDECustomize.CST.plist",
                                   std::filesystem::copy_options::overwrite_existing);
    root_.addQueue("Q7R-3", ppd.empty() ? BundledPPD() : ppd);
    CFBundleResetRegistry();
    PDECoreReleaseBundle();
    CFBundleCreate(root_.driver() + "/PDEs/Folio.plugin");
    CFObject* type = CFBridgeRetainObject(CFUUIDCreateFromString(kPDEPlugInTypeIDString));
    factory_ =
        CorePluginFactory(nullptr, type, "Folio", "jp.orvanta.print.pde.Q7R-3.Folio", FourCC("OVPg"), &kNoPane);
    CFBridgeReleaseObject(type);
    if (!factory_) throw std::runtime_error("the Folio bundle did not register");
    OpenDialog();
}

// Ends the contexts before their sessions. The files outlast both, since root_ is destroyed only
// after this body.
FolioQueue::~FolioQueue() {
    for (PMPrintSession session : sessions_) {
        PDECoreReleaseContextArgument(session);
        PMRelease(session);
    }
    if (factory_) MyIUnknownRelease(factory_);
}

PMPrintSession FolioQueue::OpenDialog() {
    PMPrintSession session = CreateTestSession("Q7R-3", root_.queuePPD("Q7R-3"));
    // Stored before the steps that can throw, so the destructor also releases a session whose
    // initialization failed in a later call.
    sessions_.push_back(session);
    ResetTestPane();
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Folio"), TestPaneVTableWithoutData());
    if (!context || PDECoreOnInitialize(context, nullptr, nullptr, nullptr, session) != 0)
        throw std::runtime_error("the print dialog did not initialize");
    PDECoreCreateCSTHelpTableArgument(session);
    return session;
}

std::string FolioQueue::userPListPath() const {
    return root_.userPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
}

void FolioQueue::SeedUser(const std::string& fixture) const {
    std::filesystem::copy_file(FixturePath(fixture), userPListPath(),
                               std::filesystem::copy_options::overwrite_existing);
}

// Reads the file anew on each call, so changing the result leaves the file alone until a test
// writes it back.
CFMutableDictionaryRef FolioQueue::User() const {
    CFMutableDictionaryRef user = CFAsDictionary(CFPropertyListReadFile(userPListPath()).value);
    return user ? user : CFDictionaryCreateMutable();
}

std::vector<std::string> TableNames(const FolioLists& lists) {
    std::vector<std::string> names;
    for (const FolioList& list : lists.lists) {
        if (!list.name) break;
        names.push_back(CFStringUTF8(list.name));
    }
    return names;
}

std::vector<std::string> StoredNames(const CFDictionaryRef& user) {
    std::vector<std::string> names;
    CFArrayRef array = CFAsArray(CFDictionaryGetValue(user, "PP-Array"));
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i)
        names.push_back(CFStringUTF8(CFAsString(CFDictionaryGetValue(CFAsDictionary(CFArrayGetValueAtIndex(array, i)),
                                                                     "PP-Name"))));
    return names;
}

// The first page is derived from the text, as in the pane: "3-5,7" gives 3. Display texts such as
// printTypeText stay unset.
FolioRow PageRow(const char* pages, const char* printType, const char* source, const char* staple, const char* punch,
                 const char* finish) {
    FolioRow row{.used = true};
    row.pageText = CFSTR(pages);
    row.startPage = MyBrowserGetStartPage(row.pageText);
    row.printType = CFSTR(printType);
    row.paperSource = CFSTR(source);
    row.staple = CFSTR(staple);
    row.punch = CFSTR(punch);
    row.finishStapling = CFSTR(finish);
    return row;
}

// The sign picks the text: -1 gives the opening body row, 10001 the closing one. The other choices
// stay unset.
FolioRow BodyRow(SInt16 startPage, const char* printType) {
    FolioRow row{.used = true, .startPage = startPage};
    row.pageText = CFSTR(startPage < 0 ? "Document (from page 1)" : "Document (to the end)");
    row.printType = CFSTR(printType);
    return row;
}
