// The tests run as the Finishing bundle: its pane's name, identifier and
// code (the signature of the controls the core looks for) reach the core as
// the bundle's factory hands them over.
#include "FinishingPlugin.h"
#include "PDEPlugin.h"

#include <gtest/gtest.h>

#include <string>

namespace {
class PaneGlobals : public ::testing::Environment {
public:
    void SetUp() override {
        CorePluginFactory(nullptr, nullptr, std::string(kFinishingPaneName).c_str(),
                          std::string(kFinishingBundleID).c_str(), kFinishingPaneCode, nullptr);
    }
};
[[maybe_unused]] ::testing::Environment* const gPaneGlobals = ::testing::AddGlobalTestEnvironment(new PaneGlobals);
}  // namespace
