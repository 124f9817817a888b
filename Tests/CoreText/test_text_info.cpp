/*
 * Checks the text rules and the string code built on them, from single characters up to whole
 * strings. A TextInfo is read from a dictionary, and its type and character lists then decide
 * which code points pass. Separately, each composed character is given a width of one or two
 * cells. The string checks and the trimming at the end combine both parts, so a failure in the
 * filter or width tests usually explains one further down. Lengths are counted in UTF-16 units
 * throughout, while widths are counted in cells.
 */
#include "PDEEastAsianWidthTable.h"
#include "PDETextInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Takes the length in UTF-16 units, so a character beyond U+FFFF counts as two. The cast relies on
// UniChar being a 16-bit unit like char16_t.
CFStringRef U16(const std::u16string& s) {
    return CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size());
}

// Sets the type alone; the other members keep what TextInfo starts with. The tests using it expect
// verdicts from the type, so they depend on both character lists starting out empty.
TextInfo Rule(SInt16 type) {
    TextInfo info;
    info.TextType = type;
    return info;
}
}  // namespace

TEST(TextInfo, ReadsTheRulesOfAField) {
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    CFDictionarySetValue(dict, "TextType", CFSTR("csym"));
    // Numbers may arrive as a CFNumber or as decimal text, and both forms must be read: MinLength
    // uses the first here and MaxLength the second.
    CFDictionarySetValue(dict, "MinLength", CFNumberCreateInt(2));
    CFDictionarySetValue(dict, "MaxLength", CFSTR("12"));
    CFDictionarySetValue(dict, "MaxPageCount", CFSTR("70000"));  // beyond SInt16: clamped, not wrapped
    CFMutableArrayRef permitted = CFArrayCreateMutable();
    // List entries are decimal character codes, not the characters themselves: 49 is '1', and the
    // text "45" is the single character '-', not '4' and '5'.
    CFArrayAppendValue(permitted, CFNumberCreateInt(49));
    CFArrayAppendValue(permitted, CFSTR("45"));
    CFArrayAppendValue(permitted, kCFBooleanTrue);  // any other type reads 0
    CFDictionarySetValue(dict, "Permitted", permitted);
    CFMutableArrayRef forbidden = CFArrayCreateMutable();
    CFArrayAppendValue(forbidden, CFSTR("38"));
    CFDictionarySetValue(dict, "Forbidden", forbidden);

    TextInfo* info = CreateTextInfoWithDictionary(dict);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TextType, kTextTypeCSym);
    EXPECT_EQ(info->MinLength, 2);
    EXPECT_EQ(info->MaxLength, 12);
    EXPECT_EQ(info->MaxPageCount, INT16_MAX);
    // The boolean still takes a slot, so the count is 3 and the entries keep the positions they
    // had in the array.
    ASSERT_EQ(info->PermittedCount, 3);
    EXPECT_EQ(info->Permitted[0], '1');
    EXPECT_EQ(info->Permitted[1], '-');
    EXPECT_EQ(info->Permitted[2], 0);
    ASSERT_EQ(info->ForbiddenCount, 1);
    EXPECT_EQ(info->Forbidden[0], '&');

    // A copy owns its own lists: it outlives the original.
    TextInfo copy;
    CopyTextInfo(info, &copy);
    // Deleting the original before the copy is read is what gives the checks below their meaning:
    // lists shared between the two would be gone by now.
    DeleteTextInfo(info);
    EXPECT_EQ(copy.TextType, kTextTypeCSym);
    ASSERT_EQ(copy.PermittedCount, 3);
    EXPECT_EQ(copy.Permitted[1], '-');
    // The csym type alone refuses '1', so this passes only because code 49 was copied along with
    // the permitted list.
    EXPECT_TRUE(UnicodeKeyFilterWithTextInfo('1', &copy));
    EXPECT_FALSE(UnicodeKeyFilterWithTextInfo('&', &copy));
    ClearTextInfo(&copy);
    EXPECT_EQ(copy.Permitted, nullptr);
    EXPECT_EQ(copy.PermittedCount, 0);

    // Words are matched exactly; an unknown word, empty arrays and missing
    // entries give the defaults.  Reading again replaces what was there.
    TextInfo reread;
    // Filled from the full dictionary first, so that a value left over from it, such as the
    // MaxLength of 12 or the one forbidden character, would show up after the second read.
    InitTextInfoWithDictionary(&reread, dict);
    CFMutableDictionaryRef other = CFDictionaryCreateMutable();
    CFDictionarySetValue(other, "TextType", CFSTR("Digit"));
    CFDictionarySetValue(other, "Permitted", CFArrayCreateMutable());
    InitTextInfoWithDictionary(&reread, other);
    EXPECT_EQ(reread.TextType, kTextTypeDefault);
    EXPECT_EQ(reread.MaxLength, 0);
    EXPECT_EQ(reread.PermittedCount, 0);
    EXPECT_EQ(reread.Permitted, nullptr);
    EXPECT_EQ(reread.ForbiddenCount, 0);
    // A cleared TextInfo can be filled again, as the loop below does with this same one.
    ClearTextInfo(&reread);

    // Each word in the table must sit at the index equal to its type constant. A word inserted at
    // another position than its constant makes this round trip fail.
    for (SInt16 type = 0; type < kTextTypeCount; ++type) {
        CFDictionarySetValue(other, "TextType", CFSTR(kTextTypeTable[type]));
        InitTextInfoWithDictionary(&reread, other);
        EXPECT_EQ(reread.TextType, type) << kTextTypeTable[type];
    }
    ClearTextInfo(&reread);
}

TEST(TextInfo, KeyFilterClassesOfTheTextTypes) {
    // The classes are narrower than their names suggest. Letters are ASCII, so U+00E9 is no alpha;
    // xdigit takes capitals but not 'a'; csym takes '_' and letters but no digit. Graph, print and
    // ASCII share two exceptions: the yen sign U+00A5 passes and U+007F does not. They differ at
    // the low end, where graph refuses the space, print takes it but refuses U+001F, and ASCII
    // takes even U+0000.
    const struct {
        SInt16 type;
        UniChar32 code;
        bool accepted;
    } cases[] = {
        {kTextTypeDefault, 0x4E00, true},  {kTextTypeDefault, 0x01, true},
        {kTextTypeDigit, '0', true},       {kTextTypeDigit, '9', true},     {kTextTypeDigit, 'a', false},
        {kTextTypeDigit, 0xFF11, false},   // full-width digit one
        {kTextTypeXDigit, 'A', true},      {kTextTypeXDigit, 'F', true},    {kTextTypeXDigit, 'a', false},
        {kTextTypeXDigit, 'G', false},     {kTextTypeXDigit, '7', true},
        {kTextTypeAlpha, 'z', true},       {kTextTypeAlpha, '1', false},    {kTextTypeAlpha, 0xE9, false},
        {kTextTypeAlnum, '5', true},       {kTextTypeAlnum, '_', false},
        {kTextTypeCSym, '_', true},        {kTextTypeCSym, 'Q', true},      {kTextTypeCSym, '1', false},
        {kTextTypeGraph, 0xA5, true},      {kTextTypeGraph, 0x7F, false},   {kTextTypeGraph, ' ', false},
        {kTextTypeGraph, '~', true},
        {kTextTypePrint, 0xA5, true},      {kTextTypePrint, 0x7F, false},   {kTextTypePrint, ' ', true},
        {kTextTypePrint, 0x1F, false},
        {kTextTypeASCII, 0xA5, true},      {kTextTypeASCII, 0x7F, false},   {kTextTypeASCII, ' ', true},
        {kTextTypeASCII, 0x00, true},      {kTextTypeASCII, 0xA4, false},
        {kTextTypeChapter, ',', true},     {kTextTypeChapter, '-', true},   {kTextTypeChapter, ' ', false},
        {kTextTypePageNum, '5', true},     {kTextTypePageNum2, '-', true},  {kTextTypePageNum2, '+', false},
        {kTextTypeSInDigit, '-', true},    {kTextTypeSInDigit, ',', false}, {kTextTypeSInDigit, '3', true},
        {42, 0x3042, true},  // a value no file gives accepts everything
    };
    // Both lists are empty, so the type alone decides. In the message std::hex comes after the
    // type, which therefore prints in decimal and the code in hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeKeyFilter(c.code, c.type, 0, nullptr, 0, nullptr), c.accepted)
            << "type " << c.type << " code U+" << std::hex << c.code;
}

TEST(TextInfo, PermittedAndForbiddenCharactersOverrideTheType) {
    const UniChar one[] = {'1'};
    const UniChar amp[] = {'&'};
    // This refusal is the baseline: it shows that the next line passes because of the permitted
    // list.
    EXPECT_FALSE(UnicodeKeyFilter('1', kTextTypeCSym, 0, nullptr, 0, nullptr));
    EXPECT_TRUE(UnicodeKeyFilter('1', kTextTypeCSym, 1, one, 0, nullptr));
    EXPECT_FALSE(UnicodeKeyFilter('&', kTextTypeDefault, 0, nullptr, 1, amp));
    EXPECT_TRUE(UnicodeKeyFilter('&', kTextTypeDefault, 1, amp, 1, amp));  // permitted wins
    // Without a rule there is nothing to refuse, so every list and type test is skipped and '&'
    // passes.
    EXPECT_TRUE(UnicodeKeyFilterWithTextInfo('&', nullptr));

    // Control characters here are U+0000 to U+001F and U+007F. U+0080 is not counted, although
    // Unicode classes it as a control too.
    EXPECT_TRUE(UnicodeIsControl(0x00));
    EXPECT_TRUE(UnicodeIsControl(0x1F));
    EXPECT_TRUE(UnicodeIsControl(0x7F));
    EXPECT_FALSE(UnicodeIsControl(' '));
    EXPECT_FALSE(UnicodeIsControl(0x80));
}

TEST(TextInfo, FullWidthFollowsUnicode41EastAsianWidth) {
    // Ambiguous characters count as full width, with the euro sign as the exception. Several
    // entries come in pairs on either side of a range's edge, such as U+00A0 and U+00A1, U+9FBB
    // and U+9FBC, or U+FF60 and U+FF61, so a range that is off by one fails. Moving the table to a
    // later Unicode version would change the answers for entries such as U+231A and U+1F600.
    const struct {
        UniChar32 code;
        bool full;
        const char* what;
    } cases[] = {
        {'A', false, "Latin letter"},
        {0x00A0, false, "no-break space (below U+00A1)"},
        {0x00A1, true, "ambiguous: inverted exclamation mark"},
        {0x00B0, true, "ambiguous: degree sign"},
        {0x00D7, true, "ambiguous: multiplication sign"},
        {0x0100, false, "Latin A with macron (neutral)"},
        {0x0101, true, "ambiguous: a with macron"},
        {0x0391, true, "ambiguous: Greek Alpha"},
        {0x0416, true, "ambiguous: Cyrillic Zhe"},
        {0x2010, true, "ambiguous: hyphen"},
        {0x20AC, false, "euro sign, excepted"},
        {0x2500, true, "box drawing"},
        {0x254B, true, "box drawing"},
        {0x25A0, true, "black square"},
        {0x1100, true, "Hangul choseong"},
        {0x3042, true, "hiragana"},
        {0x30A2, true, "katakana"},
        {0x4E00, true, "first CJK ideograph"},
        {0x9FBB, true, "last CJK ideograph of 4.1"},
        {0x9FBC, false, "CJK ideograph assigned after 4.1"},
        {0xAC00, true, "Hangul syllable"},
        {0xD7A3, true, "last Hangul syllable"},
        {0xE000, true, "private use"},
        {0xF8FF, true, "private use"},
        {0xFE00, true, "variation selector"},
        {0xFE0F, true, "variation selector"},
        {0xFF01, true, "full-width exclamation mark"},
        {0xFF60, true, "full-width right white parenthesis"},
        {0xFF61, false, "half-width ideographic full stop"},
        {0xFF76, false, "half-width katakana"},
        {0xFFE0, true, "full-width cent sign"},
        {0xFFE6, true, "full-width won sign"},
        {0xFFFD, true, "replacement character"},
        {0x231A, false, "watch: wide only since Unicode 9.0"},
        {0x2648, false, "Aries: wide only since Unicode 9.0"},
        {0x26AA, false, "medium white circle: wide only since Unicode 9.0"},
        {0x2614, true, "umbrella with rain drops: ambiguous in 4.1"},
        {0x1F600, false, "emoji assigned after 4.1"},
        {0x20000, true, "plane 2"},
        {0x2A6D6, true, "plane 2"},
        {0x2FFFD, true, "plane 2, unassigned"},
        {0x30000, true, "plane 3"},
        {0x3FFFD, true, "plane 3"},
        {0xE0100, true, "variation selector supplement"},
        {0xE01EF, true, "variation selector supplement"},
        {0xF0000, true, "plane 15"},
        {0x10FFFD, true, "plane 16"},
        {0x110000, false, "beyond Unicode"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFullWidthUnicodeChar(c.code), c.full) << "U+" << std::hex << c.code << " " << c.what;

    // The generated table is what the binary search needs.
    ASSERT_GT(kPDEFullWidthRangeCount, 0u);
    for (size_t i = 0; i < kPDEFullWidthRangeCount; ++i) {
        EXPECT_LE(kPDEFullWidthRanges[i].first, kPDEFullWidthRanges[i].last);
        // The first range has no predecessor, and i - 1 would wrap around for an unsigned zero.
        if (i) {
            // Ranges must be sorted and leave a gap of at least one code point. After a range
            // ending at 20, one starting at 21 fails, since 21 is not greater than 20 + 1; the two
            // belong in one range.
            EXPECT_GT(kPDEFullWidthRanges[i].first, kPDEFullWidthRanges[i - 1].last + 1);
        }
    }
}

TEST(TextInfo, WidthCountsComposedCharacters) {
    // A composed character is measured once, however many code points it has. The three jamo make
    // one syllable of width 2, not 6, and the voiced mark adds nothing to its kana's 2. Mixed text
    // simply adds up: 'A' is 1 and the kana 2, which gives 3.
    const struct {
        std::u16string text;
        SInt32 width;
        const char* what;
    } cases[] = {
        {u"ABC", 3, "letters"},
        {u"\u3042\u3044\u3046", 6, "three kana"},
        {u"e\u0301", 1, "e with a combining acute accent"},
        {u"\U00020000", 2, "surrogate pair of plane 2"},
        {u"\u20AC", 1, "euro sign"},
        {u"A\u3042", 3, "mixed"},
        {u"\u1100\u1161\u11A8", 2, "Hangul syllable in conjoining jamo"},
        {u"\u3042\u3099", 2, "kana with a combining voiced mark"},
        {u"", 0, "empty"},
    };
    // The raw buffer, the CFString and the byte size functions must agree on each text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UCGetEastAsianTextWidth(reinterpret_cast<const UniChar*>(c.text.data()), CFIndex(c.text.size())),
                  c.width);
        EXPECT_EQ(CFStringGetEastAsianWidth(U16(c.text)), c.width);
        EXPECT_EQ(MyGetCFStringTextByteSize(U16(c.text)), c.width);
    }
    EXPECT_EQ(CFStringGetEastAsianWidth(nullptr), 0);
    // A null buffer gives 0 even when the length claims three units.
    EXPECT_EQ(UCGetEastAsianTextWidth(nullptr, 3), 0);

    // The five units are 'e' at 0, its accent at 1, the surrogate pair at 2 and 3, and 'x' at 4.
    // Stepping by next therefore visits 0, 2 and 4 and ends at 5. The returned code is the first
    // code point of each character, so the accent is passed over but not reported.
    const std::u16string text = u"e\u0301\U00020000x";
    const UniChar* units = reinterpret_cast<const UniChar*>(text.data());
    CFIndex next = -1;
    EXPECT_EQ(UCFindComposedCharAtIndex(units, CFIndex(text.size()), 0, &next), UniChar32('e'));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(UCFindComposedCharAtIndex(units, CFIndex(text.size()), 2, &next), 0x20000u);
    EXPECT_EQ(next, 4);
    EXPECT_EQ(UCFindComposedCharAtIndex(units, CFIndex(text.size()), 4, &next), UniChar32('x'));
    EXPECT_EQ(next, 5);
    // Reset to show that a call at the end does not write next. A loop over the text has to stop
    // on its own index, because next will not move there.
    next = -1;
    EXPECT_EQ(UCFindComposedCharAtIndex(units, CFIndex(text.size()), 5, &next), 0u);  // past the end
    EXPECT_EQ(next, -1);
}

TEST(TextInfo, CheckingATextAgainstItsRule) {
    const TextInfo digits = Rule(kTextTypeDigit);
    UniChar32 code = 0xFFFF;
    EXPECT_TRUE(MyCheckCFString(CFSTR("1234"), &digits, &code));
    EXPECT_FALSE(MyCheckCFString(CFSTR("12a4b"), &digits, &code));
    EXPECT_EQ(code, UniChar32('a'));  // the first that fails
    // The marker value separates two kinds of failure: an empty text is refused and sets the code
    // to 0, while a null buffer is refused and leaves the code as it was.
    code = 0xFFFF;
    EXPECT_FALSE(MyCheckCFString(CFSTR(""), &digits, &code));
    EXPECT_EQ(code, 0u);
    code = 0xFFFF;
    EXPECT_FALSE(MyCheckUniCharString(nullptr, 0, &digits, &code));
    EXPECT_EQ(code, 0xFFFFu);  // untouched

    // Judged on the first code point of each composed character.
    const TextInfo alpha = Rule(kTextTypeAlpha);
    EXPECT_TRUE(MyCheckCFString(U16(u"e\u0301te"), &alpha, &code));
    // The code reported is the whole code point, not one half of the surrogate pair.
    EXPECT_FALSE(MyCheckCFString(U16(u"ab\U00020000"), &alpha, &code));
    EXPECT_EQ(code, 0x20000u);
}

TEST(TextInfo, ValidationDropsRejectedCharactersAndCutsToTheWidth) {
    // Rejected characters are dropped first and take up no width: under alpha the ideograph goes,
    // and A, B and D fill the 3 cells. The cut, in contrast, ends the text: under the default type
    // A and B make 2, the ideograph would make 4, and D is lost as well although it alone would
    // still fit. A limit of 0 is a real limit that empties the text, while -1 means none.
    const struct {
        std::u16string text;
        SInt16 type;
        SInt32 maxWidth;
        bool changed;
        std::u16string result;
    } cases[] = {
        {u"AB\u5168D", kTextTypeAlpha, 3, true, u"ABD"},
        {u"AB\u5168D", kTextTypeDefault, 3, true, u"AB"},  // the ideograph would make 4
        {u"AB\u5168D", kTextTypeDefault, 4, true, u"AB\u5168"},
        {u"AB\u5168D", kTextTypeDefault, -1, false, u"AB\u5168D"},  // no limit
        {u"ABC", kTextTypeDefault, 0, true, u""},
        {u"ABC", kTextTypeDefault, 3, false, u"ABC"},
        {u"a1b2", kTextTypeDigit, -1, true, u"12"},
        {u"e\u0301e\u0301e\u0301", kTextTypeDefault, 2, true, u"e\u0301e\u0301"},  // whole composed characters
        {u"x\U00020000y", kTextTypeDefault, 2, true, u"x"},  // the pair is never split
        {u"", kTextTypeDefault, 0, false, u""},
    };
    for (const auto& c : cases) {
        const TextInfo rule = Rule(c.type);
        CFStringRef text = U16(c.text);
        // The call may put a new string into text, so the first reference is kept for comparison.
        CFStringRef before = text;
        EXPECT_EQ(MyValidateCFString(&text, &rule, c.maxWidth), c.changed);
        EXPECT_EQ(CFStringGetUTF16(text), c.result);
        if (!c.changed) {
            EXPECT_EQ(text, before);  // the caller's string is kept
        }

        // The raw form edits in place, so it works on a copy of the case's text.
        std::u16string buffer = c.text;
        CFIndex length = CFIndex(buffer.size());
        EXPECT_EQ(MyValidateUniCharString(reinterpret_cast<UniChar*>(buffer.data()), &length, &rule, c.maxWidth),
                  c.changed);
        // The length is read and written by the call, but the std::u16string keeps its old size.
        // Only the first length units are the result; what follows is left over.
        EXPECT_EQ(buffer.substr(0, size_t(length)), c.result);
    }
    CFStringRef none;
    EXPECT_FALSE(MyValidateCFString(&none, nullptr, 0));
}

TEST(TextInfo, StringHelpers) {
    EXPECT_EQ(CFStringUTF8(UCCreateCFStringFrom32BitCode('A')), "A");
    CFStringRef pair = UCCreateCFStringFrom32BitCode(0x20000);
    EXPECT_EQ(CFStringGetLength(pair), 2);
    EXPECT_EQ(CFStringUTF8(pair), "\xF0\xA0\x80\x80");
    EXPECT_EQ(CFStringUTF8(UCCreateCFStringFrom32BitCode(0x3042)), "\xE3\x81\x82");
    // Code 0 gives an empty string, whereas a code beyond U+10FFFF gives null, so callers can tell
    // the two apart.
    CFStringRef empty = UCCreateCFStringFrom32BitCode(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CFStringGetLength(empty), 0);
    EXPECT_EQ(UCCreateCFStringFrom32BitCode(0x110000), nullptr);

    // The number is a count of leading spaces, and a negative one acts as 0. The flag adds the
    // colon. An empty or null name gives null rather than a lone indent and colon.
    EXPECT_EQ(CFStringUTF8(MyCopyCFStringWithIndent(CFSTR("Name"), 4, true)), "    Name:");
    EXPECT_EQ(CFStringUTF8(MyCopyCFStringWithIndent(CFSTR("Name"), 0, false)), "Name");
    EXPECT_EQ(CFStringUTF8(MyCopyCFStringWithIndent(CFSTR("Name"), -3, true)), "Name:");
    EXPECT_EQ(MyCopyCFStringWithIndent(CFSTR(""), 4, true), nullptr);
    EXPECT_EQ(MyCopyCFStringWithIndent(nullptr, 4, true), nullptr);
}
