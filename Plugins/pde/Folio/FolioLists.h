// The per-page lists of a print queue: up to ten named lists per user, each
// a body-start row, page rows and a body-end row with their own print type,
// paper source, staple, finish stapling and punch.  The in-memory table the
// pane's panel and dialogs share, the stored form under "PP-Array" and
// "PP-Select" in the per-user file, loading with defaults and the removal of
// damaged lists, storing one list, and keeping the stored order equal to the
// shown one.
//
// Every change of the per-user file reads the file, changes it and writes it
// whole through the core's writer, which stamps it: another print dialog
// sees the stamp and loads the lists again.
#pragma once

#include "PDECoreTypes.h"

#include <array>
#include <span>

inline constexpr SInt32 kFolioMaxLists = 10;                 // lists a user keeps
inline constexpr SInt32 kFolioListEntries = kFolioMaxLists + 1;  // and the spare entry that stays empty
inline constexpr SInt32 kFolioMaxRows = 32;                  // rows of one list
inline constexpr SInt32 kFolioRowEntries = kFolioMaxRows + 1;
inline constexpr SInt32 kFolioRuleSlots = 31;                // flagging-rule slots of a row
inline constexpr SInt32 kFolioRulesKept = 30;                // of which the first 30 are filled

// Start pages that are no page: the rows of the job's own settings and a
// row that has no pages yet.
inline constexpr SInt16 kFolioBodyStartPage = -1;
inline constexpr SInt16 kFolioNewRowPage = 10000;
inline constexpr SInt16 kFolioBodyEndPage = 10001;

inline constexpr std::array<SInt32, kFolioRuleSlots> kFolioNoRules = [] {
    std::array<SInt32, kFolioRuleSlots> slots{};
    slots.fill(-1);
    return slots;
}();

struct FolioList {
    bool conflict = false;    // a row breaks a constraint rule
    CFStringRef name{};          // "PP-Name"; unique among the lists without regard to case
    CFStringRef punchOption{};   // a "PP-PunchOption" choice ("PP-PunchOfDlg")
    CFStringRef stapleOption{};  // a "PP-StapleOption" choice ("PP-StapleOfDlg")
};

struct FolioRow {
    bool used = false;
    bool conflict = false;  // printed disabled
    std::array<SInt32, kFolioRuleSlots> rules = kFolioNoRules;  // value-change rules that flagged it, -1 ends
    SInt16 startPage = 0;   // the sort key
    CFStringRef pageText{};  // as typed ("3,5-7"); the body rows hold the body texts
    // Display texts.
    CFStringRef printTypeText{}, paperSourceText{}, stapleText{}, finishStaplingText{}, punchText{};
    CFStringRef textOnTabText{}, indexPrintText{}, tabPositionText{};  // in memory only
    // Choice keywords of "PP-PrintType", "PP-InputSlot", "PP-StapleSet",
    // "PP-FinishStapling" and "PP-PunchSet".
    CFStringRef printType{}, paperSource{}, staple{}, finishStapling{}, punch{};
    CFStringRef textOnTab{}, indexPrint{}, tabPosition{};  // in memory only
};

using FolioRowArray = std::array<FolioRow, kFolioRowEntries>;

// The lists of one print dialog.  Lists occupy entries 0 upwards without
// gaps, in the stored order; row array i belongs to list i, its rows from 0
// without gaps in ascending start page.
struct FolioLists {
    std::array<FolioList, kFolioListEntries> lists{};
    std::array<FolioRowArray, kFolioListEntries> rows{};
    SInt32 current = 0;       // the chosen list, and the one the list-edit dialog works on
    CFStringRef currentName{};  // its name, or the name proposed for a new list
    bool editing = false;     // the list-edit dialog edits the current list (else it makes a new one)

    std::span<FolioRow> CurrentRows();
    std::span<const FolioRow> CurrentRows() const;
};

// What rows without stored values take, and the texts the lists need.  For
// each of print type, paper source, staple and punch: the body value is the
// model dictionary's choice of the job's own key ("OVDuplex",
// "OVInputSlot", "StapleOption", "PunchSet"; its PPD default without one),
// the row value the PPD default of the row option ("PP-PrintType",
// "PP-InputSlot", "PP-StapleSet", "PP-PunchSet"), each with its display
// text.  Finish stapling has only the row value.
struct FolioRowSetting {
    CFStringRef bodyText{}, bodyValue{};
    CFStringRef rowText{}, rowValue{};
};
struct FolioListDefaults {
    CFStringRef bodyStartText{};  // "ListEdit1M_Body1"
    CFStringRef bodyEndText{};    // "ListEdit1M_BodyEnd"
    CFStringRef listNameBase{};   // "ListEdit1M_ListNN"
    FolioRowSetting printType{}, paperSource{}, staple{}, punch{}, finishStapling{};
    CFStringRef punchOption{}, stapleOption{};  // PPD defaults of "PP-PunchOption" and "PP-StapleOption"
};
FolioListDefaults FolioCreateListDefaults(PMPrintSession session);

// ---- stored lists

// The row count of a stored list: the longest of its row arrays; arrays that
// are missing or no arrays count 0.
SInt32 GetMaxArrayCount(const CFDictionaryRef& list);

// Reads n rows of a stored list into rows (n at most the span's size):
// page texts and start pages, then display texts and choices, each taken
// from its stored array only when that array has exactly n elements and the
// element is a non-empty string, else from the defaults; finally every row
// used and the rows sorted.  False when the list is damaged: a page row
// without page text.  Rows beyond n are left as they are.
bool FolioLoadRows(std::span<FolioRow> rows, const CFDictionaryRef& list, SInt32 n, const FolioListDefaults& defaults);

// Puts the first n rows in order of start page; rows of equal start page
// keep their places.
void FolioSortRows(std::span<FolioRow> rows, SInt32 n);

// A new stored list: the name (none: no "PP-Name"), the list's options when
// it has them, and the row arrays of the used rows from row 0, at most 32,
// a missing value as the empty string.
CFMutableDictionaryRef FolioCreateStoredList(const FolioList& list, std::span<const FolioRow> rows,
                                             const CFStringRef& name);

// Loads the table from a per-user dictionary: the names and options of the
// first ten entries of "PP-Array" and, when withRows, the rows of every
// list.  A list without a name, or with one an earlier list has (without
// regard to case), is named "ListEdit1M_ListNN" and its position "%02d~" in
// the dictionary too.  With rows, damaged entries are taken out of
// "PP-Array" and the table, so the table equals the array entry by entry:
// entries that are no dictionary, have fewer than two or more than 32 rows
// or a page row without pages, and the entries past the tenth.  Answers
// whether the dictionary was changed (and must be written).
bool FolioLoadLists(FolioLists& lists, const CFMutableDictionaryRef& user, const FolioListDefaults& defaults,
                    bool withRows);

// The names and options of the stored lists (conflict marks cleared); *select
// gets a copy of "PP-Select" when the file has one.  Answers the number of
// entries of "PP-Array", at most ten.  A renamed list is written at once.
SInt32 MyMainBrowserLoadDataArgument(FolioLists& lists, CFStringRef* select, PMPrintSession session);
// The names, options and rows of every stored list; damaged lists are
// removed from the file and the table, and the file is written when that or
// a renaming changed it.  Without a per-user file, no lists.
void MyListEditBrowserLoadDataAllArgument(FolioLists& lists, PMPrintSession session);
// Reads the current list's rows from the file again (its rows cleared
// first); answers the row count, 0 when the file has no such list or it has
// no rows or more than 32.  A damaged list is not removed here.
SInt32 MyListEditBrowserLoadDataArgument(FolioLists& lists, PMPrintSession session);

// The outcome of storing the current list.
struct FolioStoreResult {
    OSStatus status = kPDENoErr;  // the name's read status; -1 when ten lists leave no room
    SInt32 position = 0;          // 1-based place of the stored list in "PP-Array", 0 when nothing was stored
};
// Stores the current list into the per-user dictionary the closing list-edit
// dialog writes.  name is the list-name field's text (none when it could not
// be read; then nameStatus is answered and no "PP-Name" is stored); it
// becomes the current name.  An edited list replaces the first entry of its
// old name; a new list, or an edited one whose entry is gone, is appended
// while fewer than ten lists are stored, and never as an eleventh.  A
// "PP-Array" that is no array is replaced.  Then the table is loaded again
// from the dictionary (names, options and rows) and the stored list becomes
// the current list, so names and rows agree whatever happened to the file.
FolioStoreResult ListEditStoreCurrentList(FolioLists& lists, const CFMutableDictionaryRef& user,
                                          const CFStringRef& name, OSStatus nameStatus,
                                          const FolioListDefaults& defaults);

// Rewrites "PP-Array" in the order of the table (each named list takes the
// first stored entry of its name, without regard to case; entries of no
// list are dropped) and writes the file.  0; 1 when the file has no list
// array or cannot be written.
SInt32 MyBrowserSaveSortedList(const FolioLists& lists, PMPrintSession session);

// Removes list index: it is looked up by name in the file first; found, its
// entry is removed and the file written.  Either way the table is loaded
// again from the file, so a list the file no longer holds only brings the
// table up to date.  Answers the removed entry's 1-based position in the
// file, 0 when it was not there (or index names no list); -1 when the file
// could not be written (the table then still follows the file).  The
// current list is index.
SInt32 FolioDeleteListArgument(FolioLists& lists, SInt32 index, PMPrintSession session);

// Exchanges two lists of the table with their rows (Up and Down).
void FolioExchangeLists(FolioLists& lists, SInt32 a, SInt32 b);

// Clears every row of the current list, or one of its rows (0-based): unused,
// no marks, start page 0, no texts.
void MyBrowserTableClearArgument(FolioLists& lists);
OSStatus MyBrowserClearRowsArgument(FolioLists& lists, SInt32 row);
// The used rows among the current list's first 32.
SInt32 GetDetailCountArgument(const FolioLists& lists);

// The name for a new list: the first of base + "01" ... base + "10" that no
// list has (without regard to case; the names are read up to the first
// entry without one); none when all ten are taken.
CFStringRef FolioMain1MGetNewListName(const FolioLists& lists, const CFStringRef& base);
