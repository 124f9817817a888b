// The Output pane's main panel "1MP" (on PDEPanelShape): its tables and the
// rules of its own.
#pragma once

#include "PDECoreDialog.h"
#include "PDECoreTypes.h"

// The group ids of the Output dialogs, in the order the detail views list
// them: every present group, or (filtered) the dialogs in force.  False
// while the pane is not open or when the list does not fit the capacity.
Boolean OutputMain1MPGetDialogListArgument(PDEPanelRecord record, SInt32* list, SInt32* count, SInt32 capacity,
                                           Boolean filtered, PMPrintSession session);
// The model dictionary holds exactly that string for the key.
Boolean OutputMain1MPJobTicketValueCompareArgument(const CFStringRef& key, const CFStringRef& value,
                                                   PMPrintSession session);
