// The system root's driver folder: the installed paths with the driver's
// contents, the customisation a copy of its own, the bundles' folders real,
// and neither a write in the root nor the root's removal reaching the driver
// folder it was laid down from.
#include "SystemRoot.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace pdehost {
namespace {

// A small driver folder of the shape the build makes.
struct SmallDriver {
    TempRoot scratch;  // only a folder to hold it
    std::string dir = scratch.root() + "/Driver";
    SmallDriver() {
        WriteFile(dir + "/PDEs/Output.plugin/Contents/Info.plist", "info");
        WriteFile(dir + "/PDEs/Output.plugin/Contents/Linux/Output.so", "code");
        WriteFile(dir + "/Plist/PDECustomize.plist", "customize");
        WriteFile(dir + "/Plist/PDECustomize.CST.plist", "rules");
        WriteFile(dir + "/Pict/pv_tif/Color/V_1up.tif", "picture");
        WriteFile(dir + "/Icons/Hint.icns", "icon");
        WriteFile(dir + "/PPD/Q7R-3.ppd", "ppd");
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) all[fs::relative(e.path(), dir).string()] = ReadFile(e.path().string());
        return all;
    }
};

TEST(SystemRoot, TheDriverIsLaidDownAndARunCannotChangeIt) {
    SmallDriver driver;
    const auto before = driver.files();
    ScopedEnv rootEnv("PDE_SYSTEM_ROOT", std::nullopt);
    ScopedEnv homeEnv("PDE_USER_HOME", std::nullopt);
    TempRoot reused;  // a root given with --root, laid down twice

    HostOptions options;
    options.driverDir = driver.dir;
    options.ppdPath = driver.dir + "/PPD/Q7R-3.ppd";
    options.rootDir = reused.root() + "/system";
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        SystemRoot root;
        std::string error;
        ASSERT_TRUE(root.prepare(options, &error)) << error;
        const std::string installed = root.driverPath();
        // The installed paths read the driver's files.
        for (const auto& [file, bytes] : before) EXPECT_EQ(ReadFile(installed + "/" + file), bytes) << file;
        // A bundle's folder is a real one of the root's.
        EXPECT_FALSE(fs::is_symlink(root.pluginPath() + "/Output.plugin"));
        EXPECT_EQ(fs::canonical(root.pluginPath() + "/Output.plugin").string().rfind(fs::canonical(root.path()).string(), 0),
                  0u);
        // What a run writes in the driver folder stays in the root.
        WriteFile(installed + "/Plist/PDECustomize.plist", "changed in the run");
        WriteFile(installed + "/Plist/New.plist", "new");
        std::string note;
        root.finish(&note);
    }
    EXPECT_EQ(driver.files(), before);

    // A temporary root, removed at the end: the driver folder keeps everything.
    options.rootDir.clear();
    {
        SystemRoot root;
        std::string error;
        ASSERT_TRUE(root.prepare(options, &error)) << error;
        ASSERT_TRUE(fs::exists(root.driverPath() + "/Pict/pv_tif/Color/V_1up.tif"));
    }
    EXPECT_EQ(driver.files(), before);
}

}  // namespace
}  // namespace pdehost
