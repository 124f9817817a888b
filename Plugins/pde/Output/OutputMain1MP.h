// The Output pane's main panel and the tables its dialogs share with it.
#pragma once

#include "PDEConstraintRules.h"
#include "PDECoreDialog.h"
#include "PDECoreTypes.h"

#include <cups/ppd.h>

// The key table of the main panel and of every Output dialog, ended by an
// empty row.
extern const SetupPPDKeyEntry SetupPPDKeyTableOutputMain1MP[];
extern const SInt32 iCountSetupPPDKeyTableOutputMain1MP;

// The PPD constraints that concern the pane in this print dialog (made at
// the main panel's first update); none before.
const ppd_const_t* OutputMain1MPGetPPDConstraints(PMPrintSession session, SInt32* count);

const MainPanelVTable* OutputMain1MPQueryInterface();

// The group ids of the Output dialogs, in the order the detail views list
// them; false while the pane is not open.
Boolean OutputMain1MPGetDialogListArgument(PDEPanelRecord record, SInt32* list, SInt32* count, SInt32 capacity,
                                           Boolean filtered, PMPrintSession session);
Boolean OutputMain1MPJobTicketValueCompareArgument(const CFStringRef& key, const CFStringRef& value,
                                                   PMPrintSession session);

// The secure-print forms.
const DialogVTable* Secure1MDlgQueryInterface();
const DialogVTable* Secure1PDlgQueryInterface();
