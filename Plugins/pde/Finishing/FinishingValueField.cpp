// The image-shift value fields: labels, the arrows' range and values, and
// the signed copies of the shift amounts.
#include "FinishingValueField.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole number within [lo, hi]; the value is cut toward zero first.
SInt32 WholeWithin(double value, SInt32 lo, SInt32 hi) {
    // std::clamp requires the lower bound not to exceed the upper, so a reversed range collapses
    // to its lower limit: limits 50 and 10 give 50.
    if (hi < lo) hi = lo;
    return SInt32(std::clamp(std::trunc(value), double(lo), double(hi)));
}

// Converts a limit in whole millimetres to arrow steps. The product is formed in double and
// clamped before the cast, because ten times a large limit would overflow SInt32. A limit of 50
// gives 500 steps in millimetres; in inches 50 / 25.4 * 100 + 0.5 is 197.35, cut to 197.
SInt32 ArrowLimit(SInt32 millimetres, FinishingUnit unit) {
    const double steps = unit == FinishingUnit::Inch
                             ? std::trunc(double(millimetres) / kFinishingMillimetresPerInch * 100 + 0.5)
                             : double(millimetres) * 10;
    return SInt32(std::clamp(steps, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

FinishingArrowRange FinishingArrowRangeInUnit(SInt32 minValue, SInt32 maxValue, FinishingUnit unit) {
    return {ArrowLimit(minValue, unit), ArrowLimit(maxValue, unit)};
}

CFStringRef FinishingCreateRangeLabel(SInt32 minValue, SInt32 maxValue, FinishingUnit unit) {
    double lower = minValue, upper = maxValue;
    // The comma joins both divisions into the one statement under the if, so the two limits change
    // unit together.
    if (unit == FinishingUnit::Inch) lower /= kFinishingMillimetresPerInch, upper /= kFinishingMillimetresPerInch;
    return CFStringCreateWithFormat("[%@ ... %@]", FinishingCreateAmountString(lower, unit),
                                    FinishingCreateAmountString(upper, unit));
}

std::string_view FinishingUnitLabelKey(FinishingUnit unit) {
    return unit == FinishingUnit::Inch ? "ImageShift_UnitINCH" : "ImageShift_UnitMM";
}

CFStringRef FinishingCreateShownAmount(const FinishingAmountText& amount) {
    const std::optional<double> value = FinishingReadAmount(amount.text);
    if (!value) return amount.text;
    return FinishingCreateAmountString(*value, amount.unit);
}

std::optional<SInt32> FinishingArrowValueForText(const FinishingAmountText& amount, const FinishingArrowRange& range) {
    if (!amount.text) return std::nullopt;
    const double value = CFStringGetDoubleValue(amount.text);
    // The half step is added before WholeWithin cuts the fraction, which also absorbs binary
    // rounding: 0.29 * 100 comes out just under 29 and would be cut to 28, while (0.29 + 0.005) *
    // 100 is 29.5 and gives 29.
    const double steps = amount.unit == FinishingUnit::Inch ? (value + 0.005) * 100 : (value + 0.05) * 10;
    return WholeWithin(steps, range.minimum, range.maximum);
}

CFStringRef FinishingCreateAmountForArrows(SInt32 value, FinishingUnit unit) {
    // The divisors are floating point to keep the decimals: 125 is 12.5 in millimetres and 1.25 in
    // inches.
    return FinishingCreateAmountString(unit == FinishingUnit::Inch ? value / 100.0 : value / 10.0, unit);
}

SInt16 FinishingAmountMaxLength(SInt16 maxLength, bool shorterInInches, FinishingUnit unit) {
    // A MaxLength of 6 becomes 5 here; zero and negative values pass through unchanged.
    if (unit == FinishingUnit::Inch && shorterInInches && maxLength > 0) return SInt16(maxLength - 1);
    return maxLength;
}

std::array<FinishingDerivedKey, 4> FinishingDerivedShiftKeys(const FinishingShiftAmount& frontUD,
                                                             const FinishingShiftAmount& frontLR,
                                                             const FinishingShiftAmount& backUD,
                                                             const FinishingShiftAmount& backLR,
                                                             std::string_view backAutoSetup) {
    const bool backFollows = backAutoSetup == "True";
    // The limits travel with the text and direction, so a back side that follows the front is also
    // held to the front's limits.
    auto derived = [](const FinishingShiftAmount& shift) {
        return FinishingDerivedAmount(shift.amount, shift.direction, shift.minValue, shift.maxValue);
    };
    return {{
        {"FrontUDValue_2", derived(frontUD)},
        {"FrontLRValue_2", derived(frontLR)},
        {"BackUDValue_2", derived(backFollows ? frontUD : backUD)},
        {"BackLRValue_2", derived(backFollows ? frontLR : backLR)},
    }};
}
