// The Finishing pane's parameters of the core's detail-settings window
// ("DetailSet") and detail view ("DetailInfo"): the window's controls, five
// groups a list, and labels with a colon but in the image-shift group, whose
// summary already indents its rows under the side titles.
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "PDEDetailSettings.h"

namespace {

constexpr PDEDetailControl kDetailSetControls[] = {
    {3001, kControlKindStaticText},
    {3002, kControlKindDataBrowser, PDEDetailControlRole::browser},
    {3003, kControlKindPushButton, PDEDetailControlRole::setButton},
    {3205, kControlKindPushButton, PDEDetailControlRole::openAll},
    {3206, kControlKindPushButton, PDEDetailControlRole::closeAll},
    {3203, kControlKindRoundButton},
    {3201, kControlKindPushButton},
};

Boolean LabelColon(SInt32 group, SInt32) { return group != kFinishingGroupImageShift; }

}  // namespace

const PDEDetailSettingsParams kFinishingDetailSettings = {
    .windowName = "DetailSet",
    .controls = kDetailSetControls,
    .viewBrowserID = kFinishingDetailViewBrowserID,
    .groupCapacity = kFinishingDialogListCapacity,
    .labelColon = LabelColon,
};
