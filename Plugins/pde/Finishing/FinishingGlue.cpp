// The Finishing pane's descriptor for the pane shell: its two main forms,
// its four UI groups in the order of every walk over them (DivideOutput,
// Chapter, ImageShift, PrintPosition) with their forms, and the core's
// detail-settings window and detail view with the pane's parameters.
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "PDEPaneShell.h"

namespace {

constexpr PluginItem kFinishingMainKeyTable[] = {
    {kFinishingFormMain1M, "1M", FinishingMain1MQueryInterface},
    {kFinishingFormMain1P, "1P", FinishingMain1PQueryInterface},
};

constexpr DialogItem kDivideOutputKeyTable[] = {
    {kFinishingFormDivideOutput1M, "1M", "Finishing", "DivideOutput1M", DivideOutput1MDlgQueryInterface},
    kPDEDialogItemNone};
constexpr DialogItem kChapterKeyTable[] = {
    {kFinishingFormChapter1M, "1M", "Finishing", "Chapter1M", Chapter1MDlgQueryInterface}, kPDEDialogItemNone};
constexpr DialogItem kImageShiftKeyTable[] = {
    {kFinishingFormImageShift1M, "1M", "Finishing", "ImageShift1M", ImageShift1MDlgQueryInterface},
    {kFinishingFormImageShift2M, "2M", "Finishing", "ImageShift2M", ImageShift2MDlgQueryInterface},
    {kFinishingFormImageShift3M, "3M", "Finishing", "ImageShift3M", ImageShift3MDlgQueryInterface},
    kPDEDialogItemNone};
constexpr DialogItem kPrintPositionKeyTable[] = {
    {kFinishingFormPrintPosition1M, "1M", "Finishing", "PrintPosition", PrintPosition1MDlgQueryInterface},
    kPDEDialogItemNone};

constexpr UIGroup kFinishingGroups[] = {
    {kFinishingGroupDivideOutput, "DivideOutput", kDivideOutputKeyTable},
    {kFinishingGroupChapter, "Chapter", kChapterKeyTable},
    {kFinishingGroupImageShift, "ImageShift", kImageShiftKeyTable},
    {kFinishingGroupPrintPosition, "PrintPosition", kPrintPositionKeyTable},
};

// Saving and loading reach the dialogs after the main form; the main forms
// have no print-time check, so the pane never stops a print.
constexpr PDEPaneDescriptor kFinishingPane = {
    .paneName = "Finishing",
    .nibName = "Finishing",
    .mainForms = kFinishingMainKeyTable,
    .groups = kFinishingGroups,
    .detailLayout = "DetailInfo",
    .detailSettings = &kFinishingDetailSettings,
};

}  // namespace

const PluginVTable* FinishingPluginVTable() { return PDEPaneShellVTable<kFinishingPane>(); }

PDEPaneShellContext* FinishingPluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    return context && context->descriptor == &kFinishingPane ? context : nullptr;
}

CoreDialog* FinishingPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID) {
    return context && context->descriptor == &kFinishingPane ? PDEPaneShellGetDialogData(context, groupID) : nullptr;
}

SInt32 FinishingPluginGetUIGroupID(SInt16 index) { return PDEPaneShellGetUIGroupID(kFinishingPane, index); }

SInt32 FinishingPluginGetDialogGroupCount() { return PDEPaneShellGetDialogGroupCount(kFinishingPane); }
