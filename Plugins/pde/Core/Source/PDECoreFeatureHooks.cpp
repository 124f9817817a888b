#include "PDECoreFeatureHooks.h"

#include "PDECoreContext.h"
#include "PDEDeviceView.h"

#include "PDEConstraintTable.h"
#include "PDEIconView.h"
#include "PDEPaperView.h"

// Each hook hands on to its feature; a feature not built yet answers absent.

void PDECoreInitPaperView(PDECoreContext* context, PMPrintSession session) {
    if (!context || context->paperView) return;
    context->paperView = new PDEPaperView;
    PaperViewInitializeArgument(context->paperView, session);
}
void PDECoreDrawPaperPreview(PDECoreContext* context) {
    if (context && context->paperView) PaperViewUpdate(context->paperView);
}
void PDECoreDrawFeatureIcons(PDECoreContext* context) {
    if (context && context->paperView) IconViewUpdate(context->paperView);
}

void PDECoreInitConstraintState(PDECoreContext* context, PMPrintSession session) {
    // The pane's CST help table, read once per dialog; no table without an
    // entry for the pane.
    if (context && !(context->constraints && context->constraints->cst)) PDECoreCreateCSTHelpTableArgument(session);
}

bool PDECoreIsDeviceWindowOpen(PDECoreContext* context) {
    return context && DeviceViewIsWindowOpen(context->deviceView);
}
WindowRef PDECoreGetDeviceWindow(PDECoreContext* context) {
    return PDECoreIsDeviceWindowOpen(context) ? context->deviceView->window : nullptr;
}
WindowRef PDECoreOpenDeviceWindow(PDECoreContext* context, PMPrintSession session) {
    if (!context) return nullptr;
    if (!context->deviceView) {
        context->deviceView = new PDEDeviceView;
        context->deviceView->context = context;
    }
    DeviceViewOpenWindowArgument(context->deviceView, session);
    if (!context->deviceView->window) {
        DeviceViewCloseWindow(context->deviceView);
        delete context->deviceView;
        context->deviceView = nullptr;
        return nullptr;
    }
    return context->deviceView->window;
}
void PDECoreRefreshDeviceWindow(PDECoreContext* context) {
    if (context) DeviceViewUpdateWindow(context->deviceView);
}
void PDECoreDisposeDeviceWindow(PDECoreContext* context) {
    if (!context || !context->deviceView) return;
    PDEDeviceView* view = context->deviceView;
    DeviceViewCloseWindow(view);
    context->deviceView = nullptr;
    delete view;
}
bool PDECoreIsDeviceWindowClosedByKey(PDECoreContext* context) {
    return context && context->deviceView && context->deviceView->closedByKey;
}
void PDECoreSetDeviceWindowClosedByKey(PDECoreContext* context, bool closedByKey) {
    if (context && context->deviceView) context->deviceView->closedByKey = closedByKey;
}

bool PDECoreIsVersionWindowOpen(PDECoreContext* context) {
    return context && DeviceViewIsVersionWindowOpen(context->deviceView);
}
WindowRef PDECoreGetVersionWindow(PDECoreContext* context) {
    return context && context->deviceView ? context->deviceView->versionWindow : nullptr;
}
void PDECoreRefreshVersionWindow(PDECoreContext* context) {
    if (context) DeviceViewUpdateVersionWindow(context->deviceView);
}
