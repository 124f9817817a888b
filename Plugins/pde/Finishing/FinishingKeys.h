// The Finishing pane's tables, as data: the forms PDECustomize.plist can
// choose, the UI groups, each form's control table, the main panels' key
// tables (which also cover every dialog's keys, so that the dialogs'
// constraint passes share them) and summary tables, the image-shift value
// fields and the order of their OK check, and the detail-settings window's
// controls.  The tables are checked against each other when the pane is
// compiled (FinishingKeys.cpp).
#pragma once

#include "FinishingPlugin.h"
#include "PDEConstraintRules.h"
#include "PDEControlTable.h"
#include "PDEPanelShape.h"

#include <array>

// Main-panel forms, by "Main"/"DialogType".
extern const std::array<FinishingFormRow, 2> kFinishingMainForms;
// The UI groups in the order of every walk over them: DivideOutput,
// Chapter, ImageShift, PrintPosition.
extern const std::array<FinishingGroupRow, 4> kFinishingUIGroups;

// Main panel 1M (two tabs: layout on pane 1001, finishing on pane 1201 of
// tab control 1000) and 1P (layout only).
extern const std::array<FinishingControlRow, 46> kFinishingMain1MControls;
extern const std::array<FinishingControlRow, 21> kFinishingMain1PControls;
extern const std::array<FinishingKeyRow, 62> kFinishingMain1MKeys;
extern const std::array<FinishingKeyRow, 50> kFinishingMain1PKeys;
extern const std::array<FinishingSummaryRow, 15> kFinishingMain1MSummary;
extern const std::array<FinishingSummaryRow, 7> kFinishingMain1PSummary;

// The dialogs' control tables.
extern const std::array<FinishingControlRow, 14> kFinishingDivideOutput1MControls;
extern const std::array<FinishingControlRow, 9> kFinishingPrintPosition1MControls;
extern const std::array<FinishingControlRow, 13> kFinishingChapter1MControls;
extern const std::array<FinishingControlRow, 53> kFinishingImageShift1MControls;
extern const std::array<FinishingControlRow, 33> kFinishingImageShift2MControls;
extern const std::array<FinishingControlRow, 31> kFinishingImageShift3MControls;

// The image-shift value fields of each form, and the amounts its OK check
// looks at, in check order.
extern const std::array<FinishingValueFieldRow, 8> kFinishingImageShift1MFields;
extern const std::array<FinishingValueFieldRow, 4> kFinishingImageShift2MFields;
extern const std::array<FinishingValueFieldRow, 4> kFinishingImageShift3MFields;
extern const std::array<FinishingCheckRow, 8> kFinishingImageShift1MChecks;
extern const std::array<FinishingCheckRow, 4> kFinishingImageShift2MChecks;
extern const std::array<FinishingCheckRow, 4> kFinishingImageShift3MChecks;

// The texts an image-shift form's summary uses besides its check labels
// ("Localizable" keys; the 3M form has no printer/driver setting).
struct FinishingImageShiftTexts {
    SInt32 kind;
    std::string_view imageSetting, printerSetting, driverSetting;
    std::string_view shiftUp, shiftDown, shiftLeft, shiftRight;
};
extern const std::array<FinishingImageShiftTexts, 3> kFinishingImageShiftTexts;

// The detail-settings window "DetailSet": title text, data browser, set,
// open-all and close-all buttons, help and OK.
extern const std::array<FinishingControlRow, 7> kFinishingDetailSetControls;
// The detail view's data browser in the core frame's detail group (window
// "DetailInfo").
inline constexpr SInt32 kFinishingDetailViewBrowserID = 2001;

// ---- the same tables as the shapes take them
//
// Control rows naming their records in table order (a row with data takes
// the next record), the key tables as the constraint passes read them (each
// ended by an empty row; related controls as lists), and the summary rows.

extern const std::array<PDEControlRow, 46> kFinishingMain1MRows;
extern const std::array<PDEControlRow, 21> kFinishingMain1PRows;
extern const std::array<PDEControlRow, 14> kFinishingDivideOutput1MRows;
extern const std::array<PDEControlRow, 9> kFinishingPrintPosition1MRows;
extern const std::array<PDEControlRow, 13> kFinishingChapter1MRows;
extern const std::array<PDEControlRow, 53> kFinishingImageShift1MRows;
extern const std::array<PDEControlRow, 33> kFinishingImageShift2MRows;
extern const std::array<PDEControlRow, 31> kFinishingImageShift3MRows;
extern const std::array<SetupPPDKeyEntry, 63> SetupPPDKeyTableFinishingMain1M;
extern const std::array<SetupPPDKeyEntry, 51> SetupPPDKeyTableFinishingMain1P;
inline constexpr SInt32 iCountSetupPPDKeyTableFinishingMain1M = 62;
inline constexpr SInt32 iCountSetupPPDKeyTableFinishingMain1P = 50;
extern const std::array<PDEPanelSummaryRow, 15> kSummaryKeyTable1M;
extern const std::array<PDEPanelSummaryRow, 7> kSummaryKeyTable1P;
