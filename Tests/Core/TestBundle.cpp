#include "TestBundle.h"

#include "CF/Bundle.h"
#include "CF/PropertyList.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"

#include <filesystem>
#include <stdexcept>

PMPrintSession CreateTestSession(const std::string& queue, const std::string& installedPPD) {
    PMSessionOptions options;
    options.queueName = queue;
    options.deviceURI = "lpd://127.0.0.1/" + queue;
    options.ppdPath = installedPPD;
    return PMCreateSession(options);
}

void* RegisterTestPaneBundle(const TempRoot& root, const std::string& nibPath, const PluginVTable* vtable) {
    const std::string bundle = root.driver() + "/PDEs/Output.plugin";
    const std::string nib = std::filesystem::path(nibPath).filename().string();
    std::filesystem::copy_file(nibPath, bundle + "/Contents/Resources/" + nib,
                               std::filesystem::copy_options::overwrite_existing);
    CFBundleResetRegistry();
    PDECoreReleaseBundle();
    CFBundleCreate(bundle);
    CFObject* type = CFBridgeRetainObject(CFUUIDCreateFromString(kPDEPlugInTypeIDString));
    void* instance = CorePluginFactory(nullptr, type, "Output", "jp.orvanta.print.pde.Q7R-3.Output", FourCC("OVOu"), vtable);
    CFBridgeReleaseObject(type);
    return instance;
}

void* RegisterPaneBundle(const TempRoot& root, const char* paneName, const char* bundleID, OSType paneCode,
                         const PluginVTable* vtable) {
    CFBundleResetRegistry();
    PDECoreReleaseBundle();
    CFBundleCreate(root.driver() + "/PDEs/" + paneName + ".plugin");
    CFObject* type = CFBridgeRetainObject(CFUUIDCreateFromString(kPDEPlugInTypeIDString));
    void* instance = CorePluginFactory(nullptr, type, paneName, bundleID, paneCode, vtable);
    CFBridgeReleaseObject(type);
    return instance;
}

void EditCustomizeFile(const TempRoot& root, const std::function<void(const CFMutableDictionaryRef& root)>& edit) {
    const std::string customize = root.driver() + "/Plist/PDECustomize.plist";
    CFMutableDictionaryRef dict = CFAsDictionary(CFPropertyListReadFile(customize).value);
    if (!dict) throw std::runtime_error("the customisation file does not read");
    edit(dict);
    if (!CFPropertyListWriteFile(dict, customize)) throw std::runtime_error("cannot write " + customize);
}

std::vector<std::pair<std::string, std::string>> TestPaneSummary(PDECoreContext* context) {
    CFMutableArrayRef titles, values;
    std::vector<std::pair<std::string, std::string>> rows;
    if (PDECoreOnGetSummaryText(context, &titles, &values) != 0 || !titles || !values) return rows;
    for (CFIndex i = 0; i < CFArrayGetCount(titles); ++i)
        rows.emplace_back(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, i))),
                          CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, i))));
    return rows;
}

namespace {
class PaneBundleGlobals : public ::testing::Environment {
public:
    PaneBundleGlobals(const char* name, const char* bundleID, OSType code) : name_(name), id_(bundleID), code_(code) {}
    void SetUp() override { CorePluginFactory(nullptr, nullptr, name_.c_str(), id_.c_str(), code_, nullptr); }

private:
    std::string name_, id_;
    OSType code_;
};
}  // namespace

::testing::Environment* RunAsPaneBundle(const char* paneName, const char* bundleID, OSType paneCode) {
    return ::testing::AddGlobalTestEnvironment(new PaneBundleGlobals(paneName, bundleID, paneCode));
}

InputScript::InputScript() {
    UISetInputSource([this](WindowRef w) {
        if (steps.empty()) return false;
        auto step = steps.front();
        steps.pop_front();
        step(w);
        return true;
    });
}
InputScript::~InputScript() { UISetInputSource(nullptr); }

TestPaneHost::TestPaneHost(const PluginVTable* vtable, PMPrintSession session, bool open, bool disableUserPane,
                           const char* paneName) {
    Rect bounds{100, 200, 640, 726};
    CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window_);
    UISetWindowName(window_, "Print");
    Rect pane{20, 20, 430, 506};
    CreateUserPaneControl(window_, &pane, 0, &userPane_);
    if (disableUserPane) DisableControl(userPane_);
    ShowWindow(window_);
    SelectWindow(window_);
    context_ = PDECoreCreateContext(CFSTR(paneName), vtable);
    PDEOSType creator;
    CFObject *kind, *title;
    uint32_t w, h, flags;
    PDECoreOnPrologue(context_, &creator, &kind, &title, &w, &h);
    initResult_ = PDECoreOnInitialize(context_, &flags, nullptr, userPane_, session);
    if (initResult_ == 0 && open) {
        PDECoreOnOpen(context_);
        opened_ = true;
    }
}

TestPaneHost::~TestPaneHost() {
    UISetInputSource(nullptr);
    if (context_) {
        if (opened_) PDECoreOnClose(context_);
        PDECoreOnTerminate(context_);
        PDECoreReleaseContext(context_);
    }
    if (window_) DisposeWindow(window_);
}
