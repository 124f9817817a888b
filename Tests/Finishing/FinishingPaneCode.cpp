// The tests run as the Finishing bundle: its pane's code is the signature of
// the controls the core looks for.
#include "FinishingPlugin.h"
#include "TestBundle.h"

#include <string>

namespace {
const std::string kName(kFinishingPaneName), kBundleID(kFinishingBundleID);
[[maybe_unused]] ::testing::Environment* const gBundle =
    RunAsPaneBundle(kName.c_str(), kBundleID.c_str(), kFinishingPaneCode);
}  // namespace
