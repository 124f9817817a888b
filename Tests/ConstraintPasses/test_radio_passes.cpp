// The radio-group paths of the compiled-rule pass: a sub-dialog window of
// its own beside the panel of PassesPane.h, with a radio group (30) of the
// first three OutputMethod choices (Off, Secure, Store) and its title (31)
// as related control.
#include "PassesPane.h"

#include "PDEConstraintPasses.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

namespace {

const SInt32 kTitle[] = {31};
const RelatedControlList kRadioRelated{1, kTitle};
// run() passes a count of 1, so the closing row with the empty key is not counted.
const SetupPPDKeyEntry kRadioKeys[] = {{"OutputMethod", 30, &kRadioRelated}, {"", 0, nullptr}};
// Value 2 is compared with the group's button number, and button 2 stands for Secure.
const Feature kRadioOnSecure[1] = {F("OutputMethod", "", 2, IDENT_EQU)};

// The dialog d supplies the session and the ticket, while the radio group lives in a second window
// with its own control table and key rows. run() hands the pass this window and these tables in
// place of the panel's, although both name the same key, OutputMethod.
class RadioPasses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(d.initializeResult(), 0);
        ppd_file_t* ppd = nullptr;
        GetPPDReference(d.session(), &ppd);
        option = CreatePPDUIOption(ppd, "OutputMethod");
        ASSERT_NE(option, nullptr);
        Rect bounds{100, 100, 300, 500};
        ASSERT_EQ(CreateNewWindow(kMovableModalWindowClass, 0, &bounds, &window), 0);
        ControlRef root = nullptr;
        GetRootControl(window, &root);
        Rect r{10, 10, 30, 390};
        ASSERT_EQ(CreateRadioGroupControl(window, &r, &group), 0);
        // The buttons are made in the order of the choices, so button 1 is Off, 2 is Secure and 3
        // is Store. A Rect is top, left, bottom, right: the buttons sit side by side with left
        // edges at 10, 130 and 250.
        for (SInt16 i = 0; i < 3; ++i) {
            Rect b{10, SInt16(10 + 120 * i), 30, SInt16(120 + 120 * i)};
            ControlRef button = nullptr;
            ASSERT_EQ(CreateRadioButtonControl(window, &b, CFSTR("choice"), 0, true, &button), 0);
            // Embedding makes the button part of the group. After three of them the group's
            // maximum is 3, which is checked below before a test relies on the numbers.
            EmbedControl(button, group);
        }
        ASSERT_EQ(GetControl32BitMaximum(group), 3);
        Rect t{40, 10, 56, 200};
        ASSERT_EQ(CreateStaticTextControl(window, &t, CFSTR("Output:"), nullptr, &title), 0);
        // The tables name controls by id, so both controls need theirs before the first pass.
        for (auto [control, id] : {std::pair{group, 30}, std::pair{title, 31}}) {
            ControlID cid{kPaneSignature, id};
            SetControlID(control, &cid);
        }
        // Filled last, because the row of the group keeps the option pointer made above.
        table = {{{30, -1, kControlKindRadioGroup, CFSTR("OutputMethod"), -1, option},
                  {31, -1, kControlKindStaticText, nullptr, -1, nullptr}}};
    }
    void TearDown() override {
        // TearDown also runs when an assertion stopped SetUp early, and then there may be no
        // window yet.
        if (window) DisposeWindow(window);
        DeletePPDUIOption(option);
    }
    // The user's choice of button n, written as the dialog's handler would.
    void choose(SInt32 n) {
        // Both steps are needed: setting the control leaves the ticket on the former choice, and a
        // keyword rule goes by the ticket.
        SetControl32BitValue(group, n);
        PDECustomSetJobTicketWithRadioButtonArgument(CFSTR("OutputMethod"), group, option, d.session());
    }
    // Takes the list by value, so the closing record is added to a copy. Only the compiled-rule
    // pass runs here, without the core update or the plist pass.
    void run(std::vector<ConstraintRule> rules) {
        ConstraintRule end{};
        end.instruction = MAIN_OPERATOR_MIN;
        rules.push_back(end);
        UpdateUIConstraintsSOLIDArgument(table.data(), SInt32(table.size()), rules.data(), kRadioKeys, 1, window,
                                         d.session());
    }
    bool buttonEnabled(SInt32 n) const {
        ControlRef button = nullptr;
        // A button that cannot be found counts as disabled.
        return GetIndexedSubControl(group, UInt16(n), &button) == 0 && IsControlEnabled(button);
    }
    // Names the button by number, with an empty item text.
    static ConstraintRule DisableItem(SInt32 item) {
        return Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "", item, IDENT_NONE),
                    kGreyOut);
    }
    // Names the button by choice keyword, with -1 as the number. The two forms differ in what
    // happens to the related title when the group is disabled.
    static ConstraintRule DisableChoice(const char* choice) {
        return Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE),
                    F("OutputMethod", choice, -1, IDENT_NONE), kGreyOut);
    }

    PassesDialog d;
    PPDUIOption* option = nullptr;
    WindowRef window = nullptr;
    ControlRef group = nullptr, title = nullptr;
    std::array<ControlTableEntry, 2> table{};
};

// When the selected button is disabled the group goes to the first enabled one: from 2 to 1, or
// from Store to Secure when Off is disabled too. With one button or none left the whole group is
// disabled. With none left it falls back to button 1 and "Off", although that choice is disabled
// as well.
TEST_F(RadioPasses, DisabledButtonsMoveTheSelectionAndTheTicketFollows) {
    const struct {
        const char* name;
        std::vector<ConstraintRule> rules;
        SInt32 chosen;
        std::array<bool, 3> buttons;  // enabled after the pass (in an enabled group)
        SInt32 value;
        const char* ticket;
        bool groupEnabled;
        bool titleEnabled;  // a group disabled by item number keeps its related controls
    } cases[] = {
        {"by number, not the selected one", {DisableItem(3)}, 2, {true, true, false}, 2, "Secure", true, true},
        {"by number, the selected one", {DisableItem(2)}, 2, {true, false, true}, 1, "Off", true, true},
        {"by number, one button left", {DisableItem(2), DisableItem(3)}, 1, {true, false, false}, 1, "Off", false,
         true},
        {"by keyword, the selected one", {DisableChoice("Store")}, 3, {true, true, false}, 1, "Off", true, true},
        {"by keyword, one button left", {DisableChoice("Off"), DisableChoice("Store")}, 3, {false, true, false}, 2,
         "Secure", false, false},
        {"by keyword, no button left", {DisableChoice("Off"), DisableChoice("Secure"), DisableChoice("Store")}, 3,
         {false, false, false}, 1, "Off", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row makes its choice anew, since the pass of the row before may have moved the
        // selection and the ticket.
        choose(c.chosen);
        run(c.rules);
        EXPECT_EQ(GetControl32BitValue(group), c.value);
        EXPECT_EQ(d.model("OutputMethod"), c.ticket);
        EXPECT_EQ(IsControlEnabled(group), c.groupEnabled);
        EXPECT_EQ(IsControlEnabled(title), c.titleEnabled) << "the related title";
        if (c.groupEnabled) {
            for (SInt32 n = 1; n <= 3; ++n) EXPECT_EQ(buttonEnabled(n), c.buttons[size_t(n - 1)]) << n;
        }

        // The next update without rules enables the group and every button.
        run({});
        EXPECT_TRUE(IsControlEnabled(group));
        for (SInt32 n = 1; n <= 3; ++n) EXPECT_TRUE(buttonEnabled(n)) << n;
    }
}

TEST_F(RadioPasses, ValueChangesSetTheGroupAndWriteTheTicket) {
    // The object feature carries the new value: 2 selects button 2, and the ticket gets its
    // keyword, Secure.
    ConstraintRule event = Rule(M_OPE_VRCHG, kAlways, F("OutputMethod", "", 2, IDENT_EVENT),
                                F("OutputMethod", "x", 0, IDENT_NONE), kGreyOut);
    // IDENT_COPY takes the value from the key named in the item text. That key holds "Store",
    // which is button 3.
    ConstraintRule copy = Rule(M_OPE_VRCHG, kAlways, F("OutputMethod", "CopySource", 0, IDENT_COPY),
                               F("OutputMethod", "x", 0, IDENT_NONE), kGreyOut);
    // With -1 as the number the item text is the choice itself, so "Secure" has to be turned into
    // button 2.
    ConstraintRule text = Rule(M_OPE_VRCHG, kAlways, F("OutputMethod", "Secure", -1, IDENT_EVENT),
                               F("OutputMethod", "x", 0, IDENT_NONE), kGreyOut);
    // The key to copy from is put straight into the model dictionary and has to be there before
    // the copy rule runs.
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "CopySource", CFSTR("Store"));
    const struct {
        const char* name;
        const ConstraintRule& rule;
        SInt32 value;
        const char* ticket;
    } cases[] = {
        {"a fixed button", event, 2, "Secure"},
        {"copied from another key", copy, 3, "Store"},
        {"a fixed choice keyword", text, 2, "Secure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects button 1, so the final value can only come from the rule.
        choose(1);
        run({c.rule});
        EXPECT_EQ(GetControl32BitValue(group), c.value);
        EXPECT_EQ(d.model("OutputMethod"), c.ticket);
        EXPECT_FALSE(IsControlEnabled(group)) << "greyed out after the change";
        EXPECT_FALSE(IsControlEnabled(title));
    }
}

// A condition on the group's key reads the group's button number.
TEST_F(RadioPasses, ConditionReadsTheSelectedButton) {
    const ConstraintRule rule = Rule(M_OPE_VRCHG, kRadioOnSecure, F("OutputMethod", "", 0, IDENT_NONE),
                                     F("", "", 0, IDENT_NONE), kGreyOut);
    // The group is greyed out at n = 2 only. At n = 3 it starts out disabled by the pass before,
    // so the pass also has to enable it again once the condition is false.
    for (SInt32 n = 1; n <= 3; ++n) {
        choose(n);
        run({rule});
        EXPECT_EQ(IsControlEnabled(group), n != 2) << n;
    }
}

}  // namespace
