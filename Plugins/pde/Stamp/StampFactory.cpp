// The Stamp pane's entry point: the factory the print dialog calls, and
// the pane's operation table handed to the core.
#include "PDEPlugin.h"
#include "StampPlugin.h"

namespace {
// The pane's operations, filled as the pane's panel and dialogs are built.
// Until then every slot is empty and the pane does not appear.
const PluginVTable sStampVTable = {};
}  // namespace

extern "C" __attribute__((visibility("default"))) void* StampPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, kStampPaneName, kStampBundleIdentifier, kStampPaneCode, &sStampVTable);
}
