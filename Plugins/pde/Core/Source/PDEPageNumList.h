// Page-number lists: text such as "1,3,5-9" parsed into sorted, merged
// page ranges, printed back, and the key filter of page fields.
//
// A page-number item is an array of two numbers [first page, last page]
// with first <= last; a list is a mutable array of items sorted by first and
// last page, without overlaps and with adjacent items merged.
#pragma once

#include "CF/Bundle.h"
#include "PDETextInfo.h"

enum : SInt32 {
    kPageNumNoErr = 0,
    kPageNumBadItemErr = -1,    // empty item, more than one "-", a range with an empty side
    kPageNumEmptyErr = -2,      // no text
    kPageNumTooLongErr = -4,    // a number longer than 4 characters
    kPageNumRangeErr = -5,      // a number outside 1-9999
    kPageNumMaxItemErr = -6,    // more pages than MaxPageCount
    kPageNumDuplicateErr = -7,  // items overlap
};

inline constexpr SInt32 kPageNumFirstPage = 1;
inline constexpr SInt32 kPageNumLastPage = 9999;
inline constexpr CFIndex kPageNumMaxDigits = 4;

// A new list, or none on error (*error gets the code, *message a localized
// alert text from the pane bundle's "Core" table; none for code 0).
// MaxPageCount limits the pages only for a rule of type "chapter".
CFMutableArrayRef PageNumListCreate(const CFStringRef& text, const TextInfo* info, SInt32* error,
                                    CFStringRef* message);
// The same with the alert texts taken from the given bundle (none: the keys).
CFMutableArrayRef PageNumListCreateWithBundle(const CFStringRef& text, const TextInfo* info, SInt32* error,
                                              CFStringRef* message, const CFBundleRef& bundle);
// "1-3,5,9-12"; none for no list or an empty one.
CFStringRef PageNumListCreatePackagedString(const CFArrayRef& list);
// "1,2,3,5,9,10,11,12"; none for no list or an empty one.
CFStringRef PageNumListCreateExtendedString(const CFArrayRef& list);
// Lists are reference-counted handles: dropping the last handle frees them.
inline void PageNumListRelease(const CFArrayRef&) {}
// The item at index (borrowed), none for no list or outside it.
CFArrayRef PageNumListGetItemAtIndex(const CFArrayRef& list, CFIndex index);
// First or last page of an item; -1 for none.
SInt32 PageNumItemGetFirstPage(const CFArrayRef& item);
SInt32 PageNumItemGetLastPage(const CFArrayRef& item);
// A new item [smaller, larger].
CFArrayRef PageNumCreateItemWithIntValue(SInt32 a, SInt32 b);

// Whether the key may be typed at index into the current text of a page
// field, so that only well-formed page text can be entered.
bool PageNumKeyFilterEx(UniChar32 key, const TextInfo* info, const CFStringRef& text, CFIndex index);
