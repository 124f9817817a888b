// The Stamp pane's entry point: the factory the print dialog calls, and
// the pane's operation table handed to the core.
#include "PDEPlugin.h"
#include "StampPlugin.h"

extern "C" __attribute__((visibility("default"))) void* StampPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, kStampPaneName, kStampBundleIdentifier, kStampPaneCode,
                             StampPluginVTable());
}
