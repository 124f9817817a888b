// The Folio pane's main panel in a print dialog: which buttons the lists
// allow, the swallowed second double click, the icon lookup, Delete of a
// list the file no longer has, and the reload after another print dialog
// saved the lists.
#include "FolioPaneDialog.h"

#include "CF/PropertyList.h"
#include "PDEPanelShape.h"
#include "PDEPreferences.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

enum : SInt32 { kBox = 1000, kBrowser = 1001, kUp = 1002, kDown = 1003, kNew = 1004, kDelete = 1005, kEdit = 1006 };

void Select(const FolioPaneDialog& d, DataBrowserItemID item) {
    ASSERT_EQ(UISelectDataBrowserRow(d.control(kBrowser), item), 0);
}

void SwitchOn(const FolioPaneDialog& d) {
    if (GetControl32BitValue(d.control(kBox)) == 0) {
        ASSERT_EQ(UIClickControl(d.control(kBox)), 0);
    }
}

// The buttons' states: Up, Down, New, Delete, Edit.
std::string Buttons(const FolioPaneDialog& d) {
    std::string s;
    for (SInt32 id : {kUp, kDown, kNew, kDelete, kEdit}) s += Enabled(d.control(id)) ? '1' : '0';
    return s;
}

// A per-user file of n of the ten-list fixture's lists.
CFMutableDictionaryRef FirstLists(const FolioPaneDialog& d, CFIndex n) {
    CFMutableDictionaryRef user = d.User();
    CFMutableArrayRef lists = CFAsArray(CFDictionaryGetValue(user, "PP-Array"));
    while (CFArrayGetCount(lists) > n) CFArrayRemoveValueAtIndex(lists, CFArrayGetCount(lists) - 1);
    return user;
}

}  // namespace

// The buttons follow the number of lists and the selection; the box off
// disables them all, and with no list the box turns itself off.
TEST(FolioMainPanel, ButtonsFollowTheListsAndTheSelection) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    EXPECT_EQ(Buttons(d), "00000");  // box off
    SwitchOn(d);
    const struct {
        DataBrowserItemID item;
        const char* buttons;
    } tenLists[] = {{1, "01011"}, {5, "11011"}, {10, "10011"}};  // New off: ten lists
    for (const auto& c : tenLists) {
        SCOPED_TRACE(c.item);
        Select(d, c.item);
        EXPECT_EQ(Buttons(d), c.buttons);
    }

    FolioPaneDialog one({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    one.WriteUserAsAnotherDialog(FirstLists(one, 1));
    SwitchOn(one);
    one.update();
    EXPECT_EQ(BrowserNames(one.control(kBrowser)), std::vector<std::string>{"List 01"});
    EXPECT_EQ(Buttons(one), "00111");

    FolioPaneDialog none;
    ASSERT_EQ(UIClickControl(none.control(kBox)), 0) << "no list-edit input: the dialog ends at once";
    none.update();
    EXPECT_EQ(GetControl32BitValue(none.control(kBox)), 0);
    EXPECT_EQ(none.model("FolioSetting"), "False");
    EXPECT_EQ(Buttons(none), "00000");
}

// A count-2 click on Up right after another count-2 click does nothing; a
// single click in between lets the next one act.
TEST(FolioMainPanel, ASecondDoubleClickInARowIsSwallowed) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    SwitchOn(d);
    Select(d, 5);
    ASSERT_EQ(UIClickControl(d.control(kUp), 0, 2), 0);
    FolioLists& lists = *d.state()->lists;
    EXPECT_EQ(CFStringUTF8(lists.lists[3].name), "List 05");
    UIClickControl(d.control(kUp), 0, 2);  // swallowed
    EXPECT_EQ(CFStringUTF8(lists.lists[3].name), "List 05");
    UIClickControl(d.control(kUp), 0, 1);
    EXPECT_EQ(CFStringUTF8(lists.lists[2].name), "List 05");
    UIClickControl(d.control(kUp), 0, 2);
    EXPECT_EQ(CFStringUTF8(lists.lists[1].name), "List 05");
    // The file follows the table's order.
    CFArrayRef stored = CFAsArray(CFDictionaryGetValue(d.User(), "PP-Array"));
    CFDictionaryRef second = CFAsDictionary(CFArrayGetValueAtIndex(stored, 1));
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(second, "PP-Name"))), "List 05");
}

// Only the eight types 'ICN' 0x91 to 0x98 are served, from a file in the
// driver's Icons folder whose driver path fits 127 bytes.
TEST(FolioIcons, TypesAndPathLimit) {
    FolioPaneDialog d;
    const struct {
        const char* file;
        UInt8 type;
        bool icon;
    } cases[] = {
        {"X_Hint_L.icns", 0x97, true},     {"X_Hint_L.icns", 0x91, true},   {"X_Hint_L.icns", 0x98, true},
        {"X_Hint_L.icns", 0x90, false},    {"X_Hint_L.icns", 0x99, false},  {"Missing.icns", 0x97, false},
        {"pp/body_duplex.icns", 0x93, true}, {"pp", 0x93, false},  // a folder is no icon
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.type));
        IconRef icon = GetPPIconRefArgument(CFSTR(c.file), FolioIconType(c.type), d.session());
        EXPECT_EQ(icon != nullptr, c.icon);
        if (icon) ReleaseIconRef(icon);
    }
    // "/Library/Printers/QUORVEL/Q7R-3/Icons/" is 38 bytes: a name of 89
    // fits, one of 90 does not, whatever the root's own path.
    for (size_t length : {89u, 90u}) {
        const std::string name = std::string(length - 5, 'a') + ".icns";
        WriteFile(d.root().driver() + "/Icons/" + name, ReadFile(d.root().driver() + "/Icons/X_Hint_L.icns"));
        IconRef icon = GetPPIconRefArgument(CFSTR(name), FolioIconType(0x97), d.session());
        EXPECT_EQ(icon != nullptr, length == 89) << length;
        if (icon) ReleaseIconRef(icon);
    }
}

// Delete of a list another print dialog already removed from the file: the
// table and the browser follow the file, and nothing else is removed.
TEST(FolioMainPanel, DeleteOfAListTheFileLostFollowsTheFile) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    SwitchOn(d);
    Select(d, 3);
    // The file loses "List 03" behind the pane's back, without a newer stamp.
    CFMutableDictionaryRef user = d.User();
    CFArrayRemoveValueAtIndex(CFAsArray(CFDictionaryGetValue(user, "PP-Array")), 2);
    WriteFile(d.userPListPath(), CFPropertyListCreateXMLData(user));
    InputScript input;
    input.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
    ASSERT_EQ(UIClickControl(d.control(kDelete)), 0);
    const std::vector<std::string> names = BrowserNames(d.control(kBrowser));
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[2], "List 04");
    EXPECT_EQ(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(d.User(), "PP-Array"))), 9);
    for (SInt32 i = 0; i < 9; ++i) EXPECT_EQ(CFStringUTF8(d.state()->lists->lists[size_t(i)].name), names[size_t(i)]);
}

// Another print dialog saved the lists: the next update loads them again
// and keeps the chosen list by name, wherever it moved.
TEST(FolioMainPanel, AnotherDialogsSaveReloadsAndKeepsTheChosenList) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    SwitchOn(d);
    Select(d, 4);
    CFMutableDictionaryRef user = d.User();
    CFMutableArrayRef stored = CFAsArray(CFDictionaryGetValue(user, "PP-Array"));
    CFTypeRef first = CFArrayGetValueAtIndex(stored, 0);
    CFArrayRemoveValueAtIndex(stored, 0);
    CFArrayAppendValue(stored, first);  // "List 04" is now third
    d.WriteUserAsAnotherDialog(user);
    d.update();
    const std::vector<std::string> names = BrowserNames(d.control(kBrowser));
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "List 02");
    EXPECT_EQ(names.back(), "List 01");
    DataBrowserItemID first_ = 0, last = 0;
    GetDataBrowserSelectionAnchor(d.control(kBrowser), &first_, &last);
    EXPECT_EQ(first_, 3u);
    EXPECT_EQ(d.state()->lists->current, 2);
}

// Another print dialog saved a new list: activating this print dialog's
// window loads the lists again before any update.
TEST(FolioMainPanel, ActivatingThePrintWindowReloadsAnotherDialogsSave) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    SwitchOn(d);
    d.WriteUserAsAnotherDialog(FirstLists(d, 3));
    SelectWindow(d.window());
    EXPECT_EQ(BrowserNames(d.control(kBrowser)), (std::vector<std::string>{"List 01", "List 02", "List 03"}));
    EXPECT_FALSE(PDECoreIsUserPListUpdated(d.session()));
}

// The stamp check reads the per-user file again whenever it may have
// changed: a file saved long ago and rewritten in place, same size, with a
// newer stamp is seen at once.
TEST(FolioMainPanel, TheStampCheckSeesAFileRewrittenInPlace) {
    FolioPaneDialog d({.prefs = "Plist/Prefs-FolioTenLists.plist"});
    PDECoreSyncUserPListTimeStamp(d.session());
    auto age = [&] {
        std::filesystem::last_write_time(d.userPListPath(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    };
    age();
    EXPECT_FALSE(PDECoreIsUserPListUpdated(d.session()));
    EXPECT_FALSE(PDECoreIsUserPListUpdated(d.session()));  // unchanged: answered from what was seen
    CFMutableDictionaryRef user = d.User();
    const uint64_t stamp = GetTimeStampFromUserPList(d.session());
    CFDictionarySetValue(user, "LastUpdated.Folio", CFNumberCreateInt(int64_t(stamp + 1)));
    WriteFile(d.userPListPath(), CFPropertyListCreateXMLData(user));  // in place
    EXPECT_TRUE(PDECoreIsUserPListUpdated(d.session()));
    PDECoreSyncUserPListTimeStamp(d.session());
    EXPECT_FALSE(PDECoreIsUserPListUpdated(d.session()));
}
