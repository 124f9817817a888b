// The Output bundle's entry point: the factory the print dialog calls.
#include "OutputPlugin.h"
#include "PDEPlugin.h"

extern "C" __attribute__((visibility("default"))) void* OutputPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Output", "jp.orvanta.print.pde.Q7R-3.Output", FourCC("OVOu"), OutputPluginVTable());
}
