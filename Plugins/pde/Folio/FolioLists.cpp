/*
 * Keeps the per-page lists in two forms: a property-list dictionary of the user's settings and the
 * FolioLists table in memory. A load runs from the dictionary through FolioLoadLists, which mends
 * names and, when rows are wanted, drops damaged entries, and then through FolioLoadRows, which
 * fills rows from parallel arrays and defaults. Storing turns the used rows back into such arrays.
 * A load puts array entry p into table slot p; later steps mostly find an entry by its name. Edits
 * change the dictionary first and reach the settings file only through WriteUser.
 */
#include "FolioLists.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "FolioPageChecks.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The array and the selected name sit at the top of the user dictionary; the other three keys
// belong to each entry of the array.
constexpr const char* kArrayKey = "PP-Array";
constexpr const char* kSelectKey = "PP-Select";
constexpr const char* kNameKey = "PP-Name";
constexpr const char* kPunchKey = "PP-PunchOfDlg";
constexpr const char* kStapleKey = "PP-StapleOfDlg";

// The parallel row arrays of a stored list, in the order the rows are read:
// page texts first, then each setting's display texts and choices.
struct StoredArray {
    std::string_view key;
    CFStringRef FolioRow::*member;
};
// Position carries meaning here: index 0 is read on its own by PagesIntact and LoadPages, and
// after it odd indexes hold display texts and even ones choices. FolioLoadRows computes the
// setting from the index, so a new pair must go in here and in kSettings at the matching place.
constexpr std::array<StoredArray, 11> kStoredArrays = {{
    {"PP-PageNumber", &FolioRow::pageText},
    {"PP-PrintType", &FolioRow::printTypeText},
    {"PP-PrintTypeValue", &FolioRow::printType},
    {"PP-InputSlot", &FolioRow::paperSourceText},
    {"PP-InputSlotValue", &FolioRow::paperSource},
    {"PP-StapleSet", &FolioRow::stapleText},
    {"PP-StapleValue", &FolioRow::staple},
    {"PP-FinishStapling", &FolioRow::finishStaplingText},
    {"PP-FinishStaplingValue", &FolioRow::finishStapling},
    {"PP-PunchSet", &FolioRow::punchText},
    {"PP-PunchValue", &FolioRow::punch},
}};
// The setting each pair of arrays after the page texts takes its defaults
// from, in the same order.
constexpr std::array<FolioRowSetting FolioListDefaults::*, 5> kSettings = {
    &FolioListDefaults::printType, &FolioListDefaults::paperSource, &FolioListDefaults::staple,
    &FolioListDefaults::finishStapling, &FolioListDefaults::punch};

// A copy of a non-empty string value; none for anything else.
CFStringRef NonEmptyString(const CFTypeRef& value) {
    CFStringRef s = CFAsString(value);
    return CFStringIsEmpty(s) ? nullptr : CFStringCreateCopy(s);
}

// The stored array under key when it has exactly n elements.
CFArrayRef ExactArray(const CFDictionaryRef& list, std::string_view key, SInt32 n) {
    // Rows are matched to elements by index alone, so an array of another length is ignored as a
    // whole. With n = 5, an array of 4 elements gives null and its field takes the defaults in all
    // five rows.
    CFArrayRef a = CFAsArray(CFDictionaryGetValue(list, key));
    return a && CFArrayGetCount(a) == n ? a : nullptr;
}

// Checks just the rows between the two body rows, as LoadPages has default texts for the first and
// last. With n = 2 the loop does not run, so a list without any page array still counts as intact.
bool PagesIntact(const CFDictionaryRef& list, SInt32 n) {
    CFArrayRef pages = ExactArray(list, kStoredArrays[0].key, n);
    for (SInt32 i = 1; i < n - 1; ++i)
        if (!pages || !NonEmptyString(CFArrayGetValueAtIndex(pages, i))) return false;
    return true;
}

// Fills page texts and start pages. The body rows get fixed start pages whatever their text says,
// while a row between them derives its start page from its text, which is what FolioSortRows later
// orders by.
bool LoadPages(std::span<FolioRow> rows, const CFDictionaryRef& list, SInt32 n, const FolioListDefaults& defaults) {
    CFArrayRef pages = ExactArray(list, kStoredArrays[0].key, n);
    bool intact = true;
    for (SInt32 i = 0; i < n; ++i) {
        FolioRow& row = rows[size_t(i)];
        CFStringRef text = pages ? NonEmptyString(CFArrayGetValueAtIndex(pages, i)) : nullptr;
        if (i == 0) {
            row.pageText = text ? text : defaults.bodyStartText;
            row.startPage = kFolioBodyStartPage;
        } else if (i == n - 1) {
            row.pageText = text ? text : defaults.bodyEndText;
            row.startPage = kFolioBodyEndPage;
        } else {
            row.pageText = text;
            row.startPage = MyBrowserGetStartPage(text);
            if (!text) intact = false;
        }
    }
    return intact;
}

// One display-text or choice array.  The body rows (first and last) take
// the body default, the others the row default; finish stapling has no body
// default, so its body rows stay empty unless stored.  Without a default the
// field stays empty in every row.
void LoadField(std::span<FolioRow> rows, const CFDictionaryRef& list, SInt32 n, const StoredArray& field,
               const FolioRowSetting& setting, bool text, bool bodyRows) {
    const CFStringRef& body = text ? setting.bodyText : setting.bodyValue;
    const CFStringRef& other = text ? setting.rowText : setting.rowValue;
    // A missing default switches the field off even if the list has stored values for it: they are
    // not read at all. For finish stapling a missing body default does not count.
    const bool failed = !other || (bodyRows && !body);
    CFArrayRef stored = failed ? nullptr : ExactArray(list, field.key, n);
    for (SInt32 i = 0; i < n; ++i) {
        CFStringRef& value = rows[size_t(i)].*field.member;
        if (failed) {
            value = nullptr;
            continue;
        }
        // An empty or non-string element is treated like a missing one, so a single bad element
        // costs only its own row the stored value.
        value = stored ? NonEmptyString(CFArrayGetValueAtIndex(stored, i)) : nullptr;
        if (value) continue;
        const bool bodyRow = i == 0 || i == n - 1;
        value = bodyRow ? (bodyRows ? body : nullptr) : other;
    }
}

void ClearRow(FolioRow& row) { row = FolioRow{}; }

void ClearRows(FolioRowArray& rows) {
    for (FolioRow& row : rows) ClearRow(row);
}

// Position 3 gives the base followed by "03~". The tilde keeps such a name apart from those
// FolioMain1MGetNewListName builds as base plus number.
CFStringRef DefaultListName(const FolioListDefaults& defaults, SInt32 position) {
    return CFStringCreateWithFormat("%@%02d~", defaults.listNameBase, int(position));
}

// Looks only at slots in front of the one being loaded, so the first of several equal names keeps
// it and the later ones are renamed.
bool NameTaken(const FolioLists& lists, SInt32 before, const CFStringRef& name) {
    for (SInt32 i = 0; i < before; ++i)
        if (CFStringEqualTo(lists.lists[size_t(i)].name, name, false)) return true;
    return false;
}

// Entries that are no dictionary, have a row count outside 2 to 32 or a
// page row without pages, and those past the tenth, highest first.
std::vector<CFIndex> DamagedEntries(const CFArrayRef& array) {
    std::vector<CFIndex> damaged;
    // Going down from the end lets the caller remove by index in the returned order: for damaged
    // entries 1 and 3 it gets 3, 1, and removing 3 does not move entry 1.
    for (CFIndex p = CFArrayGetCount(array) - 1; p >= 0; --p) {
        CFDictionaryRef entry = CFAsDictionary(CFArrayGetValueAtIndex(array, p));
        const SInt32 n = entry ? GetMaxArrayCount(entry) : 0;
        // The order of the tests matters: an entry that is no dictionary has n = 0 and is caught
        // by n < 2, before PagesIntact would have to look into it.
        if (p >= kFolioMaxLists || n < 2 || n > kFolioMaxRows || !PagesIntact(entry, n)) damaged.push_back(p);
    }
    return damaged;
}

// The first entry of the array that is a dictionary named `name` (without
// regard to case), or -1.
CFIndex FindStoredList(const CFArrayRef& array, const CFStringRef& name) {
    for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
        CFDictionaryRef entry = CFAsDictionary(CFArrayGetValueAtIndex(array, i));
        if (entry && CFStringEqualTo(CFAsString(CFDictionaryGetValue(entry, kNameKey)), name, false)) return i;
    }
    return -1;
}

bool WriteUser(PMPrintSession session, const CFMutableDictionaryRef& user) {
    if (WriteUserPlistDictionaryArgument(session, user)) return true;
    Logging("Folio: the per-page lists could not be written to the per-user settings file\n");
    return false;
}

}  // namespace

// An out-of-range current gives an empty span, so loops over the rows do nothing and callers can
// test for it with empty().
std::span<FolioRow> FolioLists::CurrentRows() {
    if (current < 0 || current >= kFolioListEntries) return {};
    return rows[size_t(current)];
}

std::span<const FolioRow> FolioLists::CurrentRows() const {
    if (current < 0 || current >= kFolioListEntries) return {};
    return rows[size_t(current)];
}

FolioListDefaults FolioCreateListDefaults(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    const CFBundleRef bundle = PDECoreGetBundle();
    auto localized = [&](const char* key) { return CFBundleCopyLocalizedString(bundle, key, "Localizable"); };
    auto setting = [&](const char* jobKey, const char* rowKey) {
        FolioRowSetting s;
        if (jobKey) {
            // The body default prefers the choice in the job ticket and falls back to the PPD
            // default when the ticket lookup reports an error. The display text is derived from
            // whichever value was found, so the two belong together.
            const CFStringRef key = CFSTR(jobKey);
            if (PDECustomGetJobTicketPPDDict(session, key, &s.bodyValue) != kPDENoErr)
                s.bodyValue = PDECustomGetPPDDefaultItem(key, ppd);
            if (s.bodyValue) s.bodyText = PDECustomGetPPDAliasItem(key, s.bodyValue, ppd);
        }
        // Rows between the body rows start from the PPD default of their own key, not from the
        // job's current choice.
        const CFStringRef key = CFSTR(rowKey);
        s.rowValue = PDECustomGetPPDDefaultItem(key, ppd);
        if (s.rowValue) s.rowText = PDECustomGetPPDAliasItem(key, s.rowValue, ppd);
        return s;
    };
    return FolioListDefaults{
        .bodyStartText = localized("ListEdit1M_Body1"),
        .bodyEndText = localized("ListEdit1M_BodyEnd"),
        .listNameBase = localized("ListEdit1M_ListNN"),
        .printType = setting("OVDuplex", "PP-PrintType"),
        .paperSource = setting("OVInputSlot", "PP-InputSlot"),
        .staple = setting("StapleOption", "PP-StapleSet"),
        .punch = setting("PunchSet", "PP-PunchSet"),
        .finishStapling = setting(nullptr, "PP-FinishStapling"),
        .punchOption = PDECustomGetPPDDefaultItem(CFSTR("PP-PunchOption"), ppd),
        .stapleOption = PDECustomGetPPDDefaultItem(CFSTR("PP-StapleOption"), ppd),
    };
}

// The longest of the parallel arrays sets the row count. With 5 page texts and 4 staple texts the
// list has 5 rows, and ExactArray then rejects the staple texts.
SInt32 GetMaxArrayCount(const CFDictionaryRef& list) {
    SInt32 count = 0;
    for (const StoredArray& a : kStoredArrays)
        count = std::max<SInt32>(count, SInt32(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(list, a.key)))));
    return count;
}

// Rows beyond n are left as they are, so callers clear the table first. The result is false if a
// row between the body rows has no page text; the rows are filled even then.
bool FolioLoadRows(std::span<FolioRow> rows, const CFDictionaryRef& list, SInt32 n, const FolioListDefaults& defaults) {
    n = std::clamp<SInt32>(n, 0, SInt32(rows.size()));
    const bool intact = LoadPages(rows, list, n, defaults);
    for (size_t f = 1; f < kStoredArrays.size(); ++f) {
        // Two arrays share one setting: f = 1 and 2 give index 0, the print type, and f = 9 and 10
        // give index 4, punch. Odd f selects the texts.
        const FolioRowSetting& setting = defaults.*kSettings[(f - 1) / 2];
        const bool bodyRows = kSettings[(f - 1) / 2] != &FolioListDefaults::finishStapling;
        LoadField(rows, list, n, kStoredArrays[f], setting, f % 2 == 1, bodyRows);
    }
    for (SInt32 i = 0; i < n; ++i) rows[size_t(i)].used = true;
    // Sorting must wait until every field is loaded, since the stored arrays are matched to rows
    // by their original index.
    FolioSortRows(rows, n);
    return intact;
}

// Exchange sort, ascending by start page, moving whole rows so that their settings stay with their
// pages. Start pages 9, 3, 5 become 3, 9, 5 after the first pass and 3, 5, 9 after the second.
// Rows with equal start pages may change places.
void FolioSortRows(std::span<FolioRow> rows, SInt32 n) {
    n = std::clamp<SInt32>(n, 0, SInt32(rows.size()));
    for (SInt32 c = 0; c + 1 < n; ++c)
        for (SInt32 r = c + 1; r < n; ++r)
            if (rows[size_t(r)].startPage < rows[size_t(c)].startPage) std::swap(rows[size_t(r)], rows[size_t(c)]);
}

// Builds a new dictionary from copies of the strings, so the table can be cleared or reloaded
// afterwards. Without a name the entry has no name key, and the next FolioLoadLists gives it a
// default name.
CFMutableDictionaryRef FolioCreateStoredList(const FolioList& list, std::span<const FolioRow> rows,
                                             const CFStringRef& name) {
    CFMutableDictionaryRef stored = CFDictionaryCreateMutable();
    if (name) CFDictionarySetValue(stored, kNameKey, CFStringCreateCopy(name));
    if (list.punchOption) CFDictionarySetValue(stored, kPunchKey, CFStringCreateCopy(list.punchOption));
    if (list.stapleOption) CFDictionarySetValue(stored, kStapleKey, CFStringCreateCopy(list.stapleOption));
    for (const StoredArray& a : kStoredArrays) {
        CFMutableArrayRef values = CFArrayCreateMutable();
        // The first unused row ends the list, so used rows must be packed from row 0 on. A used
        // row without a value still adds an element, which keeps the arrays equally long, as
        // ExactArray requires.
        for (size_t i = 0; i < rows.size() && i < size_t(kFolioMaxRows) && rows[i].used; ++i) {
            const CFStringRef& value = rows[i].*a.member;
            CFArrayAppendValue(values, value ? CFStringCreateCopy(value) : CFSTR(""));
        }
        CFDictionarySetValue(stored, a.key, values);
    }
    return stored;
}

// Returns true when it has altered the dictionary, which the caller then has to write; nothing is
// written here. Without withRows, damaged entries stay in the array and the row tables are not
// touched, but missing and duplicate names are still replaced.
bool FolioLoadLists(FolioLists& lists, const CFMutableDictionaryRef& user, const FolioListDefaults& defaults,
                    bool withRows) {
    for (FolioList& list : lists.lists) list = FolioList{};
    if (withRows)
        for (FolioRowArray& rows : lists.rows) ClearRows(rows);
    CFMutableArrayRef array = CFAsArray(CFDictionaryGetValue(user, kArrayKey));
    if (!array) return false;
    bool changed = false;
    if (withRows) {
        // Removal comes before the slots are filled, so that slot p and array entry p are the same
        // list afterwards.
        for (CFIndex p : DamagedEntries(array)) {
            CFArrayRemoveValueAtIndex(array, p);
            changed = true;
        }
    }
    const SInt32 count = SInt32(std::min<CFIndex>(CFArrayGetCount(array), kFolioMaxLists));
    for (SInt32 p = 0; p < count; ++p) {
        CFMutableDictionaryRef entry = CFAsDictionary(CFArrayGetValueAtIndex(array, p));
        // The slot stays empty rather than being filled by the next entry, which keeps table and
        // array indexes in step.
        if (!entry) continue;
        FolioList& list = lists.lists[size_t(p)];
        list.name = NonEmptyString(CFDictionaryGetValue(entry, kNameKey));
        if (!list.name || NameTaken(lists, p, list.name)) {
            list.name = DefaultListName(defaults, p + 1);
            // The new name also goes into the entry, because saving, sorting and deleting look
            // entries up by name.
            CFDictionarySetValue(entry, kNameKey, CFStringCreateCopy(list.name));
            changed = true;
        }
        list.punchOption = NonEmptyString(CFDictionaryGetValue(entry, kPunchKey));
        if (!list.punchOption) list.punchOption = defaults.punchOption;
        list.stapleOption = NonEmptyString(CFDictionaryGetValue(entry, kStapleKey));
        if (!list.stapleOption) list.stapleOption = defaults.stapleOption;
        if (withRows) FolioLoadRows(lists.rows[size_t(p)], entry, GetMaxArrayCount(entry), defaults);
    }
    return changed;
}

// Loads names and options but no rows, and returns the number of array entries, capped at
// kFolioMaxLists. Pass null for select if the stored selection is not wanted; otherwise it becomes
// null when none is stored.
SInt32 MyMainBrowserLoadDataArgument(FolioLists& lists, CFStringRef* select, PMPrintSession session) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (select) {
        CFStringRef stored = CFAsString(CFDictionaryGetValue(user, kSelectKey));
        *select = stored ? CFStringCreateCopy(stored) : nullptr;
    }
    // A failed write is logged but does not fail the load: the table keeps the mended names.
    if (FolioLoadLists(lists, user, FolioCreateListDefaults(session), false)) WriteUser(session, user);
    return SInt32(std::min<CFIndex>(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(user, kArrayKey))),
                                    kFolioMaxLists));
}

void MyListEditBrowserLoadDataAllArgument(FolioLists& lists, PMPrintSession session) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (FolioLoadLists(lists, user, FolioCreateListDefaults(session), true)) WriteUser(session, user);
}

// Reloads the rows of the current list alone, taking lists.current directly as the array index. It
// mends nothing in the dictionary. The rows are cleared first, so a return of 0 leaves them empty.
SInt32 MyListEditBrowserLoadDataArgument(FolioLists& lists, PMPrintSession session) {
    MyBrowserTableClearArgument(lists);
    std::span<FolioRow> rows = lists.CurrentRows();
    if (rows.empty()) return 0;
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    CFDictionaryRef entry =
        CFAsDictionary(CFArrayGetValueAtIndex(CFAsArray(CFDictionaryGetValue(user, kArrayKey)), lists.current));
    const SInt32 n = entry ? GetMaxArrayCount(entry) : 0;
    if (n <= 0 || n > kFolioMaxRows) return 0;
    FolioLoadRows(rows, entry, n, FolioCreateListDefaults(session));
    return n;
}

// Puts the current list into the user dictionary and reloads the whole table from it. The settings
// file is not written here; that is left to the caller.
FolioStoreResult ListEditStoreCurrentList(FolioLists& lists, const CFMutableDictionaryRef& user,
                                          const CFStringRef& name, OSStatus nameStatus,
                                          const FolioListDefaults& defaults) {
    FolioStoreResult result;
    if (!user || lists.current < 0 || lists.current >= kFolioListEntries) return result;
    CFMutableArrayRef array = CFAsArray(CFDictionaryGetValue(user, kArrayKey));
    if (!array) {
        array = CFArrayCreateMutable();
        CFDictionarySetValue(user, kArrayKey, array);
    }
    // Taken before currentName is overwritten: a list renamed during editing is still stored under
    // its old name and can only be found by that.
    const CFStringRef oldName = lists.currentName;
    if (name) lists.currentName = CFStringCreateCopy(name);
    else result.status = nameStatus;
    // Must be built before the reload below, which overwrites the rows being stored.
    CFMutableDictionaryRef stored =
        FolioCreateStoredList(lists.lists[size_t(lists.current)], lists.CurrentRows(), name);

    // An edited list replaces its entry in place and keeps its position. A new list, or an edited
    // one whose old name is no longer found, is appended if there is room.
    const CFIndex existing = lists.editing ? FindStoredList(array, oldName) : -1;
    if (existing >= 0) {
        CFArraySetValueAtIndex(array, existing, stored);
        result.position = SInt32(existing + 1);
    } else if (CFArrayGetCount(array) < kFolioMaxLists) {
        CFArrayAppendValue(array, stored);
        result.position = SInt32(CFArrayGetCount(array));
    } else {
        // With kFolioMaxLists entries already there, nothing is stored, and this status replaces a
        // name error set above.
        result.status = -1;
    }
    FolioLoadLists(lists, user, defaults, true);
    // The stored list may have moved if damaged entries in front of it were
    // dropped: find it again by the name it was stored under.
    if (result.position > 0) {
        // Positions count from 1. A list appended as the fourth has position 4; if the reload
        // drops damaged entry 1, it is found at index 2, giving position 3 and current 2. The name
        // is read from the stored entry because the reload may have replaced it.
        result.position = SInt32(FindStoredList(array, CFAsString(CFDictionaryGetValue(stored, kNameKey))) + 1);
        if (result.position > 0) lists.current = result.position - 1;
    }
    return result;
}

// Rewrites the stored array in the order of the table, for instance after FolioExchangeLists.
// Entries whose names are not in the table are left out of the new array. Returns 0 on success and
// 1 if there is no stored array or the write fails.
SInt32 MyBrowserSaveSortedList(const FolioLists& lists, PMPrintSession session) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    CFArrayRef array = CFAsArray(CFDictionaryGetValue(user, kArrayKey));
    if (!array) return 1;
    CFMutableArrayRef sorted = CFArrayCreateMutable();
    for (const FolioList& list : lists.lists) {
        if (!list.name) continue;
        const CFIndex at = FindStoredList(array, list.name);
        if (at >= 0) CFArrayAppendValue(sorted, CFArrayGetValueAtIndex(array, at));
    }
    // No table name matched a stored entry: the file keeps its array instead of getting an empty
    // one.
    if (CFArrayGetCount(sorted) == 0) return 0;
    CFDictionarySetValue(user, kArrayKey, sorted);
    return WriteUser(session, user) ? 0 : 1;
}

// Returns the 1-based position of the removed entry, 0 if nothing was removed and -1 if the file
// could not be written. An entry found at index 2 gives 3. A valid index also becomes the current
// list.
SInt32 FolioDeleteListArgument(FolioLists& lists, SInt32 index, PMPrintSession session) {
    if (index < 0 || index >= kFolioMaxLists || !lists.lists[size_t(index)].name) return 0;
    lists.current = index;
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    CFMutableArrayRef array = CFAsArray(CFDictionaryGetValue(user, kArrayKey));
    // The dictionary is read afresh, so the entry is looked up by name instead of relying on the
    // table index.
    const CFIndex at = FindStoredList(array, lists.lists[size_t(index)].name);
    if (at >= 0) CFArrayRemoveValueAtIndex(array, at);
    const FolioListDefaults defaults = FolioCreateListDefaults(session);
    const bool changed = FolioLoadLists(lists, user, defaults, true);
    // Written also when nothing was removed but the reload mended or dropped other entries.
    if ((at >= 0 || changed) && !WriteUser(session, user)) {
        // The file keeps the list: so does the table.
        FolioLoadLists(lists, CreateUserPListDictionaryArgument(session), defaults, true);
        return -1;
    }
    return SInt32(at + 1);
}

// Swaps names and options together with the rows, as both arrays share one index. Only memory
// changes; MyBrowserSaveSortedList makes the order permanent. lists.current keeps its number and
// does not follow a moved list.
void FolioExchangeLists(FolioLists& lists, SInt32 a, SInt32 b) {
    if (a < 0 || b < 0 || a >= kFolioListEntries || b >= kFolioListEntries) return;
    std::swap(lists.lists[size_t(a)], lists.lists[size_t(b)]);
    std::swap(lists.rows[size_t(a)], lists.rows[size_t(b)]);
}

void MyBrowserTableClearArgument(FolioLists& lists) {
    for (FolioRow& row : lists.CurrentRows()) ClearRow(row);
}

// A row outside the current table is ignored and still reported as success. The other rows do not
// move up.
OSStatus MyBrowserClearRowsArgument(FolioLists& lists, SInt32 row) {
    std::span<FolioRow> rows = lists.CurrentRows();
    if (row >= 0 && size_t(row) < rows.size()) ClearRow(rows[size_t(row)]);
    return kPDENoErr;
}

// Counts used rows wherever they stand among the first kFolioMaxRows, and gives 0 when no valid
// list is current.
SInt32 GetDetailCountArgument(const FolioLists& lists) {
    std::span<const FolioRow> rows = lists.CurrentRows();
    return SInt32(std::count_if(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), kFolioMaxRows),
                                [](const FolioRow& r) { return r.used; }));
}

// Finds the lowest free number, ignoring case. With base "L" and lists L01 and L03, n = 1 is taken
// and n = 2 is free, so the result is "L02". Null means that every number up to kFolioMaxLists is
// in use.
CFStringRef FolioMain1MGetNewListName(const FolioLists& lists, const CFStringRef& base) {
    for (int n = 1; n <= kFolioMaxLists; ++n) {
        CFStringRef candidate = CFStringCreateWithFormat("%@%02d", base, n);
        bool taken = false;
        for (const FolioList& list : lists.lists) {
            // The first slot without a name ends the search, so named lists are expected to be
            // packed at the front.
            if (!list.name) break;
            if (CFStringEqualTo(list.name, candidate, false)) taken = true;
        }
        if (!taken) return candidate;
    }
    return nullptr;
}
