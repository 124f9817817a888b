// CoreFoundation-style values: formatting, strings and encodings, numbers,
// containers, UUIDs, URLs, time and bridging.
#include "CF/CFBase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------- formatting

struct FormatCase {
    const char* name;
    std::string format;
    // Arguments carry their type with them, so a row can pair a specifier with the wrong kind of
    // value on purpose. C varargs could not test that, because a mismatch there is undefined
    // behaviour.
    std::vector<CFFormatArg> args;
    std::string expected;
};

// Each row runs one format string against a list of typed arguments. Rows worth tracing:
// "mismatch_consumes" gives %d the text "x", which prints nothing but is still used up, so the
// second %d gets 2 and the result is "-2". In "utf8_precision_keeps_characters" the limit of 4
// bytes falls inside the second three-byte character, so the cut moves back to 3 bytes and one
// whole character is left.
TEST(CFFormat, Table) {
    // The "cfnumber_to_f" row expects 2.2 and not 2.3: 2.25 is exact in binary, so it is a true
    // tie and rounds to the even digit. In "negative_hex_like_c" the int -1 is printed as its
    // 32-bit pattern, eight f digits and not sixteen.
    const std::vector<FormatCase> cases = {
        {"object_then_padded", "%@_%02d", {CFSTR("HINT"), 5}, "HINT_05"},
        {"three_digits", "HINT_%03d", {7}, "HINT_007"},
        {"dotted_quad", "%d.%d.%d.%d", {192, 168, 0, 1}, "192.168.0.1"},
        {"one_decimal", "%-.1f", {3.14159}, "3.1"},
        {"no_decimals", "%-.0f", {2.6}, "3"},
        {"two_decimals", "%-.2f", {1.25}, "1.25"},
        {"plain_f", "%f", {1.5}, "1.500000"},
        {"plain_g", "%g", {0.0001}, "0.0001"},
        {"g_large", "%g", {1e20}, "1e+20"},
        {"star_precision_string", "%.*s", {3, "abcdef"}, "abc"},
        {"star_precision_longer", "[%.*s]", {10, "ab"}, "[ab]"},
        {"percent", "100%%", {}, "100%"},
        {"i", "%i", {-3}, "-3"},
        {"ld", "%ld", {5L}, "5"},
        {"lld", "%lld", {1LL << 40}, "1099511627776"},
        {"u", "%u", {3u}, "3"},
        {"s", "<%s>", {"abc"}, "<abc>"},
        {"s_std_string", "<%s>", {std::string("std")}, "<std>"},
        {"c", "%c%c", {'O', 'K'}, "OK"},
        {"x", "%x", {255}, "ff"},
        {"X", "%X", {255}, "FF"},
        {"02X", "%02X%02X", {10, 171}, "0AAB"},
        {"02d", "%02d:%02d", {9, 5}, "09:05"},
        {"04d", "%04d", {7}, "0007"},
        {"08d", "%08d", {42}, "00000042"},
        {"width", "%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"string_width", "%-8s|%8s", {"ab", "cd"}, "ab      |      cd"},
        {"plus_flag", "%+d", {4}, "+4"},
        {"negative_hex_like_c", "%x", {-1}, "ffffffff"},
        {"at_number", "%@", {CFNumberCreateInt(42)}, "42"},
        {"at_real", "%@", {CFNumberCreateReal(1.5)}, "1.5"},
        {"at_bool", "%@/%@", {kCFBooleanTrue, kCFBooleanFalse}, "true/false"},
        {"at_std_string", "%@", {std::string("text")}, "text"},
        {"at_c_string", "%@", {"ctext"}, "ctext"},
        {"at_int", "%@", {17}, "17"},
        {"at_null", "%@", {nullptr}, "(null)"},
        {"at_width", "[%5@]", {CFSTR("ab")}, "[   ab]"},
        {"cfnumber_to_d", "%d", {CFNumberCreateInt(12)}, "12"},
        {"cfnumber_to_02d", "%02d", {CFNumberCreateInt(3)}, "03"},
        {"cfnumber_to_f", "%.1f", {CFNumberCreateReal(2.25)}, "2.2"},
        {"positional", "%2$@ %1$@", {CFSTR("a"), CFSTR("b")}, "b a"},
        {"utf8_literal", "日本%d", {1}, "日本1"},
        {"utf8_precision_keeps_characters", "[%.4s]", {"日本"}, "[日]"},
        // Wrong types and missing arguments produce nothing for that specifier.
        {"string_to_d", "[%d]", {"abc"}, "[]"},
        {"int_to_f", "[%f]", {3}, "[]"},
        {"int_to_g", "[%g]", {3}, "[]"},
        {"real_to_d", "[%d]", {1.5}, "[]"},
        {"int_to_s", "[%s]", {42}, "[]"},
        {"number_to_s", "[%s]", {CFNumberCreateInt(1)}, "[]"},
        {"string_to_x", "[%x]", {"str"}, "[]"},
        {"string_to_c", "[%c]", {"s"}, "[]"},
        {"bool_to_d", "[%d]", {kCFBooleanTrue}, "[]"},
        {"missing", "[%d]", {}, "[]"},
        {"missing_second", "%d-%d", {1}, "1-"},
        {"mismatch_consumes", "%d-%d", {"x", 2}, "-2"},
        {"bad_star_precision", "[%.*s]", {"x", "abc"}, "[]"},
        {"star_precision_missing_string", "[%.*s]", {3}, "[]"},
        {"missing_at", "[%@]", {}, "[]"},
        {"n_never_writes", "[%n]", {5}, "[]"},
        {"trailing_percent", "abc%", {}, "abc"},
        {"unfinished", "abc%-", {1}, "abc"},
        {"unknown_conversion", "a%yb", {}, "ab"},
    };
    for (const auto& c : cases) {
        // The row's name and format go into the failure message, since the line number is the same
        // for the whole table.
        EXPECT_EQ(CFFormatVector(c.format, c.args), c.expected) << c.name << ": \"" << c.format << "\"";
    }
}

TEST(CFFormat, VariadicHelpers) {
    EXPECT_EQ(CFFormat("%@_%02d", CFSTR("HINT"), 5), "HINT_05");
    auto s = CFStringCreateWithFormat("%d.%d", 1, 2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, "1.2");
    // The pointer has a declared type so that the call receives a null const char* and not a bare
    // nullptr. A null C string prints as "(null)", unlike an argument of the wrong type, which
    // prints nothing.
    const char* none = nullptr;
    EXPECT_EQ(CFFormat("%s", none), "(null)");
}

TEST(CFFormat, HugeWidthIsBounded) {
    // A width taken at face value would ask for almost a gigabyte of padding. The limit has to
    // shorten the padding and not the number, which is why the last character must still be the
    // digit.
    const std::string s = CFFormat("%999999999d", 1);
    EXPECT_LE(s.size(), 5000u);
    EXPECT_EQ(s.back(), '1');
}

// Fixes the text form of nested values. Dictionary entries come out in key order whatever the
// order of insertion, each closed by a semicolon, while array elements are separated by commas. A
// string with a space in it is quoted, and a simple word such as two is not.
TEST(CFFormat, Descriptions) {
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "b", CFNumberCreateInt(2));
    CFDictionarySetValue(d, "a", CFSTR("x y"));
    auto a = CFArrayCreateMutable();
    CFArrayAppendValue(a, CFNumberCreateInt(1));
    CFArrayAppendValue(a, CFSTR("two"));
    CFDictionarySetValue(d, "c", a);
    EXPECT_EQ(CFCopyDescription(d), "{a = \"x y\"; b = 2; c = (1, two);}");
    EXPECT_EQ(CFCopyDescription(nullptr), "(null)");
    EXPECT_EQ(CFCopyDescription(CFNumberCreateReal(2.0)), "2");
    // Five bytes show the grouping: the first four print as one block, 0001abff, and the fifth
    // follows after a space.
    uint8_t bytes[] = {0, 1, 0xab, 0xff, 7};
    EXPECT_EQ(CFCopyDescription(CFDataCreate(bytes, sizeof bytes)), "<0001abff 07>");
    // Zero is the reference date itself, so this also pins the epoch that the time tests further
    // down count from.
    EXPECT_EQ(CFCopyDescription(std::make_shared<CFDateObj>(0.0)), "2001-01-01 00:00:00 +0000");
    EXPECT_EQ(CFCopyDescription(IUnknownUUID()), "00000000-0000-0000-C000-000000000046");
}

// ---------------------------------------------------------------- strings

TEST(CFString, BoundedGetCStringMakesNoPartialCopy) {
    auto twenty = CFSTR("abcdefghijklmnopqrst");
    ASSERT_EQ(twenty->text.size(), 20u);
    char buf[32];
    // A known filler makes every byte the call writes visible, so the checks below can tell an
    // emptied buffer from a partly filled one.
    memset(buf, 'X', sizeof buf);
    // Twenty characters need 21 bytes with the terminator. A size of 20 is one short, so the call
    // must fail and leave an empty string, not a text cut to 19 characters.
    EXPECT_FALSE(CFStringGetCString(twenty, buf, 20, kCFStringEncodingUTF8));
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'X');  // nothing else was written
    EXPECT_TRUE(CFStringGetCString(twenty, buf, 21, kCFStringEncodingUTF8));
    EXPECT_STREQ(buf, "abcdefghijklmnopqrst");

    auto nineteen = CFSTR("abcdefghijklmnopqrs");
    // The exact fit: 19 characters and the terminator fill all 20 bytes.
    EXPECT_TRUE(CFStringGetCString(nineteen, buf, 20, kCFStringEncodingUTF8));
    EXPECT_STREQ(buf, "abcdefghijklmnopqrs");

    // Does not convert: fails, empty buffer.
    memset(buf, 'X', sizeof buf);
    EXPECT_FALSE(CFStringGetCString(CFSTR("caf\xc3\xa9"), buf, sizeof buf, kCFStringEncodingASCII));
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], 'X');
    // Converted size counts, not UTF-8 size: "café" is 4 bytes in Latin 1.
    EXPECT_TRUE(CFStringGetCString(CFSTR("caf\xc3\xa9"), buf, 5, kCFStringEncodingISOLatin1));
    EXPECT_STREQ(buf, "caf\xe9");
    EXPECT_FALSE(CFStringGetCString(nullptr, buf, sizeof buf, kCFStringEncodingUTF8));
    // With a size of zero there is no room even for the terminator, so the call has to report
    // failure.
    EXPECT_FALSE(CFStringGetCString(twenty, buf, 0, kCFStringEncodingUTF8));
}

struct EncodeCase {
    const char* utf8;
    CFStringEncoding enc;
    // When set, a character that the target encoding lacks becomes '?'. When clear, one such
    // character makes the whole conversion fail.
    bool lossy;
    // An empty optional means the conversion must fail, which is different from succeeding with an
    // empty string.
    std::optional<std::string> expected;
};

TEST(CFString, EncodeTable) {
    // The same few characters run through several encodings, because the byte for one character
    // differs between them: é is E9 in Latin 1 but 8E in MacRoman. The literals holding an emoji
    // are split before the b, since a hex escape would otherwise take that letter as another
    // digit.
    const std::vector<EncodeCase> cases = {
        {"caf\xc3\xa9", kCFStringEncodingISOLatin1, false, std::string("caf\xe9")},
        {"caf\xc3\xa9", kCFStringEncodingWindowsLatin1, false, std::string("caf\xe9")},
        {"caf\xc3\xa9", kCFStringEncodingMacRoman, false, std::string("caf\x8e")},
        {"caf\xc3\xa9", kCFStringEncodingASCII, false, std::nullopt},
        {"caf\xc3\xa9", kCFStringEncodingASCII, true, std::string("caf?")},
        {"caf\xc3\xa9", kCFStringEncodingUTF8, false, std::string("caf\xc3\xa9")},
        {"plain", kCFStringEncodingASCII, false, std::string("plain")},
        {"\xe2\x82\xac", kCFStringEncodingWindowsLatin1, false, std::string("\x80")},   // euro
        {"\xe2\x82\xac", kCFStringEncodingMacRoman, false, std::string("\xdb")},
        {"\xe2\x82\xac", kCFStringEncodingISOLatin1, false, std::nullopt},
        {"\xe2\x82\xac", kCFStringEncodingISOLatin1, true, std::string("?")},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", kCFStringEncodingMacJapanese, false,
         std::string("\x93\xfa\x96\x7b\x8c\xea")},  // 日本語
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", kCFStringEncodingMacRoman, false, std::nullopt},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", kCFStringEncodingMacRoman, true, std::string("???")},
        // One '?' per code point, even for a character outside the BMP.
        {"a\xf0\x9f\x98\x80" "b", kCFStringEncodingMacRoman, true, std::string("a?b")},
        {"a\xf0\x9f\x98\x80" "b", kCFStringEncodingASCII, true, std::string("a?b")},
        {"x\xe6\x97\xa5y\xc3\xa9", kCFStringEncodingISOLatin1, true, std::string("x?y\xe9")},
    };
    for (const auto& c : cases) {
        auto got = CFStringToEncoding(CFSTR(c.utf8), c.enc, c.lossy);
        EXPECT_EQ(got, c.expected) << c.utf8 << " enc " << c.enc << " lossy " << c.lossy;
    }
    EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
    // The system encoding has no kanji, so two characters of three UTF-8 bytes each become two
    // question marks, not six.
    EXPECT_EQ(CFStringToEncoding(CFSTR("\xe6\x97\xa5\xe6\x9c\xac"), CFStringGetSystemEncoding(), true),
              std::string("??"));
    EXPECT_EQ(CFStringToEncoding(nullptr, kCFStringEncodingUTF8), std::nullopt);
}

struct DecodeCase {
    std::string bytes;
    CFStringEncoding enc;
    // An empty optional means the bytes are not valid in that encoding and no string may be
    // created.
    std::optional<std::string> expected;
};

TEST(CFString, DecodeTable) {
    // The malformed UTF-8 rows each break a different rule, so a decoder that checks only the
    // shape of lead and continuation bytes would still fail on the overlong, surrogate and
    // out-of-range rows.
    const std::vector<DecodeCase> cases = {
        {"caf\xe9", kCFStringEncodingISOLatin1, std::string("caf\xc3\xa9")},
        {"\x80", kCFStringEncodingWindowsLatin1, std::string("\xe2\x82\xac")},
        {"caf\x8e", kCFStringEncodingMacRoman, std::string("caf\xc3\xa9")},
        {"\x93\xfa\x96\x7b", kCFStringEncodingMacJapanese, std::string("\xe6\x97\xa5\xe6\x9c\xac")},
        {"ascii", kCFStringEncodingASCII, std::string("ascii")},
        {"caf\xe9", kCFStringEncodingASCII, std::nullopt},
        {"\xc3\xa9", kCFStringEncodingUTF8, std::string("\xc3\xa9")},
        {"\xc3\x28", kCFStringEncodingUTF8, std::nullopt},          // bad continuation
        {"\xc0\xaf", kCFStringEncodingUTF8, std::nullopt},          // overlong
        {"\xed\xa0\x80", kCFStringEncodingUTF8, std::nullopt},      // surrogate
        {"\xf4\x90\x80\x80", kCFStringEncodingUTF8, std::nullopt},  // above U+10FFFF
        {"abc\xe6\x97", kCFStringEncodingUTF8, std::nullopt},       // truncated
        {"\x82", kCFStringEncodingMacJapanese, std::nullopt},       // lone lead byte
        {"x", kCFStringEncodingInvalidId, std::nullopt},
    };
    for (const auto& c : cases) {
        auto s = CFStringCreateWithBytes(c.bytes.data(), c.bytes.size(), c.enc);
        if (c.expected) {
            // Has to stop the test here on failure, because the next line dereferences the handle.
            ASSERT_TRUE(s) << c.bytes;
            EXPECT_EQ(s->text, *c.expected);
        } else {
            EXPECT_FALSE(s) << c.bytes << " enc " << c.enc;
        }
    }
    EXPECT_FALSE(CFStringCreateWithCString(nullptr));
    auto s = CFStringCreateWithCString("caf\x8e", kCFStringEncodingMacRoman);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->text, "caf\xc3\xa9");
}

// Text is stored as UTF-8, but lengths and indexes count UTF-16 units. The emoji is U+1F600:
// taking off 0x10000 leaves 0xF600, whose upper ten bits (0x3D) give 0xD83D and whose lower ten
// (0x200) give 0xDE00. It therefore takes two places, and the length is 1 + 2 + 1 = 4.
TEST(CFString, UTF16View) {
    auto s = CFSTR("a\xf0\x9f\x98\x80\xc3\xa9");  // a 😀 é
    EXPECT_EQ(CFStringGetLength(s), 4);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 0), u'a');
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 1), 0xD83D);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 2), 0xDE00);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 3), 0x00E9);
    // An index equal to the length, like a negative one, yields 0 and does not read out of bounds.
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, 4), 0);
    EXPECT_EQ(CFStringGetCharacterAtIndex(s, -1), 0);
    std::u16string u = CFStringGetUTF16(s);
    // Going back to UTF-8 must join the surrogate pair into one four-byte character again.
    // Encoding the two halves separately would give different bytes and fail the comparison.
    auto back = CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(u.data()), u.size());
    ASSERT_TRUE(back);
    EXPECT_TRUE(CFEqual(back, s));
    EXPECT_EQ(CFStringGetLength(CFSTR("plain")), 5);
    EXPECT_EQ(CFStringGetLength(nullptr), 0);
}

TEST(CFString, CompareAndAffixes) {
    // Case is folded before comparing, so the decision falls on c against d. Compared as raw
    // bytes, the lower-case a would sort after the upper-case A and the answer would be the
    // opposite.
    EXPECT_EQ(CFStringCompare(CFSTR("abc"), CFSTR("ABD"), kCFCompareCaseInsensitive), kCFCompareLessThan);
    EXPECT_EQ(CFStringCompare(CFSTR("ABC"), CFSTR("abc"), kCFCompareCaseInsensitive), kCFCompareEqualTo);
    // Without the option the codes decide, and 'A' (65) comes before 'a' (97).
    EXPECT_EQ(CFStringCompare(CFSTR("ABC"), CFSTR("abc"), 0), kCFCompareLessThan);
    EXPECT_EQ(CFStringCompare(CFSTR("b"), CFSTR("a"), 0), kCFCompareGreaterThan);
    // When one text is the beginning of the other, the shorter one sorts first.
    EXPECT_EQ(CFStringCompare(CFSTR("ab"), CFSTR("abc"), 0), kCFCompareLessThan);
    EXPECT_TRUE(CFStringEqualsIgnoringCase("Letter", "LETTER"));
    EXPECT_FALSE(CFStringEqualsIgnoringCase("Letter", "Lette"));
    EXPECT_TRUE(CFStringHasPrefix(CFSTR("jp.orvanta.printers.Q"), CFSTR("jp.orvanta.")));
    EXPECT_FALSE(CFStringHasPrefix(CFSTR("JP.orvanta"), CFSTR("jp.")));
    EXPECT_TRUE(CFStringHasPrefix(CFSTR("JP.orvanta"), CFSTR("jp."), true));
    EXPECT_TRUE(CFStringHasSuffix(CFSTR("x.plist"), CFSTR(".plist")));
    // The suffix is longer than the text here, so the length must be checked before counting back
    // from the end.
    EXPECT_FALSE(CFStringHasSuffix(CFSTR("plist"), CFSTR(".plist")));
}

TEST(CFString, MutationAndCopies) {
    auto s = CFSTR("ab");
    // Copying the handle does not copy the text. Both names refer to one string object, so every
    // later change shows through alias.
    auto alias = s;
    CFStringAppend(s, CFSTR("cd"));
    CFStringAppendUTF8(s, "ef");
    // Source and target are the same object. The append must double the text exactly once, from
    // abcdef to abcdefabcdef, even though the source grows while it is being added.
    CFStringAppend(s, s);
    EXPECT_EQ(alias->text, "abcdefabcdef");
    auto copy = CFStringCreateCopy(s);
    auto mcopy = CFStringCreateMutableCopy(s);
    // Replaces the text inside the existing object. The alias follows, while both copies made just
    // before keep the old text.
    CFStringReplaceAll(s, CFSTR("new"));
    EXPECT_EQ(copy->text, "abcdefabcdef");
    EXPECT_EQ(mcopy->text, "abcdefabcdef");
    EXPECT_EQ(alias->text, "new");
    EXPECT_EQ(CFStringUTF8(nullptr), "");
}

TEST(CFString, IntValue) {
    EXPECT_EQ(CFStringGetIntValue(CFSTR("12abc")), 12);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("  -7")), -7);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("+5")), 5);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("abc")), 0);
    EXPECT_EQ(CFStringGetIntValue(CFSTR("")), 0);
    // The sign must be followed directly by a digit. With a space between them no number is found
    // and the result is 0, not 5 or -5.
    EXPECT_EQ(CFStringGetIntValue(CFSTR("- 5")), 0);
    // Values outside 32 bits stop at the nearest limit and do not wrap.
    EXPECT_EQ(CFStringGetIntValue(CFSTR("99999999999")), std::numeric_limits<SInt32>::max());
    EXPECT_EQ(CFStringGetIntValue(CFSTR("-99999999999")), std::numeric_limits<SInt32>::min());
    EXPECT_EQ(CFStringGetIntValue(nullptr), 0);
}

// Shared by two tests, so that the same expectations hold in the default locale and in one that
// writes decimals with a comma.
static void CheckDoubles() {
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("3.25")), 3.25);
    // Leading spaces are skipped, the exponent is applied (-1.5 times 100), and reading stops at
    // the x without an error.
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("  -1.5e2x")), -150.0);
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("1,5")), 1.0);  // a comma is never a decimal point
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR(".5")), 0.5);
    // An exponent letter with no digits after it is not part of the number, so the 7 before it
    // still counts.
    EXPECT_DOUBLE_EQ(CFStringGetDoubleValue(CFSTR("7e")), 7.0);
    EXPECT_EQ(CFStringGetDoubleValue(CFSTR("junk")), 0.0);
    // Hexadecimal is not recognised: reading ends after the leading 0. The C library's strtod
    // would return 16 here, and infinity for the next text.
    EXPECT_EQ(CFStringGetDoubleValue(CFSTR("0x10")), 0.0);
    EXPECT_EQ(CFStringGetDoubleValue(CFSTR("inf")), 0.0);
    EXPECT_EQ(CFStringGetDoubleValue(nullptr), 0.0);
}

TEST(CFString, DoubleValueInCLocale) { CheckDoubles(); }

TEST(CFString, NumbersIgnoreTheProcessLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call to it.
    const std::string saved = setlocale(LC_ALL, nullptr);
    // Locale names differ between systems, so several spellings are tried. A name that is not
    // installed makes setlocale return null and leaves the current locale unchanged.
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"};
    const char* used = nullptr;
    for (const char* c : candidates) {
        if (setlocale(LC_ALL, c)) {
            used = c;
            break;
        }
    }
    if (used) {
        // Under these locales the C library would read "1,5" as 1.5 and stop "3.25" at 3, so code
        // that leans on strtod fails here. Keep the checks in this block as EXPECT: a failing
        // ASSERT would return before the locale is put back.
        CheckDoubles();
        EXPECT_EQ(CFStringGetIntValue(CFSTR("12abc")), 12);
        EXPECT_EQ(CFFormat("%.2f", 1.5), "1.50");  // formatting too is in the C locale
        EXPECT_EQ(CFFormat("%g|%@", 0.25, CFNumberCreateReal(0.5)), "0.25|0.5");
    }
    // The locale belongs to the whole process, so it must be restored before anything can leave
    // this test, the skip below included. Otherwise later tests would run under it.
    setlocale(LC_ALL, saved.c_str());
    if (!used) {
        CheckDoubles();
        // The skip returns from the test at once, so it has to come after the fallback checks.
        GTEST_SKIP() << "no comma-decimal locale installed; checked the C locale only";
    }
}

// ---------------------------------------------------------------- numbers & booleans

TEST(CFNumber, WidthsClamp) {
    SInt16 s16 = 0;
    SInt32 s32 = 0;
    SInt64 s64 = 0;
    double d = 0;
    // The result says whether the object is a number, not whether the value fitted. 70000 is out
    // of range for 16 bits, yet the call succeeds and stores 32767.
    EXPECT_TRUE(CFNumberGetSInt16(CFNumberCreateInt(70000), &s16));
    EXPECT_EQ(s16, 32767);
    EXPECT_TRUE(CFNumberGetSInt16(CFNumberCreateInt(-70000), &s16));
    EXPECT_EQ(s16, -32768);
    // Two to the power 40 has all of its low 32 bits clear, so plain truncation would give 0. The
    // clamp gives the largest 32-bit value.
    EXPECT_TRUE(CFNumberGetSInt32(CFNumberCreateInt(int64_t(1) << 40), &s32));
    EXPECT_EQ(s32, std::numeric_limits<SInt32>::max());
    // Fractions are cut toward zero: 3.9 becomes 3 and, just below, -3.9 becomes -3, where
    // rounding down would give -4.
    EXPECT_TRUE(CFNumberGetSInt32(CFNumberCreateReal(3.9), &s32));
    EXPECT_EQ(s32, 3);
    EXPECT_TRUE(CFNumberGetSInt32(CFNumberCreateReal(-3.9), &s32));
    EXPECT_EQ(s32, -3);
    // The range must be tested while the value is still a double, because converting an
    // out-of-range double to an integer is undefined in C++.
    EXPECT_TRUE(CFNumberGetSInt32(CFNumberCreateReal(1e30), &s32));
    EXPECT_EQ(s32, std::numeric_limits<SInt32>::max());
    EXPECT_TRUE(CFNumberGetSInt64(CFNumberCreateReal(-1e300), &s64));
    EXPECT_EQ(s64, std::numeric_limits<SInt64>::min());
    // NaN compares false with every limit, so a range check alone would let it through. It needs
    // its own case, which stores 0 and still succeeds.
    EXPECT_TRUE(CFNumberGetSInt32(CFNumberCreateReal(std::nan("")), &s32));
    EXPECT_EQ(s32, 0);
    EXPECT_TRUE(CFNumberGetDouble(CFNumberCreateInt(3), &d));
    EXPECT_EQ(d, 3.0);
    // A string that looks like a number is not parsed here. Any object that is not a number fails,
    // as does null.
    EXPECT_FALSE(CFNumberGetSInt32(CFSTR("1"), &s32));
    EXPECT_FALSE(CFNumberGetDouble(nullptr, &d));
}

TEST(CFNumber, IntegerAndRealKeptApart) {
    auto i = CFNumberCreateInt(1);
    auto r = CFNumberCreateReal(1.0);
    EXPECT_FALSE(i->isReal());
    EXPECT_TRUE(r->isReal());
    // Documented choice: numbers compare by value, so 1 equals 1.0.
    EXPECT_TRUE(CFEqual(i, r));
    EXPECT_FALSE(CFEqual(i, CFNumberCreateReal(1.5)));
    // 2^53 + 1 has no exact double and would round to 2^53, so a comparison made in double would
    // call these two equal. Mixed comparison must not lose that last bit.
    EXPECT_FALSE(CFEqual(CFNumberCreateInt(int64_t(1) << 53 | 1), CFNumberCreateReal(double(int64_t(1) << 53))));
    EXPECT_FALSE(CFEqual(i, CFSTR("1")));
    // A boolean is a type of its own, so the number 1 does not equal true.
    EXPECT_FALSE(CFEqual(i, kCFBooleanTrue));
    // Differs from ==, where NaN is unequal to itself. Without this rule a container holding a NaN
    // would not equal its own deep copy.
    EXPECT_TRUE(CFEqual(CFNumberCreateReal(std::nan("")), CFNumberCreateReal(std::nan(""))));
}

TEST(CFBoolean, SharedConstants) {
    // Compares handles and not values: creating a boolean must return the shared constant, so code
    // may test for true by identity.
    EXPECT_EQ(CFBooleanCreate(true), kCFBooleanTrue);
    EXPECT_EQ(CFBooleanCreate(false), kCFBooleanFalse);
    EXPECT_EQ(kCFBooleanTrue->deepCopy(), CFTypeRef(kCFBooleanTrue));
    EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
    EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
    EXPECT_FALSE(CFBooleanGetValue(CFNumberCreateInt(1)));
    EXPECT_FALSE(CFBooleanGetValue(nullptr));
    // An object built directly is not the shared constant, but it still equals it by value.
    EXPECT_TRUE(CFEqual(std::make_shared<CFBooleanObj>(true), kCFBooleanTrue));
    EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), kCFBooleanTypeID);
    EXPECT_EQ(CFGetTypeID(nullptr), kCFTypeIDNone);
}

// ---------------------------------------------------------------- containers

TEST(CFDictionary, SortedIterationAndKeys) {
    auto d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "c", CFNumberCreateInt(3));
    CFDictionarySetValue(d, "a", CFNumberCreateInt(1));
    CFDictionarySetValue(d, "B", CFNumberCreateInt(2));
    CFDictionarySetValue(d, "b", CFNumberCreateInt(4));
    // Keys sort by character code, so capital B (66) comes before a (97). The extra parentheses
    // keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(CFDictionaryCopyKeys(d), (std::vector<std::string>{"B", "a", "b", "c"}));
    std::vector<std::string> seen;
    for (const auto& kv : d->items) seen.push_back(kv.first);
    // Walking the items directly must give the same order as the copied key list, so callers can
    // use either one.
    EXPECT_EQ(seen, CFDictionaryCopyKeys(d));
    EXPECT_EQ(CFDictionaryGetCount(d), 4);
    EXPECT_TRUE(CFDictionaryContainsKey(d, "a"));
    CFDictionaryRemoveValue(d, "a");
    EXPECT_FALSE(CFDictionaryContainsKey(d, "a"));
    CFDictionarySetValue(d, "b", nullptr);  // setting none removes
    EXPECT_FALSE(CFDictionaryContainsKey(d, "b"));
    EXPECT_FALSE(CFDictionaryGetValue(d, "zz"));
    // A null dictionary acts as an empty one for lookups and counts, so callers need no separate
    // check.
    EXPECT_FALSE(CFDictionaryGetValue(nullptr, "a"));
    EXPECT_EQ(CFDictionaryGetCount(nullptr), 0);
}

TEST(CFDictionary, SharedHandleMutatesInPlace) {
    auto owner = CFDictionaryCreateMutable();
    CFDictionarySetValue(owner, "inner", CFDictionaryCreateMutable());
    // Lent out and changed: the owner sees the change.
    auto lent = CFAsDictionary(CFDictionaryGetValue(owner, "inner"));
    ASSERT_TRUE(lent);
    CFDictionarySetValue(lent, "k", CFSTR("v"));
    // Fetches the inner dictionary a second time, so the check goes through the owner and not
    // through the handle that was changed.
    auto again = CFAsDictionary(CFDictionaryGetValue(owner, "inner"));
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(again, "k"))), "v");
    // A mutable copy is shallow: same element handles.
    auto shallow = CFDictionaryCreateMutableCopy(owner);
    EXPECT_EQ(CFDictionaryGetValue(shallow, "inner"), CFDictionaryGetValue(owner, "inner"));
    // The table of entries is separate even though the elements are shared, so a new key in the
    // copy does not appear in the owner.
    CFDictionarySetValue(shallow, "top", CFSTR("only in the copy"));
    EXPECT_FALSE(CFDictionaryContainsKey(owner, "top"));
}

// Builds a dictionary holding another dictionary, which holds an array with changeable elements. A
// copy that is deep at the first level only would pass the early checks and fail once the inner
// values are edited.
TEST(CFDeepCopy, Independent) {
    auto d = CFDictionaryCreateMutable();
    auto inner = CFDictionaryCreateMutable();
    auto arr = CFArrayCreateMutable();
    auto str = CFSTR("text");
    uint8_t raw[] = {1, 2, 3};
    auto data = CFDataCreate(raw, 3);
    CFArrayAppendValue(arr, str);
    CFArrayAppendValue(arr, data);
    CFDictionarySetValue(inner, "arr", arr);
    CFDictionarySetValue(d, "inner", inner);
    CFDictionarySetValue(d, "n", CFNumberCreateReal(2.5));
    CFDictionarySetValue(d, "date", std::make_shared<CFDateObj>(10.0));
    CFDictionarySetValue(d, "uuid", IUnknownUUID());
    CFDictionarySetValue(d, "url", CFURLCreateWithFileSystemPath("/tmp/x", false));
    CFDictionarySetValue(d, "yes", kCFBooleanTrue);

    auto copy = CFDictionaryCreateDeepCopy(d);
    EXPECT_TRUE(CFEqual(copy, d));
    // The copy must be equal by value, as checked just above, and yet be another object. This line
    // compares the handles.
    EXPECT_NE(copy, d);
    auto cinner = CFAsDictionary(CFDictionaryGetValue(copy, "inner"));
    auto carr = CFAsArray(CFDictionaryGetValue(cinner, "arr"));
    ASSERT_TRUE(carr);
    EXPECT_NE(cinner, inner);
    EXPECT_NE(carr, arr);
    EXPECT_NE(CFArrayGetValueAtIndex(carr, 0), CFTypeRef(str));
    // Booleans are the exception: the deep copy keeps the same shared constant, so identity tests
    // still work on copied trees.
    EXPECT_EQ(CFDictionaryGetValue(copy, "yes"), CFTypeRef(kCFBooleanTrue));

    // Changing the copy at every level leaves the original alone.
    CFAsString(CFArrayGetValueAtIndex(carr, 0))->text = "changed";
    // Works on the byte vector itself, so a copied data object that still shared its storage would
    // show up in the size check on the original.
    CFAsData(CFArrayGetValueAtIndex(carr, 1))->bytes.push_back(4);
    CFArrayAppendValue(carr, CFSTR("more"));
    CFDictionarySetValue(cinner, "new", CFSTR("x"));
    EXPECT_EQ(str->text, "text");
    EXPECT_EQ(data->bytes.size(), 3u);
    EXPECT_EQ(CFArrayGetCount(arr), 2);
    EXPECT_FALSE(CFDictionaryContainsKey(inner, "new"));
    // Shows that equality really looks into nested values. If it did not, the earlier claim that
    // the copy equals the original would mean little.
    EXPECT_FALSE(CFEqual(copy, d));

    // Every class copies.
    std::vector<CFTypeRef> values = {CFSTR("s"), CFNumberCreateInt(1), CFNumberCreateReal(1.5), kCFBooleanFalse,
                                     d, arr, data, std::make_shared<CFDateObj>(1.0), IUnknownUUID(),
                                     CFURLCreateWithString("http://h/p")};
    for (const auto& v : values) {
        auto c = v->deepCopy();
        EXPECT_TRUE(CFEqual(c, v)) << CFCopyDescription(v);
        // Equality alone is not enough for numbers, since 1 equals 1.0. The type must survive the
        // copy as well.
        EXPECT_EQ(c->typeID(), v->typeID());
    }
    // Deep copying null gives an empty dictionary, not a null handle.
    EXPECT_EQ(CFDictionaryGetCount(CFDictionaryCreateDeepCopy(nullptr)), 0);
}

TEST(CFArray, Operations) {
    auto a = CFArrayCreateMutable();
    CFArrayAppendValue(a, CFSTR("b"));
    CFArrayInsertValueAtIndex(a, 0, CFSTR("a"));
    // The index equals the count at this point, which is allowed and adds at the end. Index 9 on
    // the next line lies beyond that and changes nothing.
    CFArrayInsertValueAtIndex(a, 2, CFSTR("c"));
    CFArrayInsertValueAtIndex(a, 9, CFSTR("ignored"));
    CFArrayAppendValue(a, nullptr);  // ignored
    // Five insertions or appends were tried, but the one past the end and the null value do not
    // count, leaving 3.
    ASSERT_EQ(CFArrayGetCount(a), 3);
    EXPECT_EQ(CFCopyDescription(a), "(a, b, c)");
    CFArrayExchangeValuesAtIndices(a, 0, 2);
    EXPECT_EQ(CFCopyDescription(a), "(c, b, a)");
    CFArraySetValueAtIndex(a, 1, CFSTR("B"));
    CFArraySetValueAtIndex(a, 3, CFSTR("d"));  // at the end: appends
    EXPECT_EQ(CFCopyDescription(a), "(c, B, a, d)");
    EXPECT_TRUE(CFArrayContainsValue(a, CFSTR("a")));
    // Matching is by value and respects case: the array holds "B" now, so "b" is not found.
    EXPECT_FALSE(CFArrayContainsValue(a, CFSTR("b")));
    CFArrayRemoveValueAtIndex(a, 0);
    // Removing at an index past the end does nothing, so three of the four elements remain after
    // both removals.
    CFArrayRemoveValueAtIndex(a, 7);
    EXPECT_EQ(CFCopyDescription(a), "(B, a, d)");
    EXPECT_FALSE(CFArrayGetValueAtIndex(a, 3));
    EXPECT_FALSE(CFArrayGetValueAtIndex(a, -1));
    auto copy = CFArrayCreateMutableCopy(a);
    // The mutable copy is shallow, so both arrays hold the same element objects. Clearing the
    // original afterwards leaves the copy's list at 3.
    EXPECT_EQ(CFArrayGetValueAtIndex(copy, 0), CFArrayGetValueAtIndex(a, 0));
    CFArrayRemoveAllValues(a);
    EXPECT_EQ(CFArrayGetCount(a), 0);
    EXPECT_EQ(CFArrayGetCount(copy), 3);
}

TEST(CFData, Bytes) {
    auto d = CFDataCreateMutable();
    CFDataAppendBytes(d, "ab", 2);
    CFDataAppendBytes(d, "c", 1);
    EXPECT_EQ(std::string(d->bytes.begin(), d->bytes.end()), "abc");
    EXPECT_TRUE(CFEqual(d, CFDataCreate("abc", 3)));
    // A null pointer with a length is refused, while null with length 0 is a valid way to make
    // empty data.
    EXPECT_FALSE(CFDataCreate(nullptr, 3));
    EXPECT_TRUE(CFDataCreate(nullptr, 0));
}

// ---------------------------------------------------------------- UUIDs

TEST(CFUUID, ParseFormatEqual) {
    auto u = CFUUIDCreateFromString("A996FD7E-B738-11D3-8519-0050E4603277");
    ASSERT_TRUE(u);
    // Bytes are kept in the order they are written, so the first pair of digits is byte 0 and the
    // last pair is byte 15. No field is swapped for the machine's byte order.
    EXPECT_EQ(u->bytes.byte[0], 0xA9);
    EXPECT_EQ(u->bytes.byte[15], 0x77);
    EXPECT_EQ(CFUUIDToString(u), "A996FD7E-B738-11D3-8519-0050E4603277");
    auto lower = CFUUIDCreateFromString("a996fd7e-b738-11d3-8519-0050e4603277");
    ASSERT_TRUE(lower);
    EXPECT_TRUE(CFEqual(u, lower));
    // The case of the input is not remembered. Output is always upper case, so equal UUIDs give
    // equal text.
    EXPECT_EQ(CFUUIDToString(lower), "A996FD7E-B738-11D3-8519-0050E4603277");
    EXPECT_TRUE(CFUUIDBytesEqual(CFUUIDGetUUIDBytes(u), CFUUIDGetUUIDBytes(lower)));
    EXPECT_TRUE(CFEqual(CFUUIDCreateFromBytes(CFUUIDGetUUIDBytes(u)), u));
    EXPECT_FALSE(CFEqual(u, IUnknownUUID()));
    EXPECT_EQ(CFUUIDToString(IUnknownUUID()), "00000000-0000-0000-C000-000000000046");
    EXPECT_TRUE(CFEqual(IUnknownUUID(), CFUUIDCreateFromString("00000000-0000-0000-c000-000000000046")));

    // Several of these keep the correct length of 36 characters, such as the one with a missing
    // dash and an extra digit, or those with a space at one end. A length check alone would accept
    // them, so the place of each dash and each digit has to be checked.
    for (const char* bad : {"", "A996FD7E-B738-11D3-8519-0050E460327", "A996FD7E-B738-11D3-8519-0050E46032777",
                            "A996FD7EB738-11D3-8519-0050E46032777", "G996FD7E-B738-11D3-8519-0050E4603277",
                            "{A996FD7E-B738-11D3-8519-0050E4603277}", "A996FD7E_B738_11D3_8519_0050E4603277",
                            " A996FD7E-B738-11D3-8519-0050E460327", "A996FD7E-B738-11D3-8519-0050E460327 "}) {
        EXPECT_FALSE(CFUUIDCreateFromString(bad)) << bad;
    }
    EXPECT_EQ(CFUUIDToString(nullptr), "");
}

// ---------------------------------------------------------------- URLs

TEST(CFURL, FilePaths) {
    auto u = CFURLCreateWithFileSystemPath("/tmp/a b/c.txt", false);
    ASSERT_TRUE(u);
    // The URL text holds the escaped form and the path getter decodes it again. Only the space is
    // escaped; the slashes remain as separators.
    EXPECT_EQ(CFURLGetString(u), "file:///tmp/a%20b/c.txt");
    EXPECT_EQ(CFURLGetFileSystemPath(u), std::string("/tmp/a b/c.txt"));
    EXPECT_EQ(CFURLCopyLastPathComponent(u), "c.txt");
    EXPECT_EQ(CFURLCopyScheme(u), "file");
    // The path has 14 characters. Over the limit the answer is nothing at all, since a shortened
    // path could name another file.
    EXPECT_EQ(CFURLGetFileSystemPath(u, 5), std::nullopt);  // longer than allowed

    auto dir = CFURLCreateWithFileSystemPath("/Library/Printers/", true);
    EXPECT_EQ(CFURLGetString(dir), "file:///Library/Printers/");
    // The trailing slash marks a directory in the URL text but is dropped from the path, and it
    // does not produce an empty last component.
    EXPECT_EQ(CFURLGetFileSystemPath(dir), std::string("/Library/Printers"));
    EXPECT_EQ(CFURLCopyLastPathComponent(dir), "Printers");

    auto s = CFURLCreateWithString("file:///tmp/a%20b/");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isFile);
    EXPECT_TRUE(s->isDirectory);
    EXPECT_EQ(CFURLGetFileSystemPath(s), std::string("/tmp/a b"));
    // The host localhost means this machine, so it is not made part of the path.
    auto local = CFURLCreateWithString("file://localhost/etc/hosts");
    EXPECT_EQ(CFURLGetFileSystemPath(local), std::string("/etc/hosts"));
    EXPECT_EQ(CFURLCopyLastPathComponent(local), "hosts");
    // A file URL text kept as a plain URL still answers its path.
    auto plain = std::make_shared<CFURLObj>("file:///x/y.ppd", false, false);
    EXPECT_EQ(CFURLGetFileSystemPath(plain), std::string("/x/y.ppd"));

    // The base is a directory, so the relative text is added beneath it and the ".." then cancels
    // the first PPDs.
    auto rel = CFURLCreateWithString("PPDs/../PPDs/x.ppd", dir);
    ASSERT_TRUE(rel);
    EXPECT_EQ(CFURLGetFileSystemPath(rel), std::string("/Library/Printers/PPDs/x.ppd"));
    // This base is a file, so its last component, c.txt, is replaced and not extended.
    auto sibling = CFURLCreateWithString("other.txt", u);
    EXPECT_EQ(CFURLGetFileSystemPath(sibling), std::string("/tmp/a b/other.txt"));
    EXPECT_FALSE(CFURLCreateWithFileSystemPath("", false));
    // The two ways of making a file URL must lead to the same stored form, or they would not
    // compare equal.
    EXPECT_TRUE(CFEqual(CFURLCreateWithFileSystemPath("/a", false), CFURLCreateWithString("file:///a")));
}

TEST(CFURL, NetworkURLs) {
    auto u = CFURLCreateWithString("lpd://127.0.0.1:515/queue");
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->isFile);
    EXPECT_EQ(CFURLGetString(u), "lpd://127.0.0.1:515/queue");
    EXPECT_EQ(CFURLCopyScheme(u), "lpd");
    EXPECT_EQ(CFURLCopyHostName(u), "127.0.0.1");
    // The net location keeps the port, and in the next URL the user name, while the host name
    // leaves both out.
    EXPECT_EQ(CFURLCopyNetLocation(u), "127.0.0.1:515");
    EXPECT_EQ(CFURLCopyLastPathComponent(u), "queue");
    EXPECT_EQ(CFURLGetFileSystemPath(u), std::nullopt);

    auto v = CFURLCreateWithString("ipp://user@Printer.local/printers/q%20one/");
    EXPECT_EQ(CFURLCopyHostName(v), "Printer.local");
    EXPECT_EQ(CFURLCopyNetLocation(v), "user@Printer.local");
    // The trailing slash is ignored and the escape decoded, so the component is usable as a
    // display name.
    EXPECT_EQ(CFURLCopyLastPathComponent(v), "q one");
    // An IPv6 host contains colons itself. The brackets decide where it ends, so the colon before
    // the port must be looked for after them.
    EXPECT_EQ(CFURLCopyHostName(CFURLCreateWithString("socket://[fe80::1]:9100")), "fe80::1");

    // The query on the base must not leak into results: for "c.html" everything after the last
    // slash of the path, b.html?x=1, is replaced.
    auto base = CFURLCreateWithString("http://h/a/b.html?x=1");
    EXPECT_EQ(CFURLGetString(CFURLCreateWithString("c.html", base)), "http://h/a/c.html");
    EXPECT_EQ(CFURLGetString(CFURLCreateWithString("/d", base)), "http://h/d");
    // The base directory is /a/, so going up one level reaches the root and gives /e.
    EXPECT_EQ(CFURLGetString(CFURLCreateWithString("../e", base)), "http://h/e");
    // Two leading slashes bring a new host, so only the scheme is taken from the base. On the next
    // line the text has a scheme of its own and the base is not used at all.
    EXPECT_EQ(CFURLGetString(CFURLCreateWithString("//other/f", base)), "http://other/f");
    EXPECT_EQ(CFURLGetString(CFURLCreateWithString("mailto:x@y", base)), "mailto:x@y");
    EXPECT_FALSE(CFURLCreateWithString("has space://x"));
    EXPECT_FALSE(CFURLCreateWithString("http://a b/"));
}

// ---------------------------------------------------------------- time

// Device URIs and Bonjour names go through the one decoder: an escape at the
// very end counts, a broken one stays as written.
TEST(CFURL, PercentEscapes) {
    // In "%%41" the first sign is followed by "%4", which is no hex pair, so it stays and scanning
    // moves on by one character. The second sign then decodes to A, giving "%A". "%e4" shows that
    // the result is raw bytes, which need not be valid UTF-8.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"My%20Printer", "My Printer"}, {"end%41", "endA"},      {"a%2eb%2Ec", "a.b.c"}, {"%e4", "\xe4"},
        {"100%", "100%"},               {"%4", "%4"},            {"%zz%4g", "%zz%4g"},   {"%%41", "%A"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CFURLDecodePercentEscapes(text), expected) << text;
}

TEST(CFTime, Seconds1904) {
    // The constant is the distance from the start of 1904 to the start of 2001: 97 years with 25
    // leap days make 35430 days of 86400 seconds.
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(0.0), 3061152000ull);
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(0.75), 3061152000ull);
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(-0.5), 3061151999ull);  // floor
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(-3061152000.0), 0ull);
    // Times before 1904 stop at 0. The result is unsigned, so a negative sum would otherwise turn
    // into a huge value.
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(-1e12), 0ull);
    EXPECT_EQ(CFAbsoluteTimeToSeconds1904(std::nan("")), 0ull);
    // Past 2040 (beyond 2^32 seconds since 1904, far beyond 2^31) stays ordered.
    const double y2039 = 38.0 * 365.25 * 86400;  // about 2039
    const double y2041 = 40.2 * 365.25 * 86400;
    const double y2100 = 99.0 * 365.25 * 86400;
    const uint64_t a = CFAbsoluteTimeToSeconds1904(y2039);
    const uint64_t b = CFAbsoluteTimeToSeconds1904(y2041);
    const uint64_t c = CFAbsoluteTimeToSeconds1904(y2100);
    EXPECT_GT(a, uint64_t(INT32_MAX));
    // This date gives about 4.33e9 seconds, just over the 32-bit limit of about 4.29e9. Stored in
    // 32 bits it would wrap and sort before the 2039 date.
    EXPECT_GT(b, uint64_t(UINT32_MAX));
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // Each side is floored before subtracting, as the function does. Flooring the difference
    // instead could be off by one second.
    EXPECT_EQ(b - a, uint64_t(std::floor(y2041 + 3061152000.0)) - uint64_t(std::floor(y2039 + 3061152000.0)));
}

TEST(CFTime, VirtualClock) {
    CFSetVirtualClock(1000.5);
    EXPECT_EQ(CFAbsoluteTimeGetCurrent(), 1000.5);
    // Passing nothing returns to the real clock. Leaving the fixed time set would freeze it for
    // later tests in the process, and the lower bound below would fail.
    CFSetVirtualClock(std::nullopt);
    const double now = CFAbsoluteTimeGetCurrent();
    EXPECT_GT(now, 7.0e8);  // after 2023
    EXPECT_LT(now, 5.0e9);
}

// ---------------------------------------------------------------- bridging

TEST(CFBridge, RetainKeepsAliveUntilRelease) {
    CFTypeRef s = CFSTR("bridged");
    // A weak pointer observes the object without keeping it alive, so the test can tell exactly
    // when it is freed.
    std::weak_ptr<CFObject> watch = s;
    CFObject* raw = CFBridgeRetainObject(s);
    ASSERT_EQ(raw, s.get());
    EXPECT_EQ(raw->externalRetainCount(), 1);
    // Drops the only C++ handle. From here on the count taken through the bridge is all that owns
    // the object, and raw stays valid because of it.
    s.reset();
    ASSERT_FALSE(watch.expired());  // the bridge retain keeps it

    CFTypeRef borrowed = CFBridgeBorrow(raw);
    EXPECT_EQ(borrowed.get(), raw);
    EXPECT_EQ(raw->externalRetainCount(), 1);  // borrowing changes no count
    borrowed.reset();

    // The borrowed handle is a temporary that ends with this statement, but the retain made
    // through it stays, bringing the count to 2.
    EXPECT_EQ(CFBridgeRetainObject(CFBridgeBorrow(raw)), raw);
    EXPECT_EQ(raw->externalRetainCount(), 2);
    // Releasing lowers the count and returns an owning handle, so the object cannot vanish between
    // the release and its next use.
    CFTypeRef h1 = CFBridgeReleaseObject(raw);
    EXPECT_EQ(h1.get(), raw);
    h1.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(raw->externalRetainCount(), 1);

    // The last release passes ownership to the returned handle. The count is 0, yet the object
    // lives until that handle is reset.
    CFTypeRef back = CFBridgeReleaseObject(raw);
    ASSERT_EQ(back.get(), raw);
    EXPECT_EQ(back->externalRetainCount(), 0);
    EXPECT_EQ(CFStringUTF8(CFAsString(back)), "bridged");
    back.reset();
    EXPECT_TRUE(watch.expired());  // freed once nothing holds it

    EXPECT_EQ(CFBridgeRetainObject(nullptr), nullptr);
    EXPECT_FALSE(CFBridgeReleaseObject(nullptr));
    EXPECT_FALSE(CFBridgeBorrow(nullptr));
}

TEST(CFBridge, OverReleaseIsHarmless) {
    CFTypeRef d = CFDictionaryCreateMutable();
    CFObject* raw = CFBridgeRetainObject(d);
    CFBridgeReleaseObject(raw);
    // The raw pointer is still valid only because d owns the object. The count must stay at 0 and
    // not go negative, or a later retain would fail to keep the object alive.
    CFTypeRef again = CFBridgeReleaseObject(raw);  // one too many: still held by d
    EXPECT_EQ(again, d);
    EXPECT_EQ(d->externalRetainCount(), 0);
}

// Codes read from nib attributes and shown in dumps: exactly four bytes,
// high bytes kept unsigned, unprintable bytes shown as '?'.
TEST(FourCC, TextAndCodes) {
    // Checked while compiling, so codes can be used as constants. The first character goes into
    // the highest byte: O is 4F and the final o is 6F.
    static_assert(FourCC("OVCo") == 0x4F56436Fu);
    EXPECT_EQ(FourCCFromText("OVCo"), std::optional<OSType>(0x4F56436Fu));
    // Trailing spaces are part of the code and count toward the four bytes.
    EXPECT_EQ(FourCCFromText("ok  "), std::optional<OSType>(0x6F6B2020u));
    // Bytes above 7F must not be sign-extended, or they would overwrite the higher bytes with
    // ones. The literal is split because a and b would otherwise be read as more hex digits.
    EXPECT_EQ(FourCCFromText("\xC3\xA4" "ab"), std::optional<OSType>(0xC3A46162u));
    for (const char* bad : {"", "OVC", "OVCo1"}) EXPECT_FALSE(FourCCFromText(bad)) << bad;
    EXPECT_EQ(FourCCString(FourCC("not!")), "not!");
    // The bytes are 00, 41, FF and 42. The first and third cannot be shown and become question
    // marks, so this text cannot always be turned back into the code.
    EXPECT_EQ(FourCCString(0x0041FF42u), "?A?B");
    EXPECT_TRUE(FourCCIsPrintable(FourCC("DfLt")));
    // The last byte is 0A, a line feed; one such byte is enough to make the code unprintable.
    EXPECT_FALSE(FourCCIsPrintable(0x4F56430Au));
}

TEST(CFTypes, TypedViews) {
    // Held as the general type on purpose, so each view has to find the real type at run time and
    // return an empty handle when it does not match.
    CFTypeRef s = CFSTR("x");
    EXPECT_TRUE(CFAsString(s));
    EXPECT_FALSE(CFAsNumber(s));
    EXPECT_FALSE(CFAsDictionary(s));
    EXPECT_FALSE(CFAsString(nullptr));
    EXPECT_TRUE(CFAsNumber(CFTypeRef(CFNumberCreateInt(1))));
    EXPECT_TRUE(CFAsArray(CFTypeRef(CFArrayCreateMutable())));
    EXPECT_TRUE(CFAsData(CFTypeRef(CFDataCreateMutable())));
    EXPECT_TRUE(CFAsDate(CFTypeRef(std::make_shared<CFDateObj>(0.0))));
    EXPECT_TRUE(CFAsUUID(CFTypeRef(IUnknownUUID())));
    EXPECT_TRUE(CFAsURL(CFTypeRef(CFURLCreateWithString("http://x/"))));
    EXPECT_TRUE(CFAsBoolean(CFTypeRef(kCFBooleanTrue)));
    // Two nulls count as equal, and a null never equals an object, so values that may be absent
    // can be compared directly.
    EXPECT_TRUE(CFEqual(nullptr, nullptr));
    EXPECT_FALSE(CFEqual(s, nullptr));
}

}  // namespace
