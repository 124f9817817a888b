// Image-shift amounts: what a value field shows, what its arrows hold, what
// is stored for it and its signed copy, in millimetres and inches.
#include "FinishingAmount.h"
#include "FinishingValueField.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr FinishingUnit kMM = FinishingUnit::Millimetre;
constexpr FinishingUnit kIn = FinishingUnit::Inch;

const std::string kTooLong(kFinishingAmountMaxBytes + 1, '1');

std::string Text(const CFStringRef& s) { return s ? CFStringUTF8(s) : std::string("(none)"); }

FinishingAmountText Amount(const std::string& text, FinishingUnit unit) { return {CFSTR(text), unit}; }

}  // namespace

// The stored whole tenths of a millimetre, and the signed copy kept under
// the key with "_2", for amounts in either unit.  Limits are whole
// millimetres; 0 and 0 mean none.
TEST(FinishingAmount, StoredTenthsAndSignedCopies) {
    const struct {
        const char* what;
        std::string text;
        FinishingUnit unit;
        SInt32 min, max;
        std::string direction;
        std::optional<std::string> stored, derived;
    } cases[] = {
        {"millimetres", "12.3", kMM, 0, 20, "Down", "123", "123"},
        {"up is negative", "1.5", kMM, 0, 20, "Up", "15", "-15"},
        {"left is negative", "1.5", kMM, 0, 20, "Left", "15", "-15"},
        {"right is positive", "1.5", kMM, 0, 20, "Right", "15", "15"},
        {"only the exact choice turns the sign", "1.5", kMM, 0, 20, "up", "15", "15"},
        {"half an inch", "0.50", kIn, 0, 20, "Down", "127", "127"},
        // 8.382 mm: rounded for the plain key, cut for the signed copy.
        {"rounded, and cut toward zero", "0.33", kIn, 0, 20, "Up", "84", "-83"},
        // 200.66 tenths would round to 201, past the 20 mm the field allows.
        {"inches kept within the limits", "0.79", kIn, 0, 20, "Left", "200", "-200"},
        {"beyond the upper limit", "25", kMM, 0, 20, "Down", "200", "200"},
        {"below the lower limit", "0.5", kMM, 1, 20, "Down", "10", "10"},
        {"the upper limit is never below the lower", "5", kMM, 10, 5, "Down", "100", "100"},
        {"no limits", "123.4", kMM, 0, 0, "Down", "1234", "1234"},
        {"no negative zero", "-0.04", kMM, 0, 0, "Up", "0", "0"},
        {"a text without a number reads as 0", "abc", kMM, 0, 20, "Up", "0", "0"},
        {"an empty text reads as 0", "", kMM, 0, 20, "Up", "0", "0"},
        {"a leading number is read", "12.5mm", kMM, 0, 20, "Down", "125", "125"},
        {"no hexadecimal", "0x10", kMM, 0, 0, "Down", "0", "0"},
        // Neither could be stored encoded: the key is left out.
        {"a text too long to read", kTooLong, kMM, 0, 20, "Down", std::nullopt, std::nullopt},
        {"an amount that is not finite", "1e999", kMM, 0, 0, "Down", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FinishingStoredAmount(Amount(c.text, c.unit), c.min, c.max), c.stored);
        EXPECT_EQ(FinishingDerivedAmount(Amount(c.text, c.unit), c.direction, c.min, c.max), c.derived);
    }
}

// A stored value reads back in the display unit; the amount survives the
// road out and back in either unit.
TEST(FinishingAmount, ReadBackFromTheStoredTenths) {
    const struct {
        std::string decoded;
        FinishingUnit unit;
        std::string shown;
    } cases[] = {
        {"127", kMM, "12.7"}, {"127", kIn, "0.50"}, {"123", kMM, "12.3"}, {"0", kIn, "0.00"},
        {"abc", kMM, "0.0"},  {kTooLong, kMM, kTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.decoded);
        FinishingAmountText read = FinishingAmountFromStored(CFSTR(c.decoded), c.unit);
        EXPECT_EQ(Text(read.text), c.shown);
        EXPECT_EQ(read.unit, c.unit);
    }
    for (FinishingUnit unit : {kMM, kIn})
        for (const char* stored : {"0", "15", "127", "200"})
            EXPECT_EQ(FinishingStoredAmount(FinishingAmountFromStored(CFSTR(stored), unit), 0, 20), std::string(stored))
                << stored;
}

// A field remembers the unit its text is written in: taken into the other
// unit it is converted, so the amount stored does not change.  Read as if it
// were inches, 12.7 would be stored as 3226.
TEST(FinishingAmount, TheFieldKeepsItsUnitWhenTheSystemChangesIt) {
    const FinishingAmountText loaded = FinishingAmountFromStored(CFSTR("127"), kMM);
    ASSERT_EQ(Text(loaded.text), "12.7");
    EXPECT_EQ(FinishingStoredAmount({loaded.text, kIn}, 0, 0), "3226");

    const FinishingAmountText inches = FinishingAmountInUnit(loaded, kIn);
    EXPECT_EQ(Text(inches.text), "0.50");
    EXPECT_EQ(inches.unit, kIn);
    EXPECT_EQ(FinishingStoredAmount(inches, 0, 20), "127");
    EXPECT_EQ(FinishingDerivedAmount(inches, "Up", 0, 20), "-127");
    EXPECT_EQ(Text(FinishingAmountInUnit(inches, kMM).text), "12.7");

    // Nothing to convert: the same unit, an empty text, a text too long to read.
    EXPECT_EQ(FinishingAmountInUnit(loaded, kMM).text, loaded.text);
    const FinishingAmountText empty = FinishingAmountInUnit(Amount("", kMM), kIn);
    EXPECT_EQ(Text(empty.text), "");
    EXPECT_EQ(empty.unit, kIn);
    const FinishingAmountText longText = FinishingAmountInUnit(Amount(kTooLong, kMM), kIn);
    EXPECT_EQ(Text(longText.text), kTooLong);
    EXPECT_EQ(FinishingStoredAmount(longText, 0, 20), std::nullopt);
}

// The arrows' range and the labels, from limits in whole millimetres.
TEST(FinishingValueField, RangeOfTheArrowsAndTheLabels) {
    const struct {
        SInt32 min, max;
        FinishingUnit unit;
        SInt32 arrowMin, arrowMax;
        std::string label;
    } cases[] = {
        {0, 20, kMM, 0, 200, "[0.0 ... 20.0]"},
        {0, 20, kIn, 0, 79, "[0.00 ... 0.79]"},
        {1, 20, kIn, 4, 79, "[0.04 ... 0.79]"},
        {0, 100, kIn, 0, 394, "[0.00 ... 3.94]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const FinishingArrowRange range = FinishingArrowRangeInUnit(c.min, c.max, c.unit);
        EXPECT_EQ(range.minimum, c.arrowMin);
        EXPECT_EQ(range.maximum, c.arrowMax);
        EXPECT_EQ(Text(FinishingCreateRangeLabel(c.min, c.max, c.unit)), c.label);
    }
    EXPECT_EQ(FinishingUnitLabelKey(kMM), "ImageShift_UnitMM");
    EXPECT_EQ(FinishingUnitLabelKey(kIn), "ImageShift_UnitINCH");
    // Limits far out of the arrows' reach are pinned, not overflowed.
    EXPECT_EQ(FinishingArrowRangeInUnit(INT32_MIN, INT32_MAX, kMM).maximum, INT32_MAX);
    EXPECT_EQ(FinishingArrowRangeInUnit(INT32_MIN, INT32_MAX, kMM).minimum, INT32_MIN);
}

// The edit text and the arrows kept in step, and what the field shows.
TEST(FinishingValueField, EditTextAndArrowsInStep) {
    const FinishingArrowRange mm{0, 200}, in{0, 79};
    const struct {
        std::string text;
        FinishingUnit unit;
        FinishingArrowRange range;
        SInt32 arrows;
    } cases[] = {
        {"12.34", kMM, mm, 123}, {"12", kMM, mm, 120},  {"0.50", kIn, in, 50}, {"0.789", kIn, in, 79},
        {"99", kMM, mm, 200},    {"-3", kMM, mm, 0},     {"abc", kMM, mm, 0},   {"1e999", kMM, mm, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FinishingArrowValueForText(Amount(c.text, c.unit), c.range), c.arrows);
    }
    EXPECT_EQ(FinishingArrowValueForText({nullptr, kMM}, mm), std::nullopt);

    // Typing 12.34 sets the arrows to 123; one step up shows 12.4.
    EXPECT_EQ(Text(FinishingCreateAmountForArrows(123 + 1, kMM)), "12.4");
    EXPECT_EQ(Text(FinishingCreateAmountForArrows(50, kIn)), "0.50");

    // Shown at open and after reset, with the unit's decimals.
    const std::pair<FinishingAmountText, std::string> shown[] = {
        {Amount("0", kMM), "0.0"}, {Amount("0", kIn), "0.00"}, {Amount("12", kMM), "12.0"},
        {Amount("0.5", kIn), "0.50"}, {Amount(kTooLong, kMM), kTooLong},
    };
    for (const auto& [amount, want] : shown) EXPECT_EQ(Text(FinishingCreateShownAmount(amount)), want);

    EXPECT_EQ(FinishingAmountMaxLength(5, true, kIn), 4);
    EXPECT_EQ(FinishingAmountMaxLength(5, true, kMM), 5);
    EXPECT_EQ(FinishingAmountMaxLength(4, false, kIn), 4);
    EXPECT_EQ(FinishingAmountMaxLength(0, true, kIn), 0);
}

// The four signed copies: the back side's follow the front while the back
// follows it, by the exact choice "True".
TEST(FinishingValueField, SignedCopiesOfTheFourShifts) {
    const FinishingShiftAmount frontUD{Amount("1.5", kMM), "Up", 0, 20}, frontLR{Amount("2.0", kMM), "Right", 0, 20},
        backUD{Amount("3.0", kMM), "Down", 0, 20}, backLR{Amount("0.10", kIn), "Left", 0, 20};
    auto texts = [](const std::array<FinishingDerivedKey, 4>& keys) {
        std::string out;
        for (const FinishingDerivedKey& k : keys) out += std::string(k.key) + "=" + k.text.value_or("-") + " ";
        return out;
    };
    EXPECT_EQ(texts(FinishingDerivedShiftKeys(frontUD, frontLR, backUD, backLR, "True")),
              "FrontUDValue_2=-15 FrontLRValue_2=20 BackUDValue_2=-15 BackLRValue_2=20 ");
    for (const char* own : {"False", "true", ""})
        EXPECT_EQ(texts(FinishingDerivedShiftKeys(frontUD, frontLR, backUD, backLR, own)),
                  "FrontUDValue_2=-15 FrontLRValue_2=20 BackUDValue_2=30 BackLRValue_2=-25 ")
            << own;
}

// Amounts are read and written with "." whatever the process locale is.  A
// comma-decimal locale is built for the test when none is installed.
TEST(FinishingAmount, DecimalPointInEveryLocale) {
    struct RestoreLocale {
        std::string saved = setlocale(LC_ALL, nullptr);
        ~RestoreLocale() { setlocale(LC_ALL, saved.c_str()); }
    } restore;
    pdetest::TempRoot root;
    const char* const name = "de_DE.UTF-8";
    bool comma = setlocale(LC_ALL, name) != nullptr;
    if (!comma && std::system(("localedef -i de_DE -f UTF-8 '" + root.root() + "/" + name + "' >/dev/null 2>&1").c_str()) == 0) {
        const char* old = getenv("LOCPATH");
        const std::string kept = old ? old : "";
        setenv("LOCPATH", root.root().c_str(), 1);
        comma = setlocale(LC_ALL, name) != nullptr;
        if (old) setenv("LOCPATH", kept.c_str(), 1);
        else unsetenv("LOCPATH");
    }
    if (!comma) GTEST_SKIP() << "no comma-decimal locale could be had";
    ASSERT_EQ(CFFormat("%.1f", 0.5), "0.5");
    EXPECT_EQ(FinishingReadAmount(CFSTR("12.5")), 12.5);
    EXPECT_EQ(Text(FinishingCreateAmountString(12.5, kMM)), "12.5");
    EXPECT_EQ(Text(FinishingAmountFromStored(CFSTR("127"), kIn).text), "0.50");
    EXPECT_EQ(FinishingStoredAmount(Amount("12.5", kMM), 0, 20), "125");
    EXPECT_EQ(Text(FinishingCreateRangeLabel(0, 20, kMM)), "[0.0 ... 20.0]");
}
