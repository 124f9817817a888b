// The Tonal bundle's entry point: the factory the print dialog calls.
#include "PDEPlugin.h"
#include "TonalPlugin.h"

extern "C" __attribute__((visibility("default"))) void* ImagePluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Tonal", "jp.orvanta.print.pde.Q7R-3.Tonal", kTonalPaneCode,
                             TonalPluginVTable());
}
