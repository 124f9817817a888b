// The Folio bundle's entry point: the factory the print dialog calls.
#include "FolioPlugin.h"
#include "PDEPlugin.h"

extern "C" __attribute__((visibility("default"))) void* FolioPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Folio", "jp.orvanta.print.pde.Q7R-3.Folio", kFolioPaneCode,
                             FolioPluginVTable());
}
