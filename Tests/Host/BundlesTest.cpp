// Unloading the bundles: their own code goes, the system libraries they
// pulled in stay (as the print dialog's system frameworks do), so state such
// a library keeps past its shutdown is not lost with it.

#include "HostHarness.h"

#include <string>
#include <vector>

namespace pdehost {
namespace {

bool AnyLoaded(const std::string& part) {
    for (const std::string& name : LoadedLibraryPaths())
        if (name.find(part) != std::string::npos) return true;
    return false;
}

TEST(Bundles, UnloadingDropsTheBundlesCodeAndKeepsTheSystemLibraries) {
    HostHarness h({"Output"});
    ASSERT_TRUE(AnyLoaded(h.root.pluginPath() + "/Output.plugin/"));
    ASSERT_TRUE(AnyLoaded("libnetsnmp"));  // pulled in by the bundle alone
    h.host->shutdown();
    EXPECT_FALSE(AnyLoaded(h.root.pluginPath()));
    EXPECT_TRUE(AnyLoaded("libnetsnmp"));
}

}  // namespace
}  // namespace pdehost
