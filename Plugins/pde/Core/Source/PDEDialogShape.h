// The shape that a pane's job-option dialogs share.  A form is its tables
// (controls, compiled rules, summary rows, flag boxes) and a few operations
// of its own; the shape binds and unbinds the keyed controls, keeps one
// PDEControlData per keyed row in the dialog record, runs the three
// constraint passes over a per-print-dialog copy of the control table, keeps
// the save-settings and do-not-show flags in the per-user preference file,
// and makes the summary rows.  The DialogVTable slots of a form call the
// functions below with the form's description.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "PDECoreDialog.h"
#include "PDECoreTypes.h"

#include <array>
#include <cups/ppd.h>
#include <vector>

inline constexpr SInt32 kPDEDialogMaxRecords = 16;

struct PDEDialogForm;

struct PDEDialogRecord {
    std::array<PDEControlData, kPDEDialogMaxRecords> records{};
    Boolean confirmed = false;
    PMPrintSession session = nullptr;
    const PDEDialogForm* form = nullptr;
    WindowRef window = nullptr;  // while open
    // The records' values when the dialog opened; a Cancel puts them back
    // exactly (empty texts included).
    struct Saved {
        SInt32 value = 0;
        CFStringRef text;
    };
    std::array<Saved, kPDEDialogMaxRecords> opening{};
    Boolean openingKept = false;
};

// The offset of record i in a PDEDialogRecord, for ControlTableEntry rows.
constexpr SInt32 PDEDialogRecordOffset(SInt32 i) {
    return SInt32(offsetof(PDEDialogRecord, records) + size_t(i) * sizeof(PDEControlData));
}

// One row of a form's summary.
struct PDEDialogSummaryRow {
    const char* titleKey;  // in the "Localizable" table
    SInt32 controlID;      // the row's record
    Boolean masked;        // one "*" per character
};

// The per-print-dialog copies of a form's control table.
struct PDEDialogTableCopies {
    std::array<std::vector<ControlTableEntry>, kPDEMaxContexts> rows;
    std::array<Boolean, kPDEMaxContexts> made{};
};

struct PDEDialogForm {
    const char* groupName;  // the group's entry in the pane's PDECustomize.plist dictionary
    const ControlTableEntry* table;
    SInt32 rowCount;
    const ConstraintRule* rules;
    const SetupPPDKeyEntry* keys;
    SInt32 keyCount;
    PDEDialogTableCopies* copies;
    SInt32 saveBoxID;  // the flag boxes (0: none)
    const char* saveFlagKey;
    SInt32 noShowBoxID;
    const char* noShowFlagKey;
    const PDEDialogSummaryRow* summary;
    SInt32 summaryCount;
    const char* titleKey;
    // The pane's list of PPD constraints of this print dialog (none: none).
    const ppd_const_t* (*ppdConstraints)(PMPrintSession session, SInt32* count);
    // How a value goes into a settings dictionary; *refused when its encoding
    // was refused.
    OSStatus (*writeValue)(const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                           const CFStringRef& value, Boolean editText, PMPrintSession session, Boolean* refused);
    // The form's own refresh after the passes (none: nothing).
    void (*refresh)(PDEDialogRecord* record, WindowRef window);
    // A form whose SaveData differs from the shape's (none: the shape's).
    OSStatus (*saveData)(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                         Boolean* refused);
};

// The record of the row's control id, or none.
PDEControlData* PDEDialogRecordFor(PDEDialogRecord* record, SInt32 controlID);
// The pane's control of that id in the window, or none.
ControlRef PDEDialogFindControl(WindowRef window, SInt32 controlID);
const ControlTableEntry* PDEDialogRowFor(const PDEDialogForm* form, SInt32 controlID);
// The group's dictionary in the pane's PDECustomize.plist entry, or none.
CFDictionaryRef PDEDialogCopyGroupDictionary(PMPrintSession session, const char* groupName);

OSStatus PDEDialogCreateData(const PDEDialogForm* form, PDEDialogData* out, PMPrintSession session);
OSStatus PDEDialogDeleteData(PDEDialogRecord* record);
// Binds the rows' controls, loads the flags, shows the records, updates.
OSStatus PDEDialogOpen(PDEDialogRecord* record, WindowRef window, PDEControlChangedProc changed,
                       void (*setControlValues)(PDEDialogRecord*));
OSStatus PDEDialogClose(PDEDialogRecord* record);
// The three passes over this print dialog's copy of the table, then the
// form's refresh.
OSStatus PDEDialogUpdate(PDEDialogRecord* record, WindowRef window);
OSStatus PDEDialogOnReset(PDEDialogRecord* record, WindowRef window, void (*setControlValues)(PDEDialogRecord*));
// Every record to its control and to the ticket.
void PDEDialogSetControlValues(PDEDialogRecord* record);
// Both flags off; then from the per-user file (withUser) or the group's
// defaults.
void PDEDialogLoadPlist(PDEDialogRecord* record, Boolean withUser);
// Keys of the table removed; with target 2 and the save box off nothing
// more; else every enabled keyed record's value written.  *refused when a
// value could not be encoded.
OSStatus PDEDialogSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused = nullptr);
// Non-empty values of the dictionary into the records (edit texts decoded),
// then the flags from the per-user file.  While the dialog is open (window
// given) this is the Cancel restore: the opening values come back exactly.
OSStatus PDEDialogLoadData(PDEDialogRecord* record, WindowRef window, const CFMutableDictionaryRef& dict);
// The values of the window's open state, kept for a Cancel.
void PDEDialogKeepOpeningState(PDEDialogRecord* record);
OSStatus PDEDialogGetTitle(PDEDialogRecord* record, CFStringRef* title);
OSStatus PDEDialogGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                             const CFMutableArrayRef& values, SInt32 mode);
Boolean PDEDialogIsSaved(PDEDialogRecord* record);
// The flags into the per-user file (not stamped), then, with a model
// dictionary and a ticket PPD dictionary, SaveData into the model dictionary
// and its strings into the ticket.  A value that cannot be encoded stops
// before anything is written: an alert names the field, and the answer is
// -50 (the dialog stays open).
OSStatus PDEDialogCommitOK(PDEDialogRecord* record);
// A text check on a record under a localized label (table "Localizable"):
// false after the alert.
Boolean PDEDialogCheckText(PDEDialogRecord* record, const PDEControlData& check, const char* labelKey);
// The check box's value as the boolean of a flag key.
Boolean PDEDialogFlag(PDEDialogRecord* record, SInt32 boxID);
