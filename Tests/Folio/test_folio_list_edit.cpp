// The list-edit dialog in a print dialog: which buttons and which settings
// the rows allow, the installed units, Cancel of an edited list, and a save
// by another print dialog that ends the dialog in the middle of a change.
#include "FolioPaneDialog.h"

#include "PDECoreDialog.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

namespace {

enum : SInt32 {
    kBox = 1000,
    kEdit = 1006,
    kPunchButton = 3002,
    kPunchText = 3003,
    kStapleButton = 3004,
    kStapleText = 3005,
    kRows = 3006,
    kUp = 3007,
    kDown = 3008,
    kAdd = 3009,
    kDelete = 3010,
    kArea = 3200,
    kPages = 3202,
    kPrintType = 3205,
    kCancel = 3301,
};

SInt32 Items(WindowRef w) {
    UInt32 n = 0;
    GetDataBrowserItemCount(FolioPaneDialog::In(w, kRows), kDataBrowserNoItem, false, kDataBrowserItemAnyState, &n);
    return SInt32(n);
}

// Add, then the new row's pages typed.
void AddRow(WindowRef w, const std::string& pages) {
    ASSERT_EQ(UIClickControl(FolioPaneDialog::In(w, kAdd)), 0);
    ASSERT_EQ(UITypeText(w, std::u16string(pages.begin(), pages.end())), 0);
}

// Up, Down, Add, Delete and the settings area.
std::string States(WindowRef w) {
    std::string s;
    for (SInt32 id : {kUp, kDown, kAdd, kDelete, kArea}) s += Enabled(FolioPaneDialog::In(w, id)) ? '1' : '0';
    return s;
}

// The page column of each row, in item order.
std::vector<std::string> Pages(WindowRef w) {
    std::vector<std::string> pages;
    for (SInt32 i = 1; i <= Items(w); ++i) {
        std::string text;
        UIRequestDataBrowserItemData(FolioPaneDialog::In(w, kRows), DataBrowserItemID(i), FourCC("page"), false,
                                     &text);
        pages.push_back(text);
    }
    return pages;
}

}  // namespace

// Rows move, go and come by their place: the body rows stay first and last,
// a page row moves only among page rows, Add stops at 32 rows, a deleted
// row's place goes to the next row, and the settings area is a page row's.
TEST(FolioListEdit, RowButtonsFollowTheRowsAndTheSelection) {
    FolioPaneDialog d;
    InputScript input;
    input.then([](WindowRef w) {
        EXPECT_EQ(Items(w), 2);
        EXPECT_EQ(States(w), "00100");  // a body row selected
        AddRow(w, "1");
        EXPECT_EQ(States(w), "00111");  // three rows
        AddRow(w, "2");
        const struct {
            DataBrowserItemID item;
            const char* states;
        } four[] = {{1, "00100"}, {2, "01111"}, {3, "10111"}, {4, "00100"}};
        for (const auto& c : four) {
            SCOPED_TRACE(c.item);
            ASSERT_EQ(UISelectDataBrowserRow(FolioPaneDialog::In(w, kRows), c.item), 0);
            EXPECT_EQ(States(w), c.states);
        }
        ASSERT_EQ(UISelectDataBrowserRow(FolioPaneDialog::In(w, kRows), 3), 0);
        for (int page = 3; Items(w) < 32; ++page) AddRow(w, std::to_string(page));
        EXPECT_FALSE(Enabled(FolioPaneDialog::In(w, kAdd)));
        // Deleting item 3 of the rows selects the row that followed it.
        ASSERT_EQ(UISelectDataBrowserRow(FolioPaneDialog::In(w, kRows), 3), 0);
        ASSERT_EQ(UIClickControl(FolioPaneDialog::In(w, kDelete)), 0);
        EXPECT_EQ(Items(w), 31);
        EXPECT_EQ(Pages(w)[2], "3");
        EXPECT_TRUE(IsDataBrowserItemSelected(FolioPaneDialog::In(w, kRows), 3));
        EXPECT_TRUE(Enabled(FolioPaneDialog::In(w, kAdd)));
        UIClickControl(FolioPaneDialog::In(w, kCancel));
    });
    ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    EXPECT_TRUE(input.steps.empty());
    // Cancel of a new list leaves none, and the box goes off again.
    d.update();
    EXPECT_EQ(GetControl32BitValue(d.control(kBox)), 0);
    EXPECT_FALSE(CFDictionaryGetValue(d.User(), "PP-Array"));
}

// A printer without a punch unit and finisher: the punch and staple
// buttons and texts stay off, whatever the passes enable.
TEST(FolioListEdit, MissingUnitsDisableThePunchAndStapleOptions) {
    FolioPaneDialog d({.ppd = "PPD/FolioUnits.ppd"});
    InputScript input;
    input.then([](WindowRef w) {
        for (SInt32 id : {kPunchButton, kPunchText, kStapleButton, kStapleText})
            EXPECT_FALSE(Enabled(FolioPaneDialog::In(w, id))) << id;
        UIClickControl(FolioPaneDialog::In(w, kCancel));
    });
    ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    EXPECT_TRUE(input.steps.empty());
}

// Cancel of an edited list drops its edits: its rows come back from the
// file.
TEST(FolioListEdit, CancelOfAnEditedListReadsItAgain) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    const SInt32 before = GetDetailCountArgument(*d.state()->lists);
    std::vector<std::string> opened;
    InputScript input;
    input.then([&](WindowRef w) {
        opened = Pages(w);
        ASSERT_EQ(UISelectDataBrowserRow(FolioPaneDialog::In(w, kRows), 2), 0);
        ASSERT_EQ(UIClickControl(FolioPaneDialog::In(w, kDelete)), 0);
        EXPECT_EQ(Items(w), before - 1);
        UIClickControl(FolioPaneDialog::In(w, kCancel));
    });
    ASSERT_EQ(UIClickControl(d.control(kEdit)), 0);
    EXPECT_TRUE(input.steps.empty());
    EXPECT_EQ(GetDetailCountArgument(*d.state()->lists), before);
    InputScript again;
    again.then([&](WindowRef w) {
        EXPECT_EQ(Pages(w), opened);
        UIClickControl(FolioPaneDialog::In(w, kCancel));
    });
    ASSERT_EQ(UIClickControl(d.control(kEdit)), 0);
}

// Another print dialog saves the lists while a row's print type changes:
// the change's update ends the dialog as cancelled, and nothing of the
// closed dialog (its preview, its rows' browser) is used afterwards.
TEST(FolioListEdit, ASaveElsewhereEndsTheDialogInTheMiddleOfAChange) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    CoreDialog* dialog = FolioPluginGetDialogArgument(d.session(), kFolioListEditGroup);
    ASSERT_NE(dialog, nullptr);
    InputScript input;
    input.then([&](WindowRef w) {
        ASSERT_EQ(UISelectDataBrowserRow(FolioPaneDialog::In(w, kRows), 2), 0);
        d.WriteUserAsAnotherDialog(d.User());
        ASSERT_EQ(UIChooseMenuItem(FolioPaneDialog::In(w, kPrintType), 4), 0);
        EXPECT_EQ(dialog->window, nullptr);
    });
    ASSERT_EQ(UIClickControl(d.control(kEdit)), 0);
    EXPECT_TRUE(input.steps.empty());
    EXPECT_EQ(dialog->window, nullptr);
    EXPECT_EQ(dialog->result, kCoreDialogResultCancel);
    EXPECT_EQ(d.state()->listEdit.preview, nullptr);
}

// A row setting the customisation leaves out keeps its column, without a
// title and at width 0, and its control is hidden.
TEST(FolioListEdit, ASettingLeftOutKeepsItsColumnWithoutTitleOrWidth) {
    FolioPaneDialog d({.edit = [](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef listEdit =
            CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(root, "Folio")), "ListEdit"));
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(listEdit, "PP-FinishStapling")), "Enable",
                             CFBooleanCreate(false));
    }});
    InputScript input;
    input.then([](WindowRef w) {
        ControlRef rows = FolioPaneDialog::In(w, kRows);
        UInt16 width = 1;
        EXPECT_EQ(GetDataBrowserTableViewNamedColumnWidth(rows, FourCC("fini"), &width), 0);
        EXPECT_EQ(width, 0);
        const std::string dump = UIDumpDataBrowser(rows);
        EXPECT_NE(dump.find("fini(0) "), std::string::npos) << dump;
        EXPECT_NE(dump.find("hole(64)\"Punch\""), std::string::npos) << dump;
        EXPECT_FALSE(IsControlVisible(FolioPaneDialog::In(w, 3216)));
        UIClickControl(FolioPaneDialog::In(w, kCancel));
    });
    ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    EXPECT_TRUE(input.steps.empty());
}

// A customisation whose Index group is "None" makes the other three
// dialogs only; the summary still holds the panel's rows.
TEST(FolioPane, AGroupOfTypeNoneIsAbsent) {
    FolioPaneDialog d({.customize = "Plist/PDECustomize-FolioIndexNone.plist"});
    EXPECT_NE(FolioPluginGetDialogArgument(d.session(), kFolioListEditGroup), nullptr);
    EXPECT_NE(FolioPluginGetDialogArgument(d.session(), kFolioPunchGroup), nullptr);
    EXPECT_NE(FolioPluginGetDialogArgument(d.session(), kFolioStapleGroup), nullptr);
    EXPECT_EQ(FolioPluginGetDialogArgument(d.session(), kFolioIndexGroup), nullptr);
    const auto summary = TestPaneSummary(d.core());
    ASSERT_FALSE(summary.empty());
    EXPECT_EQ(summary.front().first, "Per-Page Settings");
}
