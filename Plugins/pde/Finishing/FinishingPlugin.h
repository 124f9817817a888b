// The Finishing pane: its name, code and nib, the ids of its UI groups and
// the kinds of the forms that PDECustomize.plist may choose for the main
// panel and for each group, and the shapes of the rows of the pane's tables
// (FinishingKeys.h).
#pragma once

#include "PDECoreDialog.h"
#include "PDECoreTypes.h"

#include <span>
#include <string_view>

inline constexpr std::string_view kFinishingPaneName = "Finishing";  // its PDECustomize.plist group and nib
inline constexpr std::string_view kFinishingBundleID = "jp.orvanta.print.pde.Q7R-3.Finishing";
inline constexpr std::string_view kFinishingNibName = "Finishing";
inline constexpr OSType kFinishingPaneCode = FourCC("OVFn");  // creator code, signature of the controls

// The pane's UI groups (their ids; the rows of kFinishingUIGroups give
// their keys).
enum : SInt32 {
    kFinishingGroupImageShift = 1,
    kFinishingGroupChapter = 2,
    kFinishingGroupDivideOutput = 3,
    kFinishingGroupPrintPosition = 4,
};

// Kinds of the forms: of the main panel (1, 2) and of the groups' dialogs
// (3 to 8); 0 for none.
enum : SInt32 {
    kFinishingFormNone = 0,
    kFinishingFormMain1M = 1,
    kFinishingFormMain1P = 2,
    kFinishingFormImageShift1M = 3,
    kFinishingFormImageShift2M = 4,
    kFinishingFormImageShift3M = 5,
    kFinishingFormChapter1M = 6,
    kFinishingFormDivideOutput1M = 7,
    kFinishingFormPrintPosition1M = 8,
};

// A form that PDECustomize.plist can choose by its DialogType (matched
// without regard to case, from the last row of a table to the first): the
// window of nib "Finishing" it shows and the "Localizable" key of its
// title.  A group's table ends with the row kind 0, "None".
struct FinishingFormRow {
    SInt32 kind;
    std::string_view dialogType;
    std::string_view window;
    std::string_view titleKey;
};

// A UI group: its id, its key (its dictionary in PDECustomize.plist, and the
// prefix of its dialog's flags) and the forms of its dialog.
struct FinishingGroupRow {
    SInt32 groupID;
    std::string_view key;
    std::span<const FinishingFormRow> forms;
};

// One control of a form's control table, in table order: its id (signature
// 'OVFn'), its kind, its key (empty for none) and whether the form keeps a
// record (a PDEControlData) for it.
struct FinishingControlRow {
    SInt32 controlID;
    OSType kind;
    std::string_view key;
    bool data;
};

// One row of a main panel's key table: the key that the constraint rules
// name, the control that shows it, and the controls disabled with it.
struct FinishingKeyRow {
    std::string_view key;
    SInt32 controlID;
    std::span<const SInt32> related;
};

// A main panel's summary line: the control whose setting it shows, and the
// key of its title in the "Localizable" table.
struct FinishingSummaryRow {
    SInt32 controlID;
    std::string_view titleKey;
};

// An image-shift value field: the edit text of the amount (its little
// arrows, unit label and range label follow with the next ids), its key, and
// whether it takes one character less in inches.
struct FinishingValueFieldRow {
    std::string_view key;
    SInt32 editID;
    bool shorterInInches;
};

// An amount the image-shift OK check looks at, in check order: its key, the
// keys of its label (side title, then item label, joined by a blank) and
// whether it belongs to the back side (not checked while the back follows
// the front).
struct FinishingCheckRow {
    std::string_view key;
    std::string_view sideTitleKey;
    std::string_view itemLabelKey;
    bool back;
};

// ---- the pane's operations and forms

struct PDEPaneShellContext;
struct PDEDetailSettingsParams;
struct CoreDialog;

// The pane's operations, handed to the core by the factory.
const PluginVTable* FinishingPluginVTable();
// The pane's context of the print session, none when the print dialog has no
// Finishing pane; a group's dialog (none for an absent group or an id outside
// the groups).
PDEPaneShellContext* FinishingPluginGetContextArgument(PMPrintSession session);
CoreDialog* FinishingPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID);
// The group id of the row at that index of the groups (3, 2, 1, 4), 0
// outside them; the number of groups.
SInt32 FinishingPluginGetUIGroupID(SInt16 index);
SInt32 FinishingPluginGetDialogGroupCount();

// The main-panel forms: layout and finishing on two tabs ("1M"), the layout
// alone ("1P").
const MainPanelVTable* FinishingMain1MQueryInterface();
const MainPanelVTable* FinishingMain1PQueryInterface();
// The dialogs' forms.
const DialogVTable* DivideOutput1MDlgQueryInterface();
const DialogVTable* PrintPosition1MDlgQueryInterface();
const DialogVTable* Chapter1MDlgQueryInterface();
const DialogVTable* ImageShift1MDlgQueryInterface();
const DialogVTable* ImageShift2MDlgQueryInterface();
const DialogVTable* ImageShift3MDlgQueryInterface();

// The detail-settings window and detail view: five groups a list, no colon
// after the image-shift labels.
extern const PDEDetailSettingsParams kFinishingDetailSettings;
inline constexpr SInt32 kFinishingDialogListCapacity = 5;

// Whether the document's paper is wide or of a custom size (one that no PPD
// size matches); neither when its rectangle or orientation cannot be read.
Boolean FinishingPaperIsWideOrCustom(PMPrintSession session);
