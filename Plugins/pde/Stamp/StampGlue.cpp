// The Stamp pane's descriptor for the pane shell: the main form "1MP", the
// five groups with their forms and salvage functions, the pane's state (the
// colour set the colour-setting dialog edits), and the detail list, which
// the pane shows only when its "DetailViewType" is "List".
#include "CFHelpers.h"
#include "PDECoreFrame.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "StampCustomize.h"
#include "StampDetail.h"
#include "StampKeys.h"
#include "StampPlugin.h"

namespace {

// Ties the pane's group tables to the shell through one compile-time descriptor, and gives the
// dialogs their way back from a print session to what the shell holds for it. A lookup runs from
// session to context, then to the state or to a group's dialog and its record. The context is
// accepted when its descriptor is this pane's own, so another pane's session gives null instead of
// foreign data. The feature test builds on the same lookup and then reads the ticket's PPD
// choices.
constexpr PluginItem kStampMainKeyTable[] = {{1, "1MP", StampMain1MPQueryInterface}};

constexpr DialogItem kCopyProtectKeyTable[] = {
    {2, "1M", "OVStamp", "CopyProtect1M", CopyProtectDlgQueryInterface, CopyProtectDlgSalvageDataFromJobTicketArgument,
     CopyProtectDlgOnCancelSalvageDataFromJobTicketArgument},
    kPDEDialogItemNone,
};
constexpr DialogItem kDateTimeKeyTable[] = {
    {3, "1M", "OVStamp", "Date", DateTimeDlgQueryInterface, DateTimeDlgSalvageDataFromJobTicketArgument,
     DateTimeDlgOnCancelSalvageDataFromJobTicketArgument},
    kPDEDialogItemNone,
};
constexpr DialogItem kPageNumberKeyTable[] = {
    {4, "1M", "OVStamp", "PageNumber", PageNumberDlgQueryInterface, PageNumberDlgSalvageDataFromJobTicketArgument,
     PageNumberDlgOnCancelSalvageDataFromJobTicketArgument},
    kPDEDialogItemNone,
};
constexpr DialogItem kHeaderFooterKeyTable[] = {
    {5, "1M", "OVStamp", "Header", HeaderFooterDlgQueryInterface, HeaderFooterDlgSalvageDataFromJobTicketArgument,
     HeaderFooterDlgOnCancelSalvageDataFromJobTicketArgument},
    kPDEDialogItemNone,
};
// The colour-setting dialog takes nothing back from the ticket of its own:
// the copy guard does it for both.
constexpr DialogItem kColorSettingKeyTable[] = {
    {6, "1M", "OVStamp", "Colors", ColorSettingDlgQueryInterface},
    kPDEDialogItemNone,
};

constexpr UIGroup kStampUIGroups[] = {
    {kStampGroupCopyProtect, "CopyProtect", kCopyProtectKeyTable},
    {kStampGroupDateTime, "DateTime", kDateTimeKeyTable},
    {kStampGroupPageNumber, "PageNumber", kPageNumberKeyTable},
    {kStampGroupHeaderFooter, "HeaderFooter", kHeaderFooterKeyTable},
    {kStampGroupColorSetting, "ColorSetting", kColorSettingKeyTable},
};

// The groups and their forms agree with the pane's constants.
constexpr bool GroupsAgree() {
    // The sizes are compared first because the loop uses one index for both tables.
    if (std::size(kStampUIGroups) != kStampGroups.size()) return false;
    for (size_t i = 0; i < kStampGroups.size(); ++i) {
        const UIGroup& g = kStampUIGroups[i];
        const StampGroup& c = kStampGroups[i];
        // Entries are matched by position, so reordering one table alone stops the build. The size
        // of 2 is one form plus the closing kPDEDialogItemNone.
        if (g.groupID != c.id || g.groupName != c.key || g.items.size() != 2) return false;
        if (g.items[0].kindID != c.kind || g.items[0].dialogType != c.dialogType || g.items[0].windowName != c.window)
            return false;
    }
    return true;
}
static_assert(GroupsAgree(), "the pane's group table and its constants differ");

// The context takes ownership of the new state, which StampPluginGetStateArgument later hands out.
// The descriptor asks for this call before the main form is made.
OSStatus CreateStampState(PDEPaneShellContext* context, const CFDictionaryRef&, PMPrintSession) {
    context->state = std::make_unique<StampPaneState>();
    return kPDENoErr;
}

// The list in the detail group, only when the pane group asks for it.
OSStatus EmbedStampDetail(PDEPaneShellContext* context, ControlRef detailGroup) {
    // Having no detail view or another view type is no failure, so the shell gets success and the
    // group stays as it is.
    if (!context->detail || !StampDetailIsList(StampCopyPaneGroupArgument(context->session))) return kPDENoErr;
    EmbedControlsFromNib(CFSTR(kStampNibName), CFSTR(kStampDetailWindow), detailGroup);
    return DetailViewInitializeArgument(&context->detail->view, context->session);
}

// The address of this object also serves as the pane's identity: the lookups below compare a
// context's descriptor with it.
constexpr PDEPaneDescriptor kStampPane = {
    .paneName = "Stamp",
    .nibName = kStampNibName,
    .mainForms = kStampMainKeyTable,
    .groups = kStampUIGroups,
    .createState = CreateStampState,
    .stateTime = PDEPaneStateTime::beforeMainForm,
    .detailSettings = &kStampDetailSettings,
    .embedDetail = EmbedStampDetail,
};

}  // namespace

const PluginVTable* StampPluginVTable() { return PDEPaneShellVTable<kStampPane>(); }

PDEPaneShellContext* StampPluginGetContextArgument(PMPrintSession session) {
    PDEPaneShellContext* context = PDEPaneShellGetContextArgument(session);
    // Without the descriptor test, the state and record casts further down could be applied to
    // another pane's objects.
    return context && context->descriptor == &kStampPane ? context : nullptr;
}

StampPaneState* StampPluginGetStateArgument(PMPrintSession session) {
    PDEPaneShellContext* context = StampPluginGetContextArgument(session);
    return context ? context->stateAs<StampPaneState>() : nullptr;
}

CoreDialog* StampPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID) {
    // The test is repeated here because callers can pass a context they did not get from the
    // lookup above.
    return context && context->descriptor == &kStampPane ? PDEPaneShellGetDialogData(context, groupID) : nullptr;
}

SInt32 StampPluginGetUIGroupID(SInt16 index) { return PDEPaneShellGetUIGroupID(kStampPane, index); }
SInt32 StampPluginGetDialogGroupCount() { return PDEPaneShellGetDialogGroupCount(kStampPane); }

PDEDialogRecord* StampPluginGetDialogRecordArgument(PMPrintSession session, SInt32 groupID) {
    CoreDialog* dialog = StampPluginGetDialogData(StampPluginGetContextArgument(session), groupID);
    // The cast is unchecked and relies on this pane's dialogs keeping a PDEDialogRecord in their
    // data; null data stays null.
    return dialog ? static_cast<PDEDialogRecord*>(dialog->data) : nullptr;
}

Boolean StampIsFeatureEnableArgument(PMPrintSession session, SInt32 groupID) {
    PDEPaneShellContext* context = StampPluginGetContextArgument(session);
    // A group kind of 0 ends the test before the ticket is read.
    if (!context || PDEPaneShellGetGroupKind(context, groupID) == 0) return false;
    for (const StampFeatureBox& box : kStampFeatureBoxes) {
        if (box.group != groupID) continue;
        CFStringRef value;
        // The first box listed for the group decides. The value is looked at after a result of 0,
        // so it is not read unset, and "TRUE" counts as well as "True".
        return PDECustomGetJobTicketPPDDict(session, CFSTR(box.key), &value) == 0 && value &&
               CFStringEqualsIgnoringCase(CFStringUTF8(value), "True");
    }
    // Reached when no feature box belongs to the group.
    return false;
}
