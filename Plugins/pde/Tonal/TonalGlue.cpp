// The Tonal pane's descriptor for the pane shell: its three main forms,
// the quality-adjustment and profile-management groups, the pane's state
// (made before the main form, so a refused pane keeps its profile
// context), the profile context reloaded before the forms load from the
// per-user file, the dialogs' summaries after the main form's, and the
// image detail view.
#include "TonalPlugin.h"

#include "PDEPPDAccess.h"

namespace {

constexpr PluginItem kImageMainKeyTable[] = {
    {1, "1MP", ImageMain1MPQueryInterface},
    {2, "2M", ImageMain2MQueryInterface},
    {3, "3M", ImageMain3MQueryInterface},
};

constexpr DialogItem kQualityAdjustmentKeyTable[] = {
    {1, "1M", "Tonal", "QualitySet1M", QualityAdjustment1MDlgQueryInterface,
     QualityAdjustment1MDlgSalvageDataFromJobTicketArgument},
    {2, "2M", "Tonal", "QualitySet2M", QualityAdjustment2MDlgQueryInterface,
     QualityAdjustment2MDlgSalvageDataFromJobTicketArgument},
    kPDEDialogItemNone,
};
constexpr DialogItem kManageProfileKeyTable[] = {
    {3, "1M", "Tonal", "ProfileManage1M", Profile1MDlgQueryInterface},
    kPDEDialogItemNone,
};
constexpr UIGroup kImageUIGroups[] = {
    {kTonalQualityGroup, "QualityAdjustment", kQualityAdjustmentKeyTable},
    {kTonalProfileGroup, "ProfileManage", kManageProfileKeyTable},
};

OSStatus CreateTonalState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession session) {
    auto state = std::make_unique<TonalPaneState>();
    state->profiles = ProfileContextCreateArgument(session);
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) == kPDENoErr && ppd)
        for (size_t i = 0; i < kTonalProfileKeys.size(); ++i)
            state->ppdOnly[i].reset(CreatePPDUIOption(ppd, std::string(kTonalProfileKeys[i].key).c_str()));
    context->state = std::move(state);
    return kPDENoErr;
}

// Before any form loads from the per-user file, the registered profiles
// are read from it, so that the profile pop-ups can offer them.
void ReloadProfiles(PDEPaneShellContext* context, const CFMutableDictionaryRef&, int target) {
    if (target == kPDETargetUserPList) ImagePluginLoadProfileContext(context->session);
}

OSStatus EmbedTonalDetail(PDEPaneShellContext* context, ControlRef detailGroup) {
    if (auto* state = context->stateAs<TonalPaneState>())
        ImageDetailViewInitializeArgument(&state->detail, detailGroup, context->session);
    return kPDENoErr;
}

void ReleaseTonalDetail(PDEPaneShellContext* context) {
    if (auto* state = context->stateAs<TonalPaneState>()) ImageDetailViewFinalize(&state->detail);
}

constexpr PDEPaneDescriptor kTonalPane = {
    .paneName = "Tonal",
    .mainForms = kImageMainKeyTable,
    .groups = kImageUIGroups,
    .dialogsInSummary = true,
    .createState = CreateTonalState,
    .stateTime = PDEPaneStateTime::beforeMainForm,
    .embedDetail = EmbedTonalDetail,
    .releaseDetail = ReleaseTonalDetail,
    .beforeLoad = ReloadProfiles,
};

}  // namespace

const PluginVTable* TonalPluginVTable() { return PDEPaneShellVTable<kTonalPane>(); }

PDEPaneShellContext* ImagePluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    return context && context->descriptor == &kTonalPane ? context : nullptr;
}

TonalPaneState* ImagePluginGetStateArgument(PMPrintSession session) {
    PDEPaneShellContext* context = ImagePluginGetContextArgument(session);
    return context ? context->stateAs<TonalPaneState>() : nullptr;
}

ProfileContext* ImagePluginGetProfileContext(PMPrintSession session) {
    TonalPaneState* state = ImagePluginGetStateArgument(session);
    return state ? state->profiles.get() : nullptr;
}

OSStatus ImagePluginLoadProfileContext(PMPrintSession session) {
    return ProfileContextLoadArgument(ImagePluginGetProfileContext(session), session);
}

void ImagePluginSalvageJobTicketValueArgument(PMPrintSession session) { PDEPaneShellSalvageArgument(session, false); }

bool TonalExtendProfilePopup(PMPrintSession session, SInt32 type, PDEControlData* record) {
    return ProfileContextExtendPopupButtonArgument(ImagePluginGetProfileContext(session), type, record, session);
}
