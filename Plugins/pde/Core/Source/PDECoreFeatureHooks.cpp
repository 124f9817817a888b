#include "PDECoreFeatureHooks.h"

// None of these features is part of this build yet.

void PDECoreInitPaperView(PDECoreContext*, PMPrintSession) {}
void PDECoreDrawPaperPreview(PDECoreContext*) {}
void PDECoreDrawFeatureIcons(PDECoreContext*) {}

void PDECoreInitConstraintState(PDECoreContext*, PMPrintSession) {}

bool PDECoreIsDeviceWindowOpen(PDECoreContext*) { return false; }
WindowRef PDECoreGetDeviceWindow(PDECoreContext*) { return nullptr; }
WindowRef PDECoreOpenDeviceWindow(PDECoreContext*, PMPrintSession) { return nullptr; }
void PDECoreRefreshDeviceWindow(PDECoreContext*) {}
void PDECoreDisposeDeviceWindow(PDECoreContext*) {}
bool PDECoreIsDeviceWindowClosedByKey(PDECoreContext*) { return false; }
void PDECoreSetDeviceWindowClosedByKey(PDECoreContext*, bool) {}

bool PDECoreIsVersionWindowOpen(PDECoreContext*) { return false; }
void PDECoreRefreshVersionWindow(PDECoreContext*) {}
