// The pieces the tray detail views share: the item states of a paper-source
// pop-up and the PPD defaults for what a source lacks.
#include "PDEPPDOption.h"
#include "PDETrayInfo.h"
#include "TrayDialog.h"

#include <gtest/gtest.h>


#include <array>
#include <memory>

TEST(TrayInfo, PopupItemStatesStayInsideTheBuffer) {
    WindowRef window = nullptr;
    Rect bounds{0, 0, 100, 200};
    ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window), 0);
    ControlRef popup = nullptr;
    Rect place{10, 10, 30, 190};
    ASSERT_EQ(CreatePopupButtonControl(window, &place, nullptr, -12345, false, 0, 0, 0, &popup), 0);
    MenuRef menu = nullptr;
    CreateNewMenu(-12345, 0, &menu);
    for (const char* item : {"Auto", "Tray 1", "Tray 2", "Tray 3", "Tray 4"})
        AppendMenuItemTextWithCFString(menu, CFSTR(item), 0, 0, nullptr);
    SetControlPopupMenuHandle(popup, menu);
    DisableMenuItem(menu, 3);
    DisableMenuItem(menu, 5);

    std::array<UInt8, 8> states;
    states.fill(9);
    EXPECT_EQ(GetPopupButtonItemState(popup, 0, states.data(), states.size()), 5);
    EXPECT_EQ(states, (std::array<UInt8, 8>{1, 1, 0, 1, 0, 9, 9, 9}));
    // A buffer shorter than the menu takes what fits.
    states.fill(9);
    EXPECT_EQ(GetPopupButtonItemState(popup, 0, states.data(), 3), 3);
    EXPECT_EQ(states, (std::array<UInt8, 8>{1, 1, 0, 9, 9, 9, 9, 9}));
    // No menu, no buffer: nothing.
    ControlRef bare = nullptr;
    ASSERT_EQ(CreateStaticTextControl(window, &place, CFSTR("x"), nullptr, &bare), 0);
    EXPECT_EQ(GetPopupButtonItemState(bare, 0, states.data(), states.size()), 0);
    EXPECT_EQ(GetPopupButtonItemState(popup, 0, nullptr, 8), 0);
    EXPECT_EQ(GetPopupButtonItemState(nullptr, 0, states.data(), states.size()), 0);
    EXPECT_EQ(states[0], 1);
    DisposeWindow(window);
}

TEST(TrayInfo, EmptyFieldsTakeTheirOptionsDefault) {
    PPDFile ppd = OpenTrayUnitPPD();
    ASSERT_TRUE(ppd);
    std::array<std::unique_ptr<PPDUIOption>, kTrayInfoOptionCount> owned;
    TrayInfoOptions options{};
    for (size_t i = 0; i < kTrayInfoOptionCount; ++i) {
        owned[i].reset(CreatePPDUIOption(ppd.get(), kTrayInfoOptionKeywords[i]));
        options[i] = owned[i].get();
    }
    options[kTrayInfoPrepunched] = nullptr;  // a PPD without the option

    TrayInfoItem item{.enabled = 1, .index = 2, .inputSlot = CFSTR("Tray2"), .mediaType = CFSTR("")};
    item.mediaWeight = CFSTR("Weight3");
    ValidateTrayTicketItem(options, &item);
    EXPECT_EQ(CFStringUTF8(item.inputSlot), "Tray2");
    EXPECT_EQ(CFStringUTF8(item.mediaType), "Plain");  // an empty text is empty too
    EXPECT_EQ(CFStringUTF8(item.mediaColor), "White");
    EXPECT_EQ(item.prepunched, nullptr);
    EXPECT_EQ(CFStringUTF8(item.mediaWeight), "Weight3");

    TrayInfoItem body{};
    ValidateTrayTicketItem(options, &body);
    ValidateTrayTicketItem(options, nullptr);
    EXPECT_EQ(CFStringUTF8(body.inputSlot), "Auto");
    // The record's keywords are its own: the options can go.
    for (auto& o : owned) o.reset();
    EXPECT_EQ(CFStringUTF8(body.mediaType), "Plain");
}
