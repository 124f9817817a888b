/*
 * Stands in for a real pane plug-in and its print dialog. The functions in the two tables write
 * their calls as strings into one shared TestPane, so a test can compare the order in which the
 * core drove the pane, and they take their answers from the same object. That state outlives a
 * test, so ResetTestPane has to run before a new scenario. DialogFixture supplies the driver
 * folder, queue and session that the core works on.
 */
#include "TestPane.h"

#include "TestBundle.h"

#include <filesystem>

namespace {
// The core's tests run as the Output bundle.
[[maybe_unused]] ::testing::Environment* const gBundle =
    RunAsPaneBundle("Output", "jp.orvanta.print.pde.Q7R-3.Output", FourCC("OVOu"));

TestPane gPane;
int gToken;

OSStatus Create(PDEPaneContext* out, PMPrintSession) {
    gPane.calls.push_back("CreateContext");
    // The handle is just an address that is not null. On a scripted failure *out stays as the
    // caller had it.
    if (gPane.createResult == 0) *out = &gToken;
    return gPane.createResult;
}
OSStatus Release(PDEPaneContext) {
    gPane.calls.push_back("ReleaseContext");
    return 0;
}
OSStatus Open(PDEPaneContext, SInt32) {
    gPane.calls.push_back("OnOpen");
    return 0;
}
OSStatus Close(PDEPaneContext) {
    gPane.calls.push_back("OnClose");
    return 0;
}
OSStatus Update(PDEPaneContext, int flag) {
    gPane.calls.push_back("OnUpdate:" + std::to_string(flag));
    return 0;
}
OSStatus Save(PDEPaneContext, const CFMutableDictionaryRef& d, int target) {
    gPane.calls.push_back("SaveData:" + std::to_string(target));
    // Calling an empty std::function throws, so a pane without a script answers 0 instead.
    return gPane.save ? gPane.save(d, target) : 0;
}
OSStatus Load(PDEPaneContext, const CFMutableDictionaryRef& d, int target) {
    gPane.calls.push_back("LoadData:" + std::to_string(target));
    return gPane.load ? gPane.load(d, target) : 0;
}
OSStatus Title(PDEPaneContext, CFStringRef* out) {
    *out = CFSTR(gPane.title);
    return 0;
}
OSStatus Summary(PDEPaneContext, const CFMutableArrayRef& t, const CFMutableArrayRef& v) {
    gPane.calls.push_back("GetSummary");
    // Fails before the appends, so a scripted error leaves both arrays untouched.
    if (gPane.summaryResult) return gPane.summaryResult;
    CFArrayAppendValue(t, CFSTR("Title"));
    CFArrayAppendValue(v, CFSTR("Value"));
    return 0;
}

const PluginVTable kFull = {Create, Release, nullptr, Open, Close, Update, nullptr, nullptr, nullptr,
                            Save,   Load,    Title,   Summary};
const PluginVTable kNoData = {Create, Release, nullptr, Open,    Close, Update, nullptr, nullptr, nullptr,
                              nullptr, nullptr, Title,  nullptr};
}  // namespace

TestPane& CurrentTestPane() { return gPane; }
// Assigning a new object also drops load and save scripts that captured an earlier test's fixture.
void ResetTestPane() { gPane = TestPane{}; }
const PluginVTable* TestPaneVTable() { return &kFull; }
const PluginVTable* TestPaneVTableWithoutData() { return &kNoData; }

std::string BundledPPD() { return std::string(PDE_SOURCE_DIR) + "/Resources/Driver/PPD/Q7R-3.ppd"; }

DialogFixture::DialogFixture(const std::string& ppdPath, const std::string& queue) : queue_(queue) {
    root_.seedDriver();
    session_ = CreateTestSession(queue, root_.addQueue(queue, ppdPath.empty() ? BundledPPD() : ppdPath));
}

DialogFixture::~DialogFixture() {
    // The context is looked up by its session, so it has to go first.
    PDECoreReleaseContextArgument(session_);
    PMRelease(session_);
}

std::string DialogFixture::userPListPath() const {
    return root_.userPrefs() + "/jp.orvanta.printers.Q7R-3." + queue_ + ".plist";
}

std::string DialogFixture::adminPListPath() const {
    return root_.adminPrefs() + "/jp.orvanta.printers.Q7R-3." + queue_ + ".plist";
}

void DialogFixture::useCustomize(const std::string& fixture) const {
    std::filesystem::copy_file(FixturePath(fixture), root_.driver() + "/Plist/PDECustomize.plist",
                               std::filesystem::copy_options::overwrite_existing);
}
