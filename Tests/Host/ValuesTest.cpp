// What the host's expect and set do with platform values: matching typed
// script values, following and making key paths, and the two output forms.

#include "Script.h"
#include "Values.h"

#include <gtest/gtest.h>

namespace pdehost {
namespace {

// A text that does not parse is reported with the parser's error as a non-fatal failure. The
// default ScriptValue then stands in, so the rest of the test still runs.
ScriptValue Parsed(const char* text) {
    ValueParse p = ParseScriptValue(text);
    EXPECT_TRUE(p.value) << text << ": " << p.error;
    return p.value.value_or(ScriptValue{});
}

// Builds the form a rectangle has as a platform value: an array of four reals in argument order.
// FourReals(0, 0, 842, 595) is what the script text rect:0,0,842,595 matches, and swapping the
// last two numbers breaks the match.
CFTypeRef FourReals(double t, double l, double b, double r) {
    CFMutableArrayRef a = CFArrayCreateMutable();
    for (double d : {t, l, b, r}) CFArrayAppendValue(a, CFNumberCreateReal(d));
    return a;
}

TEST(Values, MatchingIsByTypeAndValue) {
    struct Case {
        const char* expected;
        CFTypeRef found;
        bool matches;
    };
    // The two real rows show that the tolerance grows with the number. 1e12 accepts a difference
    // of 0.5, far below a millionth of it, while 0.1 refuses 0.1001, a difference of only 0.0001
    // but a thousandth of the value. The any: rows need a value to be there: an empty string or an
    // empty dictionary will do, null will not.
    const Case cases[] = {
        {"True", CFSTR("True"), true},
        {"True", CFSTR("true"), false},
        {"True", kCFBooleanTrue, false},  // strings and booleans are different things
        {"bool:true", kCFBooleanTrue, true},
        {"bool:false", kCFBooleanTrue, false},
        {"3", CFNumberCreateInt(3), false},  // the text "3" is not the number 3
        {"int:3", CFNumberCreateInt(3), true},
        {"int:3", CFNumberCreateReal(3.0), false},
        {"int:-9530", CFNumberCreateInt(-9530), true},
        {"real:0.1", CFNumberCreateReal(0.1), true},
        {"real:0.1", CFNumberCreateReal(0.1001), false},
        {"real:1e12", CFNumberCreateReal(1e12 + 0.5), true},  // within a millionth
        {"real:2", CFNumberCreateInt(2), false},
        {"rect:0,0,842,595", FourReals(0, 0, 842, 595), true},
        {"rect:0,0,842,595", FourReals(0, 0, 595, 842), false},
        {"any:", CFSTR(""), true},
        {"any:", CFDictionaryCreateMutable(), true},
        {"any:", nullptr, false},
        {"\"\"", CFSTR(""), true},
    };
    for (const Case& c : cases) {
        // The row whose text starts with a quote does not go through the parser; its empty string
        // value is made directly.
        ScriptValue v = c.expected[0] == '"' ? ScriptValue::String("") : Parsed(c.expected);
        EXPECT_EQ(ValueMatches(v, c.found), c.matches) << c.expected << " vs " << DescribeValue(c.found);
    }
}

// Builds new containers at each call, so a test can store into its model without changing what
// another test sees. It holds a plain string, a dictionary two levels deep and an array, one for
// each way a key path can go on or stop.
CFMutableDictionaryRef SampleModel() {
    CFMutableDictionaryRef tray1 = CFDictionaryCreateMutable();
    CFDictionarySetValue(tray1, "MediaType", CFSTR("Plain"));
    CFMutableDictionaryRef trays = CFDictionaryCreateMutable();
    CFDictionarySetValue(trays, "Tray1", tray1);
    CFMutableArrayRef pages = CFArrayCreateMutable();
    CFArrayAppendValue(pages, CFSTR("first"));
    CFArrayAppendValue(pages, CFSTR("second"));
    CFMutableDictionaryRef model = CFDictionaryCreateMutable();
    CFDictionarySetValue(model, "Collate", CFSTR("True"));
    CFDictionarySetValue(model, "TrayListSetting", trays);
    CFDictionarySetValue(model, "Pages", pages);
    return model;
}

// Takes the result without a check and passes no place for an error, so it is only for paths known
// to parse.
KeyPath Key(const char* text) { return ParseKeyPath(text, nullptr).value(); }

TEST(Values, KeyPathsReachIntoDictionariesAndArrays) {
    CFMutableDictionaryRef model = SampleModel();
    std::string why;
    EXPECT_EQ(CFStringUTF8(CFAsString(LookupPath(model, Key("TrayListSetting/Tray1/MediaType"), &why))), "Plain");
    // Array items count from 0, so Pages/1 is the second item.
    EXPECT_EQ(CFStringUTF8(CFAsString(LookupPath(model, Key("Pages/1"), &why))), "second");

    struct Miss {
        const char* key;
        const char* why;
    };
    // Each text is only a part of the message that must come back. Pages has the indexes 0 and 1,
    // so 2 is just past its end, and x, which is no index, gets the same explanation.
    const Miss misses[] = {
        {"Copies", "no such key"},
        {"TrayListSetting/Tray2/MediaType", "no key \"Tray2\" in TrayListSetting"},
        {"Collate/Deeper", "Collate is \"True\" (string), not a dictionary"},
        {"Pages/2", "Pages is an array of 2 items"},
        {"Pages/x", "Pages is an array of 2 items"},
    };
    for (const Miss& m : misses) {
        // Emptied before each lookup, or a miss that wrote nothing could pass on the text left by
        // the one before; the last two rows expect the same words.
        why.clear();
        EXPECT_FALSE(LookupPath(model, Key(m.key), &why)) << m.key;
        EXPECT_NE(why.find(m.why), std::string::npos) << m.key << " -> " << why;
    }
}

TEST(Values, StoringMakesTheDictionariesOnTheWay) {
    CFMutableDictionaryRef model = SampleModel();
    std::string error;
    // Here only Tray2 is missing, inside a dictionary that exists; the next path has to make both
    // New and Deep. A failure ends the test, as the lookups below need both values.
    ASSERT_TRUE(StorePath(model, Key("TrayListSetting/Tray2/MediaType"), CFSTR("Thick"), &error)) << error;
    ASSERT_TRUE(StorePath(model, Key("New/Deep/Count"), CFNumberCreateInt(4), &error)) << error;
    EXPECT_TRUE(ValueMatches(Parsed("Thick"), LookupPath(model, Key("TrayListSetting/Tray2/MediaType"), nullptr)));
    EXPECT_TRUE(ValueMatches(Parsed("int:4"), LookupPath(model, Key("New/Deep/Count"), nullptr)));
    // The sibling that was there stays.
    EXPECT_TRUE(ValueMatches(Parsed("Plain"), LookupPath(model, Key("TrayListSetting/Tray1/MediaType"), nullptr)));

    // A string in the middle of the path is refused, not replaced by a dictionary: Collate must
    // still read True afterwards.
    EXPECT_FALSE(StorePath(model, Key("Collate/Deeper"), CFSTR("x"), &error));
    EXPECT_NE(error.find("Collate is \"True\" (string), not a dictionary"), std::string::npos) << error;
    EXPECT_TRUE(ValueMatches(Parsed("True"), CFDictionaryGetValue(model, "Collate")));
}

TEST(Values, MadeValuesHaveTheScriptsTypes) {
    EXPECT_EQ(ValueTypeName(MakeValue(Parsed("int:7"))), "integer");
    // The prefix decides the type, not the look of the number: real:7 stays a real although it is
    // whole, and a bare 7 is a string.
    EXPECT_EQ(ValueTypeName(MakeValue(Parsed("real:7"))), "real");
    EXPECT_EQ(ValueTypeName(MakeValue(Parsed("bool:false"))), "boolean");
    EXPECT_EQ(ValueTypeName(MakeValue(Parsed("7"))), "string");
    CFTypeRef rect = MakeValue(Parsed("rect:1,2,3,4"));
    EXPECT_TRUE(ValueMatches(Parsed("rect:1,2,3,4"), rect));
    // any: stands for whatever value is present, so there is nothing to make from it and the
    // result is null.
    EXPECT_FALSE(MakeValue(Parsed("any:")));
}

TEST(Values, ReadableTreeShowsNestingTypesAndValues) {
    CFMutableDictionaryRef model = SampleModel();
    // Larger than a signed 32-bit integer can hold (2147483647), so a printer that narrowed the
    // number would show another one.
    CFDictionarySetValue(model, "LastUpdated.Output", CFNumberCreateInt(3876543210));
    CFDictionarySetValue(model, "Gamma", CFNumberCreateReal(2));
    CFDictionarySetValue(model, "Odd key", CFSTR("line\none \"q\""));
    CFDictionarySetValue(model, "Empty", CFDictionaryCreateMutable());
    // The keys come out sorted, not in the order they were stored. A key with a space is quoted,
    // one with a dot is not, and a line break or quote inside a string is escaped.
    const std::string expected =
        "  Collate = \"True\" (string)\n"
        "  Empty = {}  (dictionary)\n"
        "  Gamma = 2.0 (real)\n"
        "  LastUpdated.Output = 3876543210 (integer)\n"
        "  \"Odd key\" = \"line\\none \\\"q\\\"\" (string)\n"
        "  Pages = [  (array, 2 items)\n"
        "    [0] = \"first\" (string)\n"
        "    [1] = \"second\" (string)\n"
        "  ]\n"
        "  TrayListSetting = {  (dictionary)\n"
        "    Tray1 = {  (dictionary)\n"
        "      MediaType = \"Plain\" (string)\n"
        "    }\n"
        "  }\n";
    // The second argument is the indent of the outermost lines; each level below adds two more
    // spaces.
    EXPECT_EQ(FormatTree(model, 2), expected);
    // An empty dictionary at the top prints a line of its own, unlike the nested one above, which
    // prints as {}.
    EXPECT_EQ(FormatTree(CFDictionaryCreateMutable(), 2), "  (empty)\n");
}

TEST(Values, JsonIsTypedAndStaysValid) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "n", CFNumberCreateInt(-5));
    CFDictionarySetValue(d, "b", kCFBooleanFalse);
    const unsigned char bytes[] = {0x00, 0xAB};
    CFDictionarySetValue(d, "d", CFDataCreate(bytes, 2));
    // A control character and a byte that is not UTF-8.
    CFDictionarySetValue(d, "s", CFSTR(std::string("a\x01\xff\xc3\xa9")));
    // Data is written as upper-case hex, two digits a byte. In the string, 0x01 becomes an escape
    // and the stray 0xFF the replacement character, while the valid pair C3 A9 passes through
    // unchanged.
    EXPECT_EQ(ValueToJson(d),
              "{\"type\":\"dictionary\",\"value\":{"
              "\"b\":{\"type\":\"boolean\",\"value\":false},"
              "\"d\":{\"type\":\"data\",\"value\":\"00AB\"},"
              "\"n\":{\"type\":\"integer\",\"value\":-5},"
              "\"s\":{\"type\":\"string\",\"value\":\"a\\u0001\\ufffd\xc3\xa9\"}}}");
    EXPECT_EQ(ValueToJson(nullptr), "null");
}

// A tree deeper than the printers walk (a thousand levels; a script once made
// 20,000 with one long key) is cut short with a note in both forms instead of
// running the stack out.
TEST(Values, DeepNestingIsCutShortInBothForms) {
    CFMutableDictionaryRef root = CFDictionaryCreateMutable();
    CFMutableDictionaryRef here = root;
    // Hangs each new dictionary in the last one under the same key, which gives 1000 levels below
    // the root, well past the limit of 512.
    for (int i = 0; i < 1000; ++i) {
        CFMutableDictionaryRef next = CFDictionaryCreateMutable();
        CFDictionarySetValue(here, "a", next);
        here = next;
    }
    const std::string json = ValueToJson(root);
    EXPECT_NE(json.find("\"type\":\"dictionary\",\"value\":null,\"error\":\"nested deeper than 512 levels"),
              std::string::npos);
    const std::string text = FormatTree(root, 0);
    EXPECT_NE(text.find("a = (nested deeper than 512 levels; not shown)  (dictionary)"), std::string::npos);
    // 512 levels are still shown whole.
    size_t shown = 0;
    // Counts the opened levels. The line at the cut reads "a = (" and so is not counted, which
    // leaves exactly the 512 printed in full.
    for (size_t at = text.find("a = {"); at != std::string::npos; at = text.find("a = {", at + 1)) ++shown;
    EXPECT_EQ(shown, 512u);
}

}  // namespace
}  // namespace pdehost
