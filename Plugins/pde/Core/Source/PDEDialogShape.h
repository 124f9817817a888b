// The shape that a pane's sub-dialog forms share.  A form is a value: its
// control table, compiled rules, key table, flag boxes, summary rows and
// title, and hooks for what it does differently; every hook left empty
// takes the shape's behaviour.  The shape gives the form its DialogVTable
// (PDEDialogShapeVTable), keeps one PDEControlData per record row of the
// table in the dialog record, binds and unbinds the window's controls, runs
// the three constraint passes over the record's copy of the table, keeps
// the save-settings and do-not-show flags in the per-user preference file,
// writes edit texts through the core's encoder, puts back exactly the values
// of the opening on Cancel, and makes the summary rows.
//
// A form is written with designated initializers:
//
//     constexpr PDEControlRow kRows[] = {{.controlID = 4002, .record = 0, .kind = kEditText, .key = "SecureName"}, ...};
//     const PDEDialogForm kSecure1MForm = {
//         .groupName = "SecurePrint",
//         .table = PDEControlTable(kRows),
//         .rules = cstDefinitionSecPrint1M,
//         ...
//     };
//     const DialogVTable* Secure1MDlgQueryInterface() { return PDEDialogShapeVTable<kSecure1MForm>(); }
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "PDECoreDialog.h"
#include "PDECoreTypes.h"

#include <any>
#include <cups/ppd.h>
#include <span>
#include <string_view>
#include <vector>

struct PDEDialogForm;

// One dialog of one print dialog: the form's records and what the shape
// keeps between its calls.
struct PDEDialogRecord {
    const PDEDialogForm* form = nullptr;
    PMPrintSession session = nullptr;
    std::vector<PDEControlData> records;  // as many as the form's table names
    Boolean confirmed = false;            // set when an OK was taken
    WindowRef window = nullptr;           // while open
    // This print dialog's copy of the control table for the passes, made at
    // the first update after each opening.
    std::vector<ControlTableEntry> tableCopy;
    Boolean tableMade = false;
    // The records' values when the window opened; a Cancel puts them back
    // exactly (empty texts included).
    std::vector<PDEControlValue> opening;
    Boolean openingKept = false;
    // What the form keeps of its own beside its records (its hooks make and
    // read it; empty: nothing).  It goes with the record.
    std::any formState;
};

// One row of a form's summary.
struct PDEDialogSummaryRow {
    std::string_view titleKey;  // in the "Localizable" table
    SInt32 controlID = 0;       // the row's record
    Boolean masked = false;     // one "*" per character
};

// What a form's IsSaved answers when it has no hook of its own: both flag
// boxes on (the secure-print forms), the do-not-show box alone (a dialog
// whose save box only says where its values are kept), or never (a dialog
// without a do-not-show box, which its panel always opens).
enum class PDEDialogSavedBy { saveAndNoShow, noShow, never };

// Where Reset puts the flag boxes when the form has no reset hook: the
// group's defaults of PDECustomize.plist, or off.
enum class PDEDialogResetFlags { groupDefaults, off };

// What an accepted OK writes besides the flags, after the trial encode that
// every form runs: the form's SaveData (target 1) into the model dictionary
// and its strings into the ticket, nothing (the values reach the ticket at
// the pane's next save), or the form's own writeThrough into the model
// dictionary, whose strings then go into the ticket.
enum class PDEDialogOKWrites { saveData, nothing, own };

// A button of the form that opens another group's dialog over it, and how
// a non-OK end of that dialog is undone in the model dictionary (the
// nested dialog may write its choices there while it is open).
enum class PDEDialogNestedUndo {
    none,           // what the nested dialog wrote stays
    ticketStrings,  // every string of the ticket's PPD dictionary back into the model dictionary
    modelKeys,      // the keys below get back the values they had when it opened (or go)
};
struct PDEDialogNestedRow {
    SInt32 controlID = 0;  // the button
    SInt32 groupID = 0;    // the pane's UI group (PDEPaneShellGetDialogData)
    PDEDialogNestedUndo undo = PDEDialogNestedUndo::none;
    std::span<const std::string_view> keys;  // modelKeys only
};

// How a value goes into a settings dictionary; *refused when its encoding
// was refused (nothing is written then).
using PDEDialogValueWriter = OSStatus (*)(const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                                          const CFStringRef& value, Boolean editText, PMPrintSession session,
                                          Boolean* refused);

struct PDEDialogForm {
    std::string_view groupName;  // the group's entry in the pane's PDECustomize.plist dictionary
    PDEControlTable table;
    const ConstraintRule* rules = nullptr;  // compiled rules, ended by MAIN_OPERATOR_MIN
    const SetupPPDKeyEntry* keys = nullptr;  // the pane's key table, ended by an empty row
    SInt32 keyCount = 0;
    // The flag boxes (0: none) and their keys in the per-user file.
    SInt32 saveBoxID = 0;
    std::string_view saveFlagKey;
    SInt32 noShowBoxID = 0;
    std::string_view noShowFlagKey;
    std::span<const PDEDialogSummaryRow> summary;
    std::string_view titleKey;
    PDEDialogSavedBy savedBy = PDEDialogSavedBy::saveAndNoShow;
    PDEDialogResetFlags resetFlags = PDEDialogResetFlags::groupDefaults;
    PDEDialogOKWrites okWrites = PDEDialogOKWrites::saveData;
    // The pane's own description of the form, for its hooks (none: none).
    const void* paneData = nullptr;
    // Buttons that open another group's dialog (none: none).
    std::span<const PDEDialogNestedRow> nested;
    // Keyed pop-ups and radio groups write their choice into the model
    // dictionary as soon as they change (false: only at OK).
    Boolean choicesWriteAtChange = false;
    // The masked text of a secret summary row (none: one "*" per UTF-16
    // unit).
    CFStringRef (*maskText)(const CFStringRef& text) = nullptr;
    // The update runs the pass of PDECustomize.CST.plist when the print
    // dialog has its rules (false: never).
    Boolean plistPass = true;

    // ---- hooks; an empty one takes the shape's behaviour
    // The PPD constraints of this print dialog (none: the list of the pane's
    // main panel, PDEPaneShellGetPPDConstraints).
    const ppd_const_t* (*ppdConstraints)(PMPrintSession session, SInt32* count) = nullptr;
    // Writes one value (none: edit texts through the core's encoder, other
    // kinds as they are).
    PDEDialogValueWriter writeValue = nullptr;
    // After CreateData made the records, set them to their defaults and
    // loaded the flags (none: nothing more).
    void (*created)(PDEDialogRecord* record) = nullptr;
    // The form's own refresh after the passes (none: nothing).
    void (*refresh)(PDEDialogRecord* record, WindowRef window) = nullptr;
    // Records to controls (none: every record to its control and the ticket).
    void (*setControlValues)(PDEDialogRecord* record) = nullptr;
    // Controls to records when the window closes (none: nothing).
    void (*getControlValues)(PDEDialogRecord* record) = nullptr;
    // A control changed (none: its value into its record, a check box
    // written with its row's key, then Update).
    OSStatus (*changed)(PDEDialogRecord* record, WindowRef window, PDEControlData* data) = nullptr;
    // The checks of OK, which also take the controls' values into the
    // records; false after an alert keeps the window open (none: every
    // record from its control, then every edit text against its rule under
    // its summary label).
    Boolean (*checkOK)(PDEDialogRecord* record) = nullptr;
    // What an accepted OK writes (none: PDEDialogCommitOK).
    OSStatus (*commitOK)(PDEDialogRecord* record) = nullptr;
    // With okWrites own: what OK writes into the model dictionary (its
    // strings then go into the ticket).
    void (*writeThrough)(PDEDialogRecord* record, const CFMutableDictionaryRef& model) = nullptr;
    // The form's own SaveData (none: PDEDialogSaveData).
    OSStatus (*saveData)(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                         Boolean* refused) = nullptr;
    // The form's own LoadData, not called for the Cancel restore (none:
    // PDEDialogLoadValues, then the flags).
    OSStatus (*loadData)(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) = nullptr;
    // Back to the defaults (none: every record to its default, control and
    // ticket; the flags to the group's defaults).
    void (*reset)(PDEDialogRecord* record) = nullptr;
    OSStatus (*getSummary)(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                           SInt32 mode) = nullptr;
    // (none: as savedBy says.)
    Boolean (*isSaved)(PDEDialogRecord* record) = nullptr;
    OSStatus (*showHelp)(PDEDialogRecord* record, WindowRef window) = nullptr;
    // A step of Open after the controls are bound and the flags loaded,
    // before the records are shown (none: nothing).
    void (*opened)(PDEDialogRecord* record) = nullptr;
    // A step of Open once the records are shown, before the opening values
    // are kept and Update runs (none: none).
    void (*shown)(PDEDialogRecord* record, WindowRef window) = nullptr;
};

// ---- the form's DialogVTable
//
// CreateData answers 0 also without memory (the frame then holds no data,
// and every slot does nothing for it).  Open binds the window's controls,
// fills each keyed pop-up's menu from its PPD option, loads the flags,
// shows the records, keeps the opening values and runs Update.  A change of
// a nested row's button opens that dialog (PDEDialogRunNested), then
// Update runs.  OnOK answers -50 when a check refused (the window stays open) or
// what commitOK answers.  LoadData with a window while the opening values
// are kept is the Cancel restore: those values come back exactly (an
// amount's text with the unit it was written in), the choices among them
// are written to the ticket again (a choice the dialog wrote while it was
// open does not stay there), and the form's own loadData is not called.

OSStatus PDEDialogCreateData(const PDEDialogForm* form, PDEDialogData* out, PMPrintSession session);
OSStatus PDEDialogShapeDeleteData(PDEDialogData data);
OSStatus PDEDialogShapeOpen(PDEDialogData data, WindowRef window, SInt32 parameter);
OSStatus PDEDialogShapeClose(PDEDialogData data, WindowRef window);
OSStatus PDEDialogShapeUpdate(PDEDialogData data, WindowRef window);
OSStatus PDEDialogShapeOnOK(PDEDialogData data, WindowRef window);
OSStatus PDEDialogShapeOnReset(PDEDialogData data, WindowRef window);
OSStatus PDEDialogShapeShowHelp(PDEDialogData data, WindowRef window);
OSStatus PDEDialogShapeSaveData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict,
                                SInt32 target);
OSStatus PDEDialogShapeLoadData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict,
                                SInt32 target);
OSStatus PDEDialogShapeGetTitle(PDEDialogData data, CFStringRef* title);
OSStatus PDEDialogShapeGetSummary(PDEDialogData data, const CFMutableArrayRef& titles,
                                  const CFMutableArrayRef& values, SInt32 mode);
Boolean PDEDialogShapeIsSaved(PDEDialogData data);

template <const PDEDialogForm& Form>
OSStatus PDEDialogShapeCreateFormData(PDEDialogData* out, PMPrintSession session) {
    return PDEDialogCreateData(&Form, out, session);
}

// The one operation table of every form of the shape: each slot runs the
// shape over the form's record, calling the form's hooks.
template <const PDEDialogForm& Form>
inline constexpr DialogVTable kPDEDialogShapeVTable = {
    PDEDialogShapeCreateFormData<Form>,
    PDEDialogShapeDeleteData,
    PDEDialogShapeOpen,
    PDEDialogShapeClose,
    PDEDialogShapeUpdate,
    PDEDialogShapeOnOK,
    PDEDialogShapeOnReset,
    PDEDialogShapeShowHelp,
    PDEDialogShapeSaveData,
    PDEDialogShapeLoadData,
    PDEDialogShapeGetTitle,
    PDEDialogShapeGetSummary,
    PDEDialogShapeIsSaved,
};
template <const PDEDialogForm& Form>
const DialogVTable* PDEDialogShapeVTable() {
    return &kPDEDialogShapeVTable<Form>;
}

// The table of a form that lives only while it is open (a prompt): the
// first seven slots, CreateData to OnReset.  The frame then keeps no
// snapshot and restores nothing on Cancel, saves nothing into the per-user
// file after OK, the pane's Sync neither loads nor saves it, and it has no
// title, summary or IsSaved of its own.  Its OK writes through commitOK.
template <const PDEDialogForm& Form>
inline constexpr DialogVTable kPDEDialogShapeTransientVTable = {
    PDEDialogShapeCreateFormData<Form>,
    PDEDialogShapeDeleteData,
    PDEDialogShapeOpen,
    PDEDialogShapeClose,
    PDEDialogShapeUpdate,
    PDEDialogShapeOnOK,
    PDEDialogShapeOnReset,
};
template <const PDEDialogForm& Form>
const DialogVTable* PDEDialogShapeTransientVTable() {
    return &kPDEDialogShapeTransientVTable<Form>;
}

// ---- the shape's steps, for forms whose hooks build on them

// The record of the row with that control id, or none.
PDEControlData* PDEDialogRecordFor(PDEDialogRecord* record, SInt32 controlID);
// The row whose record that is, or none.
const PDEControlRow* PDEDialogRowOf(const PDEDialogRecord* record, const PDEControlData* data);
// The group's dictionary in the pane's PDECustomize.plist entry, or none.
CFDictionaryRef PDEDialogCopyGroupDictionary(PMPrintSession session, std::string_view groupName);
// The three passes over this print dialog's copy of the table, then the
// form's refresh.  Nothing without a window or a core context.
OSStatus PDEDialogUpdate(PDEDialogRecord* record, WindowRef window);
// Every record to its control and to the ticket.
void PDEDialogSetControlValues(PDEDialogRecord* record);
// Every record that is bound takes its control's value.
void PDEDialogReadControls(PDEDialogRecord* record);
// Both flags off; then from the per-user file (withUser) or the group's
// defaults.
void PDEDialogLoadPlist(PDEDialogRecord* record, Boolean withUser);
// SaveData's answer when a value could not be stored and something is lost
// by it (the value held text, or the dictionary keeps a stored value the
// record no longer shows).
inline constexpr OSStatus kPDEDialogValueNotStored = kPDEParamErr;
// Keys of the table removed; with target 2 and the save box off nothing
// more; else every enabled keyed record's value written.  A value the writer
// refuses leaves what the dictionary held under its key as it was, and sets
// *refused; the answer is then kPDEDialogValueNotStored when something is
// lost by it, else 0.
OSStatus PDEDialogSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused = nullptr);
// For a form's own SaveData after its writer refused a value: before (what
// dict held under key before the form removed it) is put back.  True when
// something is lost by the refusal, as PDEDialogSaveData decides.
Boolean PDEDialogKeepRefused(const CFMutableDictionaryRef& dict, std::string_view key, const CFTypeRef& before,
                             const CFStringRef& value);
// Every enabled keyed edit text holds text (a form without such fields, or
// without a record: true).  The secure-print forms' IsSaved asks it, and so does the pane's
// print-time check through the dialog's data.
Boolean PDEDialogTextsFilled(PDEDialogRecord* record);
Boolean PDEDialogShapeTextsFilled(PDEDialogData data);
// Non-empty values of the dictionary into the enabled keyed records (edit
// texts decoded); missing and empty values leave a record as it is.
void PDEDialogLoadValues(PDEDialogRecord* record, const CFMutableDictionaryRef& dict);
// The core encoder's writer: an edit text encoded (refused: nothing written
// and *refused), any other value as it is.
OSStatus PDEDialogWriteEncoded(const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                               const CFStringRef& value, Boolean editText, PMPrintSession session, Boolean* refused);
// The flags into the per-user file (not stamped), then, with a model
// dictionary and a ticket PPD dictionary, what the form's okWrites says
// (its SaveData, nothing, or its writeThrough) into the model dictionary and
// its strings into the ticket.  A value that cannot be
// encoded stops before anything is written: an alert names the field by its
// summary label (never its text) and says why (too long, no cipher key
// file, a character the cipher cannot carry), and the answer is -50 (the
// dialog stays open).
OSStatus PDEDialogCommitOK(PDEDialogRecord* record);
// A text check of a record under a localized label (table "Localizable"):
// false after the alert.
Boolean PDEDialogCheckText(PDEDialogRecord* record, const PDEControlData& check, std::string_view labelKey);
// The check box's value.
Boolean PDEDialogFlag(PDEDialogRecord* record, SInt32 boxID);
// Opens the nested dialog of the row over the form's window and undoes its
// non-OK end as the row says; true when it ended with OK.  False without
// the pane's context or that group's dialog (nothing opens).
Boolean PDEDialogRunNested(PDEDialogRecord* record, const PDEDialogNestedRow& row);
// The shape's summary rows of the form (what GetSummary gives without a
// hook).
OSStatus PDEDialogAppendSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values, SInt32 mode);
