/*
 * Guards and forwards the frame's requests to the preview, constraint and device views that the
 * context owns. The paper view is made on the first init call and then serves both the preview and
 * the icon drawing. The device view is made when its window is opened and deleted when it is
 * disposed of or fails to open; it also holds the version window and the closed-by-key flag.
 */
#include "PDECoreFeatureHooks.h"

#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEDeviceView.h"

#include "PDEConstraintTable.h"
#include "PDEIconView.h"
#include "PDEPaperView.h"

// Each hook hands on to its feature.

void PDEPaperViewDelete::operator()(PDEPaperView* view) const noexcept { delete view; }
// The deleter's body sits below the include that defines the class, because delete needs the
// complete type to run its destructor.
void PDEDeviceViewDelete::operator()(PDEDeviceView* view) const noexcept { delete view; }
void PDEConstraintStateDelete::operator()(PDEConstraintState* state) const noexcept { delete state; }

void PDECoreInitPaperView(PDECoreContext* context, PMPrintSession session) {
    // A second call keeps the existing view, which stays initialized for the first call's session.
    if (!context || context->paperView) return;
    context->paperView.reset(new PDEPaperView);
    PaperViewInitializeArgument(context->paperView.get(), session);
}
void PDECoreDrawPaperPreview(PDECoreContext* context) {
    if (context && context->paperView) PaperViewUpdate(context->paperView.get());
}
void PDECoreDrawFeatureIcons(PDECoreContext* context) {
    if (context && context->paperView) IconViewUpdate(context->paperView.get());
}

void PDECoreInitConstraintState(PDECoreContext* context, PMPrintSession session) {
    // The pane's CST help table, read once per dialog; no table without an
    // entry for the pane.
    if (context && !(context->constraints && context->constraints->cst)) PDECoreCreateCSTHelpTableArgument(session);
}

bool PDECoreIsDeviceWindowOpen(PDECoreContext* context) {
    return context && DeviceViewIsWindowOpen(context->deviceView.get());
}
WindowRef PDECoreGetDeviceWindow(PDECoreContext* context) {
    return PDECoreIsDeviceWindowOpen(context) ? context->deviceView->window : nullptr;
}
WindowRef PDECoreOpenDeviceWindow(PDECoreContext* context, PMPrintSession session) {
    if (!context) return nullptr;
    if (!context->deviceView) {
        context->deviceView.reset(new PDEDeviceView);
        // The back pointer is set before the open call, so the view can reach its context while
        // the window is being made.
        context->deviceView->context = context;
    }
    DeviceViewOpenWindowArgument(context->deviceView.get(), session);
    // Success is judged by the window field. After a failure the view is deleted, so the next
    // attempt starts with a new one.
    if (!context->deviceView->window) {
        DeviceViewCloseWindow(context->deviceView.get());
        context->deviceView.reset();
        return nullptr;
    }
    return context->deviceView->window;
}
void PDECoreRefreshDeviceWindow(PDECoreContext* context) {
    if (context) DeviceViewUpdateWindow(context->deviceView.get());
}
void PDECoreDisposeDeviceWindow(PDECoreContext* context) {
    if (!context || !context->deviceView) return;
    DeviceViewCloseWindow(context->deviceView.get());
    context->deviceView.reset();
}
bool PDECoreIsDeviceWindowClosedByKey(PDECoreContext* context) {
    // The flag goes with the device view: read it before disposing of the window, or the answer is
    // false.
    return context && context->deviceView && context->deviceView->closedByKey;
}
void PDECoreSetDeviceWindowClosedByKey(PDECoreContext* context, bool closedByKey) {
    if (context && context->deviceView) context->deviceView->closedByKey = closedByKey;
}

bool PDECoreIsVersionWindowOpen(PDECoreContext* context) {
    return context && DeviceViewIsVersionWindowOpen(context->deviceView.get());
}
WindowRef PDECoreGetVersionWindow(PDECoreContext* context) {
    return context && context->deviceView ? context->deviceView->versionWindow : nullptr;
}
void PDECoreRefreshVersionWindow(PDECoreContext* context) {
    if (context) DeviceViewUpdateVersionWindow(context->deviceView.get());
}
