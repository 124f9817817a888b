// The constraint passes a panel or sub-dialog runs on every update: the
// enable-all step and the compiled rules, then the rules of the pane's
// PDECustomize.CST.plist section.  Controls are found by the pane's
// signature and the row's id in the window the passes are given; a control
// that is not there is passed over.  The passes always answer 0.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "PDECoreTypes.h"

#include <optional>
#include <string>
#include <string_view>

typedef struct ppd_file_s ppd_file_t;
typedef struct ppd_option_s ppd_option_t;

// Every control of the table enabled again (a pop-up of a single item is
// disabled with its related controls), then the hint area reset: hidden, or
// showing the "HINT_000" text when the "Localizable" table has one.
void UIConstraintsPPDEnableAllControlsArgument(const ControlTableEntry* table, SInt32 rowCount, WindowRef window,
                                               const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                               PMPrintSession session);

// The enable-all step, then the rules of `rules` (none: the step alone) up to
// the MAIN_OPERATOR_MIN row.
OSStatus UpdateUIConstraintsSOLIDArgument(const ControlTableEntry* table, SInt32 rowCount,
                                          const ConstraintRule* rules, const SetupPPDKeyEntry* keys,
                                          SInt32 keyCount, WindowRef window, PMPrintSession session);

// The rules of the dialog's CST help table, with one value cache for the
// pass; nothing when the dialog has no table.
OSStatus UpdateUIConstraintsPLISTArgument(const ControlTableEntry* table, SInt32 rowCount,
                                          const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                                          PMPrintSession session);

// Whether the compiled rule holds against the window, the tickets and the PPD.
bool bMatchConditionArgument(const ControlTableEntry* table, SInt32 rowCount, const ConstraintRule& rule,
                             const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                             PMPrintSession session);

// When the row's control is disabled, its key row's related controls with
// the same control id are disabled too (at most 16).
void UIConstraintsPPDDisableRelatedControl(WindowRef window, const ControlTableEntry& row,
                                           const SetupPPDKeyEntry* keys, SInt32 keyCount);

// The option's current choice keyword (marked, else default), or none.
CFStringRef cfGetPpdSelection(PMPrintSession session, const char* keyword);

// Read straight from the PPD, answering what a PPDUIOption record of the
// option would: the index of the first choice whose keyword is `choice`
// exactly (-1 when none, or no such option), and the keyword of the choice
// the PPD marks, else of its default (none when no such option).  The option
// keyword is matched as the PPD library matches it.
SInt32 UIConstraintsPPDChoiceIndex(ppd_file_t* ppd, const char* option, std::string_view choice);
std::optional<std::string> UIConstraintsPPDCurrentChoice(ppd_file_t* ppd, const char* option);
// The same for an option already found (none: -1, or none).
SInt32 UIConstraintsPPDChoiceIndexOf(ppd_option_t* option, std::string_view choice);
std::optional<std::string> UIConstraintsPPDCurrentChoiceOf(ppd_file_t* ppd, ppd_option_t* option);
// The option as those find it: none when missing or without choices.
ppd_option_t* UIConstraintsPPDFindOption(ppd_file_t* ppd, const char* option);

// The "Localizable" text of "HINT_<number>" (three digits) in the hint area,
// when the table has one; looked up once per print dialog.
void PDECoreCSTShowHintArgument(SInt32 number, PMPrintSession session);

// With a text: "Hint.icns" of the driver's icon folder in the core frame's
// hint icon and the text in its hint text, both shown; with none both hidden.
OSStatus PDECoreCSTHelpDisplayArgument(const CFStringRef& text, PMPrintSession session);
