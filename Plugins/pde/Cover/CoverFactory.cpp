// The Cover bundle's entry point: the factory the print dialog calls.
#include "CoverPlugin.h"
#include "PDEPlugin.h"

extern "C" __attribute__((visibility("default"))) void* CoverPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Cover", "jp.orvanta.print.pde.Q7R-3.Cover", FourCC("OVCv"),
                             CoverPluginVTable());
}
