// The PPD UIConstraints pass through the pane of PPDPassPane.h; each test
// gives the queue's PPD its own UIConstraints lines.  Controls: 10 MediaType
// (Plain, Thick, Transparency, Label) with its title 15, 11 Duplex (None,
// DuplexNoTumble, DuplexTumble), 12 Staple, 13 InputSlot (Auto, Tray1,
// Bypass), 14 OutputBin (Upper, Lower).  ColorModel and PageSize are options
// of the PPD that no control of the pane shows.
#include "PPDPassPane.h"

#include "PDECustomTicket.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* const kMedia[] = {"Plain", "Thick", "Transparency", "Label"};

TEST(ConstraintPPD, EmptySecondChoiceDisablesTheControlWhateverItHolds) {
    PPDPassDialog d("*UIConstraints: *ColorModel Gray *MediaType\n");
    ASSERT_EQ(d.initializeResult(), 0);
    // ColorModel is no key of the pane; the constraint reaches the pane
    // through its option2.
    EXPECT_EQ(d.pane().count, 1);
    const struct {
        const char* colorModel;  // in the model dictionary (none: the PPD's mark decides)
        SInt32 media;
        bool disabled;
    } cases[] = {
        {"Gray", 1, true}, {"Gray", 3, true}, {"Color", 3, false}, {nullptr, 1, false}, {"Gray", 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colorModel ? c.colorModel : "<none>") + " " + std::to_string(c.media));
        d.setModel("ColorModel", c.colorModel);
        d.choose(10, c.media);
        d.update();
        EXPECT_EQ(d.enabled(10), !c.disabled);
        EXPECT_EQ(d.enabled(15), !c.disabled) << "the related title";
        EXPECT_EQ(d.value(10), c.media) << "the selection stays";
        EXPECT_EQ(d.model("MediaType"), kMedia[c.media - 1]);
    }
    // Without a value in the model dictionary the choice the PPD marks
    // stands for ColorModel.
    d.setModel("ColorModel", nullptr);
    PDECustomMarkPPDChoice(d.session(), CFSTR("ColorModel"), CFSTR("Gray"));
    d.update();
    EXPECT_FALSE(d.enabled(10));
}

// An empty choice1 is compared as written: the constraint acts only while
// option1's value is the empty text, never for a real choice.
TEST(ConstraintPPD, EmptyFirstChoiceActsOnlyOnAnEmptyValue) {
    PPDPassDialog d("*UIConstraints: *ColorModel *MediaType Label\n");
    ASSERT_EQ(d.initializeResult(), 0);
    const struct {
        const char* colorModel;
        bool labelDisabled;
    } cases[] = {{nullptr, false}, {"Gray", false}, {"Color", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colorModel ? std::string("\"") + c.colorModel + "\"" : "<none>");
        d.setModel("ColorModel", c.colorModel);
        d.update();
        EXPECT_EQ(d.itemEnabled(10, 4), !c.labelDisabled);
        for (SInt32 item = 1; item <= 3; ++item) EXPECT_TRUE(d.itemEnabled(10, item)) << item;
        EXPECT_TRUE(d.enabled(10));
    }
}

TEST(ConstraintPPD, PageSizeIsTheDocumentsPaperUnlessTheModelHoldsOne) {
    PPDPassDialog d("*UIConstraints: *PageSize A5 *MediaType Transparency\n");
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_EQ(d.model("PageSize"), "<none>");
    const struct {
        const char* name;
        double width, length;
        const char* model;
        bool disabled;
    } cases[] = {
        {"A5 sheet", 420, 595, nullptr, true},
        {"A4 sheet", 595, 842, nullptr, false},
        {"A4 sheet, A5 in the model", 595, 842, "A5", true},
        {"A5 sheet, Letter in the model", 420, 595, "Letter", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        d.setPaper(c.width, c.length);
        d.setModel("PageSize", c.model);
        d.update();
        EXPECT_EQ(d.itemEnabled(10, 3), !c.disabled);
    }
}

TEST(ConstraintPPD, CheckBoxShowingTheForbiddenChoiceIsSwitchedAndDisabled) {
    PPDPassDialog d("*UIConstraints: *MediaType Transparency *Staple True\n");
    ASSERT_EQ(d.initializeResult(), 0);
    d.choose(12, 1);
    ASSERT_EQ(d.model("Staple"), "True");
    d.choose(10, 2);  // Thick: no constraint
    d.update();
    EXPECT_TRUE(d.enabled(12));
    EXPECT_EQ(d.value(12), 1);

    d.choose(10, 3);  // Transparency
    d.update();
    EXPECT_FALSE(d.enabled(12));
    EXPECT_EQ(d.value(12), 0);
    EXPECT_EQ(d.model("Staple"), "False");

    // Showing the allowed choice it stays, and is disabled all the same.
    d.update();
    EXPECT_FALSE(d.enabled(12));
    EXPECT_EQ(d.value(12), 0);
    EXPECT_EQ(d.model("Staple"), "False");

    d.choose(10, 1);
    d.update();
    EXPECT_TRUE(d.enabled(12));
}

TEST(ConstraintPPD, RadioButtonOfTheForbiddenChoice) {
    const struct {
        const char* name;
        const char* constraints;
        bool button2, groupEnabled;
    } cases[] = {
        {"one button goes", "*UIConstraints: *MediaType Label *Duplex DuplexTumble\n", true, true},
        {"one button is left",
         "*UIConstraints: *MediaType Label *Duplex DuplexTumble\n"
         "*UIConstraints: *MediaType Label *Duplex DuplexNoTumble\n",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PPDPassDialog d(c.constraints);
        ASSERT_EQ(d.initializeResult(), 0);
        d.choose(11, 3);
        ASSERT_EQ(d.model("Duplex"), "DuplexTumble");
        d.choose(10, 4);  // Label
        d.update();
        EXPECT_FALSE(d.itemEnabled(11, 3));
        EXPECT_EQ(d.itemEnabled(11, 2), c.button2);
        EXPECT_EQ(d.itemEnabled(11, 1), c.groupEnabled) << "a button reads disabled in a disabled group";
        EXPECT_EQ(d.value(11), 1);
        EXPECT_EQ(d.model("Duplex"), "None");
        EXPECT_EQ(d.enabled(11), c.groupEnabled);

        // Another media: everything comes back, the selection stays.
        d.choose(10, 1);
        d.update();
        for (SInt32 button = 1; button <= 3; ++button) EXPECT_TRUE(d.itemEnabled(11, button)) << button;
        EXPECT_TRUE(d.enabled(11));
        EXPECT_EQ(d.value(11), 1);
    }
}

TEST(ConstraintPPD, PopupSelectionMovesOffTheForbiddenChoice) {
    PPDPassDialog d("*UIConstraints: *OutputBin Lower *InputSlot Tray1\n");
    ASSERT_EQ(d.initializeResult(), 0);
    // Not the selected choice: only its item goes.
    d.choose(13, 3);  // Bypass
    d.choose(14, 2);  // Lower
    d.update();
    EXPECT_FALSE(d.itemEnabled(13, 2));
    EXPECT_EQ(d.value(13), 3);
    EXPECT_EQ(d.model("InputSlot"), "Bypass");
    EXPECT_TRUE(d.enabled(13));

    // The selected choice: the selection moves to the first item left and the
    // ticket follows.
    d.choose(13, 2);
    d.update();
    EXPECT_FALSE(d.itemEnabled(13, 2));
    EXPECT_EQ(d.value(13), 1);
    EXPECT_EQ(d.model("InputSlot"), "Auto");
    EXPECT_TRUE(d.enabled(13));
}

TEST(ConstraintPPD, PopupWithoutAnItemLeftShowsItemOneDisabled) {
    PPDPassDialog d("*UIConstraints: *MediaType Label *OutputBin Lower\n"
                    "*UIConstraints: *MediaType Label *OutputBin Upper\n");
    ASSERT_EQ(d.initializeResult(), 0);
    d.choose(14, 2);  // Lower
    d.choose(10, 4);  // Label
    d.update();
    EXPECT_FALSE(d.itemEnabled(14, 1));
    EXPECT_FALSE(d.itemEnabled(14, 2));
    EXPECT_EQ(d.value(14), 1);
    EXPECT_FALSE(d.enabled(14));
    // Item 1 is written although forbidden: there is no choice left to write.
    EXPECT_EQ(d.model("OutputBin"), "Upper");
}

// Constraints beyond the first 4096 of the PPD never reach a pane's list.
TEST(ConstraintPPD, OnlyTheFirst4096ConstraintsReachTheList) {
    std::string lines;
    for (int i = 0; i < kPPDConstraintListMax - 1; ++i) lines += "*UIConstraints: *ColorModel Gray *PageSize A5\n";
    lines += "*UIConstraints: *ColorModel Color *MediaType Transparency\n";  // the 4096th
    lines += "*UIConstraints: *ColorModel Color *MediaType Label\n";         // the 4097th
    PPDPassDialog d(lines);
    ASSERT_EQ(d.initializeResult(), 0);
    EXPECT_EQ(d.context()->ppdConstraints.count, kPPDConstraintListMax + 1) << "the copy holds them all";
    EXPECT_EQ(d.pane().count, 1);
    EXPECT_FALSE(d.itemEnabled(10, 3));
    EXPECT_TRUE(d.itemEnabled(10, 4));
}

// Within one pass option1 is read once: a later constraint on the same
// option1 is answered from the pass's cache, even after an earlier
// constraint moved that option's selection.
TEST(ConstraintPPD, ARepeatedOption1IsAnsweredFromThePassCache) {
    PPDPassDialog d("*UIConstraints: *MediaType Thick *InputSlot Bypass\n"
                    "*UIConstraints: *InputSlot Tray1 *MediaType Thick\n"
                    "*UIConstraints: *MediaType Thick *OutputBin Lower\n");
    ASSERT_EQ(d.initializeResult(), 0);
    d.choose(10, 2);  // Thick
    d.choose(13, 2);  // Tray1
    d.update();
    EXPECT_FALSE(d.itemEnabled(13, 3));
    EXPECT_EQ(d.model("MediaType"), "Plain") << "moved off Thick by the second constraint";
    EXPECT_FALSE(d.itemEnabled(14, 2)) << "the third still saw Thick";

    // The next pass reads Plain.
    d.update();
    EXPECT_TRUE(d.itemEnabled(13, 3));
    EXPECT_TRUE(d.itemEnabled(14, 2));
}

// The list is made at the first update and kept; every list made in the
// dialog has a node in the context's chain until the pane releases them.
TEST(ConstraintPPD, ListIsMadeOnceAndTheChainFollowsTheLists) {
    PPDPassDialog d("*UIConstraints: *ColorModel Gray *PageSize A5\n"
                    "*UIConstraints: *MediaType Label *Duplex DuplexTumble\n"
                    "*UIConstraints: *PageSize A5 *ColorModel Gray\n"
                    "*UIConstraints: *PageSize Letter *OutputBin Lower\n");
    ASSERT_EQ(d.initializeResult(), 0);
    d.update();
    d.update();
    EXPECT_GE(d.pane().updates, 3);
    EXPECT_EQ(d.pane().listsMade, 1);
    ASSERT_EQ(d.pane().count, 2);
    EXPECT_STREQ(d.pane().list[0].option2, "Duplex");
    EXPECT_STREQ(d.pane().list[1].choice1, "Letter");
    EXPECT_EQ(d.context()->ppdConstraints.count, 4);
    EXPECT_EQ(d.context()->ppdConstraintChain.count, 1);

    SInt32 count = 0;
    ppd_const_t* second = CreateUIConstrainstPPDListForEveryUserPaneArgument(kPPDPassKeys, &count, d.session());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(d.context()->ppdConstraintChain.count, 2);
    EXPECT_EQ(d.context()->ppdConstraintChain.first->next->constraints, second);
    EXPECT_EQ(d.context()->ppdConstraintChain.first->next->previous, d.context()->ppdConstraintChain.first);
    EXPECT_EQ(ReleaseUIConstrainstPPDListForEveryUserPaneArgument(d.session()), 0);
    EXPECT_EQ(d.context()->ppdConstraintChain.count, 0);
    EXPECT_EQ(d.context()->ppdConstraintChain.first, nullptr);
    std::free(second);

    // A key table with no rows picks nothing, and is still a list.
    const SetupPPDKeyEntry none[] = {{"", 0, nullptr}};
    ppd_const_t* empty = CreateUIConstrainstPPDListForEveryUserPaneArgument(none, &count, d.session());
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(count, 0);
    std::free(empty);  // its node goes with the context
}

// Constraints between options no control shows give the pane an empty
// list: nothing changes, and the list's node goes with the dialog.
TEST(ConstraintPPD, ConstraintsOfOtherOptionsLeaveAnEmptyList) {
    PPDPassDialog d("*UIConstraints: *ColorModel Gray *PageSize A5\n");
    ASSERT_EQ(d.initializeResult(), 0);
    d.setModel("ColorModel", "Gray");
    d.update();
    EXPECT_NE(d.pane().list, nullptr);
    EXPECT_EQ(d.pane().count, 0);
    EXPECT_EQ(d.context()->ppdConstraintChain.count, 1);
    for (SInt32 id : {10, 11, 12, 13, 14, 15}) EXPECT_TRUE(d.enabled(id)) << id;
}

}  // namespace
