// Finding the Output pane's context and its groups' dialogs.
#include "OutputPlugin.h"

#include "PDECoreContext.h"

const OSType gPDEPaneCode = FourCC("OVOu");

OutputPluginContext* OutputPluginGetContextArgument(PMPrintSession session) {
    PDECoreContext* core = PDECoreGetContextArgument(session);
    return core ? static_cast<OutputPluginContext*>(core->paneContext) : nullptr;
}

CoreDialog* OutputPluginGetDialogData(OutputPluginContext* context, SInt32 groupID) {
    if (!context) return nullptr;
    switch (groupID) {
        case kOutputGroupSecurePrint: return context->securePrint;
        case kOutputGroupStoreInBox: return context->storeInBox;
        case kOutputGroupJobName: return context->jobName;
        case kOutputGroupSendEmail: return context->sendEmail;
        case kOutputGroupAuthentication: return context->authentication;
        case kOutputGroupNameServer: return context->nameServer;
        case kOutputGroupAccountTrack: return context->accountTrack;
        case kOutputGroupAdmin: return context->admin;
        case kOutputGroupServerSet: return context->serverSet;
        case kOutputGroupPopup: return context->popup;
        default: return nullptr;
    }
}
