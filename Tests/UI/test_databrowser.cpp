#include "UI/UIDataBrowser.h"
#include "UITestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// The browser under test reports every notification here; `react` lets a
// case change things from inside a notification.
std::vector<std::string> gLog;
std::function<void(ControlRef, DataBrowserItemID, DataBrowserItemNotification)> gReact;
int gReads = 0;
std::vector<DataBrowserItemID> gInactive;  // rows the callback answers inactive

void OnNotify(ControlRef b, DataBrowserItemID item, DataBrowserItemNotification m) {
    std::string sel;
    std::vector<DataBrowserItemID> items;
    GetDataBrowserItems(b, 0, true, kDataBrowserItemIsSelected, &items);
    for (DataBrowserItemID i : items) sel += std::to_string(i);
    gLog.push_back(std::to_string(m) + ":" + std::to_string(item) + " {" + sel + "}");
    if (gReact) gReact(b, item, m);
}

OSStatus OnData(ControlRef, DataBrowserItemID item, DataBrowserPropertyID property, DataBrowserItemDataRef data,
                Boolean set) {
    if (set) return 0;
    ++gReads;
    if (property == kDataBrowserItemIsContainerProperty) return SetDataBrowserItemDataBooleanValue(data, item == 9);
    if (property == FourCC("name")) return SetDataBrowserItemDataText(data, CFSTR("item " + std::to_string(item)));
    if (property == kDataBrowserItemIsActiveProperty &&
        std::find(gInactive.begin(), gInactive.end(), item) != gInactive.end())
        return SetDataBrowserItemDataBooleanValue(data, false);
    return errDataBrowserPropertyNotSupported;
}

struct Browser {
    ScopedWindow w;
    ControlRef b = nullptr;
    Browser() {
        gLog.clear();
        gReact = nullptr;
        gInactive.clear();
        ShowWindow(w);
        Rect r{10, 10, 110, 210};
        UICreateControl(w, &r, kControlKindDataBrowser, &b);
        DataBrowserCallbacks cb;
        InitDataBrowserCallbacks(&cb);
        cb.itemDataCallback = OnData;
        cb.itemNotificationCallback = OnNotify;
        SetDataBrowserCallbacks(b, &cb);
        DataBrowserListViewColumnDesc col{FourCC("name"), kDataBrowserTextType, 0, 100, 200, CFSTR("Name")};
        AddDataBrowserListViewColumn(b, &col, 0);
        DataBrowserItemID items[] = {1, 2, 3, 9};
        AddDataBrowserItems(b, 0, 4, items, 0);
        gLog.clear();
    }
    ~Browser() { gReact = nullptr; }
};
}  // namespace

TEST(DataBrowser, ProgrammaticAndUserChangesNotifyAlike) {
    Browser p;
    DataBrowserItemID one = 1, two = 2;
    SetDataBrowserSelectedItems(p.b, 1, &one, kDataBrowserItemsAssign);
    SetDataBrowserSelectedItems(p.b, 1, &two, kDataBrowserItemsAssign);
    std::vector<std::string> programmatic = gLog;

    Browser u;
    UISelectDataBrowserRow(u.b, 1);
    UISelectDataBrowserRow(u.b, 2);
    EXPECT_EQ(gLog, programmatic);
    // Leaving first, then entering, then one set-changed; the selection is
    // already the new one when each is sent.
    EXPECT_EQ(programmatic, (std::vector<std::string>{"5:1 {1}", "14:0 {1}", "6:1 {2}", "5:2 {2}", "14:0 {2}"}));
}

TEST(DataBrowser, ChangesInsideANotificationApplyAtOnce) {
    Browser t;
    DataBrowserItemID items[] = {1, 2};
    SetDataBrowserSelectedItems(t.b, 2, items, kDataBrowserItemsAssign);
    gLog.clear();
    // A veto: deselecting 1 selects it again from inside the notification.
    gReact = [](ControlRef b, DataBrowserItemID item, DataBrowserItemNotification m) {
        if (m == kDataBrowserItemDeselected && item == 1) {
            gReact = nullptr;
            SetDataBrowserSelectedItems(b, 1, &item, kDataBrowserItemsAdd);
        }
    };
    DataBrowserItemID three = 3;
    SetDataBrowserSelectedItems(t.b, 1, &three, kDataBrowserItemsAssign);
    // The inner change sent its own messages at once; the outer one then
    // went on with those that still hold.
    EXPECT_EQ(gLog, (std::vector<std::string>{"6:1 {3}", "5:1 {13}", "14:0 {13}", "6:2 {13}", "5:3 {13}",
                                              "14:0 {13}"}));
    EXPECT_TRUE(IsDataBrowserItemSelected(t.b, 1));

    // A selection that is cleared inside "selected" is not announced again.
    gLog.clear();
    gReact = [](ControlRef b, DataBrowserItemID item, DataBrowserItemNotification m) {
        if (m == kDataBrowserItemSelected && item == 2) {
            gReact = nullptr;
            SetDataBrowserSelectedItems(b, 1, &item, kDataBrowserItemsRemove);
        }
    };
    DataBrowserItemID twoAndNine[] = {2, 9};
    SetDataBrowserSelectedItems(t.b, 2, twoAndNine, kDataBrowserItemsAdd);
    EXPECT_EQ(gLog, (std::vector<std::string>{"5:2 {1239}", "6:2 {139}", "14:0 {139}", "5:9 {139}", "14:0 {139}"}));
}

TEST(DataBrowser, SelectionFlags) {
    Browser t;
    SetDataBrowserSelectionFlags(t.b, kDataBrowserSelectOnlyOne | kDataBrowserNeverEmptySelectionSet);
    DataBrowserItemID items[] = {1, 2};
    SetDataBrowserSelectedItems(t.b, 2, items, kDataBrowserItemsAssign);
    EXPECT_FALSE(IsDataBrowserItemSelected(t.b, 1));
    EXPECT_TRUE(IsDataBrowserItemSelected(t.b, 2));
    SetDataBrowserSelectedItems(t.b, 1, items, kDataBrowserItemsAdd);  // one only: 1 replaces 2
    EXPECT_TRUE(IsDataBrowserItemSelected(t.b, 1));
    EXPECT_FALSE(IsDataBrowserItemSelected(t.b, 2));
    gLog.clear();
    SetDataBrowserSelectedItems(t.b, 1, items, kDataBrowserItemsRemove);  // never empty
    EXPECT_TRUE(IsDataBrowserItemSelected(t.b, 1));
    EXPECT_TRUE(gLog.empty());
    DataBrowserItemID first = 0, last = 0;
    GetDataBrowserSelectionAnchor(t.b, &first, &last);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 1u);
}

TEST(DataBrowser, ContainersAndCellsReadThroughTheCallback) {
    Browser t;
    gReact = [](ControlRef b, DataBrowserItemID item, DataBrowserItemNotification m) {
        if (m == kDataBrowserContainerOpened) {
            DataBrowserItemID kids[] = {91, 92};
            AddDataBrowserItems(b, item, 2, kids, 0);
        }
    };
    UIDoubleClickDataBrowserRow(t.b, 9);
    EXPECT_EQ(gLog, (std::vector<std::string>{"5:9 {9}", "14:0 {9}", "8:9 {9}", "1:91 {9}", "1:92 {9}", "7:9 {9}"}));
    UInt32 count = 0;
    GetDataBrowserItemCount(t.b, 0, true, kDataBrowserItemAnyState, &count);
    EXPECT_EQ(count, 6u);
    gReads = 0;
    std::string dump = UIDumpWindow(t.w);
    EXPECT_GT(gReads, 0);
    EXPECT_NE(dump.find("> row 9 | item 9\n        row 91 | item 91"), std::string::npos) << dump;
    int before = gReads;
    UIDumpWindow(t.w);
    EXPECT_EQ(gReads, 2 * before);  // nothing is cached
    CloseDataBrowserContainer(t.b, 9);
    GetDataBrowserItemCount(t.b, 0, true, kDataBrowserItemAnyState, &count);
    EXPECT_EQ(count, 4u);
    RemoveDataBrowserItems(t.b, 0, 0, nullptr, 0);
    GetDataBrowserItemCount(t.b, 0, true, kDataBrowserItemAnyState, &count);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(IsDataBrowserItemSelected(t.b, 9));
}

TEST(DataBrowser, ColumnsFillTheControlWithinTheirLimits) {
    Browser t;  // 200 wide, one column 'name' of 100 (minimum 100, maximum 200)
    DataBrowserListViewColumnDesc value{FourCC("valu"), kDataBrowserTextType, 0, 20, 60, CFSTR("Value")};
    DataBrowserListViewColumnDesc hidden{FourCC("data"), kDataBrowserTextType, 0, 0, 0, nullptr};
    AddDataBrowserListViewColumn(t.b, &value, 9);
    AddDataBrowserListViewColumn(t.b, &hidden, 9);
    SetDataBrowserTableViewNamedColumnWidth(t.b, FourCC("valu"), 100);
    AutoSizeDataBrowserListViewColumns(t.b);
    UInt16 name = 0, val = 0, data = 1;
    GetDataBrowserTableViewNamedColumnWidth(t.b, FourCC("name"), &name);
    GetDataBrowserTableViewNamedColumnWidth(t.b, FourCC("valu"), &val);
    GetDataBrowserTableViewNamedColumnWidth(t.b, FourCC("data"), &data);
    EXPECT_EQ(name, 100);  // 92 by share, raised to its minimum
    EXPECT_EQ(val, 60);    // 92 by share, cut to its maximum
    EXPECT_EQ(data, 0);
    EXPECT_EQ(SetDataBrowserTableViewNamedColumnWidth(t.b, FourCC("none"), 5), errDataBrowserPropertyNotSupported);
}

// The window's picture draws the rows in view where the list shows them:
// the cells, the selection across the row and the disclosure triangle of a
// container, below the title row that an empty list shows too.
TEST(DataBrowser, PictureDrawsTheRowsInView) {
    auto picture = [](WindowRef w, const std::string& name) {
        const std::string path = testing::TempDir() + name;
        EXPECT_EQ(UISaveWindowPicture(w, path), 0);
        CGImageRef image = UICreateImageFromFile(path);
        std::remove(path.c_str());
        return image;
    };
    Browser t;  // the list at 10,10,110,210: title row 11-27, rows of 16 below
    SetDataBrowserListViewDisclosureColumn(t.b, FourCC("name"), true);
    DataBrowserItemID two = 2;
    SetDataBrowserSelectedItems(t.b, 1, &two, kDataBrowserItemsAssign);
    CGImageRef with = picture(t.w, "browser-rows.png");
    if (const char* keep = std::getenv("PDE_KEEP_PICTURE")) UISaveWindowPicture(t.w, keep);
    RemoveDataBrowserItems(t.b, 0, 0, nullptr, 0);
    CGImageRef without = picture(t.w, "browser-empty.png");
    ASSERT_TRUE(with && without);
    ASSERT_EQ(CGImageGetWidth(with), 400u);
    ASSERT_EQ(CGImageGetHeight(with), 300u);
    auto pixel = [](CGImageRef image, int x, int y) { return UIImageGetPixel(image, size_t(x), size_t(y)) & 0xffffff; };
    auto differing = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += pixel(with, x, y) != pixel(without, x, y);
        return n;
    };
    const int all = differing(0, 0, 400, 300);
    EXPECT_EQ(all, differing(11, 27, 209, 109)) << "only the rows' area differs";
    EXPECT_EQ(differing(11, 11, 209, 27), 0) << "the title row";
    // Each of the four rows (1, 2, 3 and the container 9) has its text.
    for (int row = 0; row < 4; ++row) EXPECT_GT(differing(29, 27 + 16 * row, 110, 43 + 16 * row), 0) << row;
    // The selection spans the row (beyond its one column); other rows stay white.
    EXPECT_EQ(pixel(without, 200, 50), 0xffffffu);
    EXPECT_NE(pixel(with, 200, 50), 0xffffffu);
    EXPECT_EQ(pixel(with, 200, 34), 0xffffffu);
    // The triangle stands before the text of the container only.
    EXPECT_GT(differing(15, 75, 27, 91), 0);
    EXPECT_EQ(differing(15, 27, 27, 43), 0);
    CGImageRelease(with);
    CGImageRelease(without);
}

// A row whose active property the callback answers false is marked in the
// dump and drawn greyed; a callback that does not serve the property leaves
// every row active.
TEST(DataBrowser, InactiveRowsShowAsSuch) {
    Browser t;  // rows of 16 from y 27
    gInactive = {3};
    const std::string dump = UIDumpWindow(t.w);
    EXPECT_NE(dump.find("  row 3 inactive | item 3\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  row 2 | item 2\n"), std::string::npos) << dump;
    const std::string path = testing::TempDir() + "browser-inactive.png";
    ASSERT_EQ(UISaveWindowPicture(t.w, path), 0);
    CGImageRef image = UICreateImageFromFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(image);
    // The darkest pixel of a row's text: black for an active row, the
    // disabled grey for the inactive one.
    auto darkest = [&](int row) {
        uint32_t least = 0xff;
        for (int y = 27 + 16 * row; y < 43 + 16 * row; ++y)
            for (int x = 14; x < 110; ++x) least = std::min(least, UIImageGetPixel(image, size_t(x), size_t(y)) & 0xff);
        return least;
    };
    EXPECT_LT(darkest(1), 0x40u);
    EXPECT_GE(darkest(2), 0x90u);
    CGImageRelease(image);
}
