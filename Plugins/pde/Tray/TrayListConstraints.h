// The constraint rules of PDECustomize.CST.plist as the tray-list dialog
// judges them: a rule about a setting of the dialog is tested against the
// tray selected in the dialog's list (its paper source and media type), not
// against the job, and acts on the dialog's controls and on that tray.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "TrayModel.h"

#include <string_view>

struct CSTHelpTable;
struct CSTPlistRule;

// The tray the dialog's list has selected, and the list itself (none: no
// row is redrawn).
struct TrayCstSelection {
    TrUtil* model = nullptr;
    SInt32 tray = 0;
    ControlRef list = nullptr;
};

// Applies the print dialog's CST rules whose object is a setting of the
// dialog's control table (case counts), in file order: grey-out (1025, after
// which no value changes: the rules' value target is the main panel's
// control), menu-item disable (1026) and hint (1027).  A pop-up moved off a
// disabled choice gives the selected tray its new value, and that tray's row
// of the list is redrawn; the job's settings are not written.  Nothing
// without a CST help table.  Always 0.
OSStatus oTrayCstUpdateUIConstraintsArgument(const ControlTableEntry* table, SInt32 rowCount,
                                             const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                             const TrayCstSelection& selection, WindowRef window,
                                             PMPrintSession session);

// Whether the rule's conditions hold for the selected tray: each condition
// is EQU or NEQU against a present value (case counts) and nothing else
// ever holds; the program is run by the core's bounded evaluator (NOT
// negates; a token of 30-999, a full stack or a group, program or condition
// outside the table fails the rule).
bool bTrayCstMatchConditionArgument(const CSTHelpTable& table, const CSTPlistRule& rule,
                                    const TrayCstSelection& selection, PMPrintSession session);

// A setting's value as the tray-list rules see it: "OVInputSlot" the
// selected tray's key, "MediaType" its media type, any other key the model
// dictionary's string; none when missing.
CFStringRef TrayList1MGetJobTicketPPDDict(const TrayCstSelection& selection, std::string_view key,
                                          PMPrintSession session);
