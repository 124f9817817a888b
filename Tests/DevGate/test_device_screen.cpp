// The intermediate server's screen built into the window "Intermediate2M"
// from the fixture of every control kind: the item list, the controls top to
// bottom, the time-zone menu, the window's growth, the grey-out, and the
// values set, read, checked and written enciphered.
#include "MSControlBuilder.h"
#include "MSControlList.h"
#include "MSControlValues.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "ScreenFixture.h"
#include "SessionFixture.h"
#include "UI/UIDriver.h"

#include <cstring>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

using devgatetest::EveryControlScreen;
using devgatetest::MapScreen;

namespace {

// Fixture for the tests below: SetUp opens a session and creates one window, and a test then calls
// Build to put a device's screen into it and fill the list. The list holds the built items, and
// their controls live in the window, so a test that builds a second screen first disposes of the
// window and creates a new one.
class DeviceScreen : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        Open();
        ASSERT_EQ(MyCreateWindowFromNib(CFSTR("Output"), CFSTR("Intermediate2M"), &window), 0);
    }
    // Runs even when SetUp stopped at a failed assertion, so both members may still be null here:
    // reset accepts that, and the window is tested before it is disposed of.
    void TearDown() override {
        list.reset();
        if (window) DisposeWindow(window);
        SessionTest::TearDown();
    }
    // Starts from a new, empty list on every call, so items of an earlier build cannot be counted
    // with the new ones. The result is that of MSBuildScreen, 0 on success.
    OSStatus Build(const MiddleServerSetting& screen) {
        list = std::make_unique<MSControlList>();
        return MSBuildScreen(window, screen, list.get());
    }
    // Items are numbered from 1, as in the stored key names. A number out of range, 0 included,
    // makes at() throw, which fails the test instead of reading outside the vector.
    MSControlItem& Item(int n) { return *list->items.at(size_t(n - 1)); }

    WindowRef window = nullptr;
    std::unique_ptr<MSControlList> list;
};

std::string Text(ControlRef c) {
    CFStringRef t;
    if (!c || GetControlData(c, 0, kControlEditTextCFStringTag, sizeof t, &t, nullptr) != 0 || !t) return "<none>";
    return t->text;
}

// Sets the whole text in one call, without keystrokes. That is how the tests of the check get 33
// characters into a field whose MaxLength is 32.
void Type(ControlRef c, const std::string& text) { SetEditTextCFString(c, CFSTR(text), false); }

// A popup's value is the number of its chosen item, counted from 1, so callers pass the control's
// value straight in as the item.
std::string MenuText(ControlRef popup, SInt32 item) {
    CFStringRef t;
    if (CopyMenuItemTextAsCFString(GetControlPopupMenuHandle(popup), MenuItemIndex(item), &t) != 0) return "<none>";
    return t->text;
}

Rect Bounds(ControlRef c) {
    Rect r{};
    GetControlBounds(c, &r);
    return r;
}

ControlRef ByID(WindowRef w, SInt32 id) { return UIFindControl(w, kMSSignature, id); }

// The lines of a window dump that hold `what`, in order, each after the last.
void ExpectInOrder(const std::string& dump, const std::vector<std::string>& parts) {
    // Moves past each match, so a part listed several times, such as "eutx", must occur that many
    // times; one field cannot satisfy two entries.
    size_t at = 0;
    for (const std::string& part : parts) {
        size_t found = dump.find(part, at);
        // A fatal assertion in a helper leaves the helper alone: the calling test goes on with its
        // next line.
        ASSERT_NE(found, std::string::npos) << "\"" << part << "\" after offset " << at << " in\n" << dump;
        at = found + part.size();
    }
}

// Converts the device's structure without building any control, so kinds, counts and flags are
// checked apart from the window.
TEST_F(DeviceScreen, TheItemListFollowsTheControlsKinds) {
    auto screen = EveryControlScreen();
    MSControlList l;
    structConvert(*screen, &l);
    ASSERT_EQ(l.count, 11);
    EXPECT_EQ(l.screenId, "S-EVERY");
    // n counts from 1. The column values is the number of values an item stores: seven for date,
    // time and zone, two for the time alone, none for the kind that is not built. Item 9 shows
    // that shown and sent do not depend on the kind: it has no values, yet both are true.
    struct Row {
        int n;
        SInt32 kind, values;
        bool shown, sent;
        const char* value;
    } rows[] = {
        {1, kMSKindEdit, 1, true, true, "guest"},    {2, kMSKindEdit, 1, true, true, ""},
        {3, kMSKindEdit, 1, true, true, "5"},        {4, kMSKindRadio, 2, true, true, "0"},
        {5, kMSKindClock, 7, true, true, ""},        {6, kMSKindClock, 2, true, true, ""},
        {7, kMSKindStatic, 1, true, false, "Jobs are kept for one day."},
        {8, kMSKindMenu, 3, true, true, "P2"},       {9, kMSKindNone, 0, true, true, ""},
        {10, kMSKindEdit, 1, true, true, "Sales"},   {11, kMSKindEdit, 1, false, false, "x"},
    };
    for (const Row& r : rows) {
        const MSControlItem& item = *l.items[size_t(r.n - 1)];
        EXPECT_EQ(item.kind, r.kind) << r.n;
        EXPECT_EQ(item.valueCount, r.values) << r.n;
        EXPECT_EQ(MSItemIsShown(item), r.shown) << r.n;
        EXPECT_EQ(MSItemIsSent(item), r.sent) << r.n;
        EXPECT_EQ(item.value, r.value) << r.n;
    }
    const MSControlItem& user = *l.items[0];
    EXPECT_EQ(user.required, 1);
    EXPECT_EQ(user.textType, 7);  // keyboard 2: "print"
    EXPECT_EQ(user.masked, 0);
    EXPECT_EQ(l.items[1]->masked, 1);
    EXPECT_EQ(l.items[1]->textType, 4);  // keyboard 3: "alnum"
    EXPECT_EQ(l.items[2]->textType, 12);
    EXPECT_EQ(l.items[9]->textType, 4);  // "KeyBoarType", as the printer spells it
    // The order is year, month, day, hour, minute, zone hour, zone minute. Both zone parts carry
    // the sign, so -5:30 is -5 and -30. The time-only item uses the same places, with 14 and 5 at
    // indexes 3 and 4 and zeros elsewhere.
    EXPECT_EQ(l.items[4]->clock, (std::array<SInt16, 7>{2026, 7, 5, 9, 30, -5, -30}));
    EXPECT_EQ(l.items[5]->clock, (std::array<SInt16, 7>{0, 0, 0, 14, 5, 0, 0}));
    EXPECT_EQ(l.items[3]->blocks[0].text, "Colour");
    EXPECT_EQ(l.items[3]->blocks[1].text, "Mono");
    // Shown-item table by edit and usage type.
    const bool shown[5][4] = {{1, 0, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 0}};
    // Rows are edit types 1 to 5, columns usage types 1 to 4. The two tables differ in the fourth
    // row alone: such an item is shown but not sent.
    const bool sent[5][4] = {{1, 0, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}};
    for (int e = 1; e <= 5; ++e)
        for (int u = 1; u <= 4; ++u) {
            EXPECT_EQ(MSItemIsShown(UInt8(e), UInt8(u)), shown[e - 1][u - 1]) << e << "/" << u;
            EXPECT_EQ(MSItemIsSent(UInt8(e), UInt8(u)), sent[e - 1][u - 1]) << e << "/" << u;
        }
    // Types just outside the table, on either side, count as not shown.
    EXPECT_FALSE(MSItemIsShown(0, 1));
    EXPECT_FALSE(MSItemIsShown(6, 1));
    EXPECT_FALSE(MSItemIsShown(1, 5));
    // An empty true name puts the false name first.
    DVGTMiddleServer::Control toggle{};
    // The structure is zeroed above, so the true button's name is the empty string when the false
    // one is filled in.
    toggle.Type = kMSControlToggle;
    std::strcpy(toggle.ToggleControl.FalseButtonName, "No");
    MSControlItem t;
    CreateMSControlList(toggle, &t);
    EXPECT_EQ(t.blocks[0].text, "No");
    EXPECT_EQ(t.blocks[1].text, "");
}

TEST_F(DeviceScreen, EveryKindIsBuiltTopToBottomAndTheWindowGrows) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    const std::string dump = UIDumpWindow(window);
    // A required item has " *" before the colon of its title. The radio group goes from 0 to 2 for
    // its two buttons, and the zone menu has 50 items, the last of them " --" for no zone.
    ExpectInOrder(dump, {"text=\"User name *:\"", "eutx", "text=\"PIN:\"", "eutx", "text=\"Copies:\"", "eutx",
                         "text=\"Colour:\"", "rgrp value=1 min=0 max=2", "rdio", "title=\"Colour\"", "rdio",
                         "title=\"Mono\"", "text=\"Deliver:\"", "text=\"Year\"", "text=\"/\"", "text=\"Month\"",
                         "text=\"/\"", "text=\"Day\"", "text=\"Hour\"", "text=\":\"", "text=\"Minute\"",
                         "text=\"Time zone\"", "popb value=1 min=1 max=50", "item 1 \" +12:00\"",
                         "item 50 \" --\"", "text=\"Start:\"", "text=\"Hour\"", "text=\"Minute\"",
                         "text=\"Notice:\"", "text=\"Project *:\"", "popb value=1 min=1 max=3", "\"Alpha\"",
                         "\"Beta\"", "\"Gamma\"", "text=\"Department:\"", "eutx"});
    // Kinds 7 and hidden items take no room; the time-only item has no zone.
    EXPECT_EQ(dump.find("Tags"), std::string::npos);
    EXPECT_EQ(dump.find("Hidden"), std::string::npos);
    // The search begins at the title "Start:", because the date and time item above it does have a
    // zone label.
    EXPECT_EQ(dump.find("Time zone", dump.find("Start:")), std::string::npos);
    // The masked entry is a password field; the numeric field takes the
    // digits its limits have (-20 .. 10000: five, and a sign), not the limits.
    CFStringRef secret = CFSTR("1234");
    ControlRef pin = Item(2).blocks[0].value;
    EXPECT_EQ(SetControlData(pin, 0, kControlEditTextPasswordCFStringTag, sizeof secret, &secret), 0);
    // Both pointers are tested before the limits are read through them; a failure here ends the
    // test instead of crashing it.
    ASSERT_TRUE(Item(3).blocks[0].edit && Item(3).blocks[0].edit->textInfo);
    EXPECT_EQ(Item(3).blocks[0].edit->textInfo->MaxLength, 5);
    EXPECT_EQ(Item(3).blocks[0].edit->textInfo->MinLength, 0);
    EXPECT_EQ(Item(1).blocks[0].edit->textInfo->MaxLength, 32);
    EXPECT_EQ(Item(5).blocks[0].edit->textInfo->MaxLength, 4);
    EXPECT_EQ(Item(5).blocks[1].edit->textInfo->MaxLength, 2);
    // Placing: the title at the anchor's bottom + 10, then 10 below it the
    // field; each item 20 below the last; a date and time row without a zone
    // (type 1) would take the zone row's height: the time-only one takes its own.
    EXPECT_EQ(Bounds(Item(1).titleControl).top, Bounds(ByID(window, 9600)).bottom + 10);
    EXPECT_EQ(Bounds(Item(1).blocks[0].value).top, Bounds(Item(1).titleControl).bottom + 10);
    EXPECT_EQ(Bounds(Item(2).titleControl).top, Bounds(Item(1).blocks[0].value).bottom + 20);
    // The controls below moved down to 20 under the last field; nothing is
    // hidden but the templates.
    const SInt16 last = Bounds(Item(10).blocks[0].value).bottom;
    // One 20 is the space left after the last field, the other the gap kept between the end of the
    // screen and control 9601.
    EXPECT_EQ(Bounds(ByID(window, 9601)).top, last + 20 + 20);
    // The bottom controls move as a block: 9811 keeps its distance of 14 from 9601.
    EXPECT_EQ(Bounds(ByID(window, 9811)).top - Bounds(ByID(window, 9601)).top, 117 - 103);
    Rect structure;
    GetWindowBounds(window, kWindowStructureRgn, &structure);
    // The window's bottom, 273 before the growth, goes down by the same amount as 9601, whose top
    // was 103. With a last field ending at 500, both would move by 500 + 40 - 103 = 437.
    EXPECT_EQ(structure.bottom, 273 + (last + 40 - 103));
    EXPECT_FALSE(IsControlVisible(ByID(window, 9821)));
    EXPECT_FALSE(IsControlVisible(ByID(window, 9845)));

    // The built window draws whole (DEVGATE_SCREEN_PICTURE keeps a copy to look at).
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    // Without the variable the picture goes into the test's own directory. A path given there is
    // used as it stands.
    const char* keep = std::getenv("DEVGATE_SCREEN_PICTURE");
    const std::string picture = keep ? std::string(keep) : root.root() + "/Intermediate2M.png";
    ASSERT_EQ(UISaveWindowPicture(window, picture), 0);
    // A rough lower bound that tells a drawn picture from an empty file; file_size throws if the
    // file does not exist.
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

// Sends real clicks and keys, unlike the helper Type, so the key rules of the fields are at work
// here.
TEST_F(DeviceScreen, TypingFollowsEachFieldsRule) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    // The window is shown and selected before the first click, so that the field can take the
    // focus and the keys that follow.
    ShowWindow(window);
    SelectWindow(window);
    // Refused characters are dropped and typing goes on: "1a2", a yen sign and "3" leave "123". In
    // the numeric entry the sign comes on top of the five digits. In the month field "-" takes one
    // of the two places, so "1-2x3" stops at "1-".
    struct Case {
        int item, block;
        std::u16string typed;
        const char* shown;
    } cases[] = {
        {3, 0, u"-12345678", "-12345"},  // as many digits as the limits have, and a sign
        {3, 0, u"1234567", "12345"},
        {3, 0, u"1a2\u00A53", "123"},   // digits and "-" only
        {1, 0, u"Ann\u00A5e", "Anne"},  // never the yen sign
        {5, 0, u"20261", "2026"},        // a year of four digits
        {5, 1, u"1-2x3", "1-"},          // a month of two
    };
    for (const auto& c : cases) {
        ControlRef field = Item(c.item).blocks[size_t(c.block)].value;
        // Several cases use the same field; text left from the case before would use up its
        // length.
        Type(field, "");
        ASSERT_EQ(UIClickControl(field), 0);
        UITypeText(window, c.typed);
        EXPECT_EQ(Text(field), c.shown) << c.item << "/" << c.block;
    }
}

// Calls MSResizeWindow on the window as it comes from the nib, with no screen built. The point's
// first number is the vertical one, the place where the contents end.
TEST_F(DeviceScreen, TheWindowGrowsOnlyWhenTheScreenNeedsTheRoom) {
    Rect before;
    GetWindowBounds(window, kWindowStructureRgn, &before);
    MSResizeWindow(window, Point{83, 0});  // ends 20 above 9601 (top 103): no change
    Rect after;
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_EQ(Bounds(ByID(window, 9601)).top, 103);
    // The gap of 20 above 9601 must be restored: 138 + 20 - 103 = 55.
    MSResizeWindow(window, Point{138, 0});  // 35 below the top of 9601: down by 55
    GetWindowBounds(window, kWindowStructureRgn, &after);
    EXPECT_EQ(after.bottom, before.bottom + 55);
    // For whole numbers this means 158 or more, so no control of the bottom group is left above
    // the new top of 9601.
    for (SInt32 id : kMSBottomControlIDs) EXPECT_GT(Bounds(ByID(window, id)).top, 103 + 55 - 1) << id;
    // The move is vertical; the left edge stays where it was.
    EXPECT_EQ(Bounds(ByID(window, 9814)).left, 46);
    MSResizeWindow(window, Point{20, 0});  // never shrinks
    Rect again;
    GetWindowBounds(window, kWindowStructureRgn, &again);
    EXPECT_EQ(again.bottom, after.bottom);
}

TEST_F(DeviceScreen, ThePublicUserGreysTheScreenButNotItsSeparators) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    std::vector<ControlRef> greyed;
    // One item of each kind: a text entry, a radio group, a date and time, and a menu.
    for (int n : {1, 4, 5, 8}) {
        MSControlItem& item = Item(n);
        greyed.push_back(item.titleControl);
        if (item.group) greyed.push_back(item.group);
        for (auto& b : item.blocks) {
            // Where an item has a group control, that control stands for its values and is checked
            // in their place.
            if (b.value && !item.group) greyed.push_back(b.value);
            if (b.label) greyed.push_back(b.label);
        }
    }
    // The result is the number of items in the list, those without controls included.
    EXPECT_EQ(MSChangeControlGrayout(list.get(), true), 11);
    for (ControlRef c : greyed) EXPECT_FALSE(IsControlEnabled(c));
    const std::string dump = UIDumpWindow(window);
    size_t slash = dump.find("text=\"/\"", dump.find("Deliver:"));
    ASSERT_NE(slash, std::string::npos);
    EXPECT_NE(dump.rfind("enabled=on", slash), std::string::npos);
    // Cuts out the separator's own line, from the line break before it to its text. The whole dump
    // cannot be searched, since it holds "enabled=off" for the greyed controls.
    EXPECT_EQ(dump.substr(dump.rfind("\n", slash), slash - dump.rfind("\n", slash)).find("enabled=off"),
              std::string::npos);
    // The same controls must come back enabled, so greying keeps no lasting effect on them.
    MSChangeControlGrayout(list.get(), false);
    for (ControlRef c : greyed) EXPECT_TRUE(IsControlEnabled(c));
}

TEST_F(DeviceScreen, TheDevicesValuesFillTheControls) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    EXPECT_EQ(Text(Item(1).blocks[0].value), "guest");
    EXPECT_EQ(Text(Item(2).blocks[0].value), "");
    EXPECT_EQ(Text(Item(3).blocks[0].value), "5");
    // The device's "false" chooses the false button, not the first one.
    EXPECT_EQ(GetControl32BitValue(Item(4).group), 2);
    std::vector<std::string> clock;
    // Blocks 0 to 4 are the text fields from year to minute; block 5 is the zone's popup. The
    // fields show plain numbers, "7" and "5", while the saved texts are padded to "07" and "05".
    for (int b = 0; b < 5; ++b) clock.push_back(Text(Item(5).blocks[size_t(b)].value));
    EXPECT_EQ(clock, (std::vector<std::string>{"2026", "7", "5", "9", "30"}));
    ControlRef zone = Item(5).blocks[5].value;
    EXPECT_EQ(MenuText(zone, GetControl32BitValue(zone)), " -5:30");
    // The time-only item keeps hour and minute in blocks 3 and 4, the same places as in a full
    // date and time, though it stores two values.
    EXPECT_EQ(Text(Item(6).blocks[3].value), "14");
    EXPECT_EQ(Text(Item(6).blocks[4].value), "5");
    // The notice is the device's: its empty stored value does not blank it.
    EXPECT_EQ(Text(Item(7).blocks[0].value), "Jobs are kept for one day.");
    EXPECT_EQ(Text(Item(7).blocks[0].value), "Jobs are kept for one day.");
    EXPECT_EQ(GetControl32BitValue(Item(8).group), 2);  // "P2"
    EXPECT_EQ(Text(Item(10).blocks[0].value), "Sales");

    // Without the default type 2 the clock starts empty, its zone " --".
    auto other = MapScreen("<ControlList><ArraySize>1</ArraySize><Control><Type>4</Type><EditType>1</EditType>"
                           "<UsageType>1</UsageType><DateAndTimeControl><Value><Year>2026</Year><Hour>14</Hour>"
                           "</Value><DisplayType>4</DisplayType><DefaultType>1</DefaultType></DateAndTimeControl>"
                           "</Control></ControlList>");
    DisposeWindow(window);
    // Building adds controls to the window and moves its bottom ones, so the second screen needs a
    // window that is still as the nib defines it.
    ASSERT_EQ(MyCreateWindowFromNib(CFSTR("Output"), CFSTR("Intermediate2M"), &window), 0);
    ASSERT_EQ(Build(*other), 0);
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    // The screen does give a year and an hour, 2026 and 14, yet with default type 1 neither
    // reaches its field.
    EXPECT_EQ(Text(Item(1).blocks[0].value), "");
    EXPECT_EQ(Text(Item(1).blocks[3].value), "");
    zone = Item(1).blocks[5].value;
    EXPECT_EQ(MenuText(zone, GetControl32BitValue(zone)), " --");
}

// One menu item stands for both zone parts, but they are set by two calls, part 6 for the hour and
// part 7 for the minute. The outcome must not depend on the item chosen before.
TEST_F(DeviceScreen, TheZoneMenuCombinesItsPartsWhateverWasChosen) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    ControlRef zone = Item(5).blocks[5].value;
    // In " -0:30" the minute alone carries the sign, because the hour is 0 and has none. The item
    // " --" reads back as 45 and 45, values no listed zone has. The hour "-" and the unknown hour
    // "13" both lead to it.
    struct Case {
        SInt32 start;
        const char *hour, *minute, *shown;
        SInt16 h, m;
    } cases[] = {
        {1, "-05", "-30", " -5:30", -5, -30}, {30, "-05", "-30", " -5:30", -5, -30}, {1, "09", "00", " +9:00", 9, 0},
        {49, "00", "-30", " -0:30", 0, -30},  {3, "00", "30", " +0:30", 0, 30},      {7, "0", "0", " 0:00", 0, 0},
        {2, "1", "30", " +1:30", 1, 30},      {2, "-1", "-30", " -1:30", -1, -30},   {5, "-", "00", " --", 45, 45},
        {5, "13", "", " --", 45, 45},  // no such zone
    };
    for (const auto& c : cases) {
        SetControl32BitValue(zone, c.start);
        // The hour goes in first and the minute has to combine with it: from item 1, "-05" and
        // then "-30" must end on " -5:30". The minute is left out for "-" and for an empty text,
        // so those cases test the hour alone.
        MSSetTimeZoneItemValue(zone, c.hour, 6);
        if (std::strcmp(c.hour, "-") != 0 && *c.minute) MSSetTimeZoneItemValue(zone, c.minute, 7);
        EXPECT_EQ(MenuText(zone, GetControl32BitValue(zone)), c.shown) << c.hour << " " << c.minute;
        SInt16 h, m;
        MyGetTimeZoneItemValue(zone, &h, &m);
        EXPECT_EQ(h, c.h) << c.shown;
        EXPECT_EQ(m, c.m) << c.shown;
    }
    // Read as the stored texts: "%02d", "%03d" when negative.
    SetControl32BitValue(zone, 35);  // " -5:30"
    // Gives the seven values in the order of the clock array, so the zone's parts are at indexes 5
    // and 6. The width in "%03d" counts the sign, which is why -5 becomes "-05".
    auto values = MSGetControlValueFromPDE(Item(5));
    ASSERT_EQ(values.size(), 7u);
    EXPECT_EQ(*values[5], "-05");
    EXPECT_EQ(*values[6], "-30");
}

// An entry's check at OK: the first failure and its alert's limits.
TEST_F(DeviceScreen, TheCheckAtOkRefusesWhatTheServerWouldNot) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    const std::string tooLong(33, 'a');
    // Range alerts carry the limits; the alert for a missing entry has 0 and 0. The numeric item
    // takes -20 to 10000, so -20 passes and -21 does not. Texts made of permitted characters that
    // form no number, "-" and "1-2", get the range alert too.
    struct Case {
        int item;
        int block;  // -1: choose the zone item `text` as a number
        const char* text;
        const char* alert;  // "" passes
        SInt32 minimum, maximum;
    } cases[] = {
        {1, 0, "", "InputRangeAlertString", 1, 32},
        {1, 0, tooLong.c_str(), "InputRangeAlertString", 1, 32},
        {2, 0, "", "", 0, 0},  // an empty text passes a minimum of 0
        {3, 0, "", "NotInputAlert", 0, 0},
        {3, 0, "70000", "InputRangeAlert", -20, 10000},
        {3, 0, "-21", "InputRangeAlert", -20, 10000},
        {3, 0, "-", "InputRangeAlert", -20, 10000},
        {3, 0, "1-2", "InputRangeAlert", -20, 10000},
        {3, 0, "-20", "", 0, 0},
        {5, 1, "2", "", 0, 0},  // (the day is set below for the leap years)
        {5, 0, "", "NotInputAlert", 0, 0},
        {5, 1, "13", "InputRangeAlert", 1, 12},
        {5, 3, "24", "InputRangeAlert", 0, 23},
        {5, 4, "60", "InputRangeAlert", 0, 59},
        {5, -1, "50", "NotInputAlert", 0, 0},
        {6, 3, "", "NotInputAlert", 0, 0},
    };
    for (const auto& c : cases) {
        // The check reports the first failure, so every case starts again from the device's valid
        // values. A wrong entry left in item 1 would otherwise hide the one under test in item 5.
        ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
        MSControlItem& item = Item(c.item);
        // Item 50 of the zone menu is " --", which counts as no input.
        if (c.block < 0)
            SetControl32BitValue(item.blocks[5].value, std::atoi(c.text));
        else
            Type(item.blocks[size_t(c.block)].value, c.text);
        auto failure = MSItemValueCheck(*list, session);
        if (!*c.alert) {
            EXPECT_FALSE(failure) << c.item << " \"" << c.text << "\": " << (failure ? failure->alertKey : "");
            continue;
        }
        ASSERT_TRUE(failure) << c.item << " \"" << c.text << "\"";
        EXPECT_EQ(failure->alertKey, c.alert) << c.item << " \"" << c.text << "\"";
        // Ties the failure to the item that was changed, not merely to some item with the same
        // alert.
        EXPECT_EQ(failure->title, item.title);
        EXPECT_EQ(failure->minimum, c.minimum) << c.text;
        EXPECT_EQ(failure->maximum, c.maximum) << c.text;
    }
    // February by the leap-year rule.
    struct Leap {
        const char* year;
        bool passes;
    } years[] = {{"2024", true}, {"2023", false}, {"1900", false}, {"2000", true}};
    for (const auto& y : years) {
        ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
        Type(Item(5).blocks[0].value, y.year);
        Type(Item(5).blocks[1].value, "2");
        Type(Item(5).blocks[2].value, "29");
        auto failure = MSItemValueCheck(*list, session);
        EXPECT_EQ(!failure, y.passes) << y.year;
        if (failure) {
            EXPECT_EQ(failure->alertKey, "InputRangeAlert");
            EXPECT_EQ(failure->minimum, 1);
            EXPECT_EQ(failure->maximum, 28);
        }
    }
    // The alert shows the title and the limits; nothing is written on a refusal.
    Type(Item(5).blocks[0].value, "2023");
    UIClearAlertLog();
    InputScript script;
    // The answer must be set up before the check is called, because the alert is shown and
    // answered inside that call.
    script.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
    EXPECT_EQ(MSItemValueChecAlertk(*list, session), kPDEParamErr);
    auto alerts = UICopyAlertLog();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.find("Deliver"), std::string::npos) << alerts[0].message;
    EXPECT_NE(alerts[0].message.find("1 to 28"), std::string::npos) << alerts[0].message;
}

TEST_F(DeviceScreen, AnEntryTooLongForItsStoredTextIsRefused) {
    // A text of up to 200 characters: under AES 120 of them need 256 digits.
    auto screen = MapScreen("<ControlList><ArraySize>1</ArraySize><Control><CustomName>Note</CustomName><Type>1</Type>"
                            "<EditType>1</EditType><UsageType>1</UsageType><StringControl><DisplayType>1</DisplayType>"
                            "<Min>0</Min><Max>200</Max></StringControl></Control></ControlList>");
    ASSERT_EQ(Build(*screen), 0);
    // The lengths below hold for this cipher, so the session's type is made certain first.
    ASSERT_EQ(PDECoreGetEncryptionTypeArgument(session), 1);
    // The cipher works in blocks of 16 bytes and adds at least one byte of padding. 111 characters
    // fill 7 blocks, 112 bytes; 112 to 127 characters need 8 blocks, 128 bytes. Each byte is
    // written as two digits.
    Type(Item(1).blocks[0].value, std::string(111, 'a'));  // 112 bytes enciphered: "1=" and 224 digits
    EXPECT_FALSE(MSItemValueCheck(*list, session));
    Type(Item(1).blocks[0].value, std::string(127, 'a'));  // 128 bytes: 256 digits
    auto failure = MSItemValueCheck(*list, session);
    ASSERT_TRUE(failure);
    // The entry is within its own limit of 200, but it is refused with the usual range alert,
    // which names that limit.
    EXPECT_EQ(failure->alertKey, "InputRangeAlertString");
    EXPECT_EQ(failure->maximum, 200);
}

// Follows the entries through a whole round: save, a new window, load, and clear, all on the same
// settings dictionary.
TEST_F(DeviceScreen, SavedEntriesAreEncipheredAndComeBack) {
    auto screen = EveryControlScreen();
    ASSERT_EQ(Build(*screen), 0);
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    Type(Item(1).blocks[0].value, "Ann");
    // The leading zeros must survive, since this entry is stored as text and not as a number.
    Type(Item(2).blocks[0].value, "0042");
    ASSERT_EQ(MSItemValueChecAlertk(*list, session), 0);
    CFMutableDictionaryRef settings = CFDictionaryCreateMutable();
    // Entries of an earlier screen are not sent again.
    CFDictionarySetValue(settings, "NameServerItemNumber_12", CFSTR("1=00"));
    CFDictionarySetValue(settings, "NameServerItemNumber_1_3", CFSTR("1=00"));
    CFDictionarySetValue(settings, "NameServerPublic", CFSTR("True"));
    ASSERT_EQ(MSControlValueSaveData(*list, session, settings), 0);
    auto get = [&](const std::string& key) {
        CFStringRef v = CFAsString(CFDictionaryGetValue(settings, key));
        return v ? v->text : std::string("<none>");
    };
    auto decoded = [&](const std::string& key) {
        std::string v = get(key);
        size_t eq = v.find('=');
        return v.substr(0, eq) + "=" + MSMyCFStringCreateCopyWithDecode(session, v.substr(eq + 1));
    };
    EXPECT_EQ(get("NameServerType"), "Dynamic");
    EXPECT_EQ(get("NameServerScreenID"), "S-EVERY");
    EXPECT_EQ(get("NameServerItemCount"), "11");
    // The ids are stored for all 11 items, including those whose value is not written, so numbers
    // and ids stay matched.
    for (int n = 1; n <= 11; ++n) EXPECT_EQ(get(CFFormat("NameServerItemID_%d", n)), CFFormat("U%02d", n));
    const std::string user = get("NameServerItemNumber_1");
    ASSERT_EQ(user.substr(0, 2), "1=");
    // The digits must be upper case: isxdigit alone would let "a" to "f" through.
    EXPECT_TRUE(std::all_of(user.begin() + 2, user.end(), [](char c) { return std::isxdigit(c) && !std::islower(c); }));
    EXPECT_NE(user, "1=416E6E");  // enciphered, not merely hexadecimal
    EXPECT_EQ(decoded("NameServerItemNumber_1"), "1=Ann");
    EXPECT_EQ(decoded("NameServerItemNumber_2"), "1=0042");
    EXPECT_EQ(decoded("NameServerItemNumber_3"), "2=5");
    // A radio item stores the name of the chosen button, not the device's "0".
    EXPECT_EQ(decoded("NameServerItemNumber_4"), "3=Mono");
    const char* clock[] = {"2026", "07", "05", "09", "30", "-05", "-30"};
    // A date and time takes seven keys, numbered from 1 and each with the prefix "4_4=". No eighth
    // key may follow.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(decoded(CFFormat("NameServerItemNumber_5_%d", k)), std::string("4_4=") + clock[k - 1]);
    EXPECT_EQ(get("NameServerItemNumber_5_8"), "<none>");
    // The time-only item numbers its parts from 1 as well, though its fields are blocks 3 and 4.
    EXPECT_EQ(decoded("NameServerItemNumber_6_1"), "4_3=14");
    EXPECT_EQ(decoded("NameServerItemNumber_6_2"), "4_3=05");
    EXPECT_EQ(decoded("NameServerItemNumber_7"), "5=");  // shown, not sent: the empty value
    EXPECT_EQ(decoded("NameServerItemNumber_8"), "6=P2");
    EXPECT_EQ(get("NameServerItemNumber_9"), "<none>");   // never shown
    EXPECT_EQ(decoded("NameServerItemNumber_10"), "9=Sales");
    EXPECT_EQ(get("NameServerItemNumber_11"), "<none>");  // hidden
    EXPECT_EQ(get("NameServerItemNumber_12"), "<none>");
    EXPECT_EQ(get("NameServerItemNumber_1_3"), "<none>");

    // A new opening takes them back, the zone whatever it showed first.
    list.reset();
    DisposeWindow(window);
    ASSERT_EQ(MyCreateWindowFromNib(CFSTR("Output"), CFSTR("Intermediate2M"), &window), 0);
    ASSERT_EQ(Build(*screen), 0);
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    // These entries are changed on purpose. The saved values equal the device's defaults, so
    // without the change the checks below would pass even if nothing were loaded.
    SetControl32BitValue(Item(5).blocks[5].value, 1);
    Type(Item(3).blocks[0].value, "999");
    SetControl32BitValue(Item(4).group, 1);
    SetControl32BitValue(Item(8).group, 3);
    // Starts as false, so a true result must come from "NameServerPublic", which was set before
    // saving and has to outlast it.
    Boolean publicUser = false;
    MSControlValueLoadData(list.get(), session, settings, &publicUser);
    EXPECT_TRUE(publicUser);
    EXPECT_EQ(Text(Item(1).blocks[0].value), "Ann");
    EXPECT_EQ(Text(Item(3).blocks[0].value), "5");
    EXPECT_EQ(GetControl32BitValue(Item(4).group), 2);
    EXPECT_EQ(GetControl32BitValue(Item(8).group), 2);
    // Saved as "07" and shown as "7": loading drops the padding.
    EXPECT_EQ(Text(Item(5).blocks[1].value), "7");
    ControlRef zone = Item(5).blocks[5].value;
    EXPECT_EQ(MenuText(zone, GetControl32BitValue(zone)), " -5:30");
    EXPECT_EQ(Text(Item(6).blocks[4].value), "5");
    // The notice is the device's: its empty stored value does not blank it.
    EXPECT_EQ(Text(Item(7).blocks[0].value), "Jobs are kept for one day.");

    // Clearing takes every "NameServer" key and writes the per-user file.
    CFDictionarySetValue(settings, "OtherKey", CFSTR("kept"));
    ASSERT_EQ(MSControlValueClearData(session, settings), 0);
    // Searching backwards from position 0 matches at the start of the key alone, so this tests for
    // a prefix.
    for (const std::string& key : CFDictionaryCopyKeys(settings)) EXPECT_NE(key.rfind("NameServer", 0), 0u) << key;
    EXPECT_EQ(get("OtherKey"), "kept");
    // A null session is refused with an error code.
    EXPECT_EQ(MSControlValueClearData(nullptr, settings), kPDEParamErr);
}

TEST_F(DeviceScreen, WithoutACipherTheValueIsItsHexadecimal) {
    // Changes the session's own context, so it has to come before the first value is enciphered.
    PDECoreGetContextArgument(session)->cipherType = 0;
    EXPECT_EQ(MSEncodeValue(session, "abc"), "616263");
    EXPECT_EQ(MSMyCFStringCreateCopyWithDecode(session, "616263"), "abc");
    auto screen = MapScreen("<ControlList><ArraySize>1</ArraySize><Control><Id>A</Id><Type>1</Type><EditType>1</EditType>"
                            "<UsageType>1</UsageType><StringControl><Value>abc</Value><DisplayType>1</DisplayType>"
                            "<Max>10</Max></StringControl></Control></ControlList>");
    ASSERT_EQ(Build(*screen), 0);
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    CFMutableDictionaryRef settings = CFDictionaryCreateMutable();
    MSControlValueSaveData(*list, session, settings);
    EXPECT_EQ(CFAsString(CFDictionaryGetValue(settings, "NameServerItemNumber_1"))->text, "1=616263");
    // Anything that is not such hexadecimal decodes to the empty text.
    for (const char* bad : {"61626", "6g", "616263ZZ", "ff", ""}) EXPECT_EQ(MSMyCFStringCreateCopyWithDecode(session, bad), "") << bad;
}

TEST_F(DeviceScreen, AnEntryThatCannotBeShownKeepsTheOthersIds) {
    auto screen = MapScreen("<ControlList><ArraySize>2</ArraySize>"
                            "<Control><Type>6</Type><EditType>1</EditType><UsageType>1</UsageType>"
                            "<StaticSelectionControl><Value>P3</Value><SelectionList><ArraySize>3</ArraySize>"
                            "<Selection><Id>P1</Id><Name>One</Name></Selection>"
                            "<Selection><Id>P2</Id><Name>Two</Name></Selection>"
                            "<Selection><Id>P3</Id><Name>Three</Name></Selection>"
                            "</SelectionList></StaticSelectionControl></Control>"
                            "<Control><Type>6</Type><EditType>1</EditType><UsageType>1</UsageType>"
                            "<StaticSelectionControl><SelectionList><ArraySize>0</ArraySize></SelectionList>"
                            "</StaticSelectionControl></Control></ControlList>");
    ASSERT_TRUE(screen);
    // The second entry's name does not convert (a byte that is no UTF-8).
    std::strcpy(screen->ControlList.Control[0].StaticSelectionControl.SelectionList.Selection[1].Name, "T\xffo");
    // An empty list cannot be shown: the building stops with -1.
    EXPECT_EQ(Build(*screen), -1);
    // Shortening the array leaves out the empty selection list, so the first control can be built
    // alone. The window is replaced as well, since the stopped build has already worked on it.
    screen->ControlList.ArraySize = 1;
    DisposeWindow(window);
    ASSERT_EQ(MyCreateWindowFromNib(CFSTR("Output"), CFSTR("Intermediate2M"), &window), 0);
    ASSERT_EQ(Build(*screen), 0);
    ControlRef menu = Item(1).group;
    // Three selections give two menu items, because the one whose name does not convert is left
    // out.
    ASSERT_EQ(GetControl32BitMaximum(menu), 2);
    EXPECT_EQ(MenuText(menu, 2), "Three");
    ASSERT_EQ(MSSetControlValueDefault(list.get()), 0);
    // "P3" is third in the device's list but second in the menu. The ids must skip the same entry
    // as the names, or item 2 would stand for "P2".
    EXPECT_EQ(GetControl32BitValue(menu), 2);  // "P3"
    EXPECT_EQ(*MSGetControlValueFromPDE(Item(1))[0], "P3");
    SetControl32BitValue(menu, 1);
    EXPECT_EQ(*MSGetControlValueFromPDE(Item(1))[0], "P1");
    MSSetControlValueToPDE(&Item(1), "P9", 0);  // an unknown id: the last entry
    EXPECT_EQ(GetControl32BitValue(menu), 2);
}

}  // namespace
