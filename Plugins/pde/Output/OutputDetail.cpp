// The Output pane's detail-settings window ("DetailSet") and detail view
// ("DetailInfo") are the core's (PDEDetailSettings); these are the pane's
// parameters: the window's controls, eleven groups a list, the labels
// without colon, and the intermediate server's rules: while it is on the
// tree lists NameServer in place of Authentication and does not open
// AccountTrack, and switching it from a dialog of the tree rebuilds the tree.
#include "OutputHelpers.h"
#include "OutputPlugin.h"

namespace {

constexpr PDEDetailControl kDetailSetControls[] = {
    {3001, kControlKindStaticText},
    {3002, kControlKindDataBrowser, PDEDetailControlRole::browser},
    {3201, kControlKindPushButton},
    {3101, kControlKindRoundButton},
    {3003, kControlKindPushButton, PDEDetailControlRole::setButton},
    {3205, kControlKindPushButton, PDEDetailControlRole::openAll},
    {3206, kControlKindPushButton, PDEDetailControlRole::closeAll},
};

// The user-type row of Authentication and every job-name row go without.
Boolean LabelColon(SInt32 group, SInt32 row) {
    return !(group == kOutputGroupAuthentication && row == 0) && group != kOutputGroupJobName;
}

Boolean TreeLists(PMPrintSession session, SInt32 group) {
    const Boolean server = IsNameServerEnableArgument(session);
    if (group == kOutputGroupAuthentication) return !server;
    if (group == kOutputGroupNameServer) return server;
    return true;
}

Boolean TreeOpens(PMPrintSession session, SInt32 group) {
    return !(group == kOutputGroupAccountTrack && IsNameServerEnableArgument(session));
}

}  // namespace

const PDEDetailSettingsParams kOutputDetailSettings = {
    .windowName = "DetailSet",
    .controls = kDetailSetControls,
    .viewBrowserID = 2001,
    .groupCapacity = kOutputDialogListCapacity,
    .labelColon = LabelColon,
    .treeLists = TreeLists,
    .treeOpens = TreeOpens,
    .treeState = IsNameServerEnableArgument,
};
