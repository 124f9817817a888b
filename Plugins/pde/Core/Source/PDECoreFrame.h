// The core frame around every pane, the core's event handler, the update
// and the print-time check.  Without a user pane (a host that lends none)
// nothing is embedded and no handler is installed; the update is then the
// pane's own.
#pragma once

#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

// Install (at Initialize) and remove (at Terminate) the core's handlers on
// the print window and its default and cancel buttons.
void PDECoreInstallEventHandlers(PDECoreContext* context);
void PDECoreRemoveEventHandlers(PDECoreContext* context);
// Removes what handlers are left and disposes the handler procedure; called
// when the context is freed.
void PDECoreReleaseFrame(PDECoreContext* context);
// Embed the core frame with the pane's controls into the user pane, once.
// Answers 0 or the pane's OnEmbed error.
OSStatus PDECoreEmbed(PDECoreContext* context);
OSStatus PDECoreEmbedFrame(PDECoreContext* context);
// Enable or disable the dialog's user pane (the pane's controls with it).
void PDECoreSetUserPaneEnabled(PDECoreContext* context, bool enabled);
// Run an update of the frame and the pane (flag 1 after a pane's control
// handlers and the frame's own buttons); answers the pane's OnUpdate result.
OSStatus PDECoreUpdate(PDECoreContext* context, int afterCoreButton);
// The same for the dialog of a print session (0 for a session no slot holds).
OSStatus PDECoreUpdateArgument(int afterCoreButton, PMPrintSession session);
// Whether the frame's view switch shows the paper view now (in place of
// the detail view).  False for a session no slot holds and for a frame
// without a view switch.  A click on the switch runs the update, so a list
// of the detail group left unfilled while the paper view is shown is
// filled by the update that shows it.
Boolean PDECoreIsPaperViewShownArgument(PMPrintSession session);
// The print-time check: 0 when the pane accepts, -50 (after sending 'PCan'
// to the print window) when it refuses.
OSStatus PDECoreOnOK(PDECoreContext* context);
// The core's handler on the print window and its buttons.
OSStatus PDECoreMainEventHandler(EventHandlerCallRef next, EventRef event, void* userData);
// Close the device-information window when it is open.
void PDECoreCloseDeviceWindow(PDECoreContext* context);
// Finalize what the preview and the constraint passes keep in the context.
void PDECoreFinalizePaperView(PDECoreContext* context);
void PDECoreFinalizeConstraintState(PDECoreContext* context);
