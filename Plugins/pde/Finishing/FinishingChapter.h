// The chapter dialog's page list: the text the user types ("7,1-3,4"), the
// short form it is shown in afterwards ("1-4,7") and the full list of every
// page that is stored for the printer ("1,2,3,4,7").
//
// The stored list goes through the core's value encoder, which keeps at most
// kPDEValueMaxBytes (511) bytes; a list longer than that cannot be stored and
// must be refused, not stored empty.  With the shipped page limit
// (MaxPageCount 100) the longest full list is 100 four-digit pages, 499
// bytes.
#pragma once

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEPageNumList.h"

struct FinishingChapterPages {
    SInt32 error = kPageNumNoErr;  // the page-list parser's code
    CFStringRef message;           // on error: the parser's alert text
    CFStringRef shortForm;         // without error: ranges, "%d" or "%d-%d" joined by ","
    CFStringRef fullList;          // without error: every page, "%d" joined by ","
};

// The typed text parsed with the field's TextInfo (a "chapter" TextInfo
// limits the pages to its MaxPageCount); alert texts from the bundle's "Core"
// table (none: the keys themselves).
FinishingChapterPages FinishingParseChapterPages(const CFStringRef& text, const TextInfo* info,
                                                 const CFBundleRef& bundle);

// Whether the encoder can store the full list: at most kPDEValueMaxBytes
// bytes of UTF-8.  The encoder may still refuse a list it would encipher
// (the block cipher keeps 64 bytes), so a caller storing the list checks the
// encoder's status as well.
bool FinishingChapterListFitsEncoder(const CFStringRef& fullList);

// The short form a stored "PageNumber" gives the dialog: that of the decoded
// text, or else of the stored text read as plain page text (a list stored
// unencoded); none when neither parses.
CFStringRef FinishingChapterShortFormFromStored(const CFStringRef& decoded, const CFStringRef& stored,
                                                const TextInfo* info);
