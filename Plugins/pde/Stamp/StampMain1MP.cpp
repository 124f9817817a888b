// The Stamp pane's main panel "1MP" on the panel shape: four feature boxes,
// each with a Settings button that opens its dialog.  The panel's table has
// a record for every key of the pane's dialogs too, so that the constraint
// passes and the ticket's reread cover them all; the panel loads, saves,
// resets and summarises only its four boxes.
#include "CFHelpers.h"
#include "PDECoreFrame.h"
#include "PDEControlData.h"
#include "PDECoreContext.h"
#include "PDEPanelShape.h"
#include "StampKeys.h"
#include "StampPlugin.h"

#include <array>

namespace {

// The control rows, one record each, in the order of the pane's table.
constexpr std::array<PDEControlRow, kStampPanelRows.size()> MakeRows() {
    std::array<PDEControlRow, kStampPanelRows.size()> rows{};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {.controlID = kStampPanelRows[i].controlID,
                   .record = SInt32(i),
                   .kind = kStampPanelRows[i].kind,
                   .key = kStampPanelRows[i].key};
    return rows;
}
constexpr std::array<PDEControlRow, kStampPanelRows.size()> kControlTable = MakeRows();
static_assert(PDEControlTable(kControlTable).recordCount() == 41);

// No compiled rules: the end mark alone.
constexpr Feature kNone = {"", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionStampMain1MP[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};

constexpr PDEPanelSummaryRow kSummaryKeyTable[] = {
    {1010, "Stamp1MP_CopyProtect"},
    {1011, "Stamp1MP_DateTime"},
    {1012, "Stamp1MP_PageNumber"},
    {1013, "Stamp1MP_HeaderFooter"},
};
static_assert(std::size(kSummaryKeyTable) == kStampFeatureBoxes.size());

// The rows the panel keeps itself: the four boxes.
constexpr SInt32 kOwnRows[] = {1010, 1011, 1012, 1013};

// A box turned on opens its dialog unless the dialog is not to be shown.
constexpr PDEPanelDialogRow kRoads[] = {
    {1010, kStampGroupCopyProtect},
    {1011, kStampGroupDateTime},
    {1012, kStampGroupPageNumber},
    {1013, kStampGroupHeaderFooter},
};

// A box's dialog summary follows its row while the box is exactly "True".
constexpr PDEPanelSummaryDialogRow kSummaryDialogs[] = {
    {1010, kStampGroupCopyProtect, "CopyProtectSet", "True"},
    {1011, kStampGroupDateTime, "DateTimeSet", "True"},
    {1012, kStampGroupPageNumber, "PageNumberSet", "True"},
    {1013, kStampGroupHeaderFooter, "HeaderFooterSet", "True"},
};

template <SInt32 Group>
Boolean FeatureOn(PDEPanelData* panel) {
    return StampIsFeatureEnableArgument(panel->session, Group);
}
constexpr PDEPanelListRow kDetailList[] = {
    {.groupID = kStampGroupCopyProtect, .when = FeatureOn<kStampGroupCopyProtect>},
    {.groupID = kStampGroupDateTime, .when = FeatureOn<kStampGroupDateTime>},
    {.groupID = kStampGroupPageNumber, .when = FeatureOn<kStampGroupPageNumber>},
    {.groupID = kStampGroupHeaderFooter, .when = FeatureOn<kStampGroupHeaderFooter>},
};

// The dialogs' windows come back over the print window in this order; the
// colour-setting window exists only over an open copy guard.
constexpr SInt32 kWindowGroups[] = {kStampGroupCopyProtect, kStampGroupColorSetting, kStampGroupDateTime,
                                    kStampGroupPageNumber, kStampGroupHeaderFooter};

// A Settings button opens its dialog whatever its do-not-show box says; a
// dialog ended other than with OK puts every feature back to the settings
// last confirmed.
void SettingsPressed(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) {
    const StampFeatureBox* box = StampFindFeatureBox(controlID);
    if (!box || box->settingsID != controlID) return;
    CoreDialog* dialog = StampPluginGetDialogData(StampPluginGetContextArgument(panel->session), box->group);
    if (dialog) {
        CoreDialogOpenArgument(dialog, 0, nullptr, panel->session);
        if (dialog->result != kCoreDialogResultOK) {
            PDEPaneShellSalvageArgument(panel->session, true);
            return;
        }
    }
    PDEControlDataUpdateSetting(data);
    PDECoreUpdateArgument(1, panel->session);
}

// A box that PDECustomize.plist hides takes its Settings button with it.
void HideSettingsOfHiddenBoxes(PDEPanelData* panel) {
    for (const StampFeatureBox& box : kStampFeatureBoxes) {
        PDEControlData* data = PDEPanelDataFor(panel, box.boxID);
        PDEControlData* settings = PDEPanelDataFor(panel, box.settingsID);
        if (data && !data->enabled && settings && settings->control) HideControl(settings->control);
    }
}

const PDEPanelForm kStampMain1MPForm = {
    .windowName = kStampMainWindow,
    .table = PDEControlTable(kControlTable),
    .summary = kSummaryKeyTable,
    .titleKey = "Stamp1MP_Title",
    .keys = StampPaneKeyTable(),
    .keyCount = kStampKeyTableCount,
    .rules = cstDefinitionStampMain1MP,
    .dialogs = kRoads,
    .summaryDialogs = kSummaryDialogs,
    .detailList = kDetailList,
    .windowGroups = kWindowGroups,
    .detailWindowFirst = false,
    .ownRows = kOwnRows,
    .forcedStates = HideSettingsOfHiddenBoxes,
    .changed = SettingsPressed,
    .salvage = true,
};

}  // namespace

const MainPanelVTable* StampMain1MPQueryInterface() { return PDEPanelShapeVTable<kStampMain1MPForm>(); }
