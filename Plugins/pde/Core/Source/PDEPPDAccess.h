// The queue's parsed PPD, lent by the print session.
#pragma once

#include "PDECoreTypes.h"

typedef struct ppd_file_s ppd_file_t;

// The session-data error; *ppd is none when the session holds no PPD.
OSStatus GetPPDReference(PMPrintSession session, ppd_file_t** ppd);
// The PPD belongs to the session: nothing to free.
inline void FreePPDReference(ppd_file_t*) {}
CFStringRef CreateNickNameCFStringFromPPDArgument(PMPrintSession session);
