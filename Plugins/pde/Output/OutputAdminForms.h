// What the administrator forms "1M", "2M" and "3M" share as hooks of the
// dialog shape: the administrator file as their store, the disabled
// settings for a user who may not write it, the custom key, OK's writing
// and the summary rows.  Each form's file names its table and adds what is
// its own (OutputAdmin.cpp: 1M and 3M; OutputAdmin2M.cpp: 2M).
#pragma once

#include "OutputAdminSettings.h"
#include "PDEDialogShape.h"

// Control ids of the administrator windows that the shared hooks know.
enum : SInt32 {
    kOutputAdminPopupNote = 12002,
    kOutputAdminPopupAuthentication = 12003,
    kOutputAdminPopupAccountTrack = 12004,
    kOutputAdminCustomEnable = 12012,
    kOutputAdminCustomKey = 12013,
    kOutputAdminNameServer = 12017,
    kOutputAdminNameServerLabel = 12020,
    kOutputAdminAcquireInfo = 12030,
};

// The form of the record: its table's controls tell.
OutputAdminForm OutputAdminFormOf(const PDEDialogRecord* record);
// True when the current user may write the administrator file of the
// session's model and queue.
bool OutputAdminWritable(PMPrintSession session);
// The records' settings: current, or the defaults they start from.
OutputAdminSettings OutputAdminSettingsOf(PDEDialogRecord* record, bool defaults);
// The administrator file into the records; a missing or empty file leaves
// them as they are (the forms' created and opened hooks).
void OutputAdminReadFile(PDEDialogRecord* record);
// SaveData: nothing for the per-user file; otherwise the form's keys as
// OutputAdminWrite writes them (with "Administrator" but for the
// administrator file).  A key the encoder refused keeps what dict held.
OSStatus OutputAdminSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                             Boolean* refused);
// LoadData: for every target but the per-user file, the file into the
// records, then SaveData into dict.
OSStatus OutputAdminLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target);
// The refresh after the passes: a user who may not write the file gets the
// form's setting controls disabled; the custom-key box off puts the key
// back to its default text.
void OutputAdminRefresh(PDEDialogRecord* record, WindowRef window);
// A change: the custom-key box writes itself into the ticket and moves the
// focus to the key; then the control's value into its record and Update.
OSStatus OutputAdminChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data);
// OK's check: every record from its control; with the box on the key
// against its text rule under the form's label.  False after the alert.
Boolean OutputAdminCheckOK(PDEDialogRecord* record);
// OK's saving of the administrator file for a user who may write it (a
// failed save is told); nothing for anyone else.
void OutputAdminSaveFile(PDEDialogRecord* record);
// OK's writing: the administrator file (OutputAdminSaveFile), then the
// model dictionary.
void OutputAdminWriteThrough(PDEDialogRecord* record, const CFMutableDictionaryRef& model);
// The form's summary rows (the same for the pane's summary and the detail
// views): the switches "On"/"Off" by the model dictionary, the key masked.
OSStatus OutputAdminGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                               const CFMutableArrayRef& values, SInt32 mode);
Boolean OutputAdminIsSaved(PDEDialogRecord* record);
