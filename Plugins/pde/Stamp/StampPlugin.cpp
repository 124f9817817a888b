// The Stamp pane's entry point: the factory the print dialog calls, and
// the pane's operation table handed to the core.
#include "PDEPlugin.h"


namespace {
// The pane's operations, filled as the pane's panels are built.
const PluginVTable sStampVTable = {};
}  // namespace

extern "C" __attribute__((visibility("default"))) void* StampPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Stamp", "jp.orvanta.print.pde.Q7R-3.Stamp", FourCC("OVSt"), &sStampVTable);
}
