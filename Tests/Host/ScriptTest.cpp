// The host's script language: lines into actions, typed values, key paths,
// and the errors a bad line gets.

#include "Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pdehost {
namespace {

// ---------------------------------------------------------------- lines that read

struct GoodLine {
    const char* line;
    Verb verb;
    const char* pane = "";
    // An empty key also switches off the check of value in ReadAsWritten, so a row that gives a
    // value must give a key as well for the value to count.
    std::vector<std::string> key = {};
    ScriptValue value = {};
};

// These helpers build the expected values of the tables. Each sets the kind and the one field that
// goes with it and leaves the other fields at their defaults.
ScriptValue Str(const char* s) { return ScriptValue::String(s); }
ScriptValue Int(int64_t n) {
    ScriptValue v;
    v.kind = ValueKind::Integer;
    v.integer = n;
    return v;
}
ScriptValue Real(double d) {
    ScriptValue v;
    v.kind = ValueKind::Real;
    v.real = d;
    return v;
}
ScriptValue Bool(bool b) {
    ScriptValue v;
    v.kind = ValueKind::Boolean;
    v.boolean = b;
    return v;
}
// The order is that of the script text: "rect:0, -18.5 ,842,595" is Rect(0, -18.5, 842, 595).
ScriptValue Rect(double t, double l, double b, double r) {
    ScriptValue v;
    v.kind = ValueKind::Rect;
    v.rect = {t, l, b, r};
    return v;
}
// A value of this kind carries nothing besides its kind. It can be read in an expect line, while
// set refuses "any:" (see BadLines).
ScriptValue Any() {
    ScriptValue v;
    v.kind = ValueKind::Any;
    return v;
}

class GoodLines : public ::testing::TestWithParam<GoodLine> {};

// One run for each row of the table below. The line number 7 has no meaning of its own; it is
// there to show that the parser hands the number it was given on to the action.
TEST_P(GoodLines, ReadAsWritten) {
    const GoodLine& c = GetParam();
    LineParse p = ParseScriptLine(c.line, 7);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // the line did not read.
    ASSERT_TRUE(p.action) << c.line << ": " << p.error;
    const Action& a = *p.action;
    EXPECT_EQ(a.line, 7);
    EXPECT_EQ(a.verb, c.verb);
    EXPECT_EQ(a.pane, c.pane);
    // Actions without a key, such as open or dialog, are compared by line, verb and pane only.
    // Their other fields, such as code and dump, are looked at in SmallFieldsOfActions.
    if (!c.key.empty()) {
        EXPECT_EQ(a.key.parts, c.key);
        EXPECT_EQ(a.value, c.value) << "found " << DescribeScriptValue(a.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, GoodLines,
    ::testing::Values(
        GoodLine{"open Output", Verb::Open, "Output"},
        GoodLine{"open all", Verb::Open, ""},
        GoodLine{"   close   Tray   ", Verb::Close, "Tray"},
        GoodLine{"terminate\t# every pane", Verb::Terminate, ""},
        GoodLine{"expect model Collate True", Verb::Expect, "", {"Collate"}, Str("True")},
        // The value is the rest of the line, inner blanks kept, comment cut.
        GoodLine{"expect model JobName My  Job  # the name", Verb::Expect, "", {"JobName"}, Str("My  Job")},
        // '#' inside a word is text, not a comment.
        GoodLine{"expect ticket Note a#b", Verb::Expect, "", {"Note"}, Str("a#b")},
        GoodLine{"expect ticket Pad \"  two # \\\"x\\\" \"", Verb::Expect, "", {"Pad"}, Str("  two # \"x\" ")},
        GoodLine{"expect ticket Empty \"\"", Verb::Expect, "", {"Empty"}, Str("")},
        GoodLine{"expect prefs LastUpdated.Output any:", Verb::Expect, "", {"LastUpdated.Output"}, Any()},
        GoodLine{"expect model TrayListSetting/Tray1/MediaType Plain", Verb::Expect, "",
                 {"TrayListSetting", "Tray1", "MediaType"}, Str("Plain")},
        GoodLine{"expect model a\\/b/c\\\\ x", Verb::Expect, "", {"a/b", "c\\"}, Str("x")},
        GoodLine{"expect admin Key string:int:5", Verb::Expect, "", {"Key"}, Str("int:5")},
        GoodLine{"expect model Url http://host/x", Verb::Expect, "", {"Url"}, Str("http://host/x")},
        GoodLine{"set model Copies int:-3", Verb::Set, "", {"Copies"}, Int(-3)},
        GoodLine{"set model Big int:9223372036854775807", Verb::Set, "", {"Big"}, Int(INT64_MAX)},
        GoodLine{"set ticket Gamma real:1.5e2", Verb::Set, "", {"Gamma"}, Real(150)},
        GoodLine{"set ticket Flag bool:TRUE", Verb::Set, "", {"Flag"}, Bool(true)},
        GoodLine{"set model Paper rect:0, -18.5 ,842,595", Verb::Set, "", {"Paper"}, Rect(0, -18.5, 842, 595)},
        GoodLine{"expect missing model Foo/Bar", Verb::ExpectMissing, "", {"Foo", "Bar"}, {}},
        GoodLine{"expect result Output -9530", Verb::ExpectResult, "Output"},
        GoodLine{"dialog new", Verb::DialogNew},
        GoodLine{"dialog 3", Verb::DialogSwitch},
        GoodLine{"dump bundles", Verb::Dump},
        GoodLine{"quit", Verb::Quit},
        GoodLine{"help expect", Verb::Help}));

TEST(Script, SmallFieldsOfActions) {
    // The lambda returns a value, so it cannot use ASSERT_TRUE, which returns void. A line that
    // does not read is reported here, and a default Action keeps the remaining checks running.
    auto action = [](const char* line) {
        LineParse p = ParseScriptLine(line, 1);
        EXPECT_TRUE(p.action) << line << ": " << p.error;
        return p.action.value_or(Action{});
    };
    Action sync = action("sync reload Tray");
    EXPECT_TRUE(sync.reload);
    EXPECT_EQ(sync.pane, "Tray");
    EXPECT_FALSE(action("sync").reload);
    EXPECT_EQ(action("expect result Output -9530").code, -9530);
    EXPECT_EQ(action("dialog 12").dialog, 12);
    EXPECT_EQ(action("dump prefs").dump, DumpTarget::Prefs);
    EXPECT_EQ(action("expect missing admin K").store, Store::Admin);
    // Unquoted text loses the blanks at its ends and the comment, but keeps those between words.
    // Quotes, as in the next line, keep the leading blanks and the '#' too.
    EXPECT_EQ(action("echo  hello   world  # said").text, "hello   world");
    EXPECT_EQ(action("echo \"  # kept\"").text, "  # kept");
    EXPECT_EQ(action("echo").text, "");
}

TEST(Script, NumbersAtTheEdgesOfTheirTypesAndUTF8TextRead) {
    // The numbers sit on the last value allowed: a control ID fills a signed 32-bit integer, a
    // menu item goes to 65535, an alert button to 4 and a row to 4294967295. BadLines holds values
    // beyond these limits. The echo line has a two-byte and a four-byte UTF-8 sequence. Only the
    // fact that the lines read is checked, not the numbers that come out.
    for (const char* line : {"click -2147483648", "click OVOu/2147483647", "choose 1002 65535", "alert 4",
                             "choose 1002 \"Secure Print\"", "echo caf\xC3\xA9 \xF0\x9F\x96\xA8",
                             "select 3002 4294967295", "double-click OVOu/3002 100 in DetailSet", "expand 3002 100",
                             "collapse 3002 100", "select 3002 none in PaperSet1M", "view detail"}) {
        LineParse p = ParseScriptLine(line, 1);
        EXPECT_TRUE(p.action) << line << ": " << p.error;
    }
}

TEST(Script, KeysAreBoundedInDepth) {
    // Builds a key of the given number of parts, at least one: key(3) is "a/a/a".
    auto key = [](size_t parts) {
        std::string k = "a";
        for (size_t i = 1; i < parts; ++i) k += "/a";
        return k;
    };
    std::string error;
    // The last depth allowed, then the first one refused. The message checked below spells out 65
    // and 64, so a change of kMaxKeyDepth needs a change of that text too.
    EXPECT_TRUE(ParseKeyPath(key(kMaxKeyDepth), &error)) << error;
    EXPECT_FALSE(ParseKeyPath(key(kMaxKeyDepth + 1), &error));
    EXPECT_NE(error.find("goes 65 levels deep; at most 64"), std::string::npos) << error;
    // The line a person wrote gets it, with 20,000 levels as with 65.
    LineParse p = ParseScriptLine("set model " + key(20000) + " x", 4);
    EXPECT_FALSE(p.action);
    EXPECT_NE(p.error.find("goes 20000 levels deep"), std::string::npos) << p.error;
}

TEST(Script, BlankAndCommentLinesAreNotActions) {
    // A lone "\r" counts as blank, which is what an empty line ending in CR LF leaves once it is
    // split at the LF.
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        LineParse p = ParseScriptLine(line, 1);
        // A parsed line has one of three outcomes: an action, empty, or an error. A blank line
        // must set empty alone, just as BadLines demands an error without empty.
        EXPECT_TRUE(p.empty) << "[" << line << "]";
        EXPECT_FALSE(p.action);
        EXPECT_TRUE(p.error.empty());
    }
}

// ---------------------------------------------------------------- lines that do not

struct BadLine {
    const char* line;
    // Searched for anywhere in the error, so a row may quote just the telling words and the rest
    // of the message can change freely.
    const char* message;  // part of the error
};

class BadLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLines, SayWhy) {
    const BadLine& c = GetParam();
    LineParse p = ParseScriptLine(c.line, 3);
    EXPECT_FALSE(p.action) << c.line;
    EXPECT_FALSE(p.empty);
    EXPECT_NE(p.error.find(c.message), std::string::npos) << c.line << " -> " << p.error;
}

// Several numbers are chosen so that wrapping would give a valid one: 4294968298 is 2^32 + 1002,
// 65538 is 65536 + 2 and 65537 is 65536 + 1. They would otherwise act on control 1002, item 2 and
// button 1. Columns in the UTF-8 errors are counted from 1: "echo caf" takes eight bytes, so 0xE9
// is at column 9. C0 AF is an overlong '/', and ED A0 80 encodes a surrogate, which UTF-8 does not
// allow.
INSTANTIATE_TEST_SUITE_P(
    Script, BadLines,
    ::testing::Values(
        BadLine{"frobnicate all", "unknown action \"frobnicate\""},
        BadLine{"Open Output", "unknown action \"Open\""},
        BadLine{"open", "needs a pane name"},
        BadLine{"open Output Tray", "too many words"},
        BadLine{"sync reload Tray Output", "too many words"},
        BadLine{"expect model Copies", "value is missing"},
        BadLine{"expect model Copies int:12abc", "int: wants a whole number"},
        BadLine{"expect model Copies int:", "int: wants a whole number"},
        BadLine{"expect model Copies int:99999999999999999999", "int: wants a whole number"},
        BadLine{"expect model Gamma real:nan", "real: wants a finite number"},
        BadLine{"expect model Gamma real:1.5x", "real: wants a finite number"},
        BadLine{"expect model Flag bool:yes", "bool: wants true or false"},
        BadLine{"expect model Paper rect:1,2,3", "rect: wants four numbers"},
        BadLine{"expect model Paper rect:1,2,3,4,5", "rect: wants four numbers"},
        BadLine{"expect model Paper rect:1,,3,4", "rect: wants four numbers"},
        BadLine{"expect model Stamp any:now", "any: takes nothing"},
        BadLine{"set model Stamp any:", "any: only checks a value"},
        BadLine{"set prefs Key v", "set writes into model or ticket"},
        BadLine{"expect model a//b x", "empty part"},
        BadLine{"expect model /a x", "empty part"},
        BadLine{"expect ticket K \"open", "no closing"},
        BadLine{"expect ticket K \"a\" b", "text after the quoted value"},
        BadLine{"expect ticket K \"a\"b", "followed by a blank"},
        BadLine{"expect ticket K \"a\\q\"", "unknown escape"},
        BadLine{"expect nowhere K v", "expect looks in ticket, model, prefs or admin"},
        BadLine{"expect missing nowhere K", "expect missing looks in"},
        BadLine{"expect missing model", "usage: expect missing"},
        BadLine{"expect result Output zero", "must be a whole number"},
        BadLine{"expect result Output 4294967296", "must be a whole number"},
        BadLine{"expect result Output", "usage: expect result"},
        BadLine{"dialog 0", "counted from 1"},
        BadLine{"dialog two", "counted from 1"},
        BadLine{"dialog", "usage: dialog"},
        BadLine{"dump everything", "cannot dump \"everything\""},
        BadLine{"quit now", "too many words"},
        BadLine{"\"open\" Output", "cannot be quoted"},
        // Numbers that do not fit their type are refused, not wrapped round.
        BadLine{"click 4294968298", "the control number in 4294968298 does not fit a control ID"},
        BadLine{"click OVOu/2147483648", "does not fit a control ID (-2147483648 to 2147483647)"},
        BadLine{"type -2147483649 x", "does not fit a control ID"},
        BadLine{"expect control 99999999999 value 1", "does not fit a control ID"},
        BadLine{"clear eutx#0", "usage: clear ID"},  // unnamed controls are counted from 1
        BadLine{"type eutx#2147483648 x", "does not fit a control ID"},
        BadLine{"choose 1002 65538", "the item number 65538 is not one of a menu's (1 to 65535)"},
        BadLine{"choose 1002 0", "the item number 0 is not one of a menu's"},
        BadLine{"alert 65537", "an alert's buttons are 1 to 4, not 65537"},
        BadLine{"alert 0", "an alert's buttons are 1 to 4"},
        BadLine{"select 3002 0", "the row 0 is not a list row's number (1 to 4294967295)"},
        BadLine{"expand 3002 4294967296", "is not a list row's number"},
        BadLine{"double-click 3002", "usage: double-click ID ROW"},
        BadLine{"collapse 3002 x", "usage: collapse ID ROW"},
        BadLine{"expand 3002 none", "usage: expand ID ROW"},
        BadLine{"select 3002", "usage: select ID ROW|none"},
        BadLine{"view pictures", "usage: view paper|detail"},
        // Script text is UTF-8: a stray, cut or overlong sequence is refused.
        BadLine{"echo caf\xE9", "the line is not UTF-8: byte 0xE9 at column 9"},
        BadLine{"echo \xC0\xAF", "not UTF-8: byte 0xC0 at column 6"},
        BadLine{"expect ticket K \xFF", "not UTF-8: byte 0xFF"},
        BadLine{"echo \xED\xA0\x80", "not UTF-8"}));

// ---------------------------------------------------------------- whole scripts

TEST(Script, ErrorsCarryTheirLineNumbers) {
    // Comment and blank lines count as lines, which puts the two bad ones at 4 and 5 and sync at
    // 6. The first two lines end in CR LF and the others in LF, and the last has no end at all.
    const std::string text =
        "# header\r\n"
        "open all\r\n"
        "\n"
        "bogus line\n"
        "expect model X int:z\n"
        "sync   # last line has no end";
    ParsedScript s = ParseScript(text);
    // Reading goes on after a bad line, so both errors are collected and the sync after them still
    // becomes an action. The sizes are asserted first because the elements are indexed next.
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_EQ(s.errors[0].line, 4);
    EXPECT_NE(s.errors[0].message.find("unknown action \"bogus\""), std::string::npos);
    EXPECT_EQ(s.errors[1].line, 5);
    ASSERT_EQ(s.actions.size(), 2u);
    EXPECT_EQ(s.actions[0].line, 2);
    EXPECT_EQ(s.actions[0].source, "open all");  // the CR is not part of it
    EXPECT_EQ(s.actions[1].line, 6);
    EXPECT_EQ(s.actions[1].verb, Verb::Sync);
}

TEST(Script, NulByteIsAnErrorNotATruncation) {
    // The length 9 must be given: without it the string would end at the NUL, after "echo a". The
    // count covers the NUL, the 'b' and the newline. A change to the literal needs a new count.
    const std::string text = std::string("echo a\0b\n", 9) + "quit\n";
    ParsedScript s = ParseScript(text);
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0].line, 1);
    // Only the line with the NUL is lost; quit on the next line is still read.
    EXPECT_EQ(s.actions.size(), 1u);
}

// An empty text is a valid script with no actions, not an error.
TEST(Script, EmptyScriptHasNothing) {
    ParsedScript s = ParseScript("");
    EXPECT_TRUE(s.actions.empty());
    EXPECT_TRUE(s.errors.empty());
}

// ---------------------------------------------------------------- variables

TEST(Script, VariablesExpand) {
    const std::vector<std::pair<std::string, std::string>> vars = {{"login", "kim"}, {"queue", "Q7R-3"}};
    struct Case {
        const char* in;
        const char* out;  // nullptr: an error
    };
    // "$$" before a brace gives one plain '$', so "$${login}" comes out as "${login}" and is not
    // expanded. A '$' without a brace and braces without a '$' are ordinary text. An unknown name
    // and a missing closing brace are errors and are not left as written.
    const Case cases[] = {
        {"${login}", "kim"},
        {"user ${login} on ${queue}.", "user kim on Q7R-3."},
        {"$${login} stays", "${login} stays"},
        {"cost $5 {x}", "cost $5 {x}"},
        {"${nobody}", nullptr},
        {"${login", nullptr},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts with an empty message; one left from
        // an earlier case would satisfy the check for an error below.
        std::string error;
        auto r = ExpandVariables(c.in, vars, &error);
        if (c.out) {
            // Ends the whole test when a case fails to expand, since the next line dereferences
            // the result.
            ASSERT_TRUE(r) << c.in << ": " << error;
            EXPECT_EQ(*r, c.out);
        } else {
            EXPECT_FALSE(r) << c.in;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(Script, HelpCoversEveryAction) {
    const std::string help = ScriptHelpText();
    for (const char* action : {"open", "sync", "summary", "close", "terminate", "release", "dump", "expect", "set",
                               "dialog", "echo", "quit", "metric", "seed"})
        EXPECT_NE(ScriptHelpText(action).find(action), std::string::npos) << action;
    // An unknown topic also gets a text back, one that says there is no such action.
    EXPECT_NE(ScriptHelpText("nonsense").find("no action"), std::string::npos);
}

}  // namespace
}  // namespace pdehost
