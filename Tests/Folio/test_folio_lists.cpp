// The per-page lists: rows loaded with defaults, damaged and renamed lists,
// the table against the per-user file after every change, and the store of
// the list-edit dialog.
#include "FolioDialog.h"
#include "FolioLists.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CFMutableArrayRef Strings(std::initializer_list<const char*> items) {
    CFMutableArrayRef a = CFArrayCreateMutable();
    for (const char* s : items) CFArrayAppendValue(a, CFSTR(s));
    return a;
}

// One row as "start page|page text|print type|paper source|staple|finish|punch"
// (choices), the way the expectations below read.
std::string Describe(const FolioRow& r) {
    return std::to_string(r.startPage) + "|" + CFStringUTF8(r.pageText) + "|" + CFStringUTF8(r.printType) + "|" +
           CFStringUTF8(r.paperSource) + "|" + CFStringUTF8(r.staple) + "|" + CFStringUTF8(r.finishStapling) + "|" +
           CFStringUTF8(r.punch);
}

std::vector<std::string> Rows(std::span<const FolioRow> rows) {
    std::vector<std::string> out;
    for (const FolioRow& r : rows) {
        if (!r.used) break;
        out.push_back(Describe(r));
    }
    return out;
}

std::string Text(const CFDictionaryRef& d, const char* key) {
    return CFStringUTF8(CFAsString(CFDictionaryGetValue(d, key)));
}

std::unique_ptr<FolioLists> Lists() { return std::make_unique<FolioLists>(); }

// The clock the file's stamps are taken from, fixed while it lives.
struct FixedClock {
    explicit FixedClock(CFAbsoluteTime t) { CFSetVirtualClock(t); }
    void Set(CFAbsoluteTime t) { CFSetVirtualClock(t); }
    ~FixedClock() { CFSetVirtualClock(std::nullopt); }
};

}  // namespace

// The body rows take the job's settings (the model dictionary's "OVDuplex",
// "OVInputSlot", "StapleOption", "PunchSet", else the PPD's), page rows the
// per-page options' defaults; finish stapling has no body value.  A stored
// array counts only at exactly the row count.
TEST(FolioRows, StoredValuesAndDefaults) {
    FolioQueue queue;
    PMPrintSession session = queue.session();
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    CFDictionarySetValue(model, "OVDuplex", CFSTR("Double"));
    CFDictionarySetValue(model, "PunchSet", CFSTR("True"));
    const FolioListDefaults defaults = FolioCreateListDefaults(session);
    const std::string start = "-1|Document (from page 1)|Double|Auto|None||True";
    const std::string end = "10001|Document (to the end)|Double|Auto|None||True";

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, CFTypeRef>> arrays;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"two empty page texts are the body rows", {{"PP-PageNumber", Strings({"", ""})}}, {start, end}},
        {"rows come sorted by their first page",
         {{"PP-PageNumber", Strings({"", "9", "2-4", "6", ""})}},
         {start, "2|2-4|Same|Same|Same|False|Same", "6|6|Same|Same|Same|False|Same", "9|9|Same|Same|Same|False|Same",
          end}},
        {"an array of another length is passed over",
         {{"PP-PageNumber", Strings({"", "3", "5", ""})}, {"PP-StapleValue", Strings({"On", "On", "On"})}},
         {start, "3|3|Same|Same|Same|False|Same", "5|5|Same|Same|Same|False|Same", end}},
        {"stored choices are taken, empty ones defaulted",
         {{"PP-PageNumber", Strings({"", "4", ""})},
          {"PP-PrintTypeValue", Strings({"", "Blank", "Single"})},
          {"PP-StapleValue", Strings({"", "On", ""})},
          {"PP-FinishStaplingValue", Strings({"True", "", ""})}},
         {"-1|Document (from page 1)|Double|Auto|None|True|True", "4|4|Blank|Same|On|False|Same",
          "10001|Document (to the end)|Single|Auto|None||True"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFMutableDictionaryRef list = CFDictionaryCreateMutable();
        for (const auto& [key, value] : c.arrays) CFDictionarySetValue(list, key, value);
        auto lists = Lists();
        EXPECT_TRUE(FolioLoadRows(lists->rows[0], list, GetMaxArrayCount(list), defaults));
        EXPECT_EQ(Rows(lists->rows[0]), c.rows);
    }
    // Display texts come with the choices.
    auto lists = Lists();
    CFMutableDictionaryRef list = CFDictionaryCreateMutable();
    CFDictionarySetValue(list, "PP-PageNumber", Strings({"", "4", ""}));
    FolioLoadRows(lists->rows[0], list, 3, defaults);
    EXPECT_EQ(CFStringUTF8(lists->rows[0][0].printTypeText), "2-Sided");
    EXPECT_EQ(CFStringUTF8(lists->rows[0][1].printTypeText), "Same as Document");
    EXPECT_EQ(CFStringUTF8(lists->rows[0][1].finishStaplingText), "Off");
    EXPECT_FALSE(lists->rows[0][0].finishStaplingText);
}

// Equal first pages keep their order: the sort exchanges a row only with a
// later one that starts lower.
TEST(FolioRows, EqualStartPagesNeverSwap) {
    std::array<FolioRow, 4> rows = {BodyRow(-1), PageRow("5", "Single"), PageRow("5-6", "Blank"), BodyRow(10001)};
    FolioSortRows(rows, 4);
    EXPECT_EQ(CFStringUTF8(rows[1].pageText), "5");
    EXPECT_EQ(CFStringUTF8(rows[2].pageText), "5-6");
}

// Loading every list removes each damaged kind from the file and the table,
// highest first, and the table then equals the file; the other panes' keys
// stay.
TEST(FolioListFile, DamagedListsLeaveFileAndTableAlike) {
    FolioQueue queue;
    queue.SeedUser("Plist/Prefs-FolioDamaged.plist");
    auto lists = Lists();
    MyListEditBrowserLoadDataAllArgument(*lists, queue.session());

    CFMutableDictionaryRef user = queue.User();
    EXPECT_EQ(TableNames(*lists), (std::vector<std::string>{"Alpha", "Omega"}));
    EXPECT_EQ(StoredNames(user), TableNames(*lists));
    EXPECT_EQ(Rows(lists->rows[1])[1].substr(0, 4), "7|7|");
    EXPECT_FALSE(lists->rows[2][0].used);
    EXPECT_EQ(Text(user, "PP-Select"), "Omega");
    EXPECT_EQ(Text(user, "TrayListSaveConfig"), "False");
    EXPECT_TRUE(CFDictionaryGetValue(user, "LastUpdated.Tray"));
    EXPECT_TRUE(CFDictionaryGetValue(user, "LastUpdated.Folio"));  // written through the core's writer
}

// Ten lists of 32 rows load whole and leave the file alone; an eleventh
// entry is dropped; a missing or repeated name (without regard to case) is
// replaced by a numbered one, in the table and in the file.
TEST(FolioListFile, LimitsAndNames) {
    struct Case {
        const char* fixture;
        std::vector<std::string> names;
        bool rewritten;
    };
    std::vector<std::string> ten;
    for (int i = 1; i <= 10; ++i) ten.push_back(CFFormat("List %02d", i));
    const Case cases[] = {
        {"Plist/Prefs-FolioTenLists.plist", ten, false},
        {"Plist/Prefs-FolioElevenEntries.plist", ten, true},
        {"Plist/Prefs-FolioRepeatedName.plist", {"Report", "List 02~", "List 03~", "List 04~"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        FolioQueue queue;
        queue.SeedUser(c.fixture);
        auto lists = Lists();
        MyListEditBrowserLoadDataAllArgument(*lists, queue.session());
        EXPECT_EQ(TableNames(*lists), c.names);
        CFMutableDictionaryRef user = queue.User();
        EXPECT_EQ(StoredNames(user), c.names);
        EXPECT_EQ(CFDictionaryContainsKey(user, "LastUpdated.Folio"), c.rewritten);
        EXPECT_FALSE(lists->lists[kFolioMaxLists].name);
    }
    FolioQueue queue;
    queue.SeedUser("Plist/Prefs-FolioTenLists.plist");
    auto lists = Lists();
    CFStringRef select;
    EXPECT_EQ(MyMainBrowserLoadDataArgument(*lists, &select, queue.session()), 10);
    EXPECT_EQ(CFStringUTF8(select), "List 05");
    MyListEditBrowserLoadDataAllArgument(*lists, queue.session());
    lists->current = 9;
    EXPECT_EQ(GetDetailCountArgument(*lists), 32);
    EXPECT_EQ(Rows(lists->CurrentRows()).back(), "10001|Document (to the end)|Single|Auto|None||False");
    EXPECT_EQ(CFStringUTF8(lists->lists[9].punchOption), "3holes");
    EXPECT_EQ(MyListEditBrowserLoadDataArgument(*lists, queue.session()), 32);
    // A new list takes the first free number.
    EXPECT_FALSE(FolioMain1MGetNewListName(*lists, CFSTR("List ")));
    lists->lists[3].name = CFSTR("Mine");
    EXPECT_EQ(CFStringUTF8(FolioMain1MGetNewListName(*lists, CFSTR("List "))), "List 04");
}

// Storing the list the dialog edits: an edited list replaces its entry; a
// new one, or one whose entry is gone, is added below ten lists and never as
// an eleventh; a "PP-Array" that is no array is replaced.  Afterwards the
// table equals the dictionary and the stored list is the current one, its
// rows under its own name.
TEST(FolioListFile, StoringTheEditedList) {
    struct Case {
        const char* what;
        const char* fixture;
        bool editing;
        SInt32 current;
        const char* oldName;
        SInt32 position;
        OSStatus status;
        size_t count;
    };
    const Case cases[] = {
        {"an edited list keeps its place", "Plist/Prefs-FolioTenLists.plist", true, 4, "LIST 05", 5, 0, 10},
        {"a new list below ten is added", "Plist/Prefs-FolioRepeatedName.plist", false, 4, nullptr, 5, 0, 5},
        {"no eleventh list", "Plist/Prefs-FolioTenLists.plist", false, 10, nullptr, 0, -1, 10},
        {"an edited list whose entry is gone is added", "Plist/Prefs-FolioRepeatedName.plist", true, 1, "Gone", 5, 0,
         5},
        {"a list array that is none is replaced", "Plist/Prefs-FolioNotAnArray.plist", false, 0, nullptr, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FolioQueue queue;
        queue.SeedUser(c.fixture);
        PMPrintSession session = queue.session();
        auto lists = Lists();
        MyListEditBrowserLoadDataAllArgument(*lists, session);
        lists->editing = c.editing;
        lists->current = c.current;
        lists->currentName = c.oldName ? CFSTR(c.oldName) : nullptr;
        lists->lists[size_t(c.current)].stapleOption = CFSTR("CenterStaple");
        MyBrowserTableClearArgument(*lists);
        std::span<FolioRow> rows = lists->CurrentRows();
        rows[0] = BodyRow(-1);
        rows[1] = PageRow("3-5,7", "Double", "Tray2", "On", "Off", "True");
        rows[2] = BodyRow(10001);

        CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
        const FolioStoreResult r =
            ListEditStoreCurrentList(*lists, user, CFSTR("Stored"), 0, FolioCreateListDefaults(session));
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(StoredNames(user), TableNames(*lists));
        EXPECT_EQ(StoredNames(user).size(), c.count);
        if (c.position == 0) continue;
        EXPECT_EQ(lists->current, c.position - 1);
        EXPECT_EQ(CFStringUTF8(lists->lists[size_t(lists->current)].name), "Stored");
        EXPECT_EQ(CFStringUTF8(lists->lists[size_t(lists->current)].stapleOption), "CenterStaple");
        EXPECT_EQ(Describe(lists->CurrentRows()[1]), "3|3-5,7|Double|Tray2|On|True|Off");
        EXPECT_EQ(GetDetailCountArgument(*lists), 3);
    }
}

// Up and Delete change the file through its names, whatever else it holds;
// a list the file no longer has only brings the table up to date.
TEST(FolioListFile, OrderAndRemovalFollowTheFile) {
    FolioQueue queue;
    queue.SeedUser("Plist/Prefs-FolioTenLists.plist");
    PMPrintSession session = queue.session();
    auto lists = Lists();
    MyListEditBrowserLoadDataAllArgument(*lists, session);

    FolioExchangeLists(*lists, 1, 2);
    EXPECT_EQ(MyBrowserSaveSortedList(*lists, session), 0);
    CFMutableDictionaryRef user = queue.User();
    EXPECT_EQ(StoredNames(user)[1], "List 03");
    EXPECT_EQ(StoredNames(user)[2], "List 02");
    EXPECT_EQ(Text(user, "TrayListSaveConfig"), "False");
    EXPECT_EQ(CFStringUTF8(lists->rows[1][1].pageText), "3");  // the rows moved with the list

    EXPECT_EQ(FolioDeleteListArgument(*lists, 1, session), 2);
    EXPECT_EQ(StoredNames(queue.User()), TableNames(*lists));
    EXPECT_EQ(TableNames(*lists)[1], "List 02");
    EXPECT_EQ(CFStringUTF8(lists->rows[1][1].pageText), "2");

    // Another dialog removed "List 04" meanwhile: the rows of the lists
    // behind it must not slide under the wrong names.
    CFMutableDictionaryRef other = queue.User();
    CFArrayRemoveValueAtIndex(CFAsArray(CFDictionaryGetValue(other, "PP-Array")), 2);
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(queue.OpenDialog(), other));
    ASSERT_EQ(TableNames(*lists)[2], "List 04");
    EXPECT_EQ(FolioDeleteListArgument(*lists, 2, session), 0);
    EXPECT_EQ(TableNames(*lists), StoredNames(queue.User()));
    EXPECT_EQ(TableNames(*lists)[2], "List 05");
    EXPECT_EQ(CFStringUTF8(lists->rows[2][1].pageText), "5");
}

// A list stored in one print dialog reaches another through the file's
// stamp: the other sees the file changed and loads lists equal to it.
TEST(FolioListFile, ReloadAfterAnotherDialogSaved) {
    FixedClock clock(700000000.0);
    FolioQueue queue;
    queue.SeedUser("Plist/Prefs-FolioRepeatedName.plist");
    PMPrintSession first = queue.session();
    PMPrintSession second = queue.OpenDialog();
    auto mine = Lists(), theirs = Lists();
    MyListEditBrowserLoadDataAllArgument(*mine, first);
    PDECoreSyncUserPListTimeStamp(first);
    MyListEditBrowserLoadDataAllArgument(*theirs, second);

    theirs->current = 4;
    theirs->CurrentRows()[0] = BodyRow(-1);
    theirs->CurrentRows()[1] = PageRow("8", "Blank");
    theirs->CurrentRows()[2] = BodyRow(10001);
    clock.Set(700000060.0);
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(second);
    ListEditStoreCurrentList(*theirs, user, CFSTR("Theirs"), 0, FolioCreateListDefaults(second));
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(second, user));

    ASSERT_TRUE(PDECoreIsUserPListUpdated(first));
    MyListEditBrowserLoadDataAllArgument(*mine, first);
    PDECoreSyncUserPListTimeStamp(first);
    EXPECT_FALSE(PDECoreIsUserPListUpdated(first));
    EXPECT_EQ(TableNames(*mine), StoredNames(queue.User()));
    EXPECT_EQ(TableNames(*mine).back(), "Theirs");
    EXPECT_EQ(CFStringUTF8(mine->rows[4][1].printType), "Blank");
}
