// The PPD's own UIConstraints acting on the Output main panel: a constraint
// between the output method and offset or collate disables the second
// control and, when the model dictionary held the forbidden choice, flips
// it and writes the other choice.
#include "OutputDialog.h"

#include "PDECoreFrame.h"
#include "PDECustomTicket.h"

#include <gtest/gtest.h>

namespace {

constexpr SInt32 kMethod = 1002, kOffset = 1006, kCollate = 1007;

const char* const kConstraints =
    "*UIConstraints: *OutputMethod Wait *Offset True\n"
    "*UIConstraints: *Offset True *OutputMethod Wait\n"
    "*UIConstraints: *OutputMethod AuthPrint *OVCollate\n"
    "*UIConstraints: *OVCollate *OutputMethod AuthPrint\n";

}  // namespace

TEST(OutputPPDConstraints, TheOutputMethodRulesOutOffsetAndCollate) {
    OutputDialog d({}, true, kConstraints);
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod), offset = d.control(kOffset), collate = d.control(kCollate);
    ASSERT_TRUE(method && offset && collate);

    // Offset on: the method it rules out cannot be chosen.
    UIClickControl(offset);
    ASSERT_EQ(d.model("Offset"), "True");
    MenuRef menu = GetControlPopupMenuHandle(method);
    EXPECT_FALSE(IsMenuItemEnabled(menu, ItemOf(method, "Wait")));
    UIClickControl(offset);
    EXPECT_TRUE(IsMenuItemEnabled(menu, ItemOf(method, "Wait")));

    // That method chosen: offset is disabled; when the model dictionary
    // then holds the forbidden choice, the box flips off and the other
    // choice is written.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Wait")), 0);
    EXPECT_EQ(d.model("OutputMethod"), "Wait");
    EXPECT_FALSE(IsControlEnabled(offset));
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "Offset", CFSTR("True"));
    SetControl32BitValue(offset, 1);
    PDECoreUpdateArgument(0, d.session());
    EXPECT_EQ(GetControl32BitValue(offset), 0);
    EXPECT_FALSE(IsControlEnabled(offset));
    EXPECT_EQ(d.model("Offset"), "False");
    EXPECT_TRUE(IsControlEnabled(collate));

    // An empty second choice: collate is disabled whatever it holds, and
    // keeps its value.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Authenticated Print")), 0);
    EXPECT_FALSE(IsControlEnabled(collate));
    EXPECT_EQ(GetControl32BitValue(collate), 1);
    EXPECT_EQ(d.model("OVCollate"), "True");

    // Back to normal printing: both come back.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
    EXPECT_TRUE(IsControlEnabled(offset));
    EXPECT_TRUE(IsControlEnabled(collate));
}
