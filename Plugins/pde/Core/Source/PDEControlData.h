// Keyed controls: one PDEControlData record per check box, pop-up, radio
// group or edit text that stands for a PPD option or a ticket key.  The
// record keeps the control's value apart from the control, so a panel can
// load, save, reset and write its settings whether its window exists or not.
#pragma once

#include "PDECoreTypes.h"
#include "PDEPPDAccess.h"
#include "PDETextInfo.h"
#include "UI/UIToolkit.h"

#include <cstddef>
#include <utility>
#include <vector>

struct PPDUIOption;
struct PDEControlData;
struct EtxControlData;
struct BtnControlData;

// Called for each user action on the control: (user data, the control's
// window, the record, the event, 0).
typedef OSStatus (*PDEControlChangedProc)(void* userData, WindowRef window, PDEControlData* record, EventRef event,
                                          SInt32 reserved);
// The relay that the event handlers call.
typedef void (*PDEControlChangedRelay)(ControlRef control, EventRef event, PDEControlData* record);

struct PDEControlData {
    OSType kind = 0;
    ControlRef control = nullptr;     // borrowed while bound
    PPDUIOption* option = nullptr;    // owned
    Boolean enabled = true;           // "Enable"
    TextInfo* textInfo = nullptr;     // owned
    SInt32 minimum = 0;               // "MinValue"
    SInt32 maximum = 0;               // "MaxValue"
    SInt32 defaultValue = 0;          // 1-based for 'popb' and 'rgrp', 0/1 for 'cbox'
    CFStringRef defaultText;          // a copy of a "Default" string
    SInt32 currentValue = 0;
    CFMutableStringRef currentText;   // 'eutx' only
    CFStringRef reserved;
    PDEControlChangedProc changedProc = nullptr;
    void* userData = nullptr;
    EtxControlData* etxData = nullptr;  // owned, 'eutx'
    BtnControlData* btnData = nullptr;  // owned, button kinds
    // The key given at initialisation, so that a secret field (a key listed
    // in "EncryptTargetKeys") is known when its text is checked.
    CFStringRef key;
};

// One row of a panel's or dialog's static control table.
struct ControlTableEntry {
    SInt32 controlID;
    SInt32 recordOffset;  // offset of the row's PDEControlData in the data record, or -1
    OSType kind;
    CFStringRef key;
    SInt32 unused;        // -1 in every row
    PPDUIOption* option;  // none in the static table
};

// The row's record inside a data record; none for a row without one.
PDEControlData* ControlTableEntryGetRecord(const ControlTableEntry* entry, void* dataRecord);
// The first row of the table with that control id, or none.
const ControlTableEntry* ControlTableFindRow(const ControlTableEntry* table, SInt32 rowCount, SInt32 controlID);
// f(row, record) for every row of the table that has a record in the data
// record, in table order.
template <typename F>
void ControlTableForEachRecord(const ControlTableEntry* table, SInt32 rowCount, void* dataRecord, F&& f) {
    for (SInt32 i = 0; table && i < rowCount; ++i)
        if (PDEControlData* data = ControlTableEntryGetRecord(&table[i], dataRecord)) f(table[i], data);
}
// A copy of the table whose rows carry the option of their record in the
// data record (none for rows without one), as the constraint passes take it.
std::vector<ControlTableEntry> ControlTableCopyWithOptions(const ControlTableEntry* table, SInt32 rowCount,
                                                           void* dataRecord);

// Check codes of PDEControlDataCheckTextEx.
enum : SInt32 {
    kPDETextCheckOK = 0,
    kPDETextCheckEmpty = 1,
    kPDETextCheckTooShort = 2,
    kPDETextCheckTooLong = 3,
    kPDETextCheckRange = 4,
    kPDETextCheckIllegal = 6,
};

OSStatus PDEControlDataInitialize(PDEControlData* record, OSType kind, const CFStringRef& key, ppd_file_t* ppd,
                                  const CFDictionaryRef& settings);
OSStatus PDEControlDataFinalize(PDEControlData* record);
OSStatus PDEControlDataInstallHandlers(PDEControlData* record, ControlRef control, PDEControlChangedProc proc,
                                       void* userData);
OSStatus PDEControlDataDisposeHandlers(PDEControlData* record);
void PDEControlDataUpdateSetting(PDEControlData* record);
void PDEControlDataUpdateControl(PDEControlData* record);
void PDEControlDataSetDefaultSetting(PDEControlData* record);
CFStringRef PDEControlDataGetPPDKeyString(const PDEControlData* record);
CFStringRef PDEControlDataGetPPDValueString(const PDEControlData* record);
CFStringRef PDEControlDataGetPPDAliasString(const PDEControlData* record);
void PDEControlDataSetPPDValueString(PDEControlData* record, const CFStringRef& choice);
SInt32 PDEControlDataCheckTextEx(const PDEControlData* record, const CFStringRef& label, SInt32 unused1,
                                 SInt32 unused2, CFStringRef* message);
Boolean PDEControlDataCheckTextAndShowAlertArgument(const PDEControlData* record, const CFStringRef& label,
                                                    SInt32 unused1, SInt32 unused2, PMPrintSession session);
void UpdateTicketWithPDEControl(PMPrintSession session, const PDEControlData* record);
void MySetPdeControlInvisible(const PDEControlData* record);
Boolean PDEControlDataLoadDefaultBoolean(PDEControlData* record, const CFDictionaryRef& group, const CFStringRef& key);
Boolean PDEControlDataLoadUserBoolean(PDEControlData* record, const CFDictionaryRef& settings, const CFStringRef& key);
void PDEControlOnChanged(ControlRef control, EventRef event, PDEControlData* record);

// Whether the field's text must never be shown: a password field, or a key
// listed in "EncryptTargetKeys" of PDECustomize.plist.
bool PDEControlDataIsSecret(const PDEControlData* record);
