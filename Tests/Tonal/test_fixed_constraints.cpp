// The profile-management dialog's own rules as (condition, state) ->
// decision: reading "FixedCST", each condition, and what the actions of
// the rules that hold add up to.
#include "TonalDialog.h"
#include "TonalFixedConstraints.h"

#include "CFHelpers.h"
#include "PDEPreferences.h"

#include <gtest/gtest.h>

namespace {

// A null condition leaves the "Condition" key out altogether, which is how a rule without a
// condition is tested. "Actions" is written even when the list is empty.
CFMutableDictionaryRef Rule(const char* condition, std::vector<CFTypeRef> actions) {
    CFMutableDictionaryRef rule = CFDictionaryCreateMutable();
    CFMutableArrayRef list = CFArrayCreateMutable();
    for (const CFTypeRef& a : actions) CFArrayAppendValue(list, a);
    if (condition) CFDictionarySetValue(rule, "Condition", CFSTR(condition));
    CFDictionarySetValue(rule, "Actions", list);
    return rule;
}

// Wraps the rules as the reader expects them: an array under "FixedCST" in the dialog's group.
CFMutableDictionaryRef Rules(std::vector<CFTypeRef> rules) {
    CFMutableArrayRef list = CFArrayCreateMutable();
    for (const CFTypeRef& r : rules) CFArrayAppendValue(list, r);
    CFMutableDictionaryRef group = CFDictionaryCreateMutable();
    CFDictionarySetValue(group, "FixedCST", list);
    return group;
}

// Turns "no context" into one without rules, so tests that must tell the two apart call the reader
// directly.
FixedCSTContext Read(std::vector<CFTypeRef> rules) {
    std::optional<FixedCSTContext> c = Profile1MDlgReadFixedCST(Rules(std::move(rules)));
    return c ? *c : FixedCSTContext{};
}

// A dialog state over two tables the test fills.
struct Lists {
    // The states handed out by state() point at these tables, so a Lists object must outlive them.
    UserProfileTable usable, registered;
    // Selections count from 1, and 0 means none: a filled list starts with its first entry
    // selected. Two locations keep condition 6 from holding unless a case lowers the number. The
    // counts are taken at the time of the call, so a state must be asked for again after an entry
    // is added.
    ProfileDialogState state() const {
        ProfileDialogState s;
        s.usable = &usable;
        s.registered = &registered;
        s.printerItems = UserProfileTableGetCount(&usable);
        s.printerSelection = s.printerItems > 0 ? 1 : 0;
        s.registeredItems = UserProfileTableGetCount(&registered);
        s.registeredSelection = s.registeredItems > 0 ? 1 : 0;
        s.locationEnabledItems = 2;
        return s;
    }
    // Kind 1 marks an entry found on the printer and kind 2 one of the user's own; conditions 5, 8
    // and 11 turn on this difference.
    void registerFound(const char* file) { UserProfileTableAddItemWithParam(&registered, 1, CFSTR(file), CFSTR("P"), CFSTR("Disk")); }
    void registerOwn(const char* file) { UserProfileTableAddItemWithParam(&registered, 2, CFSTR(file), CFSTR("Mine"), CFSTR("Disk")); }
    void offer(const char* file) { UserProfileTableAddItemWithParam(&usable, 1, CFSTR(file), CFSTR("P"), CFSTR("Disk")); }
};

using Ids = std::set<SInt32>;

}  // namespace

TEST(FixedCSTRules, ReadingTheRules) {
    const FixedCSTContext c = Read({
        Rule("condition_003", {CFSTR("GrayOut_003"), CFSTR("hint_002")}),     // names in any case
        Rule("Condition_001", {CFSTR("NoSuchAction")}),                       // no known action: dropped
        Rule("Condition_999", {CFSTR("GrayOut_001")}),                        // unknown condition: dropped
        Rule(nullptr, {CFSTR("GrayOut_001")}),                                // no condition
        CFSTR("not a rule"),
        Rule("Condition_004", {CFNumberCreateInt(6), CFSTR("GrayOut_006"), CFSTR("Bogus"), CFSTR("LimitFocus_001")}),
    });
    // Of the six items only the first and the last are kept, in their order. The assertion stops
    // the test before rules[1] is read from a shorter list.
    ASSERT_EQ(c.rules.size(), 2u);
    // The stored number is one above the one in the name, as 1 stands for the condition that
    // always holds: "condition_003" becomes 4, "Condition_004" becomes 5.
    EXPECT_EQ(c.rules[0].condition, 4);
    // Actions of every sort share one numbering: GrayOut_003 is 3, LimitFocus_001 is 12 and
    // Hint_002 is 19.
    EXPECT_EQ(c.rules[0].actions, (std::vector<SInt32>{3, 19}));
    EXPECT_EQ(c.rules[1].condition, 5);
    // The number and the unknown name are left out, but the rule survives because two known
    // actions remain.
    EXPECT_EQ(c.rules[1].actions, (std::vector<SInt32>{6, 12}));
    // A group without "FixedCST" gives no context, while an empty array gives a context with no
    // rules.
    EXPECT_FALSE(Profile1MDlgReadFixedCST(CFDictionaryCreateMutable()));
    EXPECT_TRUE(Profile1MDlgReadFixedCST(Rules({}))->rules.empty());
}

// Each condition against the states that make it hold or not.
TEST(FixedCSTRules, Conditions) {
    Lists empty, full, found, own, duplicate;
    // Thirty entries are just enough for condition 4. The case with 29 lowers only the state's
    // count and leaves the table full, so the condition has to go by the count.
    for (int i = 0; i < 30; ++i) full.registerOwn(("f" + std::to_string(i)).c_str());
    found.registerFound("printer.icc");
    // Gives the printer list one item, so that selection 1 is valid and selection 2 lies beyond
    // the end.
    found.offer("other.icc");
    own.registerOwn("mine.icc");
    // The capital letter matters: condition 12 compares exactly, so "Printer.icc" matches and
    // "printer.icc" does not.
    own.offer("Printer.icc");
    // The first entry is the selected one. Condition 7 ignores case and skips the selected entry,
    // so "office.ICC" clashes with the second entry, while "mine.icc" meets only itself.
    duplicate.registerOwn("mine.icc");
    duplicate.registerOwn("Office.icc");

    // Takes the state by value, so each case alters its own copy and ownState can be used again.
    auto with = [](ProfileDialogState s, auto change) {
        change(s);
        return s;
    };
    const ProfileDialogState ownState = own.state();
    struct Case {
        const char* what;
        SInt32 condition;
        ProfileDialogState state;
        bool holds;
    } cases[] = {
        {"none: always", 1, empty.state(), true},
        {"an empty printer list", 2, empty.state(), true},
        {"a printer list with a selection", 2, found.state(), false},
        {"a selection beyond the printer list", 2, with(found.state(), [](auto& s) { s.printerSelection = 2; }), true},
        {"an empty registered list", 3, empty.state(), true},
        {"a registered list with a selection", 3, own.state(), false},
        {"30 registered", 4, full.state(), true},
        {"29 registered", 4, with(full.state(), [](auto& s) { s.registeredItems = 29; }), false},
        {"a found entry selected", 5, found.state(), true},
        {"an own entry selected", 5, own.state(), false},
        {"one location", 6, with(own.state(), [](auto& s) { s.locationEnabledItems = 1; }), true},
        {"no location menu", 6, with(own.state(), [](auto& s) { s.locationEnabledItems = -1; }), true},
        {"two locations", 6, own.state(), false},
        {"another entry's file name in another case", 7,
         with(duplicate.state(), [](auto& s) { s.fileName = CFSTR("office.ICC"); }), true},
        {"the selected entry's own file name", 7,
         with(duplicate.state(), [](auto& s) { s.fileName = CFSTR("mine.icc"); }), false},
        {"an empty file name is no duplicate", 7, with(duplicate.state(), [](auto& s) { s.fileName = CFSTR(""); }),
         false},
        {"own entry, empty file name", 8, ownState, true},
        {"own entry, a file name", 8, with(ownState, [](auto& s) { s.fileName = CFSTR("x"); }), false},
        {"found entry, empty file name: not editable", 8, found.state(), false},
        {"no selection: not editable", 8, with(ownState, [](auto& s) { s.registeredSelection = 0; }), false},
        {"typing a file name", 9, with(ownState, [](auto& s) { s.fileName = CFSTR("x"); s.fileNameFocused = true; }), true},
        {"a file name, focus elsewhere", 9, with(ownState, [](auto& s) { s.fileName = CFSTR("x"); }), false},
        {"own entry, empty profile name", 10, ownState, true},
        {"own entry, a profile name", 10, with(ownState, [](auto& s) { s.profileName = CFSTR("n"); }), false},
        {"a profile name its rule refuses", 11, with(ownState, [](auto& s) { s.profileNameValid = false; }), true},
        {"refused, but found on the printer", 11, with(found.state(), [](auto& s) { s.profileNameValid = false; }),
         false},
        {"a printer profile's file name, same case", 12, with(ownState, [](auto& s) { s.fileName = CFSTR("Printer.icc"); }),
         true},
        {"a printer profile's file name, another case", 12,
         with(ownState, [](auto& s) { s.fileName = CFSTR("printer.icc"); }), false},
        {"a file name its rule refuses", 13, with(ownState, [](auto& s) { s.fileNameValid = false; }), true},
        {"no such condition", 14, empty.state(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Profile1MDlgConditionHolds(c.condition, c.state), c.holds) << c.what << " (condition " << c.condition << ")";
}

TEST(FixedCSTRules, AFullRegisteredListGreysTheRegisterButtons) {
    const FixedCSTContext rules = Read({Rule("Condition_003", {CFSTR("GrayOut_003"), CFSTR("Hint_002")})});
    Lists lists;
    // One short of the limit: with 29 entries the rule must not act yet, and the next entry makes
    // it hold.
    for (int i = 0; i < 29; ++i) lists.registerOwn(("f" + std::to_string(i)).c_str());
    FixedCSTOutcome out = Profile1MDlgApplyFixedConstraints(&rules, lists.state());
    EXPECT_TRUE(out.disabled.empty());
    EXPECT_FALSE(out.hint);
    lists.registerOwn("f29");
    out = Profile1MDlgApplyFixedConstraints(&rules, lists.state());
    EXPECT_EQ(out.disabled, (Ids{5200, 5201}));
    // The hint carries its key and the numbers for its text, here the limit of 30.
    EXPECT_EQ(out.hint, (ProfileHint{"ProfileHint_002", {30}}));
    // No rules at all: nothing.
    out = Profile1MDlgApplyFixedConstraints(nullptr, lists.state());
    // A null rule set is allowed and gives an empty outcome, even though the list is still full.
    EXPECT_TRUE(out.disabled.empty());
    EXPECT_FALSE(out.hint || out.focusLimited);
}

TEST(FixedCSTRules, GreyingAddsUpTheFirstHintAndLimitStay) {
    Lists lists;
    lists.registerOwn("");  // a new entry: empty file and profile name
    // The one own entry has empty names, so Condition_007 and Condition_009 both hold, while
    // Condition_004 fails because the entry was not found on the printer.
    const ProfileDialogState state = lists.state();
    // Greyed controls add up over the rules, but hints and limits do not. With two limits the
    // first message stays, yet the controls of both rules are greyed (5404 and 5102). Hint_000 is
    // the exception: it replaces a hint set earlier, and Hint_003 after it changes nothing.
    struct Case {
        const char* what;
        std::vector<CFTypeRef> rules;
        Ids disabled;
        std::optional<ProfileHint> hint, limit;
    } cases[] = {
        {"two hints: the first",
         {Rule("Condition_007", {CFSTR("Hint_001")}), Rule("Condition_009", {CFSTR("Hint_003")})},
         {}, ProfileHint{"ProfileHint_001", {}}, std::nullopt},
        {"the default hint over an earlier one",
         {Rule("Condition_007", {CFSTR("Hint_001")}), Rule("Condition_009", {CFSTR("Hint_000"), CFSTR("Hint_003")})},
         {}, ProfileHint{"ProfileHint_000", {}}, std::nullopt},
        {"two limits: the first message",
         {Rule("Condition_007", {CFSTR("LimitFocus_001"), CFSTR("GrayOut_011")}),
          Rule("Condition_009", {CFSTR("LimitFocus_002"), CFSTR("GrayOut_004")})},
         {5404, 5102}, std::nullopt, ProfileHint{"ProfileHint_004", {}}},
        {"the edit area and the type items",
         {Rule("Condition_None", {CFSTR("GrayOut_006"), CFSTR("GrayOut_010")})},
         {5300, 5301, 5302, 5303, 5304, 5305, 5306, 5307}, std::nullopt, std::nullopt},
        {"a rule whose condition fails does nothing", {Rule("Condition_004", {CFSTR("GrayOut_001"), CFSTR("Hint_001")})},
         {}, std::nullopt, std::nullopt},
        {"formatted hints and limits",
         {Rule("Condition_None", {CFSTR("Hint_008"), CFSTR("LimitFocus_003")})},
         {}, ProfileHint{"ProfileHint_008", {1, 31}}, ProfileHint{"ProfileHint_006", {1, 63}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FixedCSTContext rules = Read(c.rules);
        ProfileDialogState s = state;
        // The two ranges differ so that a mix-up shows: Hint_008 must carry the profile name's {1,
        // 31} and LimitFocus_003 the file name's {1, 63}.
        s.fileNameLengths = {1, 63};
        s.profileNameLengths = {1, 31};
        s.profileTypeValue = 2;
        const FixedCSTOutcome out = Profile1MDlgApplyFixedConstraints(&rules, s);
        EXPECT_EQ(out.disabled, c.disabled);
        EXPECT_EQ(out.hint, c.hint);
        // The flag and the message go together: the focus is limited exactly in the cases that
        // expect a limit message.
        EXPECT_EQ(out.focusLimited, c.limit.has_value());
        EXPECT_EQ(out.limitMessage, c.limit);
        // Only the case with GrayOut_010 keeps a type item, and it is the current type value, 2;
        // the others leave 0.
        EXPECT_EQ(out.typeItemKept, std::string(c.what) == "the edit area and the type items" ? 2 : 0);
    }
}

TEST(FixedCSTRules, AFocusLimitBlocksTheListsTheirButtonsAndOK) {
    const FixedCSTContext rules = Read({Rule("Condition_007", {CFSTR("LimitFocus_001")})});
    Lists lists;
    lists.registerOwn("");
    const FixedCSTOutcome limited = Profile1MDlgApplyFixedConstraints(&rules, lists.state());
    for (SInt32 id : {5001, 5003, 5101, 5102, 5200, 5201, 5404}) EXPECT_TRUE(Profile1MDlgIsFocusLimited(limited, id)) << id;
    // Parts of the edit area stay free, since the user has to type the missing file name there to
    // get out of the limit.
    for (SInt32 id : {5103, 5302, 5303, 5305, 5307, 5403}) EXPECT_FALSE(Profile1MDlgIsFocusLimited(limited, id)) << id;
    // Once the entry has a file name the next update lifts the limit.
    ProfileDialogState typed = lists.state();
    // The limit is worked out afresh from each state and not remembered: with a file name
    // Condition_007 fails, and 5404 is free again.
    typed.fileName = CFSTR("mine.icc");
    EXPECT_FALSE(Profile1MDlgIsFocusLimited(Profile1MDlgApplyFixedConstraints(&rules, typed), 5404));
}

// The driver's rules and the texts they show.
TEST(FixedCSTRules, TheDriversRulesAndHints) {
    // Kept for the whole test, because it registers the pane's bundle, from whose "Localizable"
    // table the hint texts below come.
    TonalDialog d;
    const CFTypeRef group = MyEntryPListCreateCustomDictionaryArgument(CFSTR("Q7R-3"), d.session());
    const std::optional<FixedCSTContext> rules =
        Profile1MDlgReadFixedCST(CFDictionaryGetValueWithType(group, "ProfileManage", kCFTypeDictionary));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->rules.size(), 12u);

    Lists lists;
    for (int i = 0; i < 30; ++i) lists.registerOwn(("f" + std::to_string(i)).c_str());
    ProfileDialogState s = lists.state();
    // Both names are filled in, so the rules for empty names stay quiet, and "f0" is the selected
    // entry's own name and thus no duplicate. What remains is the full list.
    s.fileName = CFSTR("f0");
    s.profileName = CFSTR("Mine");
    FixedCSTOutcome out = Profile1MDlgApplyFixedConstraints(&*rules, s);
    EXPECT_TRUE(out.disabled.count(5200) && out.disabled.count(5201));
    EXPECT_EQ(out.hint, (ProfileHint{"ProfileHint_002", {30}}));
    EXPECT_FALSE(out.focusLimited);

    // A new entry without a file name: the limit holds the user in it.
    Lists fresh;
    fresh.registerOwn("");
    out = Profile1MDlgApplyFixedConstraints(&*rules, fresh.state());
    EXPECT_TRUE(out.focusLimited);
    EXPECT_TRUE(out.disabled.count(5404));
    // The message is dereferenced next, so a missing one must stop the test here.
    ASSERT_TRUE(out.limitMessage);
    EXPECT_EQ(CFStringUTF8(Profile1MDlgCopyHintText(*out.limitMessage)), "Enter the profile's file name.");

    // A profile found on the printer: its edit area is greyed out.
    Lists found;
    found.registerFound("printer.icc");
    s = found.state();
    s.fileName = CFSTR("printer.icc");
    s.profileName = CFSTR("P");
    out = Profile1MDlgApplyFixedConstraints(&*rules, s);
    // These are the eight controls that GrayOut_006 and GrayOut_010 grey together in the earlier
    // test.
    for (SInt32 id : {5300, 5301, 5302, 5303, 5304, 5305, 5306, 5307}) EXPECT_TRUE(out.disabled.count(id)) << id;

    EXPECT_EQ(CFStringUTF8(Profile1MDlgCopyHintText({"ProfileHint_002", {30}})),
              "No more than 30 profiles can be registered.");
    EXPECT_EQ(CFStringUTF8(Profile1MDlgCopyHintText({"ProfileHint_008", {1, 31}})),
              "The profile name must be 1 to 31 bytes long.");
    // A key without a text comes back as the text itself.
    EXPECT_EQ(CFStringUTF8(Profile1MDlgCopyHintText({"ProfileHint_999", {}})), "ProfileHint_999");
}
