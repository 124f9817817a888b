/*
 * Checks the toolkit's controls through its public calls: state, value ranges, menus, data tags,
 * text measuring, embedding, drawing and look-up by ID. Each test builds its controls in a
 * ScopedWindow of its own, so no control carries over from one test to the next. Changes are made
 * either by setter calls or by the UI driver's simulated clicks and choices, and the results are
 * read back through getters, a window dump, a recorded drawing or a Recorder's log. Within a test
 * the steps build on one another, so their order matters.
 */
#include "UITestUtil.h"

#include <gtest/gtest.h>

// A control counts as enabled or visible when its own flag and those of its embedders all allow
// it. The chain here is pane, group, box.
TEST(Controls, StatesAreEffectiveThroughEmbeddersAndOwnFlagsKept) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef pane, group, box;
    Rect r{0, 0, 100, 100};
    CreateUserPaneControl(w, &r, 0, &pane);
    UICreateControl(w, &r, kControlKindGroupBox, &group);
    CreateCheckBoxControl(w, &r, CFSTR("x"), 0, true, &box);
    EmbedControl(group, pane);
    EmbedControl(box, group);

    // The box is switched off by its own flag before the pane is. Enabling the pane again must
    // therefore bring back the group but not the box.
    DisableControl(box);
    DisableControl(pane);
    EXPECT_FALSE(IsControlEnabled(group));
    EnableControl(pane);
    EXPECT_TRUE(IsControlEnabled(group));
    EXPECT_FALSE(IsControlEnabled(box));  // its own flag stayed off
    EnableControl(box);

    HideControl(group);
    EXPECT_FALSE(IsControlVisible(box));
    // Hiding the group leaves the box's own flag set, so showing the group is enough to bring the
    // box back.
    EXPECT_TRUE(UIControlOwnVisible(box));
    EXPECT_EQ(UIClickControl(box), kUIParamErr);  // hidden controls take no click
    ShowControl(group);
    EXPECT_TRUE(IsControlVisible(box));

    // A window behind another has inactive controls.
    EXPECT_TRUE(IsControlActive(box));
    ScopedWindow front;
    ShowWindow(front);
    SelectWindow(front);
    EXPECT_FALSE(IsControlActive(box));
    SelectWindow(w);
    EXPECT_TRUE(IsControlActive(box));
}

// The value is clamped both when it is set and when a limit moves past it.
TEST(Controls, ValuesStayInRange) {
    ScopedWindow w;
    ControlRef arrows;
    Rect r{0, 0, 20, 20};
    UICreateControl(w, &r, kControlKindLittleArrows, &arrows);
    SetControl32BitMaximum(arrows, 10);
    SetControl32BitMinimum(arrows, 2);
    // Nobody has set a value yet; raising the minimum to 2 lifted it there.
    EXPECT_EQ(GetControl32BitValue(arrows), 2);
    SetControl32BitValue(arrows, 42);
    EXPECT_EQ(GetControl32BitValue(arrows), 10);
    // Lowering the maximum from 10 to 5 pulls the current 10 down with it.
    SetControl32BitMaximum(arrows, 5);
    EXPECT_EQ(GetControl32BitValue(arrows), 5);
    SetControl32BitValue(arrows, INT32_MIN);
    EXPECT_EQ(GetControl32BitValue(arrows), 2);
}

// The group's value is the one-based position of the chosen button among those embedded in it, and
// 2 means b.
TEST(Controls, RadioGroupValueIsTheChosenButton) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef group, a, b, c;
    Rect r{0, 0, 20, 200};
    CreateRadioGroupControl(w, &r, &group);
    for (ControlRef* p : {&a, &b, &c}) {
        CreateRadioButtonControl(w, &r, CFSTR("r"), 0, true, p);
        EmbedControl(*p, group);
    }
    // Embedding the buttons raised the maximum to 3; the test never sets it.
    EXPECT_EQ(GetControl32BitMaximum(group), 3);
    SetControl32BitValue(group, 2);
    EXPECT_EQ(GetControl32BitValue(b), 1);
    EXPECT_EQ(GetControl32BitValue(a), 0);
    std::vector<std::string> log;
    // Installed after the value was set from code, so the log covers the click alone.
    Recorder rec{&log, "group"};
    rec.install(GetControlEventTarget(group), {{kEventClassControl, kEventControlHit}});
    // The click lands on the button, yet the group changes its value, clears b and receives one
    // hit event of its own.
    UIClickControl(c);
    EXPECT_EQ(GetControl32BitValue(group), 3);
    EXPECT_EQ(GetControl32BitValue(b), 0);
    EXPECT_EQ(log, std::vector<std::string>{"group cntl/1"});
}

TEST(Controls, PopupMenuFollowsItsItems) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef popup;
    Rect r{0, 0, 20, 200};
    CreatePopupButtonControl(w, &r, nullptr, -12345, false, 0, 0, 0, &popup);
    MenuRef menu = GetControlPopupMenuHandle(popup);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuID(menu), -12345);
    // The separator is made by its attribute, not by the "-" text. It takes up an index like other
    // items, so "Two(" is item 3 and "Three" is item 4.
    for (const char* t : {"One", "-", "Two(", "Three"})
        AppendMenuItemTextWithCFString(menu, CFSTR(t), std::string(t) == "-" ? UInt32(kMenuItemAttrSeparator) : 0u, 0,
                                       nullptr);
    EXPECT_EQ(CountMenuItems(menu), 4);
    EXPECT_EQ(GetControl32BitMaximum(popup), 4);
    CFStringRef text;
    CopyMenuItemTextAsCFString(menu, 3, &text);
    EXPECT_EQ(CFStringUTF8(text), "Two(");  // no metacharacters

    DisableMenuItem(menu, 4);
    UInt32 attrs = 0;
    GetMenuItemAttributes(menu, 4, &attrs);
    EXPECT_TRUE(attrs & kMenuItemAttrDisabled);
    // A disabled item cannot be chosen; the call fails and the next one, on item 3, sets the
    // value.
    EXPECT_EQ(UIChooseMenuItem(popup, 4), kUIParamErr);
    EXPECT_EQ(UIChooseMenuItem(popup, 3), 0);
    EXPECT_EQ(GetControl32BitValue(popup), 3);
    // Index 0 addresses the menu as a whole: item 1 reads as disabled although it was not disabled
    // itself.
    DisableMenuItem(menu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
    EnableMenuItem(menu, 0);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));

    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    EXPECT_EQ(CountMenuItems(menu), 0);
    // With the items gone the value falls back from 3 to 1, not to 0.
    EXPECT_EQ(GetControl32BitValue(popup), 1);
}

TEST(Controls, DataTagsAndProperties) {
    ScopedWindow w;
    ControlRef field, label;
    Rect r{0, 0, 20, 200};
    CreateEditUnicodeTextControl(w, &r, CFSTR("secret"), true, nullptr, &field);
    CreateStaticTextControl(w, &r, CFSTR("label"), nullptr, &label);
    size_t size = 0;
    EXPECT_EQ(GetControlDataSize(field, 0, kControlEditTextCFStringTag, &size), 0);
    // The CFString tag reports the size of a reference, while the text tag reports the length of
    // the characters, 6 for "secret".
    EXPECT_EQ(size, sizeof(CFStringRef));
    EXPECT_EQ(GetControlDataSize(field, 0, kControlEditTextTextTag, &size), 0);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(GetControlDataSize(label, 0, kControlEditTextSelectionTag, &size), errDataNotSupported);
    CFStringRef inserted = CFSTR("XY");
    // Offsets lie between characters: 1 to 3 covers "ec", so inserting "XY" leaves "s" + "XY" +
    // "ret".
    ControlEditTextSelectionRec sel{1, 3};
    SetControlData(field, 0, kControlEditTextSelectionTag, sizeof sel, &sel);
    SetControlData(field, 0, kControlEditTextInsertCFStringRefTag, sizeof inserted, &inserted);
    EXPECT_EQ(Text(field), "sXYret");
    // Passwords are masked in the dump, not in the data.
    EXPECT_NE(UIDumpWindow(w).find("text=\"******\""), std::string::npos);

    // The property's data is the pointer's own bytes, hence the address of the variable and the
    // size of a pointer. Reading it back must give the same address.
    void* pointer = &size;
    EXPECT_EQ(SetControlProperty(field, FourCC("OvBt"), FourCC("Data"), sizeof pointer, &pointer), 0);
    UInt32 actual = 0;
    void* back = nullptr;
    EXPECT_EQ(GetControlProperty(field, FourCC("OvBt"), FourCC("Data"), sizeof back, &actual, &back), 0);
    EXPECT_EQ(actual, sizeof(void*));
    EXPECT_EQ(back, pointer);
    EXPECT_EQ(GetControlPropertySize(field, FourCC("OvBt"), FourCC("xxxx"), &actual), errControlPropertyNotFound);
}

TEST(Controls, BestHeightFollowsTheFixedMetric) {
    ScopedWindow w;
    // Widths count 7 per ordinary character in font 0, 6 in the small font and 14 for a full-width
    // one. In the last case, 70 holds ten characters: "abcdefghij", then "klmnop", then "qrstu",
    // because "klmnop qrstu" would need 84.
    const struct {
        const char* text;
        SInt16 width;
        SInt16 font;
        int lines;
    } cases[] = {
        {"", 100, 0, 1},
        {"abcdefghij", 70, 0, 1},   // 10 x 7 = 70 fits exactly
        {"abcdefghijk", 70, 0, 2},  // one more wraps
        {"abcdefghijk", 70, kControlFontSmallSystemFont, 1},  // 11 x 6 = 66
        {"a\nb", 100, 0, 2},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 28, 0, 2},  // three full-width: 14 each
        {"abc defgh", 56, 0, 2},     // the word that does not fit moves down whole
        {"abcd efg", 56, 0, 1},      // 8 x 7 = 56 fits with its space
        {"abcdefghijklmnop qrstu", 70, 0, 3},  // a word wider than the line is cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ControlRef t;
        Rect r{0, 0, 10, c.width};
        ControlFontStyleRec style{kControlUseFontMask, c.font, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
        CreateStaticTextControl(w, &r, CFSTR(c.text), &style, &t);
        Rect best;
        GetBestControlRect(t, &best, nullptr);
        // The height is a whole number of lines in the font under test, so the rectangle's own
        // height of 10 plays no part.
        EXPECT_EQ(best.bottom - best.top, c.lines * UITextLineHeight(c.font));
    }
    // 49 holds seven characters. "abc defgh" needs 63 and "defgh ij" needs 56, so each word gets a
    // line and the spaces at the breaks are dropped.
    EXPECT_EQ(UITextWrap(u"abc defgh ij", 0, 49), (std::vector<std::u16string>{u"abc", u"defgh", u"ij"}));
    // A space that falls just past a full line ends it; the next word starts the next line.
    EXPECT_EQ(UITextWrap(u"abcdefg hi", 0, 49), (std::vector<std::u16string>{u"abcdefg", u"hi"}));
    // The euro sign takes one column, not the two of a full-width character.
    EXPECT_EQ(UITextDisplayWidth(u"\u20AC"), 1);
    // The e and its combining accent count as one character, the x as the second.
    EXPECT_EQ(UITextComposedCharacters(u"e\u0301x").size(), 2u);
}

TEST(Controls, EmbeddingMovesAndKeepsWindowCoordinates) {
    ScopedWindow w;
    ControlRef pane, inner;
    Rect p{10, 10, 110, 210}, i{20, 30, 40, 80};
    CreateUserPaneControl(w, &p, 0, &pane);
    CreatePushButtonControl(w, &i, CFSTR("b"), &inner);
    EmbedControl(inner, pane);
    // Takes the new left and top, not a distance. The pane goes from left 10, top 10 to left 50,
    // top 60, a shift of 40 and 50, which carries the inner control from left 30, top 20 to 70,
    // 70.
    MoveControl(pane, 50, 60);
    Rect now;
    GetControlBounds(inner, &now);
    EXPECT_EQ(now.left, 70);
    EXPECT_EQ(now.top, 70);
    UInt16 n = 0;
    CountSubControls(pane, &n);
    EXPECT_EQ(n, 1);
    ControlRef sub = nullptr;
    // Sub-controls are indexed from 1.
    GetIndexedSubControl(pane, 1, &sub);
    EXPECT_EQ(sub, inner);
    EXPECT_NE(EmbedControl(pane, inner), 0);  // no control holds its holder

    // Lookup is by window.
    ControlID id{FourCC("OVCo"), 7};
    SetControlID(inner, &id);
    ScopedWindow other;
    ControlRef found = nullptr;
    EXPECT_EQ(GetControlByID(other, &id, &found), errUnknownControl);
    EXPECT_EQ(GetControlByID(w, &id, &found), 0);
    EXPECT_EQ(found, inner);
}

// The handler draws and then answers eventNotHandledErr, which lets the standard drawing run after
// it; "standard pict" is therefore the last entry.
TEST(Drawing, RedrawGoesToDrawHandlersThenStandard) {
    ScopedWindow w;
    ControlRef pict;
    Rect r{0, 0, 50, 50};
    UICreateControl(w, &r, kControlKindPicture, &pict);
    std::vector<std::string> log;
    Recorder draw{&log, "pict", [](EventHandlerCallRef, EventRef e) {
                      CGContextRef cg = nullptr;
                      GetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof cg, nullptr, &cg);
                      CGContextSaveGState(cg);
                      CGContextSetRGBFillColor(cg, 1, 1, 1, 0.3);
                      CGContextFillRect(cg, CGRectMake(0, 0, 50, 50));
                      CGContextRestoreGState(cg);
                      return eventNotHandledErr;
                  }};
    draw.install(GetControlEventTarget(pict), {{kEventClassControl, kEventControlDraw}});
    Draw1Control(pict);
    EXPECT_EQ(UIGetControlDrawCount(pict), 1u);
    EXPECT_EQ(UICopyControlDrawing(pict), (std::vector<std::string>{"save", "fill-colour 1,1,1,0.3",
                                                                     "fill-rect 0,0,50,50", "restore",
                                                                     "standard pict"}));
}

// A look-up by ID follows every change of the window's controls between two
// look-ups: a control made, given an ID, embedded before another of the same
// ID, disposed of, moved to another window.
TEST(Controls, LookUpByIDFollowsChangesOfTheTree) {
    ScopedWindow w;
    const ControlID id{FourCC("OVCo"), 9};
    // Turns any failed look-up into null, so the expectations below can compare controls directly.
    auto find = [&](WindowRef window) {
        ControlRef found = nullptr;
        return GetControlByID(window, &id, &found) == 0 ? found : nullptr;
    };
    Rect r{0, 0, 20, 20};
    ControlRef pane = nullptr, late = nullptr, early = nullptr;
    CreateUserPaneControl(w, &r, 0, &pane);
    // Looks before any control has the ID: this miss must not be remembered once one is given it.
    EXPECT_EQ(find(w), nullptr);

    CreateCheckBoxControl(w, &r, CFSTR("late"), 0, true, &late);
    SetControlID(late, &id);
    EXPECT_EQ(find(w), late);

    // Embedded in the pane, which comes first in the window: the first in
    // tree order is the one inside it.
    CreateCheckBoxControl(w, &r, CFSTR("early"), 0, true, &early);
    SetControlID(early, &id);
    // Both controls now share the ID. Until it is embedded, early comes after late in the window,
    // so late still wins.
    EXPECT_EQ(find(w), late);
    EmbedControl(early, pane);
    EXPECT_EQ(find(w), early);

    const ControlID other{FourCC("OVCo"), 10};
    // Changing the ID of the control found must uncover the next one that has it.
    SetControlID(early, &other);
    EXPECT_EQ(find(w), late);
    // Given back so that early is again the first match when its pane is disposed of; a stale
    // result would then point to a control that is gone.
    SetControlID(early, &id);
    DisposeControl(pane);  // and what it embeds
    EXPECT_EQ(find(w), late);
    DisposeControl(late);
    EXPECT_EQ(find(w), nullptr);

    // Embedded into a control of another window, it is found there only.
    ScopedWindow second;
    ControlRef holder = nullptr, moved = nullptr;
    CreateUserPaneControl(second, &r, 0, &holder);
    CreateCheckBoxControl(w, &r, CFSTR("moved"), 0, true, &moved);
    SetControlID(moved, &id);
    EXPECT_EQ(find(w), moved);
    EmbedControl(moved, holder);
    EXPECT_EQ(find(w), nullptr);
    EXPECT_EQ(find(second), moved);
}
