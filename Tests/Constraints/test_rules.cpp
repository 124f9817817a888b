/*
 * Checks how the engine decides whether a constraint rule holds, from single comparisons up to a
 * compiled rule. The program tests feed ready-made condition results and a token list straight to
 * the evaluator, so no value is looked up. The matching tests go through a FakeValueSource, whose
 * maps supply controls, ticket numbers, texts and defaults and whose counters show which source
 * was asked. The compiled-rule test joins the two halves, and the last test stands apart and pins
 * how a text is cut to fit a fixed-size field.
 */
#include "FakeValueSource.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// Marks the listed conditions as held and leaves the rest zero. The indexes are not checked here,
// so they must lie within ConditionResults.
ConditionResults Results(std::initializer_list<int> held) {
    ConditionResults r{};
    for (int i : held) r[size_t(i)] = 1;
    return r;
}

// Passes the vector as a span, so the evaluator knows its length and can stop at its end even when
// END is absent.
bool RunProgram(const ConditionResults& r, std::vector<SInt32> tokens) {
    return PDECoreEvaluateConditionProgram(r, std::span<const SInt32>(tokens));
}

// Short names let the programs read as postfix: operands first, then the operator. Plain small
// numbers in a program are condition indexes.
constexpr SInt32 AND = IDENT_AND, OR = IDENT_OR, PUSH = IDENT_PUSH, POP = IDENT_POP, NOT = IDENT_NOT,
                 END = IDENT_NONE;
}  // namespace

TEST(ConditionProgram, CombinesResultsAsWritten) {
    struct Case {
        const char* what;
        std::vector<SInt32> program;
        std::initializer_list<int> held;
        bool expected;
    };
    // PUSH sets the result of 0 aside while 1 OR 2 is worked out, and POP brings it back for the
    // AND. With 0 and 2 held this is true and (false or true), so true; with 1 and 2 held the
    // bracket is true but 0 is not, so false.
    const std::vector<SInt32> andOr = {0, PUSH, 1, 2, OR, POP, AND, END};  // 0 and (1 or 2)
    // Index 29 is the last one accepted. A token such as 30, 999 or -1 fails the whole rule, even
    // after a condition that holds, as in {0, 30, END}.
    const Case cases[] = {
        {"empty program: condition 0", {END}, {0}, true},
        {"empty program: condition 0 fails", {END}, {1}, false},
        {"0 and 1", {0, 1, AND, END}, {0, 1}, true},
        {"0 and 1, 1 fails", {0, 1, AND, END}, {0}, false},
        {"1 and 0 reads condition 1 first", {1, 0, AND, END}, {1}, false},
        {"1 alone", {1, END}, {1}, true},
        {"0 or 1", {0, 1, OR, END}, {1}, true},
        {"0 or 1, neither", {0, 1, OR, END}, {}, false},
        {"0 and (1 or 2): 0, 2", andOr, {0, 2}, true},
        {"0 and (1 or 2): 1, 2", andOr, {1, 2}, false},
        {"0 and (1 or 2): 0 only", andOr, {0}, false},
        {"not 0", {0, NOT, END}, {}, true},
        {"not not 0", {0, NOT, NOT, END}, {0}, true},
        {"brackets and other words are skipped", {IDENT_LPD, 0, 1, AND, IDENT_RPD, kPDE_CONTROLTYPE_MAX, END},
         {0, 1}, true},
        {"pop on an empty stack changes nothing", {POP, 0, 1, AND, END}, {0, 1}, true},
        {"tokens after the end are not read", {0, END, NOT}, {0}, true},
        {"condition 29 is an index", {29, END}, {29}, true},
        {"30 makes the rule fail", {0, 30, END}, {0}, false},
        {"999 makes the rule fail", {999, END}, {0}, false},
        {"a negative token makes the rule fail", {-1, END}, {0}, false},
        {"a program without its end stops at the span", {0, 1, AND}, {0, 1}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(RunProgram(Results(c.held), c.program), c.expected) << c.what;
}

// Evaluation starts from condition 0, which does not hold here, and skips the 59 IDENT_LPD. One
// NOT turns false into true; were the 61st token read as well, the second NOT would turn it back
// and the check would fail.
TEST(ConditionProgram, ReadsAtMostSixtyTokens) {
    std::vector<SInt32> program(59, IDENT_LPD);
    program.push_back(NOT);  // token 60: read
    program.push_back(NOT);  // token 61: never read
    program.push_back(END);
    EXPECT_TRUE(RunProgram(Results({}), program));
    // The compiled form stops at the same place without an end token.
    std::vector<SInt32> unended(60, IDENT_LPD);
    // The pointer overload is given no length, and the vector holds exactly sixty tokens, so
    // reading one more would run past its storage.
    unended.back() = NOT;
    EXPECT_TRUE(PDECoreEvaluateConditionProgram(Results({}), unended.data()));
    // A null program counts as an empty one: condition 0 decides, and it holds.
    EXPECT_TRUE(PDECoreEvaluateConditionProgram(Results({0}), static_cast<const SInt32*>(nullptr)));
}

TEST(ConditionProgram, APushPastTheThirtiethFails) {
    std::vector<SInt32> program(30, PUSH);
    program.push_back(0);
    program.push_back(END);
    EXPECT_TRUE(RunProgram(Results({0}), program));
    // The 31st PUSH makes the program false although condition 0 holds. With 33 tokens the list is
    // well under sixty, so the depth fails it and not the length.
    program.insert(program.begin(), PUSH);
    EXPECT_FALSE(RunProgram(Results({0}), program));
}

// The rule's value stands on the left: IDENT_GRT holds when 3 is greater than the current value,
// so 1 and 2 pass while 3 and 4 do not. Codes that are no comparison, such as IDENT_NONE or 0, do
// not hold.
TEST(ConditionOperators, GreaterAndLessAreInvertedAsInTheRuleTables) {
    struct Case {
        SInt32 op;
        SInt32 current;
        bool expected;
    };
    // FeatureValue 3 throughout.
    const Case cases[] = {
        {IDENT_GRT, 1, true},     {IDENT_GRT, 2, true},     {IDENT_GRT, 3, false},    {IDENT_GRT, 4, false},
        {IDENT_LST, 2, false},    {IDENT_LST, 3, false},    {IDENT_LST, 4, true},     {IDENT_LSTEQ, 3, true},
        {IDENT_LSTEQ, 4, true},   {IDENT_LSTEQ, 2, false},  {IDENT_LSTEQ2, 4, true},  {IDENT_GRTEQ, 3, true},
        {IDENT_GRTEQ, 2, true},   {IDENT_GRTEQ, 4, false},  {IDENT_GRTEQ2, 2, true},  {IDENT_EQU, 3, true},
        {IDENT_EQU, 2, false},    {IDENT_NEQU, 2, true},    {IDENT_NEQU, 3, false},   {IDENT_EMPTY, 3, false},
        {IDENT_INVALID, 3, false}, {IDENT_NONE, 3, false},  {0, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PDECoreCompareConditionNumber(c.op, c.current, 3), c.expected)
            << PDECoreConstraintWordOfCode(c.op) << " with " << c.current;
    // Texts compare with case. IDENT_EMPTY looks at the current text, and IDENT_GRT does not order
    // texts: the numbers 1 and 3 would hold, the texts "1" and "3" do not.
    EXPECT_TRUE(PDECoreCompareConditionText(IDENT_EQU, "Secure", "Secure"));
    EXPECT_FALSE(PDECoreCompareConditionText(IDENT_EQU, "secure", "Secure"));
    EXPECT_TRUE(PDECoreCompareConditionText(IDENT_NEQU, "Normal", "Secure"));
    EXPECT_TRUE(PDECoreCompareConditionText(IDENT_EMPTY, "", "x"));
    EXPECT_FALSE(PDECoreCompareConditionText(IDENT_GRT, "1", "3"));
}

TEST(ConditionMatching, SourcesAreAskedInOrder) {
    FakeValueSource s;
    s.controls["UserType"] = 1;
    s.tickets["Copies"] = 5;
    s.texts["OutputMethod"] = "Secure";
    s.texts["UserType"] = "Public";
    s.defaults["Copies"] = -2;
    s.defaults["Duplex"] = 0;
    struct Case {
        const char* what;
        Feature condition;
        bool expected;
    };
    // A value of -1 marks a text condition. UserType has control 1 and text Public, and Copies has
    // ticket 5 and default -2, so a wrong order of sources shows as a wrong answer.
    const Case cases[] = {
        {"the control comes first", MakeFeature("UserType", "", 1, IDENT_EQU), true},
        {"then the ticket", MakeFeature("Copies", "", 5, IDENT_EQU), true},
        {"a text condition skips the control", MakeFeature("UserType", "Public", -1, IDENT_EQU), true},
        {"a text condition reads the text", MakeFeature("OutputMethod", "Secure", -1, IDENT_EQU), true},
        {"text NEQU", MakeFeature("OutputMethod", "Normal", -1, IDENT_NEQU), true},
        {"the default when nothing else answers", MakeFeature("Duplex", "", 0, IDENT_EQU), true},
        {"below -1 only the default is asked", MakeFeature("Copies", "", -2, IDENT_EQU), true},
        {"no value: EMPTY holds", MakeFeature("Nowhere", "", 1, IDENT_EMPTY), true},
        {"no value: EQU does not", MakeFeature("Nowhere", "", 1, IDENT_EQU), false},
        {"no text value: EMPTY holds", MakeFeature("Nowhere", "", -1, IDENT_EMPTY), true},
    };
    for (const Case& c : cases) EXPECT_EQ(PDECoreMatchCondition(c.condition, s), c.expected) << c.what;
    // Copies is matched twice, for 5 and for -2; the first match accounts for the single ask.
    EXPECT_EQ(s.controlAsks["Copies"], 1) << "the condition below -1 asks no control";
    EXPECT_EQ(s.controlAsks.count("OutputMethod"), 0u) << "a text condition asks no control";
}

TEST(ConditionMatching, TheCacheAnswersARepeatedTextEvenAfterAChange) {
    FakeValueSource s;
    s.texts["OutputMethod"] = "Secure";
    ConstraintValueCache cache;
    const Feature secure = MakeFeature("OutputMethod", "Secure", -1, IDENT_EQU);
    EXPECT_TRUE(PDECoreMatchCondition(secure, s, &cache));
    s.texts["OutputMethod"] = "Normal";  // as an earlier action of the pass would write it
    EXPECT_TRUE(PDECoreMatchCondition(secure, s, &cache));
    // The first match stored "Secure" and the second was answered from the cache, so the source
    // was asked once.
    EXPECT_EQ(s.textAsks["OutputMethod"], 1);
    EXPECT_FALSE(PDECoreMatchCondition(secure, s)) << "without the cache the new value counts";
    EXPECT_EQ(cache.Count(), 1u);
}

TEST(ConditionMatching, TextsLongerThanAKeywordAreReadAgainNotCut) {
    FakeValueSource s;
    const std::string longValue(50, 'A');
    s.texts["JobName"] = longValue;
    ConstraintValueCache cache;
    // The condition's text is the first 41 of the 50 characters. A cache that kept a shortened
    // copy could make the second match true; instead nothing is kept and the source is asked both
    // times.
    const Feature cut = MakeFeature("JobName", longValue.substr(0, 41), -1, IDENT_EQU);
    EXPECT_FALSE(PDECoreMatchCondition(cut, s, &cache));
    EXPECT_FALSE(PDECoreMatchCondition(cut, s, &cache));
    EXPECT_EQ(s.textAsks["JobName"], 2);
    EXPECT_EQ(cache.Count(), 0u);
}

TEST(CompiledRules, AtMostThirtyConditionsAreEvaluated) {
    std::vector<Feature> conditions;
    for (int i = 0; i < 40; ++i) conditions.push_back(MakeFeature("Key" + std::to_string(i), "", 1, IDENT_EQU));
    const SInt32 program[] = {29, END};
    ConstraintRule rule{};
    rule.instruction = M_OPE_VRCHG;
    rule.NumCondition = 40;
    // The rule only points at the conditions and the program, so both must outlive it and the
    // vector must not grow after this.
    rule.conditions = conditions.data();
    rule.program = program;
    FakeValueSource s;
    s.controls["Key29"] = 1;
    EXPECT_TRUE(PDECoreMatchCompiledRule(rule, s));
    // Conditions 0 to 29 are all looked up, though the program reads just 29.
    EXPECT_EQ(s.controlAsks.size(), 30u);
    EXPECT_EQ(s.controlAsks.count("Key30"), 0u);

    // NumCondition is still 40, so the null pointer alone has to make the rule fail.
    rule.conditions = nullptr;
    EXPECT_FALSE(PDECoreMatchCompiledRule(rule, s)) << "a rule without conditions does not hold";
}

TEST(FeatureText, IsCutAtACharacterBoundary) {
    char field[kFeatureTextSize];
    std::string text(62, 'x');
    text += "\xC3\xA9";  // bytes 63 and 64: a two-byte character that does not fit
    PDECoreCopyFeatureText(field, sizeof field, text);
    // The text has 62 + 2 = 64 bytes, one more than the 63 that fit beside the terminator. Keeping
    // 63 would leave half a character, so the whole one goes and 62 stay.
    EXPECT_EQ(std::string(field), std::string(62, 'x'));
    PDECoreCopyFeatureText(field, sizeof field, std::string(70, 'y'));
    EXPECT_EQ(std::string(field), std::string(63, 'y'));
}
