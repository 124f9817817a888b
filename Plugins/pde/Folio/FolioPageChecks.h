// The pages of a per-page list's rows: the first page a row's text names,
// the kind a row's print type makes it (blank sheets or printed pages), and
// the check that a row's pages form a valid page list that no other row of
// the same kind claims.
#pragma once

#include "FolioLists.h"

#include <span>

struct TextInfo;

// The first page of a page text read as a page list of type "pagenum";
// 0 for an empty text or one that does not read.
SInt16 MyBrowserGetStartPage(const CFStringRef& text);

// Rows that may not share a page: inserted blank sheets, printed pages, and
// rows of neither kind (checked against every other row).
enum class FolioRowKind { kBlank, kPrinted, kOther };

// "Blank" is blank; "Single" and "Double" are printed, and so is "Same"
// while the body-start row prints "Single" or "Double"; anything else is of
// neither kind.  Print types compare without regard to case.
FolioRowKind FolioGetRowKind(const CFStringRef& printType, const CFStringRef& bodyPrintType);

// Checks the candidate pages of the row at `row` (0-based) of the list
// against the other page rows: the page texts of the rows of the same kind
// (blank rows skip printed ones and the reverse; a row of neither kind meets
// them all) are joined with the candidate and read once with the page
// field's rules, so a page two rows claim is the overlap error and a
// page-count limit counts all of them together.  The walk ends at the first
// unused row and passes over the body rows and rows without pages.  Answers
// the page list's error (0 when the pages pass), with its alert text in
// *message when asked.
SInt32 ListEdit1MDlgCheckPageNumber(std::span<const FolioRow> rows, SInt32 row, const CFStringRef& candidate,
                                    const TextInfo* info, CFStringRef* message);

// The whole check of one row's page text: read it with the page field's
// rules, write it in its normal form ("3-5,7"), then check that form
// against the other rows as ListEdit1MDlgCheckPageNumber does.  0 with the
// normal form in *normalized, or the error with its alert text in *message
// when asked.  Without the field's rules every text is refused (-1) and no
// message is made.
SInt32 FolioCheckRowPages(std::span<const FolioRow> rows, SInt32 row, const CFStringRef& text, const TextInfo* info,
                          CFStringRef* normalized, CFStringRef* message);
