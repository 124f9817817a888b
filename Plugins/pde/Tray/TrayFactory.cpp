// The Tray pane's entry point: the factory the print dialog calls, and
// the pane's operation table handed to the core.
#include "PDEPlugin.h"


namespace {
// The pane's operations, filled as the pane's panels are built.
const PluginVTable sTrayVTable = {};
}  // namespace

extern "C" __attribute__((visibility("default"))) void* TrayPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Tray", "jp.orvanta.print.pde.Q7R-3.Tray", FourCC("OVTr"), &sTrayVTable);
}
