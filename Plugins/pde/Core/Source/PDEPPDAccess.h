// The queue's parsed PPD, lent by the print session.
#pragma once

#include "PDECoreTypes.h"

typedef struct ppd_file_s ppd_file_t;

// The session-data error; *ppd is none when the session holds no PPD.
OSStatus GetPPDReference(PMPrintSession session, ppd_file_t** ppd);
// The PPD belongs to the session: nothing to free.
inline void FreePPDReference(ppd_file_t*) {}
inline void DeletePPDReferenceInSession(PMPrintSession) {}
CFStringRef CreateNickNameCFStringFromPPDArgument(PMPrintSession session);

// The text encoding of the PPD's translation strings, from its
// LanguageEncoding: "ISOLatin1", "WindowsANSI", "JIS83-RKSJ", "UTF-8"/"UTF8";
// anything else (or none) is Mac Roman.
void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding);
// A translation string of the PPD (an option's or a choice's text) as a
// string, reading at most maxBytes bytes.  The print system hands these over
// in UTF-8 already, read in the encoding GetCFStringEncodingFromPPD names;
// bytes that are not UTF-8 are read as ISO Latin 1.
CFStringRef PDECreatePPDTextString(const char* text, size_t maxBytes);

// One dictionary per UIConstraints entry: "option1", "choice1", "option2",
// "choice2" (empty strings where the PPD gives none), in the PPD's order;
// none when the PPD has no constraints.
CFArrayRef CreatePPDConstraintsArray(ppd_file_t* ppd);
// Every option of the group "InstallableOptions": keyword -> its marked
// choice, or its default choice when none is marked; none when the group is
// missing or empty.
CFDictionaryRef CreatePPDInstallableOptionDict(ppd_file_t* ppd);
