#include "PDECoreFrame.h"

// No window toolkit is linked into this build yet: there is no print window
// to watch, no frame to embed and no device window to close.

void PDECoreInstallEventHandlers(PDECoreContext* context) {
    if (!context || !context->window) return;
}

void PDECoreRemoveEventHandlers(PDECoreContext* context) {
    if (!context) return;
    context->defaultButtonHandler = nullptr;
    context->cancelButtonHandler = nullptr;
    context->windowHandler = nullptr;
}

OSStatus PDECoreEmbedFrame(PDECoreContext* context) {
    if (!context) return kPDEParamErr;
    // Nothing to embed without a user pane and a frame; embedded stays false.
    return kPDENoErr;
}

void PDECoreSetUserPaneEnabled(PDECoreContext* /*context*/, bool /*enabled*/) {}

OSStatus PDECoreUpdate(PDECoreContext* context, int afterCoreButton) {
    if (!context || !context->vtable || !context->vtable->OnUpdate) return kPDENoErr;
    return context->vtable->OnUpdate(context->paneContext, afterCoreButton);
}

void PDECoreCloseDeviceWindow(PDECoreContext* /*context*/) {}

void PDECoreFinalizePaperView(PDECoreContext* context) {
    if (context) context->paperView = nullptr;
}

void PDECoreFinalizeConstraintState(PDECoreContext* context) {
    if (context) context->constraints = nullptr;
}
