// The core frame around every pane, the core's event handlers and the
// update.  The window toolkit supplies the frame; until a frame exists these
// calls do only what holds without one: nothing is embedded, no handler is
// installed, no device window is ever open, and the update is the pane's own.
#pragma once

#include "PDECoreTypes.h"

// Install (at Initialize) and remove (at Terminate) the core's handlers on
// the print window and its default and cancel buttons.
void PDECoreInstallEventHandlers(PDECoreContext* context);
void PDECoreRemoveEventHandlers(PDECoreContext* context);
// Embed the core frame with the pane's controls into the user pane.  Answers
// 0 or the pane's OnEmbed error; sets context->embedded only when a frame was
// really embedded.
OSStatus PDECoreEmbedFrame(PDECoreContext* context);
// Enable or disable the dialog's user pane (the pane's controls with it).
void PDECoreSetUserPaneEnabled(PDECoreContext* context, bool enabled);
// Run an update of the frame and the pane (flag 1 after the frame's own
// buttons); answers the pane's OnUpdate result.
OSStatus PDECoreUpdate(PDECoreContext* context, int afterCoreButton);
// Close the device-information window when it is open.
void PDECoreCloseDeviceWindow(PDECoreContext* context);
// Finalize what the preview and the constraint passes keep in the context.
void PDECoreFinalizePaperView(PDECoreContext* context);
void PDECoreFinalizeConstraintState(PDECoreContext* context);
