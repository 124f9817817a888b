// The PageSize choice of the document's paper, which the constraint passes
// read as the current value of "PageSize" when the model dictionary has
// none.
#pragma once

#include "PDECoreTypes.h"
#include "PDEPPDOption.h"

// The keyword of the PageSize choice whose size matches the document's paper
// rectangle in its orientation; else, for a custom size within the PPD's
// limits, the document's paper name itself; else the PageSize default.  From
// system 10.4 on, with the document scaled to fit its paper, the destination
// paper's name instead (its PageSize keyword when a choice shows that name),
// when there is one.  Uses the PageSize option of the context's paper view;
// none when the tickets cannot be read or there is no paper view.
// *mustRelease is true only when the answer is the document's paper name
// copied from the platform's custom paper list.
CFStringRef GetPaperNameByStandardTicketArgument(Boolean* mustRelease, PMPrintSession session);
