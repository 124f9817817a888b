// The Cover pane's detail view: its rows over PPDs with and without the
// paper options, the texts it reads from the model dictionary and the tray
// list, its answers to the list's requests, and when it rebuilds its rows.
#include "CoverDialog.h"

#include "PDECustomTicket.h"
#include "UI/UIDataBrowser.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

namespace {

constexpr SInt32 kBrowser = 2901, kPopup = 2902;

using Rows = std::vector<DataBrowserItemID>;

// Counts the rows the list adds from the time it is made.
struct AddedRows {
    static inline int count = 0;
    static void Notification(ControlRef, DataBrowserItemID, DataBrowserItemNotification message) {
        if (message == kDataBrowserItemAdded) ++count;
    }
    explicit AddedRows(ControlRef browser) {
        DataBrowserCallbacks callbacks;
        GetDataBrowserCallbacks(browser, &callbacks);
        callbacks.itemNotificationCallback = Notification;
        SetDataBrowserCallbacks(browser, &callbacks);
        count = 0;
    }
};

}  // namespace

// The rows follow the paper options the PPD has; without a paper source,
// or with one but no paper option, the list stays empty, without handlers,
// and updates read nothing (also into the pop-up's states, which exist only
// with the paper source).
TEST(CoverDetail, RowsFollowThePPDsPaperOptions) {
    const struct {
        const char* ppd;
        Rows rows;
        size_t states;
    } cases[] = {
        {"", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 6},
        {"PPD/Q7R-3-SlotAndType.ppd", {1, 2, 3, 4, 5, 12}, 6},
        {"PPD/Q7R-3-NoInputSlot.ppd", {}, 0},
        {"PPD/Q7R-3-SlotNoMedia.ppd", {}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.ppd ? c.ppd : "shipped");
        CoverDialog d({.ppd = c.ppd});
        ASSERT_EQ(d.initializeResult(), 0);
        CoverDetailView* view = d.detail();
        ASSERT_TRUE(view);
        ControlRef browser = d.control(kBrowser);
        ASSERT_EQ(view->browser, browser);
        EXPECT_EQ(DetailRows(browser), c.rows);
        EXPECT_EQ(view->states.size(), c.states);
        const bool valid = !c.rows.empty();
        EXPECT_EQ(view->valid, valid);
        EXPECT_EQ(view->itemDataHandler.installed(), valid);
        EXPECT_EQ(view->notificationHandler.installed(), valid);
        // The hidden pop-up holds the paper sources only for a view with rows.
        MenuRef menu = GetControlPopupMenuHandle(d.control(kPopup));
        EXPECT_EQ(CountMenuItems(menu), valid ? 6 : 0);
        // A menu longer than the states (filled by anyone) is read only as
        // far as the states go, and not at all without them.
        for (int i = 0; i < 8; ++i) AppendMenuItemTextWithCFString(menu, CFSTR("extra"), 0, 0, nullptr);
        DisableMenuItem(menu, 1);
        EXPECT_EQ(d.update(), 0);
        EXPECT_EQ(view->states.size(), c.states);
        EXPECT_EQ(DetailRows(browser), c.rows);
    }
}

// The body's rows: the heading, each label with a colon, each value the
// PPD's text of the model dictionary's choice (matched without regard to
// case, the default for a value that is no choice), and the separator.
TEST(CoverDetail, BodyRowsShowTheModelsChoices) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef browser = d.control(kBrowser);
    d.setModel("MediaType", "thick1");
    d.setModel("OVInputSlot", "tray2");
    d.setModel("OVMediaColor", "Purple");
    EXPECT_EQ(d.update(), 0);
    const std::pair<DataBrowserItemID, const char*> texts[] = {
        {1, "Body"},
        {2, "    Paper Source:"},
        {3, "        Tray 2"},
        {4, "    Paper Type:"},
        {5, "        Thick 1"},
        {6, "    Paper Colour:"},
        {7, "        White"},
        {9, "        Off"},
        {10, "    Paper Weight:"},
        {11, "        Auto"},
        {12, "----------------"},
    };
    for (const auto& [item, text] : texts) EXPECT_EQ(DetailText(browser, item), text) << item;
    EXPECT_EQ(CFStringUTF8(d.detail()->body.mediaType), "Thick1");
}

// "TrayListSetting" gives each tray its paper and never the body; an item
// past the last tray has no text.  The list's requests: 'data' answered 0,
// another property -4979, a set request 0.
TEST(CoverDetail, TrayListFeedsTheTraysOnly) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef browser = d.control(kBrowser);
    CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
    CFDictionarySetValue(entry, "MediaType", CFSTR("Thick2"));
    CFDictionarySetValue(entry, "OVInputSlot", CFSTR("Tray3"));
    CFMutableDictionaryRef list = CFDictionaryCreateMutable();
    CFDictionarySetValue(list, "Tray1", entry);
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "TrayListSetting", list);
    EXPECT_EQ(d.update(), 0);

    EXPECT_EQ(DetailText(browser, 5), "        Plain Paper");
    EXPECT_EQ(DetailText(browser, 3), "        Auto Select");
    EXPECT_EQ(DetailText(browser, 103), "        Tray 1");  // the tray's own source stays
    EXPECT_EQ(DetailText(browser, 105), "        Thick 2");
    EXPECT_EQ(DetailText(browser, 205), "        Plain Paper");
    EXPECT_EQ(DetailText(browser, 503), "        Bypass Tray");
    EXPECT_EQ(DetailText(browser, 605), "");
    ASSERT_EQ(d.detail()->trays.size(), 5u);

    std::string text;
    EXPECT_EQ(UIRequestDataBrowserItemData(browser, 5, FourCC("data"), false, &text), 0);
    EXPECT_EQ(UIRequestDataBrowserItemData(browser, 5, FourCC("name"), false, &text), -4979);
    EXPECT_EQ(text, "");
    EXPECT_EQ(UIRequestDataBrowserItemData(browser, 5, FourCC("data"), true, &text), 0);
}

// The pop-up's item states are the installed trays (tray i is item i + 1):
// when one changes, the next update makes the rows again; otherwise it only
// redraws them.
TEST(CoverDetail, ChangedTrayStatesRebuildTheRows) {
    CoverDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef browser = d.control(kBrowser);
    MenuRef menu = GetControlPopupMenuHandle(d.control(kPopup));
    // The shipped PPD's paper feed unit is not installed: Tray2 to Tray4 are
    // out.
    const std::vector<UInt8> installed = {1, 0, 0, 0, 1};
    for (size_t i = 0; i < installed.size(); ++i) EXPECT_EQ(d.detail()->trays[i].enabled, installed[i]) << i;

    AddedRows added(browser);
    EXPECT_EQ(d.update(), 0);
    EXPECT_EQ(AddedRows::count, 0);
    DisableMenuItem(menu, 2);  // Tray1
    EXPECT_EQ(d.update(), 0);
    EXPECT_EQ(AddedRows::count, 12);
    EXPECT_EQ(d.detail()->trays[0].enabled, 0);
    EXPECT_EQ(d.update(), 0);
    EXPECT_EQ(AddedRows::count, 12);
    EnableMenuItem(menu, 4);  // Tray3
    EXPECT_EQ(d.update(), 0);
    EXPECT_EQ(AddedRows::count, 24);
    EXPECT_EQ(d.detail()->trays[2].enabled, 1);
    EXPECT_EQ(DetailRows(browser).size(), 12u);
}

// While the pane is closed, updates run the passes but leave the view.
TEST(CoverDetail, ClosedPaneLeavesTheView) {
    CoverDialog d({.open = false});
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef browser = d.control(kBrowser);
    d.setModel("MediaType", "Thick2");
    AddedRows added(browser);
    DisableMenuItem(GetControlPopupMenuHandle(d.control(kPopup)), 1);
    EXPECT_EQ(d.update(), 0);
    EXPECT_EQ(AddedRows::count, 0);
    EXPECT_EQ(DetailText(browser, 5), "        Plain Paper");
}
