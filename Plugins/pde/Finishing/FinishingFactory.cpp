// The Finishing pane's entry point: the factory the print dialog calls, and
// the pane's operation table handed to the core.
#include "FinishingPlugin.h"
#include "PDEPlugin.h"

extern "C" __attribute__((visibility("default"))) void* FinishingPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Finishing", "jp.orvanta.print.pde.Q7R-3.Finishing",
                             kFinishingPaneCode, FinishingPluginVTable());
}
