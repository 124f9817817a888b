// The Cover pane's descriptor for the pane shell: its two main forms, no UI
// groups, and the body-paper detail view in the core frame's detail group.
#include "CoverPlugin.h"

namespace {

constexpr PluginItem kCoverMainKeyTable[] = {
    {1, "1MP", CoverMain1MPQueryInterface},
    {2, "2MP", CoverMain2MPQueryInterface},
};

OSStatus CreateCoverState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession) {
    context->state = std::make_unique<CoverPaneState>();
    return kPDENoErr;
}

// The detail view, once "DetailInfo" is in the detail group; its failure
// does not refuse the pane.
OSStatus EmbedCoverDetail(PDEPaneShellContext* context, ControlRef) {
    if (auto* state = context->stateAs<CoverPaneState>())
        CoverDetailViewInitializeArgument(&state->detail, context->session);
    return kPDENoErr;
}

void ReleaseCoverDetail(PDEPaneShellContext* context) {
    if (auto* state = context->stateAs<CoverPaneState>()) CoverDetailViewFinalize(&state->detail);
}

constexpr PDEPaneDescriptor kCoverPane = {
    .paneName = "Cover",
    .mainForms = kCoverMainKeyTable,
    .createState = CreateCoverState,
    .detailLayout = "DetailInfo",
    .embedDetail = EmbedCoverDetail,
    .releaseDetail = ReleaseCoverDetail,
};

}  // namespace

const PluginVTable* CoverPluginVTable() { return PDEPaneShellVTable<kCoverPane>(); }

PDEPaneShellContext* CoverPluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    return context && context->descriptor == &kCoverPane ? context : nullptr;
}

CoverDetailView* CoverPluginGetDetailViewArgument(PMPrintSession session) {
    PDEPaneShellContext* context = CoverPluginGetContextArgument(session);
    auto* state = context ? context->stateAs<CoverPaneState>() : nullptr;
    return state ? &state->detail : nullptr;
}
