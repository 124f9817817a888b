// What the core frame asks of the preview, the feature icons, the constraint
// state and the device-information and version windows, each of which the
// context owns.  Every function accepts a context without the feature (none
// made yet, or finalized): it then answers that no window is open and draws
// nothing.
#pragma once

#include "PDECoreTypes.h"

// Paper preview and feature icons.
void PDECoreInitPaperView(PDECoreContext* context, PMPrintSession session);
void PDECoreDrawPaperPreview(PDECoreContext* context);
void PDECoreDrawFeatureIcons(PDECoreContext* context);

// The PPD constraint state (UIConstraints copy, pane lists, CST help table).
void PDECoreInitConstraintState(PDECoreContext* context, PMPrintSession session);

// The device-information window.
bool PDECoreIsDeviceWindowOpen(PDECoreContext* context);
WindowRef PDECoreGetDeviceWindow(PDECoreContext* context);
// Opens it for the session; none when it cannot be opened.
WindowRef PDECoreOpenDeviceWindow(PDECoreContext* context, PMPrintSession session);
void PDECoreRefreshDeviceWindow(PDECoreContext* context);
// Closes it with its version window ('Dsps' marks it while it goes).
void PDECoreDisposeDeviceWindow(PDECoreContext* context);
// Set by Return or Enter typed while the window is open.
bool PDECoreIsDeviceWindowClosedByKey(PDECoreContext* context);
void PDECoreSetDeviceWindowClosedByKey(PDECoreContext* context, bool closedByKey);

// The version window of the device-information window.
bool PDECoreIsVersionWindowOpen(PDECoreContext* context);
// The version window while the device-information window has one; none
// otherwise.
WindowRef PDECoreGetVersionWindow(PDECoreContext* context);
void PDECoreRefreshVersionWindow(PDECoreContext* context);
