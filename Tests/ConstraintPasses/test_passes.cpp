// The constraint passes over the panel of PassesPane.h; each test gives it
// its own rule table.
#include "PassesPane.h"

#include "CF/PropertyList.h"
#include "PDEConstraintTable.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The id 1 picks the text stored under "HINT_001".
const ConstraintOption kHint1[] = {{O_OPE_HINT, 1}};

// The rule names only OutputMethod and its change feature is empty, so it greys out without
// setting a value. Controls 12 and 13 follow because the key row of OutputMethod lists them as
// related. Collate is only read by the condition, so it has to stay enabled in every row.
TEST(ConstraintPasses, CompiledRuleGreysOutItsTargetAndRelatedControls) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const std::vector<ConstraintRule> rules = {
        Rule(M_OPE_VRCHG, kCollateOn, F("OutputMethod", "", 0, IDENT_NONE), F("", "", 0, IDENT_NONE), kGreyOut)};
    // The third row repeats the first, so greying out is also checked after an update that enabled
    // the controls again.
    struct Case {
        SInt32 collate;
        bool greyed;
    } cases[] = {{1, true}, {0, false}, {1, true}};
    for (const Case& c : cases) {
        SetControl32BitValue(d.control(11), c.collate);
        d.update(rules);
        SCOPED_TRACE("Collate " + std::to_string(c.collate));
        for (SInt32 id : {10, 12, 13}) EXPECT_EQ(d.enabled(id), !c.greyed) << id;
        EXPECT_TRUE(d.enabled(11));
    }
    SetControl32BitValue(d.control(11), 1);
    d.update(rules);
    const std::string dump = UIDumpWindow(d.window());
    for (const char* line : {"popb OVOu/10 value=3 min=1 max=7 enabled=off", "eutx OVOu/12", "OVOu/11"}) {
        // The pop-up's entry also pins value 3 and the range 1 to 7: greying out leaves the
        // selection and the menu as they were.
        const size_t at = dump.find(line);
        ASSERT_NE(at, std::string::npos) << line << "\n" << dump;
        // Cuts the match down to its own line of the dump; otherwise an "enabled=off" of a later
        // control could satisfy the check.
        const std::string row = dump.substr(at, dump.find('\n', at) - at);
        // Collate is the one row expected to be on. It is compared as std::string because line is
        // a plain pointer.
        EXPECT_NE(row.find(std::string(line) == "OVOu/11" ? "enabled=on" : "enabled=off"), std::string::npos) << row;
    }
}

// In a value change the object feature carries the new value: IDENT_EVENT with 3 selects item 3.
// The grey-out option applies to the same control, so the change has to reach both the control and
// the ticket although the pop-up ends up disabled.
TEST(ConstraintPasses, ValueChangeWritesTheTicketAndGreysOut) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // Collate on: OutputMethod becomes its third item (Store), then greyed.
    const std::vector<ConstraintRule> rules = {
        Rule(M_OPE_VRCHG, kCollateOn, F("OutputMethod", "", 3, IDENT_EVENT), F("OutputMethod", "x", 0, IDENT_NONE),
             kGreyOut)};
    SetControl32BitValue(d.control(11), 1);
    d.update(rules);
    EXPECT_EQ(GetControl32BitValue(d.control(10)), 3);
    // The ticket holds the choice's keyword and not the item number, so item 3 reads back as
    // "Store".
    EXPECT_EQ(d.model("OutputMethod"), "Store");
    EXPECT_FALSE(d.enabled(10));
}

// These rules name a menu item by its number, counted from 1, with an empty item text in the
// change feature. The pop-up starts on item 3, which is disabled along with item 1, so it moves to
// 2 and the ticket changes from Store to Secure.
TEST(ConstraintPasses, MenuItemDisableMovesThePopupAndTheTicketFollows) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_EQ(GetControl32BitValue(d.control(10)), 3);  // Store in Box, the customisation's default
    // Items 1 and 3 go: the pop-up moves to the first item left, Secure.
    const std::vector<ConstraintRule> rules = {
        Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "", 1, IDENT_NONE),
             kGreyOut),
        Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "", 3, IDENT_NONE),
             kGreyOut)};
    d.update(rules);
    EXPECT_FALSE(d.itemEnabled(1));
    EXPECT_FALSE(d.itemEnabled(3));
    EXPECT_TRUE(d.itemEnabled(2));
    EXPECT_EQ(GetControl32BitValue(d.control(10)), 2);
    EXPECT_EQ(d.model("OutputMethod"), "Secure");
    // Five of the seven items are left, so the pop-up as a whole stays enabled even though the
    // rules carry the grey-out option.
    EXPECT_TRUE(d.enabled(10));

    // The next update enables the item again; the rule disables it again and
    // the pop-up, no longer on it, stays where it is.
    d.update(rules);
    EXPECT_FALSE(d.itemEnabled(1));
    EXPECT_EQ(GetControl32BitValue(d.control(10)), 2);
}

TEST(ConstraintPasses, PopupLeftWithOneEnabledItemIsDisabled) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // The rules act on the choice the model dictionary holds.
    ASSERT_EQ(UIChooseMenuItem(d.control(10), 1), 0);
    ASSERT_EQ(d.model("OutputMethod"), "Off");
    // Here the choices are named by keyword, with -1 in place of the item number. Five rules on a
    // menu of seven leave item 1 (Off) and item 7 (AuthPrint).
    std::vector<ConstraintRule> rules;
    for (const char* choice : {"Secure", "Store", "StorePrint", "Wait", "ProofMode"})
        rules.push_back(Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE),
                             F("OutputMethod", choice, -1, IDENT_NONE), kGreyOut));
    d.update(rules);
    EXPECT_TRUE(d.enabled(10)) << "two items are left";
    EXPECT_FALSE(d.itemEnabled(2));
    EXPECT_TRUE(d.itemEnabled(7));

    // The sixth rule leaves Off alone. With a single item there is nothing to choose, so the whole
    // pop-up is disabled and its related controls 12 and 13 go with it.
    rules.push_back(Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE),
                         F("OutputMethod", "AuthPrint", -1, IDENT_NONE), kGreyOut));
    d.update(rules);
    EXPECT_FALSE(d.enabled(10));
    EXPECT_FALSE(d.enabled(12));
    EXPECT_FALSE(d.enabled(13));
    // The remaining item is still enabled in the menu; it is the control that is off.
    EXPECT_TRUE(d.itemEnabled(1));

    // Without the rules everything comes back.
    d.update({});
    // An empty list still reaches the pass as a table holding just the closing record. The update
    // enables everything first, and no rule then takes it back.
    for (SInt32 id : {10, 12, 13}) EXPECT_TRUE(d.enabled(id)) << id;
    for (SInt32 item = 1; item <= 7; ++item) EXPECT_TRUE(d.itemEnabled(item)) << item;
}

// The search for a new selection starts at the top of the menu: from item 3 the pop-up goes to
// item 1, not to a neighbour such as 2 or 4.
TEST(ConstraintPasses, DisabledSelectedChoiceMovesToTheFirstEnabledOne) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // Choosing through the menu puts Store in the ticket as well as on the control. The keyword
    // rule below goes by the ticket's choice.
    ASSERT_EQ(UIChooseMenuItem(d.control(10), 3), 0);  // Store
    ASSERT_EQ(d.model("OutputMethod"), "Store");
    ASSERT_EQ(GetControl32BitValue(d.control(10)), 3);
    const std::vector<ConstraintRule> rules = {
        Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "Store", -1, IDENT_NONE),
             kGreyOut)};
    d.update(rules);
    EXPECT_FALSE(d.itemEnabled(3));
    EXPECT_EQ(GetControl32BitValue(d.control(10)), 1);
    EXPECT_EQ(d.model("OutputMethod"), "Off");
}

// Replaces the whole file if there is one. The folder must exist already, since a stream creates a
// file but not its directories.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

CFTypeRef Num(int64_t v) { return CFNumberCreateInt(v); }
// Nested Dict and Array calls mirror the nesting of the plist. A key given twice keeps its last
// value.
CFDictionaryRef Dict(std::initializer_list<std::pair<const char*, CFTypeRef>> items) {
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    for (const auto& [k, v] : items) CFDictionarySetValue(dict, k, v);
    return dict;
}
CFArrayRef Array(std::initializer_list<CFTypeRef> items) {
    CFMutableArrayRef a = CFArrayCreateMutable();
    for (const auto& v : items) CFArrayAppendValue(a, v);
    return a;
}
// Uses the field names of the Feature record as keys. The operator is written as a word, which
// becomes a number only when the table is built.
CFDictionaryRef FeatureDict(const char* name, const char* item, int value, const char* op) {
    return Dict({{"FeatureName", CFSTR(name)}, {"FeatureItem", CFSTR(item)}, {"FeatureValue", Num(value)},
                 {"wNextOp", CFSTR(op)}});
}
// The indexes of the condition group and the program are 0, so rules made here share the first of
// each. They differ in the instruction and in the option slot that "lpOpt" picks.
CFDictionaryRef PlistRule(const char* instruction, int option) {
    return Dict({{"instruction", CFSTR(instruction)},
                 {"iStepOfCondition2nd", Num(0)},
                 {"lpCondition", Num(0)},
                 {"lpCondition2nd", Num(0)},
                 {"lpOpt", Num(option)},
                 {"NumCondition", Num(1)},
                 {"NumOpt", Num(1)},
                 {"Object", FeatureDict("OutputMethod", "", 0, "IDENT_NONE")},
                 {"Change", FeatureDict("", "", 0, "IDENT_NONE")}});
}

// Each update in this test gets an empty compiled table, so what the rules change on the panel
// comes from the plist pass alone.
TEST(ConstraintPasses, PlistRuleGreysOutAndShowsItsHint) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // Collate on: grey out OutputMethod and show hint 1.
    CFDictionaryRef output = Dict(
        {{"CONDITIONS", Array({Array({FeatureDict("Collate", "", 1, "IDENT_EQU")})})},
         {"CONDITIONS2ND", Array({Array({CFSTR("0"), CFSTR("IDENT_NONE")})})},
         {"OPTION", Array({Dict({{"instruction", CFSTR("O_OPE_GOUT")}, {"id", Num(0)}}),
                           Dict({{"instruction", CFSTR("O_OPE_HINT")}, {"id", Num(1)}})})},
         {"CST", Array({PlistRule("M_OPE_VRCHG", 0), PlistRule("M_OPE_HINT", 1)})}});
    // The file has to be in place before the table is created, since the table is built from it
    // and then kept for the session. "Output" is the entry that belongs to this pane.
    ASSERT_TRUE(CFPropertyListWriteFile(Dict({{"Output", output}}),
                                        d.root().driver() + "/Plist/PDECustomize.CST.plist"));
    // The plist option has id 1, and its text is looked up as "HINT_001" in the pane's own
    // strings.
    WriteText(d.root().driver() + "/PDEs/Output.plugin/Contents/Resources/en.lproj/Localizable.strings",
              "\"HINT_001\" = \"Collated copies are printed one set at a time.\";\n");
    ASSERT_EQ(PDECoreCreateCSTHelpTableArgument(d.session()), 0);
    // A zero status alone proves little, because a missing file also gives 0 and no table. The
    // pointer shows that the file was read.
    ASSERT_NE(PDECoreGetCSTHelpTablePtrArgument(d.session()), nullptr);

    // The hint's icon and text carry the core's signature and not the pane's, so control() is not
    // the way to them.
    ControlRef icon = d.core(1200), text = d.core(1201);
    ASSERT_TRUE(icon && text);
    // With the condition false first, the checks below show that having the table loaded changes
    // nothing by itself.
    SetControl32BitValue(d.control(11), 0);
    d.update({});
    EXPECT_TRUE(d.enabled(10));
    EXPECT_FALSE(IsControlVisible(icon));
    EXPECT_FALSE(IsControlVisible(text));

    SetControl32BitValue(d.control(11), 1);
    d.update({});
    // Related controls go grey here too, because the plist pass is given the same key rows as the
    // compiled one.
    for (SInt32 id : {10, 12, 13}) EXPECT_FALSE(d.enabled(id)) << id;
    EXPECT_TRUE(IsControlVisible(icon));
    EXPECT_TRUE(IsControlVisible(text));
    ControlButtonContentInfo info{};
    // Reads the icon back from the control, so the test can tell the hint icon from another one
    // that happens to be visible.
    GetControlData(icon, 0, kControlIconContentTag, sizeof info, &info, nullptr);
    ASSERT_EQ(info.contentType, kControlContentIconRef);
    EXPECT_NE(UIGetIconPath(info.iconRef).find("Icons/Hint.icns"), std::string::npos);
    const std::string dump = UIDumpWindow(d.window());
    EXPECT_NE(dump.find("Collated copies are printed one set at a time."), std::string::npos) << dump;

    // The rule no longer holds: the next update hides the hint again.
    SetControl32BitValue(d.control(11), 0);
    d.update({});
    EXPECT_TRUE(d.enabled(10));
    EXPECT_FALSE(IsControlVisible(icon));
    EXPECT_FALSE(IsControlVisible(text));
}

}  // namespace

namespace {

// A compiled hint rule replaces the enable-all step's "HINT_000" text while
// it holds.
TEST(ConstraintPasses, CompiledHintRuleReplacesTheStandingHint) {
    PassesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    // Both texts are written: id 0 is the text for when no hint rule holds, id 1 the one the rule
    // asks for.
    WriteText(d.root().driver() + "/PDEs/Output.plugin/Contents/Resources/en.lproj/Localizable.strings",
              "\"HINT_000\" = \"Standing hint.\";\n\"HINT_001\" = \"Collate hint.\";\n");
    const std::vector<ConstraintRule> rules = {
        Rule(M_OPE_HINT, kCollateOn, F("OutputMethod", "", 0, IDENT_NONE), F("", "", 0, IDENT_NONE), kHint1)};
    const struct {
        SInt32 collate;
        const char* shown;
        const char* notShown;
    } cases[] = {{0, "Standing hint.", "Collate hint."}, {1, "Collate hint.", "Standing hint."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        SetControl32BitValue(d.control(11), c.collate);
        d.update(rules);
        // The hint controls are visible in both rows, because a "HINT_000" text stands whenever no
        // rule replaces it. In the plist test the strings hold no such text, and there the
        // controls are hidden while the rule does not hold.
        EXPECT_TRUE(IsControlVisible(d.core(1200)));
        EXPECT_TRUE(IsControlVisible(d.core(1201)));
        const std::string dump = UIDumpWindow(d.window());
        // The quotes around the text pin a control's whole text. The other hint must not appear
        // anywhere in the dump, which shows that one text replaces the other and is not added to
        // it.
        EXPECT_NE(dump.find(std::string("text=\"") + c.shown + "\""), std::string::npos);
        EXPECT_EQ(dump.find(c.notShown), std::string::npos);
        EXPECT_TRUE(d.enabled(10)) << "a hint rule greys nothing out";
    }
}

}  // namespace
