// The Tray bundle's entry point: the factory the print dialog calls.
#include "PDEPlugin.h"
#include "TrayPlugin.h"

extern "C" __attribute__((visibility("default"))) void* TrayPluginFactory(void* allocator, CFObject* typeID) {
    return CorePluginFactory(allocator, typeID, "Tray", "jp.orvanta.print.pde.Q7R-3.Tray", kTrayPaneCode,
                             TrayPluginVTable());
}
