/*
 * Checks how dialog controls and the job ticket follow each other: a control's value becomes a
 * choice keyword in the model dictionary, and the PPD's choices and constraints fill and disable
 * menu items. The fixture opens a session on a temporary queue, initializes a context for it and
 * makes a window for the controls. Ticket functions find that context through the session, so it
 * must be initialized before they are called. Records made from the PPD belong to the test.
 */
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "System/System.h"
#include "TestPane.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// Uses the table without LoadData and SaveData, so what the model dictionary holds for an option
// comes from the core and the calls under test, not from a pane script.
class ControlTicketTest : public ::testing::Test {
protected:
    void SetUp() override { start(""); }
    // Can run again within a test to switch to another PPD. Controls, menus and option records
    // made earlier belong to the old window or session and must not be used afterwards.
    void start(const std::string& ppd) {
        ResetTestPane();
        if (window) DisposeWindow(window);
        window = nullptr;
        // Assigning the new fixture directly would build it while the old one still existed, so
        // the old one is destroyed first.
        dialog.reset();  // one temporary root at a time
        dialog = std::make_unique<DialogFixture>(ppd);
        // No pointer to the context is kept: the DialogFixture destructor releases it through the
        // session.
        PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog->session()), 0);
        Rect bounds{100, 100, 400, 500};
        ASSERT_EQ(CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window), noErr);
    }
    void TearDown() override {
        if (window) DisposeWindow(window);
    }
    PMPrintSession session() { return dialog->session(); }
    ppd_file_t* ppd() { return static_cast<ppd_file_t*>(PMSessionGetPPD(session())); }
    std::string model(const char* key) {
        return CFStringUTF8(CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session()), key)));
    }
    bool marked(const char* option, const char* choice) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return ppdIsMarked(ppd(), option, choice);
#pragma GCC diagnostic pop
    }
    // The menu starts empty; the tests fill it from a PPD option.
    ControlRef popup(MenuID id) {
        Rect r{10, 10, 30, 200};
        ControlRef c = nullptr;
        EXPECT_EQ(CreatePopupButtonControl(window, &r, CFSTR("Source"), id, false, 0, 0, 0, &c), noErr);
        MenuRef menu = nullptr;
        EXPECT_EQ(CreateNewMenu(id, 0, &menu), noErr);
        SetControlPopupMenuHandle(c, menu);
        return c;
    }
    std::unique_ptr<DialogFixture> dialog;
    WindowRef window = nullptr;
};

// Owns the record for one scope, so it is deleted even when an ASSERT leaves the test early.
struct Option {
    explicit Option(ppd_file_t* ppd, const char* keyword) : record(CreatePPDUIOption(ppd, keyword)) {}
    ~Option() { DeletePPDUIOption(record); }
    PPDUIOption* record;
};
}  // namespace

TEST_F(ControlTicketTest, CheckBoxAndRadioGroupWriteAndMark) {
    Rect r{10, 10, 30, 200};
    ControlRef box = nullptr;
    ASSERT_EQ(CreateCheckBoxControl(window, &r, CFSTR("Collate"), 0, true, &box), noErr);
    Option collate(ppd(), "Collate");  // False, True
    ASSERT_NE(collate.record, nullptr);

    // The box is off, value 0, which picks choice index 0, False. Record, model and PPD mark have
    // to agree afterwards.
    PDECustomSetJobTicketWithCheckboxArgument(CFSTR("Collate"), box, collate.record, session());
    EXPECT_EQ(model("Collate"), "False");
    EXPECT_EQ(collate.record->markedIndex, 0);
    EXPECT_TRUE(marked("Collate", "False"));
    SetControl32BitValue(box, 1);
    PDECustomSetJobTicketWithCheckboxArgument(CFSTR("Collate"), box, collate.record, session());
    EXPECT_EQ(model("Collate"), "True");  // on: the second choice
    EXPECT_EQ(collate.record->markedIndex, 1);
    EXPECT_TRUE(marked("Collate", "True"));

    // Without the caller's record, or with a control of another kind: nothing.
    SetControl32BitValue(box, 0);
    // The box is now off while the model still says True, so an unwanted write would show up as
    // False.
    PDECustomSetJobTicketWithCheckboxArgument(CFSTR("Collate"), box, nullptr, session());
    EXPECT_EQ(model("Collate"), "True");
    ControlRef group = nullptr;
    ASSERT_EQ(CreateRadioGroupControl(window, &r, &group), noErr);
    PDECustomSetJobTicketWithCheckboxArgument(CFSTR("Collate"), group, collate.record, session());
    EXPECT_EQ(model("Collate"), "True");

    Option slot(ppd(), "OVInputSlot");
    // The maximum is raised first because a control keeps its value within its range.
    SetControl32BitMaximum(group, 6);
    SetControl32BitValue(group, 3);
    // Radio buttons count from 1 and choices from 0: value 3 is index 2, Tray2. A check box needs
    // no such shift.
    PDECustomSetJobTicketWithRadioButtonArgument(CFSTR("OVInputSlot"), group, slot.record, session());
    EXPECT_EQ(model("OVInputSlot"), "Tray2");
    EXPECT_TRUE(marked("OVInputSlot", "Tray2"));
    EXPECT_EQ(slot.record->markedIndex, 2);
}

TEST_F(ControlTicketTest, PopupWritesWithoutMarkingAndResets) {
    ControlRef source = popup(200);
    Option slot(ppd(), "OVInputSlot");
    // No record is passed, so the choices have to come from the session's PPD.
    PDECustomSetPPDItemsForControlArgument(CFSTR("OVInputSlot"), kControlKindPopupButton, source, nullptr, session());
    MenuRef menu = GetControlPopupMenuHandle(source);
    ASSERT_EQ(CountMenuItems(menu), 6);
    CFStringRef text;
    ASSERT_EQ(CopyMenuItemTextAsCFString(menu, 6, &text), noErr);
    EXPECT_EQ(CFStringUTF8(text), "Bypass Tray");
    EXPECT_EQ(GetControl32BitValue(source), 1);  // the default, Auto
    EXPECT_EQ(GetControl32BitMaximum(source), 6);

    SetControl32BitValue(source, 3);
    PDECustomSetJobTicketWithPopupButtonArgument(CFSTR("OVInputSlot"), source, nullptr, session());
    EXPECT_EQ(model("OVInputSlot"), "Tray2");
    EXPECT_TRUE(marked("OVInputSlot", "Auto"));  // the PPD's marks are left alone
    EXPECT_FALSE(marked("OVInputSlot", "Tray2"));
    // With a record the chosen index is kept there: popup value 3 gives markedIndex 2.
    PDECustomSetJobTicketWithPopupButtonArgument(CFSTR("OVInputSlot"), source, slot.record, session());
    EXPECT_EQ(slot.record->markedIndex, 2);
    // The popup still has a valid value, but the PPD has no such option, so no key may appear in
    // the model.
    PDECustomSetJobTicketWithPopupButtonArgument(CFSTR("NoSuchOption"), source, nullptr, session());
    EXPECT_FALSE(CFDictionaryContainsKey(PDECoreGetModelDictionary(session()), "NoSuchOption"));

    Rect r{40, 10, 60, 200};
    ControlRef box = nullptr;
    ASSERT_EQ(CreateCheckBoxControl(window, &r, CFSTR("Collate"), 0, true, &box), noErr);
    PDECustomSetPPDItemsForControlArgument(CFSTR("Collate"), kControlKindCheckBox, box, nullptr, session());
    EXPECT_EQ(GetControl32BitValue(box), 1);  // default True is the second choice
}

TEST_F(ControlTicketTest, InstallableOptionsDisableMenuItems) {
    // The bundled queue has no finisher installed: the staples are ruled out.
    ControlRef staple = popup(201);
    Option option(ppd(), "StapleOption");
    ASSERT_NE(option.record, nullptr);
    RebuildPopupMenuWithPPDOption(staple, option.record);
    MenuRef menu = GetControlPopupMenuHandle(staple);
    DisableMenuItemsWithInstallableOption(menu, option.record, session());
    for (MenuItemIndex i = 1; i <= CountMenuItems(menu); ++i) {
        CFStringRef key = PPDUIOptionIndexToKey(option.record, i - 1);
        // Menu items count from 1 and choices from 0, hence i - 1. Only the choice None may stay
        // enabled.
        EXPECT_EQ(IsMenuItemEnabled(menu, i), CFStringUTF8(key) == "None") << CFStringUTF8(key);
    }
    // Item 0 means the menu as a whole. It stays enabled because single choices are ruled out, not
    // the option.
    EXPECT_TRUE(IsMenuItemEnabled(menu, 0));
}

TEST_F(ControlTicketTest, InstallableConstraintWithoutOrWithUnknownSecondChoice) {
    const std::string ppdText = ReadFile(BundledPPD());
    // The item states of the paper-source menu under a variant of the queue's PPD.
    auto states = [&](const std::string& constraint) {
        std::string text = ppdText;
        // The new line goes in front of the first existing constraint, so the PPD's own
        // constraints still apply.
        text.insert(text.find("*UIConstraints:"), constraint);
        // The process id keeps test programs that run at the same time from overwriting each
        // other's variant.
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("variant-" + std::to_string(getpid()) + ".ppd")).string();
        WriteFile(path, text);
        start(path);  // the new root takes a copy of the variant
        std::filesystem::remove(path);
        ControlRef source = popup(202);
        Option slot(ppd(), "OVInputSlot");
        RebuildPopupMenuWithPPDOption(source, slot.record);
        MenuRef menu = GetControlPopupMenuHandle(source);
        DisableMenuItemsWithInstallableOption(menu, slot.record, session());
        std::vector<bool> enabled;
        // Entry 0 is the state of the whole menu and the items follow from 1, so six trays give
        // seven entries.
        for (MenuItemIndex i = 0; i <= CountMenuItems(menu); ++i) enabled.push_back(IsMenuItemEnabled(menu, i));
        return enabled;
    };
    const std::vector<bool> plain = states("");
    // Shows that the menu is enabled without the added line; otherwise the next check could pass
    // for another reason.
    ASSERT_TRUE(plain[0]);
    // No second choice: the whole option is ruled out.
    EXPECT_FALSE(states("*UIConstraints: *OptionFinisher None *OVInputSlot\n")[0]);
    // A second choice the option does not have rules out nothing.
    EXPECT_EQ(states("*UIConstraints: *OptionFinisher None *OVInputSlot NoSuchTray\n"), plain);
}
