// The OK check of an image-shift amount: length, characters, number format
// and range, in millimetres and inches, and the alert it names.
#include "FinishingValidation.h"
#include "TestSupport.h"
#include "UI/UIToolkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr FinishingUnit kMM = FinishingUnit::Millimetre;
constexpr FinishingUnit kIn = FinishingUnit::Inch;
using Problem = FinishingAmountProblem;

// The shipped amount rule: digits and ".", at least MinLength wide.
struct Rule {
    TextInfo info;
    FinishingAmountRule rule;
    UniChar point = '.';
    Rule(SInt16 textType, SInt16 minLength, SInt32 min, SInt32 max) {
        info.TextType = textType;
        info.MinLength = minLength;
        info.PermittedCount = 1;
        info.Permitted = &point;
        rule = {kControlKindEditUnicodeText, &info, min, max};
    }
    Rule(const Rule&) = delete;
};

std::string Text(const CFStringRef& s) { return s ? CFStringUTF8(s) : std::string("(none)"); }

}  // namespace

TEST(FinishingValidation, AmountsByFormatAndRange) {
    const struct {
        const char* text;
        FinishingUnit unit;
        SInt16 textType, minLength;
        SInt32 min, max;
        Problem problem;
        const char* kept;  // the text the field keeps
        double lower, upper;
    } cases[] = {
        {"12.", kMM, kTextTypeDigit, 0, 0, 20, Problem::None, "12.0", 0, 20},
        {".5", kMM, kTextTypeDigit, 0, 0, 20, Problem::None, "0.5", 0, 20},
        {"20", kMM, kTextTypeDigit, 0, 0, 20, Problem::None, "20", 0, 20},
        {"12.34", kMM, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "12.34", 0, 20},
        {"1.2.3", kMM, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "1.2.3", 0, 20},
        {"20.1", kMM, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "20.1", 0, 20},
        // Completed before the range is looked at.
        {"25.", kMM, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "25.0", 0, 20},
        {"0.79", kIn, kTextTypeDigit, 0, 0, 20, Problem::None, "0.79", 0, 0.79},
        {"0.80", kIn, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "0.80", 0, 0.79},
        {"0.123", kIn, kTextTypeDigit, 0, 0, 20, Problem::OutOfRange, "0.123", 0, 0.79},
        {"0.03", kIn, kTextTypeDigit, 0, 1, 20, Problem::OutOfRange, "0.03", 0.04, 0.79},
        {"0.04", kIn, kTextTypeDigit, 0, 1, 20, Problem::None, "0.04", 0.04, 0.79},
        // The upper limit is never below the lower one.
        {"10", kMM, kTextTypeDigit, 0, 10, 5, Problem::None, "10", 10, 10},
        {"9.9", kMM, kTextTypeDigit, 0, 10, 5, Problem::OutOfRange, "9.9", 10, 10},
        // No number rule without limits or for another text type.
        {"999.99", kMM, kTextTypeDigit, 0, 0, 0, Problem::None, "999.99", 0, 0},
        {"12.", kMM, kTextTypeDefault, 0, 0, 20, Problem::None, "12.", 0, 0},
        // An empty text: too short when a length is required, else 0.
        {"", kMM, kTextTypeDigit, 1, 0, 20, Problem::TooShort, "", 0, 0},
        {"", kMM, kTextTypeDigit, 0, 0, 20, Problem::None, "", 0, 20},
        {"", kMM, kTextTypeDigit, 0, 1, 20, Problem::OutOfRange, "", 1, 20},
        // A full-width character counts 2 towards MinLength, then is refused.
        {"\xEF\xBC\x91", kMM, kTextTypeDigit, 3, 0, 20, Problem::TooShort, "\xEF\xBC\x91", 0, 0},
        {"\xEF\xBC\x91", kMM, kTextTypeDigit, 2, 0, 20, Problem::IllegalCharacters, "\xEF\xBC\x91", 0, 0},
        {"1a2", kMM, kTextTypeDigit, 0, 0, 20, Problem::IllegalCharacters, "1a2", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.unit == kIn ? " in" : " mm"));
        Rule r(c.textType, c.minLength, c.min, c.max);
        const FinishingAmountCheck check = FinishingCheckAmount(r.rule, CFSTR(c.text), c.unit);
        EXPECT_EQ(check.problem, c.problem);
        EXPECT_EQ(Text(check.text), c.kept);
        if (c.problem == Problem::OutOfRange) {
            EXPECT_DOUBLE_EQ(check.limits.lower, c.lower);
            EXPECT_DOUBLE_EQ(check.limits.upper, c.upper);
        }
    }
    Rule letters(kTextTypeDigit, 0, 0, 20);
    EXPECT_EQ(Text(FinishingCheckAmount(letters.rule, CFSTR("1a2"), kMM).shown), "12");
}

// A text too long to be read is refused whatever else the field allows, so
// that it can never be stored unencoded; other kinds and fields without a
// text rule are not checked.
TEST(FinishingValidation, OverlongTextsAndUncheckedFields) {
    const CFStringRef longText = CFSTR(std::string(kFinishingAmountMaxBytes + 1, '1'));
    const CFStringRef longest = CFSTR(std::string(kFinishingAmountMaxBytes, '1'));
    Rule digits(kTextTypeDigit, 0, 0, 0);
    const FinishingAmountRule noTextInfo{kControlKindEditUnicodeText, nullptr, 0, 20};
    EXPECT_EQ(FinishingCheckAmount(digits.rule, longText, kMM).problem, Problem::TooLong);
    EXPECT_EQ(FinishingCheckAmount(noTextInfo, longText, kIn).problem, Problem::TooLong);
    EXPECT_EQ(FinishingCheckAmount(digits.rule, longest, kMM).problem, Problem::None);
    EXPECT_EQ(FinishingCheckAmount(noTextInfo, CFSTR("any text"), kMM).problem, Problem::None);
    EXPECT_EQ(FinishingCheckAmount({kControlKindCheckBox, &digits.info, 0, 20}, longText, kMM).problem, Problem::None);
    EXPECT_EQ(Text(FinishingCheckAmount(noTextInfo, nullptr, kMM).text), "");
}

// Each failure names its alert of the "Core" table, formatted with the
// field's label and the limits in the field's unit.
TEST(FinishingValidation, AlertsFromTheCoreTable) {
    CFBundleRef bundle = CFBundleCreate(std::string(PDE_DRIVER_DIR) + "/PDEs/Finishing.plugin");
    ASSERT_TRUE(bundle);
    Rule amount(kTextTypeDigit, 1, 0, 20);
    const CFStringRef label = CFSTR("Front Side Up/Down");
    const struct {
        const char* text;
        FinishingUnit unit;
        const char* key;
        std::string alert;
    } cases[] = {
        {"20.1", kMM, "InputRangeAlertMilli", "“Front Side Up/Down” must be a value from 0.0 mm to 20.0 mm."},
        {"0.80", kIn, "InputRangeAlertInch", "“Front Side Up/Down” must be a value from 0.00 in to 0.79 in."},
        {"", kMM, "TextLengthAlert", "Enter a value for “Front Side Up/Down”."},
        {"1a", kMM, "IllegalTextAlert",
         "“Front Side Up/Down”: the text “1a” holds a character that cannot be used: “a”."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const FinishingAmountCheck check = FinishingCheckAmount(amount.rule, CFSTR(c.text), c.unit);
        EXPECT_EQ(FinishingAmountAlertKey(check.problem, c.unit), c.key);
        EXPECT_EQ(Text(FinishingCreateAmountAlertText(check, label, c.unit, bundle)), c.alert);
    }
    const FinishingAmountCheck tooLong =
        FinishingCheckAmount(amount.rule, CFSTR(std::string(kFinishingAmountMaxBytes + 1, '1')), kMM);
    EXPECT_EQ(Text(FinishingCreateAmountAlertText(tooLong, nullptr, kMM, bundle)), "“” can hold at most 254 characters.");
    const FinishingAmountCheck good = FinishingCheckAmount(amount.rule, CFSTR("1"), kMM);
    EXPECT_EQ(FinishingAmountAlertKey(good.problem, kMM), "");
    EXPECT_EQ(FinishingCreateAmountAlertText(good, label, kMM, bundle), nullptr);
}
