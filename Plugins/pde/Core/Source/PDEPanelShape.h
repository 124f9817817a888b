// The pattern that every pane's main panel follows: one PDEControlData per
// keyed control of the panel's table, filled from the queue's PPD and the
// "Main" entry of the pane's PDECustomize.plist group; embedded from the
// pane's nib into the core frame's pane area; loaded from and saved into
// the model dictionary; reset to the defaults; summarised by a table of
// titles.  A pane's panel adds its own rules, forced states and dialogs.
#pragma once

#include "PDEControlData.h"
#include "PDECoreTypes.h"

#include <array>

inline constexpr SInt32 kPDEPanelMaxRecords = 16;

struct PDEPanelSummaryRow {
    SInt32 controlID;
    const char* titleKey;  // in the "Localizable" table
};

struct PDEPanelForm {
    const char* nibName;
    const char* windowName;
    const ControlTableEntry* table;
    SInt32 rowCount;
    const PDEPanelSummaryRow* summary;
    SInt32 summaryCount;
    const char* titleKey;
};

struct PDEPanelData {
    ControlRef paneArea = nullptr;
    std::array<PDEControlData, kPDEPanelMaxRecords> records{};
    const PDEPanelForm* form = nullptr;
    PMPrintSession session = nullptr;
    EventHandlerUPP windowUPP = nullptr;
    EventHandlerRef windowHandler = nullptr;
    EventHandlerUPP activateUPP = nullptr;
    EventHandlerRef activateHandler = nullptr;
};

constexpr SInt32 PDEPanelDataOffset(SInt32 i) {
    return SInt32(offsetof(PDEPanelData, records) + size_t(i) * sizeof(PDEControlData));
}

PDEControlData* PDEPanelDataFor(PDEPanelData* record, SInt32 controlID);
const ControlTableEntry* PDEPanelRowFor(const PDEPanelForm* form, SInt32 controlID);

// Every row with a record initialised from the PPD and the "Main" entry.
void PDEPanelInitRecords(PDEPanelData* record, const PDEPanelForm* form, PMPrintSession session);
void PDEPanelFinalizeRecords(PDEPanelData* record);
// The nib window into the pane area; then each row's control that exists
// and has a record is bound, a pop-up or check box filled from the PPD and
// set to its default, and hidden when its "Enable" is false.
OSStatus PDEPanelEmbed(PDEPanelData* record, ControlRef paneArea, PDEControlChangedProc changed, void* userData);
// Target 1: each keyed record takes the dictionary's value (missing or
// empty: its default); other targets leave the records.  Then, when the
// pane is embedded, every record to its control and the ticket.
OSStatus PDEPanelLoadData(PDEPanelData* record, const CFMutableDictionaryRef& dict, SInt32 target);
// When open, the controls into the records first; only target 1 is
// written: the table's keys removed, the enabled keyed records' values set.
OSStatus PDEPanelSaveData(PDEPanelData* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean open);
void PDEPanelReadControls(PDEPanelData* record);
void PDEPanelWriteControls(PDEPanelData* record);
// Every record to its default, to its control and the ticket.
void PDEPanelReset(PDEPanelData* record);
// A keyed choice record takes a non-empty model-dictionary value (the
// control is not touched).
void PDEPanelRereadSettings(PDEPanelData* record);
// The summary pair of a row: localized title, and the model dictionary's
// choice shown as the PPD's text of it, localized.  Appended when both exist.
void PDEPanelAppendSummary(PDEPanelData* record, const ControlTableEntry& row, const CFMutableArrayRef& titles,
                           const CFMutableArrayRef& values);
OSStatus PDEPanelGetTitle(PDEPanelData* record, CFStringRef* title);
