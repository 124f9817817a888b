// Keyed controls: one PDEControlData record per check box, pop-up, radio
// group or edit text that stands for a PPD option or a ticket key.  The
// record keeps the control's value apart from the control, so a panel can
// load, save, reset and write its settings whether its window exists or not.
#pragma once

#include "PDEControlTable.h"
#include "PDECoreTypes.h"
#include "PDEPPDAccess.h"
#include "PDETextInfo.h"
#include "UI/UIToolkit.h"

#include <cstddef>
#include <span>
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

// What a record holds as the user's setting.  Copyable (the text is copied,
// not shared), so that a dialog can keep the values it opened with and put
// them back exactly.
struct PDEControlValue {
    SInt32 currentValue = 0;
    CFMutableStringRef currentText;  // 'eutx' only
    // The unit an amount's text is written in, numbered by the form that
    // keeps amounts (0: the text carries none).  It travels with the text,
    // so that a text kept while the system's unit changes is read in its own.
    SInt32 unit = 0;

    PDEControlValue() = default;
    PDEControlValue(const PDEControlValue& other);
    PDEControlValue& operator=(const PDEControlValue& other);
    PDEControlValue(PDEControlValue&&) noexcept = default;
    PDEControlValue& operator=(PDEControlValue&&) noexcept = default;
};

// One keyed control: its settings from the PPD and PDECustomize.plist, its
// value (the base), and its binding to the control on screen.  Move-only:
// the record owns its PPD option, text rule and event-handler data, and the
// handlers hold its address, so a moved record arrives unbound (the source's
// handlers are removed) and a record going away removes its handlers and
// frees what it owns.
struct PDEControlData : PDEControlValue {
    OSType kind = 0;
    ControlRef control = nullptr;     // borrowed while bound
    PPDUIOption* option = nullptr;    // owned
    Boolean enabled = true;           // "Enable"
    TextInfo* textInfo = nullptr;     // owned
    SInt32 minimum = 0;               // "MinValue"
    SInt32 maximum = 0;               // "MaxValue"
    SInt32 defaultValue = 0;          // 1-based for 'popb' and 'rgrp', 0/1 for 'cbox'
    CFStringRef defaultText;          // a copy of a "Default" string
    CFStringRef reserved;
    PDEControlChangedProc changedProc = nullptr;
    void* userData = nullptr;
    EtxControlData* etxData = nullptr;  // owned, 'eutx'
    BtnControlData* btnData = nullptr;  // owned, button kinds
    // The key given at initialisation, so that a secret field (a key listed
    // in "EncryptTargetKeys") is known when its text is checked.
    CFStringRef key;

    PDEControlData() = default;
    PDEControlData(const PDEControlData&) = delete;
    PDEControlData& operator=(const PDEControlData&) = delete;
    PDEControlData(PDEControlData&& other) noexcept;
    PDEControlData& operator=(PDEControlData&& other) noexcept;
    ~PDEControlData();

    // The value part alone, for snapshots.
    PDEControlValue& value() { return *this; }
    const PDEControlValue& value() const { return *this; }
};

// f(row, record) for every row of the table that has a record, in table
// order; records holds the table's recordCount() records.
template <typename F>
void PDEControlTableForEach(const PDEControlTable& table, std::span<PDEControlData> records, F&& f) {
    for (const PDEControlRow& row : table.rows())
        if (row.record >= 0 && size_t(row.record) < records.size()) f(row, records[size_t(row.record)]);
}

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
