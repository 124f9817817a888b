// The pattern that every pane's main panel follows, as data and hooks.  A
// form is a value: its window and control table, its key table and
// compiled rules, which dialog each control leads to, which dialogs'
// summaries follow which rows, which dialogs the detail lists show, the
// windows brought back over the print window, optional tabs, and hooks for
// what the pane does of its own.  The shape gives the form its
// MainPanelVTable (PDEPanelShapeVTable) and does the rest:
// - one PDEControlData per record row of the table, filled from the queue's
//   PPD and the "Main" entry of the pane's PDECustomize.plist group;
// - embedding from the pane's nib into the core frame's pane area;
// - per print dialog (in the panel record): the open mark, the PPD
//   constraint list and the table copy for the passes, the compiled rules,
//   the window remembered while the print window is hidden;
// - the update: the three constraint passes, the forced states, the detail
//   view (filled while the view switch shows it, not while the paper view
//   stands in its place), the reread of the ticket's values, the ticket
//   salvage;
// - the change road: a keyed control written into the ticket and read into
//   its record, then the core's update; a control that leads to a dialog
//   opens it unless it is saved, and a dialog ended other than with OK puts
//   the control back and writes nothing;
// - loading from and saving into the model dictionary, reset, summary
//   (each row's title and the PPD text of its value, then the dialogs'
//   summaries after their rows);
// - the print window's handlers that bring the pane's windows back.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "PDECoreDialog.h"
#include "PDECoreTypes.h"
#include "PDEScopedEventHandler.h"

#include <cstdlib>
#include <cups/ppd.h>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

struct PDEPanelForm;
struct PDEPaneShellContext;

// The main panel of one print dialog.
struct PDEPanelData {
    const PDEPanelForm* form = nullptr;
    PMPrintSession session = nullptr;
    ControlRef paneArea = nullptr;
    ControlRef tab = nullptr;             // the form's tab control, while it acts for this panel
    std::vector<PDEControlData> records;  // as many as the form's table names
    Boolean open = false;                 // between OnOpen and OnClose
    // The PPD constraints that concern the pane, made at the first update
    // (or, by the form's policy, again at each update while it is empty).
    struct FreeList {
        void operator()(ppd_const_t* list) const { std::free(list); }
    };
    std::unique_ptr<ppd_const_t, FreeList> ppdList;
    SInt32 ppdCount = 0;
    std::vector<ControlTableEntry> tableCopy;  // for the passes, made with the list
    const ConstraintRule* rules = nullptr;     // chosen with the list
    SInt32 updates = 0;                        // updates run in this print dialog
    WindowRef hiddenFront = nullptr;           // the front window when the print window hid
    ScopedEventHandler windowHandler;          // shown and hidden
    ScopedEventHandler activateHandler;        // activated
};

// A row's summary title, shown after indent spaces (without a colon) when
// the row stands under another.
struct PDEPanelSummaryRow {
    SInt32 controlID = 0;
    std::string_view titleKey;  // in the "Localizable" table
    SInt32 indent = 0;
};

// Where a control leads: the group's dialog opens when a check box is
// turned on (empty choice), or when a pop-up takes the choice (its PPD
// keyword, compared without regard to case).
struct PDEPanelDialogRow {
    SInt32 controlID = 0;
    SInt32 groupID = 0;
    std::string_view choice;
};

// A dialog's summary that follows a row's own: when the model dictionary's
// value of key equals value (exactly, or without regard to case), the
// group's summary (mode 0) is added.  controlID 0: after the last row, and
// an empty key: always.
struct PDEPanelSummaryDialogRow {
    SInt32 controlID = 0;
    SInt32 groupID = 0;
    std::string_view key;
    std::string_view value;
    Boolean ignoreCase = false;
};

// A group of the detail lists: listed when present and, for the dialogs in
// force, when the control is on (a check box) or has the choice (a pop-up);
// controlID 0: always, and `when` decides for rules of the pane's own.
struct PDEPanelListRow {
    SInt32 groupID = 0;
    SInt32 controlID = 0;
    std::string_view choice;
    Boolean (*when)(PDEPanelData* panel) = nullptr;
};

// A tab control whose tabs show one pane each (the first tab's at first).
struct PDEPanelTabs {
    SInt32 tabID = 0;  // 0: the form has no tabs
    std::span<const SInt32> paneIDs;
    // The tabs' titles in the "Localizable" table, in tab order (none: the
    // nib's titles stay).
    std::span<const std::string_view> titleKeys;
};

// When the PPD constraint list and the table copy are made.
enum class PDEPanelPPDList {
    once,              // at the first update of the print dialog
    againWhileEmpty,   // again at each update while the list holds no constraint
};

struct PDEPanelForm {
    std::string_view windowName;  // in the pane's nib
    PDEControlTable table;
    std::span<const PDEPanelSummaryRow> summary;
    std::string_view titleKey;  // the pane's title, in "Localizable"
    // The pane's key table (ended by an empty row) and the compiled rules.
    const SetupPPDKeyEntry* keys = nullptr;
    SInt32 keyCount = 0;
    const ConstraintRule* rules = nullptr;
    // Chooses the compiled rules once per print dialog, with the list (none:
    // rules).
    const ConstraintRule* (*chooseRules)(PMPrintSession session) = nullptr;
    PDEPanelPPDList ppdList = PDEPanelPPDList::once;

    std::span<const PDEPanelDialogRow> dialogs;
    std::span<const PDEPanelSummaryDialogRow> summaryDialogs;
    // Groups of the detail lists; the controls that open the detail-settings
    // window (with every present group).
    std::span<const PDEPanelListRow> detailList;
    std::span<const SInt32> detailButtons;
    // The dialogs whose windows come back over the print window, in order,
    // after the detail-settings window when detailWindowFirst.
    std::span<const SInt32> windowGroups;
    Boolean detailWindowFirst = true;
    PDEPanelTabs tabs;
    // Changes of the controls still act after the dialog printed.
    Boolean changesWhenPrinted = true;
    // LoadData also takes the values of controls hidden by their "Enable"
    // (false: a hidden control keeps its default, which is what it writes to
    // the ticket, so a hidden setting leaves the job and its preview).
    Boolean loadsHidden = true;
    // The rows the shape loads, saves and resets, and shows and writes to
    // the ticket after loading (none: every row).  A panel whose table also
    // carries keys that its dialogs own names only its own rows here.
    std::span<const SInt32> ownRows;

    // ---- hooks; an empty one does nothing of its own
    // States the pane forces, after the passes and after a reset.
    void (*forcedStates)(PDEPanelData* panel) = nullptr;
    // The group whose dialog a row leads to or whose summary follows it now
    // (none: the row's group).
    SInt32 (*resolveGroup)(PDEPanelData* panel, SInt32 groupID) = nullptr;
    // A change of a control that no table names (none: nothing).
    void (*changed)(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) = nullptr;
    // Any change of a bound control, before the shape's own handling (the
    // dialog it leads to, the ticket, the update) (none: nothing).
    void (*changing)(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) = nullptr;
    // The print-time check of the pane's main form (none: 0).
    OSStatus (*onOK)(PDEPanelData* panel) = nullptr;
    // After the shape's SaveData (Output's "UserPublicKey").
    void (*afterSave)(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) = nullptr;
    // The ticket salvage of the pane's dialogs runs at every update but the
    // first (PDEPaneShellSalvageArgument).
    Boolean salvage = false;
    // A detail view of the pane's own (none: none), refreshed by the update
    // while the panel is open, after the records took their controls'
    // values.
    void (*paneDetail)(PDEPanelData* panel) = nullptr;

    // The same rows named by their keys, compared exactly (ownRows and
    // ownKeys both empty: every row).  The table's other rows, keyed or not,
    // still join the passes and the reread of the ticket.
    std::span<const std::string_view> ownKeys;
    // SaveData writes into every settings target, the per-user file too
    // (false: the model dictionary only).
    Boolean savesEveryTarget = false;
    // A step of LoadData before the shape's (none: none).
    void (*beforeLoad)(PDEPanelData* panel, const CFMutableDictionaryRef& dict, int target) = nullptr;
    // A keyed control's own step, before the common one writes it into the
    // ticket and its record (none: nothing); true ends the change there.
    Boolean (*keyedChange)(PDEPanelData* panel, PDEControlData* data, SInt32 controlID) = nullptr;
};

// ---- the form's MainPanelVTable
//
// CreateData answers -108 without memory, else 0 (the records filled, the
// pane's CST rules read).  OnEmbed answers the nib's error.  OnOpen installs
// the print window's handlers, loads the model dictionary and marks the
// panel open; OnClose removes them.  OnUpdate runs the passes and the steps
// of the form.  LoadData takes the model dictionary (target 1; a missing or
// empty value: the default; a control hidden by its "Enable" only when the
// form loads hidden controls) and, once embedded, shows every record and
// writes it to the ticket.  SaveData writes only target 1 (every target
// with savesEveryTarget): the table's keys removed, each enabled keyed
// record's value set.  With ownRows or ownKeys, loading, saving, reset and
// the records shown after a load keep to those rows.  Each answers 0.

OSStatus PDEPanelCreateData(const PDEPanelForm* form, PDEPanelRecord* out, PMPrintSession session);
OSStatus PDEPanelShapeDeleteData(PDEPanelRecord record);
OSStatus PDEPanelShapeOnEmbed(PDEPanelRecord record, ControlRef paneArea, ControlRef detailGroup);
OSStatus PDEPanelShapeOnOpen(PDEPanelRecord record, SInt32 value);
OSStatus PDEPanelShapeOnClose(PDEPanelRecord record);
OSStatus PDEPanelShapeOnUpdate(PDEPanelRecord record, int flag);
OSStatus PDEPanelShapeOnOK(PDEPanelRecord record);
OSStatus PDEPanelShapeOnReset(PDEPanelRecord record);
OSStatus PDEPanelShapeSaveData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target);
OSStatus PDEPanelShapeLoadData(PDEPanelRecord record, const CFMutableDictionaryRef& dict, int target);
OSStatus PDEPanelShapeGetTitle(PDEPanelRecord record, CFStringRef* title);
OSStatus PDEPanelShapeGetSummary(PDEPanelRecord record, const CFMutableArrayRef& titles,
                                 const CFMutableArrayRef& values);

template <const PDEPanelForm& Form>
OSStatus PDEPanelShapeCreateFormData(PDEPanelRecord* out, PMPrintSession session) {
    return PDEPanelCreateData(&Form, out, session);
}

// The one operation table of every main-panel form of the shape.
template <const PDEPanelForm& Form>
inline constexpr MainPanelVTable kPDEPanelShapeVTable = {
    PDEPanelShapeCreateFormData<Form>,
    PDEPanelShapeDeleteData,
    PDEPanelShapeOnEmbed,
    PDEPanelShapeOnOpen,
    PDEPanelShapeOnClose,
    PDEPanelShapeOnUpdate,
    PDEPanelShapeOnOK,
    PDEPanelShapeOnReset,
    nullptr,
    PDEPanelShapeSaveData,
    PDEPanelShapeLoadData,
    PDEPanelShapeGetTitle,
    PDEPanelShapeGetSummary,
};
template <const PDEPanelForm& Form>
const MainPanelVTable* PDEPanelShapeVTable() {
    return &kPDEPanelShapeVTable<Form>;
}

// ---- the shape's steps, for forms whose hooks build on them

// The panel record of a main form made by the shape; none for another form.
PDEPanelData* PDEPanelFromMainForm(const MainPanelVTable* vtable, PDEPanelRecord record);
// The panel of the print session's pane, when its main form is the shape's.
PDEPanelData* PDEPanelGetArgument(PMPrintSession session);
PDEControlData* PDEPanelDataFor(PDEPanelData* panel, SInt32 controlID);
// The group ids of the detail lists, in the form's order: every present
// group (all) or the dialogs in force.  False while the panel is not open
// or when the list does not fit the capacity; the count is given back
// whenever the panel is open.
Boolean PDEPanelGetDialogList(PDEPanelData* panel, SInt32* list, SInt32* count, SInt32 capacity, Boolean all);
// Opens the group's dialog unless the group is absent or its form is saved;
// true when the user's action stands (no dialog, or OK).
Boolean PDEPanelRunGroupDialog(PDEPanelData* panel, SInt32 groupID);
// Every bound record takes its control's value.
void PDEPanelReadControls(PDEPanelData* panel);
// A check box forced on or off, written to its control and the ticket, and
// disabled; enabled again when the force ends.
void PDEPanelForce(PDEPanelData* panel, SInt32 controlID, Boolean checked, Boolean enabled);
// The record's value as its PPD choice keyword (or text), or none.
CFStringRef PDEPanelChoice(PDEPanelData* panel, SInt32 controlID);
Boolean PDEPanelChecked(PDEPanelData* panel, SInt32 controlID);
// The model dictionary holds exactly that string for the key.
Boolean PDEPanelSettingIs(PMPrintSession session, const CFStringRef& key, const CFStringRef& value);
