/*
 * Pins down the edge cases of the CF helpers: null strings and keys, values of the wrong type,
 * indexes outside an array, and number text that is malformed or too large. Each test builds its
 * own small values and shares nothing with the others.
 */
#include "CFHelpers.h"

#include <gtest/gtest.h>

TEST(CFHelpers, StringTests) {
    EXPECT_TRUE(CFStringEqualTo(CFSTR("ABC"), CFSTR("abc"), false));
    EXPECT_FALSE(CFStringEqualTo(CFSTR("ABC"), CFSTR("abc"), true));
    // A null on one side makes the strings unequal; it is not treated as an empty string.
    EXPECT_FALSE(CFStringEqualTo(nullptr, CFSTR("abc"), false));
    EXPECT_FALSE(CFStringEqualTo(CFSTR("abc"), nullptr, true));
    EXPECT_TRUE(CFStringIsEmpty(nullptr));
    EXPECT_TRUE(CFStringIsEmpty(CFSTR("")));
    EXPECT_FALSE(CFStringIsEmpty(CFSTR(" ")));
    EXPECT_EQ(CFStringCreateWithIntValue(-7)->text, "-7");
}

TEST(CFHelpers, TypedDictionaryAndArrayReads) {
    CFMutableDictionaryRef empty = CFDictionaryCreateMutable();
    EXPECT_EQ(CFDictionaryGetValueWithType(empty, "k", kCFTypeAny), nullptr);

    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "n", CFNumberCreateInt(3));
    CFDictionarySetValue(d, "s", CFSTR("x"));
    EXPECT_EQ(CFDictionaryGetValueWithType(d, "n", kCFTypeString), nullptr);
    EXPECT_NE(CFDictionaryGetValueWithType(d, "n", kCFTypeNumber), nullptr);
    EXPECT_NE(CFDictionaryGetValueWithType(d, "n", 99), nullptr);  // unknown code: no check
    EXPECT_EQ(CFDictionaryGetValueWithType(CFSTR("not a dict"), "n", kCFTypeAny), nullptr);
    EXPECT_EQ(CFDictionaryGetValueWithType(d, CFStringRef(), kCFTypeAny), nullptr);
    // Starts with an old value to show that a miss resets the output to null, so it can't be taken
    // for a hit.
    CFTypeRef out = CFSTR("stale");
    EXPECT_FALSE(CFDictionaryGetValueIfPresentWithType(d, CFSTR("missing"), &out, kCFTypeAny));
    EXPECT_EQ(out, nullptr);
    // The key exists here; the null output pointer alone makes the answer false.
    EXPECT_FALSE(CFDictionaryGetValueIfPresentWithType(d, CFSTR("s"), nullptr, kCFTypeAny));

    CFMutableArrayRef a = CFArrayCreateMutable();
    CFArrayAppendValue(a, CFSTR("a"));
    CFArrayAppendValue(a, CFNumberCreateInt(1));
    EXPECT_NE(CFArrayGetValueAtIndexWithType(a, 0, kCFTypeString), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndexWithType(a, 1, kCFTypeString), nullptr);
    // Index 2 equals the count, so it is the first one out of range.
    EXPECT_EQ(CFArrayGetValueAtIndexWithType(a, 2, kCFTypeAny), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndexWithType(a, -1, kCFTypeAny), nullptr);
}

TEST(CFHelpers, Str2Num) {
    // One leading minus is accepted, a plus is not, and reading stops at the first other
    // character. 4294967297 is 2^32 + 1, which leaves 1.
    const struct {
        const char* text;
        SInt32 value;
    } cases[] = {{"-12", -12}, {"12-3", 12}, {"--5", 0}, {"7abc", 7}, {"", 0}, {"+5", 0}, {"0042", 42},
                 {"4294967297", 1}};  // wraps like a 32-bit number
    for (const auto& c : cases) EXPECT_EQ(str2num(c.text), c.value) << c.text;
    EXPECT_EQ(str2num(nullptr), 0);
}
