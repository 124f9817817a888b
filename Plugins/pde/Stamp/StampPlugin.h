// The Stamp pane's constants: its name, bundle, four-character code and
// nib, and its five groups of sub-dialogs with the PDECustomize.plist keys,
// forms, windows and do-not-show flags each group has.
#pragma once

#include "CF/CFBase.h"

#include <array>
#include <string_view>

// The pane's key in PDECustomize.plist and the name the core is given.
inline constexpr const char* kStampPaneName = "Stamp";
inline constexpr const char* kStampBundleIdentifier = "jp.orvanta.print.pde.Q7R-3.Stamp";
// Creator code, signature of every Stamp control, creator of every icon the
// pane registers.
inline constexpr OSType kStampPaneCode = FourCC("OVSt");
// Every window of the pane comes from this nib.
inline constexpr std::string_view kStampNibName = "OVStamp";
// The main panel's only form, and its window.
inline constexpr std::string_view kStampMainForm = "1MP";
inline constexpr std::string_view kStampMainWindow = "OVStamp1MP";
inline constexpr std::string_view kStampDetailWindow = "DetailInfo2";
inline constexpr SInt32 kStampDetailListID = 2001;

// The groups, in the order of every walk over them.
enum StampGroupID : SInt32 {
    kStampGroupCopyProtect = 1,
    kStampGroupDateTime = 2,
    kStampGroupPageNumber = 3,
    kStampGroupHeaderFooter = 4,
    kStampGroupColorSetting = 5,
};

struct StampGroup {
    StampGroupID id;
    std::string_view key;          // the group's entry in the pane's PDECustomize.plist group
    SInt32 kind;                   // the kind of its one form
    std::string_view dialogType;   // that form's "DialogType" (matched without regard to case)
    std::string_view window;       // the form's window in the nib
    std::string_view dontShowKey;  // its do-not-show flag in the per-user file; empty: none
};

inline constexpr std::array<StampGroup, 5> kStampGroups = {{
    {kStampGroupCopyProtect, "CopyProtect", 2, "1M", "CopyProtect1M", "JimonSaveSettingsDontShow"},
    {kStampGroupDateTime, "DateTime", 3, "1M", "Date", "DtstpSaveSettingsDontShow"},
    {kStampGroupPageNumber, "PageNumber", 4, "1M", "PageNumber", "PageSaveSettingsDontShow"},
    {kStampGroupHeaderFooter, "HeaderFooter", 5, "1M", "Header", "HFSaveSettingsDontShow"},
    {kStampGroupColorSetting, "ColorSetting", 6, "1M", "Colors", ""},
}};

// The group with that id, or none.
constexpr const StampGroup* StampFindGroup(SInt32 id) {
    for (const StampGroup& g : kStampGroups)
        if (g.id == id) return &g;
    return nullptr;
}

// ---------------------------------------------------------------- the pane's code

#include "PDEDialogShape.h"
#include "PDEPaneShell.h"

// What the Stamp pane keeps of its own in each print dialog: the colour set
// the colour-setting dialog works on (1 the first set, 0 the second), which
// the copy guard's colour buttons choose.
struct StampPaneState : PDEPaneState {
    SInt32 modeHideColorOption = 1;
};

// The pane's operations, handed to the core by the factory.
const PluginVTable* StampPluginVTable();

// The pane's context of the print session, and its state; none when the
// print dialog has no Stamp pane.
PDEPaneShellContext* StampPluginGetContextArgument(PMPrintSession session);
StampPaneState* StampPluginGetStateArgument(PMPrintSession session);
// The group's dialog, or none for an absent group or an id outside the
// pane's groups.
CoreDialog* StampPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID);
// The group id at that 0-based index of the pane's groups (0 outside), and
// how many groups there are.
SInt32 StampPluginGetUIGroupID(SInt16 index);
SInt32 StampPluginGetDialogGroupCount();
// The form record of the group's dialog in the print dialog, or none.
PDEDialogRecord* StampPluginGetDialogRecordArgument(PMPrintSession session, SInt32 groupID);
// Whether the group has a form and its feature box's key is "True" in the
// model dictionary (case ignored).
Boolean StampIsFeatureEnableArgument(PMPrintSession session, SInt32 groupID);

// The main panel and the dialog forms.
const MainPanelVTable* StampMain1MPQueryInterface();
const DialogVTable* CopyProtectDlgQueryInterface();
const DialogVTable* ColorSettingDlgQueryInterface();
const DialogVTable* DateTimeDlgQueryInterface();
const DialogVTable* PageNumberDlgQueryInterface();
const DialogVTable* HeaderFooterDlgQueryInterface();

// Each feature dialog's salvage (the model dictionary's choices into its
// records) and cancel salvage (its records and do-not-show flag again from
// the per-user file, then saved into the model dictionary).  Each does
// nothing when the print dialog has no such dialog.
void CopyProtectDlgSalvageDataFromJobTicketArgument(PMPrintSession session);
void CopyProtectDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session);
void DateTimeDlgSalvageDataFromJobTicketArgument(PMPrintSession session);
void DateTimeDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session);
void PageNumberDlgSalvageDataFromJobTicketArgument(PMPrintSession session);
void PageNumberDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session);
void HeaderFooterDlgSalvageDataFromJobTicketArgument(PMPrintSession session);
void HeaderFooterDlgOnCancelSalvageDataFromJobTicketArgument(PMPrintSession session);
// The colour-setting dialog's tools for the copy guard: its reset of the set
// the flag names (records and ticket; no window), and its load.
void ColorSettingDlgResetSet(PDEDialogRecord* record, SInt32 modeHideColorOption);
OSStatus ColorSettingDlgLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target);
