/*
 * Checks how a pane's entry in the constraint plist becomes a CSTHelpTable and how the rules in it
 * match. The CSTPlist tests take an entry from a fixture or build one in memory, pass it to the
 * builder, and then look at the table's slots, the list of rules the pass applies and the result
 * of matching against a FakeValueSource. The CSTHelpTableDialog tests go through a print dialog's
 * session, where the table is built from the file in the driver folder and stays until it is
 * deleted.
 */
#include "CF/PropertyList.h"
#include "FakeValueSource.h"
#include "PDEConstraintTable.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"
#include "TestPane.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

CFTypeRef ReadFixture(const std::string& name) {
    PListReadResult r = CFPropertyListReadFile(FixturePath("Plist/" + name));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(r.status, PListReadStatus::Ok) << name << ": " << r.error;
    return r.value;
}

// The builder takes the entry of one pane and not the whole file, so the "Output" part is cut out
// here.
CFTypeRef OutputEntry(const std::string& fixture) {
    return CFDictionaryGetValue(CFAsDictionary(ReadFixture(fixture)), "Output");
}

CFDictionaryRef Dict(std::initializer_list<std::pair<const char*, CFTypeRef>> items) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (const auto& [k, v] : items) CFDictionarySetValue(d, k, v);
    return d;
}

CFArrayRef Array(std::initializer_list<CFTypeRef> items) {
    CFMutableArrayRef a = CFArrayCreateMutable();
    for (const auto& v : items) CFArrayAppendValue(a, v);
    return a;
}

CFTypeRef Num(int64_t v) { return CFNumberCreateInt(v); }

// The operator stays a word. The builder turns it into its IDENT_ number, and an unknown word
// makes it drop the group or rule that holds it.
CFDictionaryRef FeatureDict(const char* name, const char* item, int value, const char* op) {
    return Dict({{"FeatureName", CFSTR(name)}, {"FeatureItem", CFSTR(item)}, {"FeatureValue", Num(value)},
                 {"wNextOp", CFSTR(op)}});
}

// Gives a new mutable copy on each call, so a test can spoil one field without touching other
// rules. As made, the rule is complete and its indexes point at slot 0 of what Entry supplies, so
// a different result comes from the field that was changed.
CFMutableDictionaryRef RuleDict() {
    return CFDictionaryCreateMutableCopy(Dict({{"instruction", CFSTR("M_OPE_VRCHG")},
                                               {"iStepOfCondition2nd", Num(0)},
                                               {"lpCondition", Num(0)},
                                               {"lpCondition2nd", Num(0)},
                                               {"lpOpt", Num(0)},
                                               {"NumCondition", Num(1)},
                                               {"NumOpt", Num(1)},
                                               {"Object", FeatureDict("Offset", "", 0, "IDENT_NONE")},
                                               {"Change", FeatureDict("", "", 0, "IDENT_NONE")}}));
}

// One group of one condition (Collate = 1 on its control), one program
// ("0"), one grey-out option, and the given rules.
CFMutableDictionaryRef Entry(std::initializer_list<CFTypeRef> rules) {
    return CFDictionaryCreateMutableCopy(
        Dict({{"CONDITIONS", Array({Array({FeatureDict("Collate", "", 1, "IDENT_EQU")})})},
              {"CONDITIONS2ND", Array({Array({CFSTR("0"), CFSTR("IDENT_NONE")})})},
              {"OPTION", Array({Dict({{"instruction", CFSTR("O_OPE_GOUT")}, {"id", Num(0)}})})},
              {"CST", Array(rules)}}));
}

std::unique_ptr<CSTHelpTable> Build(const CFTypeRef& entry, OSStatus expected = 0) {
    // Starts at 1, which no test expects, so a status the builder never set cannot pass for
    // success.
    OSStatus status = 1;
    auto table = PDECoreBuildCSTHelpTable(entry, &status);
    EXPECT_EQ(status, expected);
    return table;
}

// An empty table is still a table: slot 0 holds the closing rule, which is why the list of rules
// is empty. The null check is fatal because the lines after it dereference t.
void ExpectEmptyTable(const CSTHelpTable* t) {
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(PDECoreCSTHelpTableRules(*t).empty());
    ASSERT_TRUE(t->rules[0]);
    EXPECT_EQ(t->rules[0]->rule.instruction, MAIN_OPERATOR_MIN);
    EXPECT_EQ(t->rules[0]->rule.Object.wNextOp, IDENT_NONE);
    EXPECT_EQ(t->rules[0]->rule.Change.wNextOp, IDENT_NONE);
    EXPECT_EQ(t->groupCount + t->programCount + t->ruleCount + t->optionCount, 0);
}

bool Holds(const CSTHelpTable& t, size_t rule, FakeValueSource& s) {
    // A new cache for each call, so a value remembered from one source cannot answer for the next.
    ConstraintValueCache cache;
    auto rules = PDECoreCSTHelpTableRules(t);
    if (rule >= rules.size()) {
        // An index past the applied rules is reported as a failure of its own, so that the false
        // below is not mistaken for a rule that does not hold.
        ADD_FAILURE() << "no rule " << rule;
        return false;
    }
    return PDECoreMatchPlistRule(t, *rules[rule], s, cache);
}

}  // namespace

TEST(CSTPlist, MalformedEntriesGiveTheEmptyTable) {
    struct Case {
        const char* what;
        CFTypeRef entry;
    };
    // Each of these entries starts out complete and has one part removed or replaced, so the
    // rejection has a single cause.
    CFMutableDictionaryRef noConditions = Entry({RuleDict()});
    CFDictionaryRemoveValue(noConditions, "CONDITIONS");
    CFMutableDictionaryRef emptyPrograms = Entry({RuleDict()});
    CFDictionarySetValue(emptyPrograms, "CONDITIONS2ND", CFArrayCreateMutable());
    CFMutableDictionaryRef cstNotArray = Entry({RuleDict()});
    CFDictionarySetValue(cstNotArray, "CST", RuleDict());
    const Case cases[] = {
        {"\"CST\" missing (fixture)", OutputEntry("PDECustomize.CST-MissingCST.plist")},
        {"\"CST\" empty", Entry({})},
        {"\"CST\" not an array", cstNotArray},
        {"\"CONDITIONS\" missing", noConditions},
        {"\"CONDITIONS2ND\" empty", emptyPrograms},
        {"the entry is not a dictionary", Array({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The -50 status comes together with a table, so a caller that ignores the status still
        // gets one without rules.
        auto t = Build(c.entry, -50);
        ExpectEmptyTable(t.get());
    }
    // No entry at all is not an error: the status is 0 and there is no table, unlike the malformed
    // entries above.
    OSStatus status = 1;
    EXPECT_EQ(PDECoreBuildCSTHelpTable(nullptr, &status), nullptr);
    EXPECT_EQ(status, 0);
}

TEST(CSTPlist, WordsAndNumbersAreReadInAnyCase) {
    auto t = Build(OutputEntry("PDECustomize.CST-MixedCase.plist"));
    ASSERT_EQ(PDECoreCSTHelpTableRules(*t).size(), 1u);
    const CSTPlistRule& r = *PDECoreCSTHelpTableRules(*t)[0];
    EXPECT_EQ(r.rule.instruction, M_OPE_VRCHG);
    EXPECT_EQ(r.rule.Object.wNextOp, IDENT_EVENT);
    EXPECT_EQ(t->conditions[0][0]->wNextOp, IDENT_NEQU);
    EXPECT_EQ(t->conditions[0][1]->wNextOp, IDENT_EQU);
    // The program lists condition indexes first and then the operator that joins them, so the
    // slots hold 0, 1, IDENT_OR and the end mark.
    EXPECT_EQ(t->programs[0][2], IDENT_OR);
    EXPECT_EQ(t->programs[0][3], IDENT_NONE);
    EXPECT_EQ(t->programs[1][0], 7) << "\"7abc\" reads as 7";
    EXPECT_EQ(t->programs[1][2], 0) << "slots after a program hold 0";

    // "0", "1", IDENT_OR: OutputMethod other than Normal, or Collate on.
    struct Case {
        const char* method;
        SInt32 collate;
        bool expected;
    };
    // The rows make the first condition true alone, then the second alone, then neither. If the
    // operator joined them as "and", the first two rows would fail.
    for (const Case& c : {Case{"Secure", 0, true}, Case{"Normal", 1, true}, Case{"Normal", 0, false}}) {
        FakeValueSource s;
        // OutputMethod is given as text and Collate as a control's number, matching the two kinds
        // of condition in the fixture.
        s.texts["OutputMethod"] = c.method;
        s.controls["Collate"] = c.collate;
        EXPECT_EQ(Holds(*t, 0, s), c.expected) << c.method << " " << c.collate;
    }
    // No "OPTION": the rule's "lpOpt" 0 reaches the grey-out put in slot 0.
    EXPECT_EQ(t->optionCount, 0);
    auto options = PDECoreCSTRuleOptions(*t, r);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].instruction, O_OPE_GOUT);
    EXPECT_EQ(options[0].id, 0);
}

TEST(CSTPlist, ADroppedRuleEndsTheRulesThePassApplies) {
    auto t = Build(OutputEntry("PDECustomize.CST-NoNumOpt.plist"));
    auto rules = PDECoreCSTHelpTableRules(*t);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_STREQ(rules[1]->rule.Object.FeatureName, "Collate1");
    // The dropped rule keeps its slot. Slots 0 and 1 are applied and the empty slot 2 ends the
    // list, while the count still covers all five entries read.
    EXPECT_EQ(t->ruleCount, 5);
    EXPECT_FALSE(t->rules[2]);
    EXPECT_TRUE(t->rules[3]) << "later rules are read, but the pass never reaches them";
}

TEST(CSTPlist, OnlyTheFirstHundredRulesAreRead) {
    auto t = Build(OutputEntry("PDECustomize.CST-120Rules.plist"));
    EXPECT_EQ(t->ruleCount, 100);
    auto rules = PDECoreCSTHelpTableRules(*t);
    ASSERT_EQ(rules.size(), 100u);
    // Index 99 holding the hundredth name shows that the rules kept are the first ones, in file
    // order.
    EXPECT_STREQ(rules[99]->rule.Object.FeatureName, "Key099");
}

TEST(CSTPlist, UnknownWordsDropWhatTheyBelongTo) {
    auto t = Build(OutputEntry("PDECustomize.CST-UnknownWord.plist"));
    // Group 1's second entry has an unknown operator: the group's records go,
    // its entry count stays, and a rule on it does not hold.
    EXPECT_EQ(t->groupCount, 3);
    EXPECT_EQ(t->groupEntries[1], 2);
    // The first entry is good by itself and goes all the same; the group is not left behind with
    // fewer conditions, which could make a rule hold too easily.
    EXPECT_FALSE(t->conditions[1][0]);
    EXPECT_FALSE(t->conditions[1][1]);
    // The dropped group leaves its slot empty and the next one keeps index 2, so rules that name
    // groups by number still reach the right one. Options behave differently: there the later one
    // moves down.
    ASSERT_TRUE(t->conditions[2][1]);
    // The unknown option is dropped and the hint takes its slot.
    EXPECT_EQ(t->optionCount, 2);
    ASSERT_TRUE(t->options[0]);
    EXPECT_EQ(t->options[0]->instruction, O_OPE_HINT);
    EXPECT_EQ(t->options[0]->id, 7);
    EXPECT_FALSE(t->options[1]);
    // A program word that is not in the table reads as a number: 0.
    EXPECT_EQ(t->programs[1][0], 0);
    // The third rule's instruction is unknown: the pass applies two rules.
    auto rules = PDECoreCSTHelpTableRules(*t);
    ASSERT_EQ(rules.size(), 2u);
    FakeValueSource s;
    s.texts["OutputMethod"] = "Secure";
    s.controls["Collate"] = 1;
    EXPECT_TRUE(Holds(*t, 0, s));
    EXPECT_FALSE(Holds(*t, 1, s)) << "its group was dropped";
}

// A bad condition index, program index or condition count makes the rule fail to hold. A bad
// option index or count leaves the rule holding but gives it fewer options, or none.
TEST(CSTPlist, IndexesOutsideTheTableMakeTheRuleFail) {
    struct Case {
        const char* what;
        const char* key;
        int64_t value;
        bool holds;
        size_t options;
    };
    // The entry has one group, one program and one option, so index 1 is already past the end of
    // each. The low 32 bits of 1 << 40 are all zero: cut to 32 bits it would become the valid
    // index 0, and the rule would wrongly hold.
    const Case cases[] = {
        {"the rule as made", nullptr, 0, true, 1},
        {"lpCondition past the groups read", "lpCondition", 1, false, 1},
        {"lpCondition 100", "lpCondition", 100, false, 1},
        {"lpCondition negative", "lpCondition", -1, false, 1},
        {"lpCondition2nd past the programs read", "lpCondition2nd", 1, false, 1},
        {"lpCondition2nd huge", "lpCondition2nd", int64_t(1) << 40, false, 1},
        {"NumCondition past the group's entries", "NumCondition", 2, false, 1},
        {"NumCondition 257 is held at 127, not wrapped to 1", "NumCondition", 257, false, 1},
        {"NumCondition 0: condition 0 reads as false", "NumCondition", 0, false, 1},
        {"lpOpt past the option slots", "lpOpt", 10, true, 0},
        {"lpOpt on an empty slot", "lpOpt", 1, true, 0},
        {"lpOpt negative", "lpOpt", -1, true, 0},
        {"NumOpt 5 stops at the first empty slot", "NumOpt", 5, true, 1},
        {"NumOpt negative", "NumOpt", -3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFMutableDictionaryRef rule = RuleDict();
        // The row without a key leaves the rule unchanged. It shows that the rule holds and has
        // its option before a field is altered.
        if (c.key) CFDictionarySetValue(rule, c.key, Num(c.value));
        auto t = Build(Entry({rule}));
        auto rules = PDECoreCSTHelpTableRules(*t);
        ASSERT_EQ(rules.size(), 1u);
        FakeValueSource s;
        s.controls["Collate"] = 1;
        ConstraintValueCache cache;
        EXPECT_EQ(PDECoreMatchPlistRule(*t, *rules[0], s, cache), c.holds);
        EXPECT_EQ(PDECoreCSTRuleOptions(*t, *rules[0]).size(), c.options);
    }
    // Leaving "lpOpt" out is milder than giving it the wrong type: the rule stays and has no
    // options, whereas a text value drops it.
    CFMutableDictionaryRef noOpt = RuleDict();
    CFDictionaryRemoveValue(noOpt, "lpOpt");
    auto t = Build(Entry({noOpt}));
    EXPECT_TRUE(PDECoreCSTRuleOptions(*t, *PDECoreCSTHelpTableRules(*t)[0]).empty());
}

TEST(CSTPlist, RulesWithAFieldMissingOrMistypedAreDropped) {
    struct Case {
        const char* key;
        CFTypeRef value;  // none: removed
    };
    // The Change dictionary with three fields is the case of a missing "FeatureValue". The
    // instruction given as a number is dropped because this field has to be a word.
    const Case cases[] = {
        {"Change", nullptr},
        {"Change", FeatureDict("Offset", "", 0, "IDENT_SOMETHING")},
        {"Change", Dict({{"FeatureName", CFSTR("Offset")}, {"FeatureItem", CFSTR("")}, {"wNextOp", CFSTR("")}})},
        {"instruction", nullptr},
        {"instruction", Num(1025)},
        {"instruction", CFSTR("M_OPE_VRCHANGE")},
        {"iStepOfCondition2nd", CFSTR("0")},
        {"lpCondition", nullptr},
        {"lpCondition2nd", nullptr},
        {"lpOpt", CFSTR("0")},
        {"NumCondition", nullptr},
        {"NumOpt", nullptr},
        {"Object", nullptr},
        {"Object", CFSTR("Offset")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.value ? " mistyped" : " missing"));
        CFMutableDictionaryRef rule = RuleDict();
        if (c.value)
            CFDictionarySetValue(rule, c.key, c.value);
        else
            CFDictionaryRemoveValue(rule, c.key);
        // The spoiled rule sits between two good ones. A list of size 1 shows that the first is
        // applied and that the empty slot 1 cuts off the third.
        auto t = Build(Entry({RuleDict(), rule, RuleDict()}));
        EXPECT_EQ(PDECoreCSTHelpTableRules(*t).size(), 1u);
        EXPECT_FALSE(t->rules[1]);
    }
    // An empty instruction is read as 0: the rule stays and does nothing.
    CFMutableDictionaryRef idle = RuleDict();
    CFDictionarySetValue(idle, "instruction", CFSTR(""));
    auto t = Build(Entry({idle}));
    // An empty word is not an unknown word. The rule keeps its slot with instruction 0, so it does
    // not end the list the way a dropped rule does.
    ASSERT_EQ(PDECoreCSTHelpTableRules(*t).size(), 1u);
    EXPECT_EQ(PDECoreCSTHelpTableRules(*t)[0]->rule.instruction, 0);
}

// Every list is made longer than the table takes. Of 105 groups with 25 conditions each, 100
// groups of 20 are kept; of 101 programs with 250 words each, 100 programs of 200; of 12 options,
// 10.
TEST(CSTPlist, GroupsProgramsAndOptionsAreBounded) {
    CFMutableDictionaryRef entry = Entry({RuleDict()});
    CFMutableArrayRef group = CFArrayCreateMutable();
    // The value of each condition is its position, so finding 19 in the last slot below shows that
    // the first twenty were kept in order.
    for (int i = 0; i < 25; ++i) CFArrayAppendValue(group, FeatureDict("Collate", "", i, "IDENT_EQU"));
    CFMutableArrayRef groups = CFArrayCreateMutable();
    for (int i = 0; i < 105; ++i) CFArrayAppendValue(groups, group);
    CFDictionarySetValue(entry, "CONDITIONS", groups);
    CFMutableArrayRef program = CFArrayCreateMutable();
    for (int i = 0; i < 250; ++i) CFArrayAppendValue(program, CFSTR("IDENT_LPD"));
    CFMutableArrayRef programs = CFArrayCreateMutable();
    for (int i = 0; i < 101; ++i) CFArrayAppendValue(programs, program);
    CFDictionarySetValue(entry, "CONDITIONS2ND", programs);
    CFMutableArrayRef options = CFArrayCreateMutable();
    for (int i = 0; i < 12; ++i)
        CFArrayAppendValue(options, Dict({{"instruction", CFSTR("O_OPE_HINT")}, {"id", Num(i)}}));
    CFDictionarySetValue(entry, "OPTION", options);
    CFMutableDictionaryRef rule = RuleDict();
    // 21 lies between the 20 conditions kept and the 25 supplied, so the rule can fail only if the
    // check uses the number kept.
    CFDictionarySetValue(rule, "NumCondition", Num(21));
    // Starting at slot 8, five options would reach slot 12, but the last slot is 9. The reading
    // has to stop there and give two.
    CFDictionarySetValue(rule, "lpOpt", Num(8));
    CFDictionarySetValue(rule, "NumOpt", Num(5));
    CFDictionarySetValue(entry, "CST", Array({rule}));

    auto t = Build(entry);
    EXPECT_EQ(t->groupCount, 100);
    EXPECT_EQ(t->groupEntries[99], 20);
    EXPECT_EQ(t->conditions[99][19]->FeatureValue, 19);
    EXPECT_EQ(t->programCount, 100);
    EXPECT_EQ(t->programLength[99], 200);
    EXPECT_EQ(t->optionCount, 10);
    EXPECT_EQ(t->options[9]->id, 9);
    auto rules = PDECoreCSTHelpTableRules(*t);
    ASSERT_EQ(rules.size(), 1u);
    FakeValueSource s;
    ConstraintValueCache cache;
    EXPECT_FALSE(PDECoreMatchPlistRule(*t, *rules[0], s, cache)) << "21 conditions in a group of 20";
    EXPECT_EQ(PDECoreCSTRuleOptions(*t, *rules[0]).size(), 2u) << "slots 8 and 9, then the table ends";
}

TEST(CSTPlist, ConditionEntriesAreReadInFieldOrder) {
    // Group 0 is good; group 1's second entry has no "FeatureName": reading of
    // the groups ends there, keeping the entry with its item; group 2 is never
    // read.  Group 3 would drop itself for its text value.
    CFMutableDictionaryRef entry = Entry({RuleDict()});
    // Has an item, a value and an operator but no name. The item is found in the slot afterwards,
    // which shows that it is read before the name whose absence stops the reading.
    CFDictionaryRef noName = Dict({{"FeatureItem", CFSTR("Proof")}, {"FeatureValue", Num(-1)},
                                   {"wNextOp", CFSTR("IDENT_EQU")}});
    CFDictionarySetValue(entry, "CONDITIONS",
                         Array({Array({FeatureDict("Collate", "", 1, "IDENT_EQU")}),
                                Array({FeatureDict("Collate", "", 1, "IDENT_EQU"), noName}),
                                Array({FeatureDict("Collate", "", 1, "IDENT_EQU")})}));
    auto t = Build(entry);
    // The count is that of the groups in the entry, although the third was never read. Its entry
    // count of 0 is what tells the two apart.
    EXPECT_EQ(t->groupCount, 3);
    ASSERT_TRUE(t->conditions[1][1]);
    EXPECT_STREQ(t->conditions[1][1]->FeatureItem, "Proof");
    EXPECT_STREQ(t->conditions[1][1]->FeatureName, "");
    EXPECT_EQ(t->groupEntries[2], 0);
    EXPECT_FALSE(t->conditions[2][0]);

    // These two faults do not end the reading, unlike the missing name above. The element that is
    // not an array is passed over, the group with a text value is dropped, and the good group
    // after them still has to arrive in slot 3.
    CFDictionarySetValue(entry, "CONDITIONS",
                         Array({Array({FeatureDict("Collate", "", 1, "IDENT_EQU")}), CFSTR("not a group"),
                                Array({Dict({{"FeatureName", CFSTR("Collate")}, {"FeatureItem", CFSTR("")},
                                             {"FeatureValue", CFSTR("1")}, {"wNextOp", CFSTR("IDENT_EQU")}})}),
                                Array({FeatureDict("Offset", "", 1, "IDENT_EQU")})}));
    t = Build(entry);
    EXPECT_EQ(t->groupEntries[1], 0) << "a group that is not an array is skipped";
    // The dropped group keeps its entry count of 1 while its record is gone, as with an unknown
    // operator.
    EXPECT_EQ(t->groupEntries[2], 1);
    EXPECT_FALSE(t->conditions[2][0]) << "a text FeatureValue drops the group";
    ASSERT_TRUE(t->conditions[3][0]) << "reading goes on with the next group";
}

// Through a print dialog: the file in the driver folder, the table on the
// dialog's context.
class CSTHelpTableDialog : public ::testing::Test {
protected:
    // The pane is reset before the context is made, so nothing carries over from another test. The
    // name "Output" given to the context decides which entry of the file is used, and initialising
    // ties the context to the session through which the tests reach the table.
    void SetUp() override {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    }
    // The table belongs to the session and not to a test's local variable, so it is deleted here.
    // This also runs after the test that has already deleted it.
    void TearDown() override { PDECoreDeleteCSTHelpTableArgument(dialog.session()); }
    // Overwrites the file the pane reads with the fixture's bytes. A table that exists already
    // does not change until it is created again.
    void Install(const std::string& fixture) {
        WriteFile(PDECoreCopyCSTPlistPathString()->text, ReadFile(FixturePath("Plist/" + fixture)));
    }
    DialogFixture dialog;
    PDECoreContext* context = nullptr;
};

TEST_F(CSTHelpTableDialog, IsBuiltFromTheDriverFolderAndDeleted) {
    EXPECT_EQ(PDECoreCopyCSTPlistPathString()->text, dialog.root().driver() + "/Plist/PDECustomize.CST.plist");
    Install("PDECustomize.CST-MixedCase.plist");
    EXPECT_EQ(PDECoreCreateCSTHelpTableArgument(dialog.session()), 0);
    const CSTHelpTable* t = PDECoreGetCSTHelpTablePtrArgument(dialog.session());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(PDECoreCSTHelpTableRules(*t).size(), 1u);
    // An entry that is a dictionary but holds none of the lists is refused here with the same -50
    // as in the builder tests.
    EXPECT_EQ(iCreateCstTableArgument(CFDictionaryCreateMutable(), dialog.session()), -50);
    EXPECT_EQ(PDECoreDeleteCSTHelpTableArgument(dialog.session()), 0);
    // After the deletion the session gives null, so code that kept the earlier pointer must ask
    // for it again and check it.
    EXPECT_EQ(PDECoreGetCSTHelpTablePtrArgument(dialog.session()), nullptr);
}

TEST_F(CSTHelpTableDialog, AMissingFileOrEntryGivesNoTableAndABadOneTheEmptyTable) {
    // The result is ignored: whether the file was there or not, it is gone afterwards.
    std::remove(PDECoreCopyCSTPlistPathString()->text.c_str());
    EXPECT_EQ(PDECoreCreateCSTHelpTableArgument(dialog.session()), 0);
    EXPECT_EQ(PDECoreGetCSTHelpTablePtrArgument(dialog.session()), nullptr);

    // The text breaks off inside the dictionary, so it cannot be parsed. That counts as having no
    // entry, with status 0 and no table, and not as a malformed entry.
    WriteFile(PDECoreCopyCSTPlistPathString()->text, "<plist><dict><key>Output</key>");
    EXPECT_EQ(PDECoreCreateCSTHelpTableArgument(dialog.session()), 0) << "an unreadable file holds no entry";
    EXPECT_EQ(PDECoreGetCSTHelpTablePtrArgument(dialog.session()), nullptr);

    Install("PDECustomize.CST-MissingCST.plist");
    // Here the entry exists but lacks "CST", so the status is -50 and the session holds an empty
    // table instead of none.
    EXPECT_EQ(PDECoreCreateCSTHelpTableArgument(dialog.session()), -50);
    ExpectEmptyTable(PDECoreGetCSTHelpTablePtrArgument(dialog.session()));

    // The Tray entry of the same kind of file is no concern of this pane.
    Install("PDECustomize.CST-MixedCase.plist");
    EXPECT_EQ(PDECoreCreateCSTHelpTableArgument(dialog.session()), 0);
    // Creating again replaces the empty table of the step before; its single rule comes from the
    // new file.
    EXPECT_EQ(PDECoreCSTHelpTableRules(*PDECoreGetCSTHelpTablePtrArgument(dialog.session())).size(), 1u);
    // The lookup goes by the pane's name in the installed file. "Folio" has no entry and gives
    // null, while "Tray" has one that played no part in the table just built.
    EXPECT_EQ(PDECoreCreateCustomDictionary(CFSTR("Folio")), nullptr);
    EXPECT_NE(PDECoreCreateCustomDictionary(CFSTR("Tray")), nullptr);
}
