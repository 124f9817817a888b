// The Tray pane's descriptor for the pane shell: its three main forms, the
// tray-list and paper-type groups, and the pane's own state (the tray model,
// set up after the main form, and the detail view, set up after the main
// form's embedding).  Saving, loading and the summary reach the main form
// only: the dialogs write the tray model, which the main form saves.
#include "TrayPlugin.h"

#include "PDEPreferences.h"

namespace {

constexpr PluginItem kTrayMainKeyTable[] = {
    {kTrayMain1M, "1M", TrayMain1MQueryInterface},
    {kTrayMain2M, "2M", TrayMain2MQueryInterface},
    {kTrayMain1P, "1P", TrayMain1PQueryInterface},
};

constexpr DialogItem kTrayListKeyTable[] = {
    {kTrayList1M, "1M", "Tray", "PaperSet1M", TrayList1MDlgQueryInterface},
    {kTrayList2M, "2M", "Tray", "PaperSet2M", TrayList2MDlgQueryInterface},
    kPDEDialogItemNone,
};
constexpr DialogItem kPaperTypeSetKeyTable[] = {
    {kTrayPaperType2M, "2M", "Tray", "PaperType2M", PaperType2MDlgQueryInterface},
    kPDEDialogItemNone,
};
constexpr UIGroup kTrayUIGroups[] = {
    {kTrayListGroup, "TrayList", kTrayListKeyTable},
    {kTrayPaperTypeSetGroup, "PaperTypeSet", kPaperTypeSetKeyTable},
};

// The tray model, made whatever the main form's step gave; a model that
// cannot be set up (the PPD cannot be read while the group has "MIB")
// refuses the pane with -50 and keeps the group dialogs from being made.
OSStatus CreateTrayState(PDEPaneShellContext* context, const CFDictionaryRef& paneGroup, PMPrintSession session) {
    auto state = std::make_unique<TrayPaneState>();
    const bool ok = TrUtilSetupContext(&state->model, session, paneGroup);
    context->state = std::move(state);
    return ok ? kPDENoErr : kPDEParamErr;
}

// The detail view after the main form's embedding; its answer is ignored.
OSStatus EmbedTrayDetail(PDEPaneShellContext* context, ControlRef detailGroup) {
    if (auto* state = context->stateAs<TrayPaneState>())
        TrayDetailViewInitializeArgument(&state->detail, detailGroup, context->session);
    return kPDENoErr;
}

void ReleaseTrayDetail(PDEPaneShellContext* context) {
    if (auto* state = context->stateAs<TrayPaneState>()) TrayDetailViewFinalize(&state->detail);
}

constexpr PDEPaneDescriptor kTrayPane = {
    .paneName = "Tray",
    .mainForms = kTrayMainKeyTable,
    .groups = kTrayUIGroups,
    .dialogsSaveAndLoad = false,
    .dialogsInSummary = false,
    .createState = CreateTrayState,
    .stateTime = PDEPaneStateTime::afterMainForm,
    .embedDetail = EmbedTrayDetail,
    .releaseDetail = ReleaseTrayDetail,
};

}  // namespace

const PluginVTable* TrayPluginVTable() { return PDEPaneShellVTable<kTrayPane>(); }

PDEPaneShellContext* TrayPluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    return context && context->descriptor == &kTrayPane ? context : nullptr;
}

TrayPaneState* TrayPluginGetStateArgument(PMPrintSession session) {
    PDEPaneShellContext* context = TrayPluginGetContextArgument(session);
    return context ? context->stateAs<TrayPaneState>() : nullptr;
}

TrUtil* TrayPluginGetModelArgument(PMPrintSession session) {
    TrayPaneState* state = TrayPluginGetStateArgument(session);
    return state ? &state->model : nullptr;
}

CoreDialog* TrayPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID) {
    return PDEPaneShellGetDialogData(context, groupID);
}

SInt32 TrayPluginGetUIGroupID(void*, SInt16 index) { return PDEPaneShellGetUIGroupID(kTrayPane, index); }

SInt32 TrayPluginGetDialogGroupCount() { return PDEPaneShellGetDialogGroupCount(kTrayPane); }
