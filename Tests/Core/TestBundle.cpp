#include "TestBundle.h"

#include "CF/Bundle.h"
#include "PDEPlugin.h"

#include <filesystem>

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
    void* instance = CorePluginFactory(nullptr, type, "Output", "jp.orvanta.print.pde.Q7R-3.Output", vtable);
    CFBridgeReleaseObject(type);
    return instance;
}
