// Image-shift amounts: reading, writing and converting a value field's text,
// and its stored tenths of a millimetre.
#include "FinishingAmount.h"

#include "System/System.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Only inches are scaled, so 0.5 inch becomes 12.7; an amount already in millimetres passes
// through unchanged.
double ToMillimetres(double amount, FinishingUnit unit) {
    return unit == FinishingUnit::Inch ? amount * kFinishingMillimetresPerInch : amount;
}

// Only a pair of zeros means no limits; 0 and 5 still confine the amount to 0 to 5 mm.
bool HasLimits(SInt32 minValue, SInt32 maxValue) { return !(minValue == 0 && maxValue == 0); }

// Whole tenths of a millimetre within the field's limits (none: any).
double KeepWithinLimits(double tenths, SInt32 minValue, SInt32 maxValue) {
    if (!HasLimits(minValue, maxValue)) return tenths;
    // Limits come in whole millimetres and are scaled to tenths here. An upper limit under the
    // lower one is raised to it, because std::clamp needs ordered bounds: 5 and 3 give 50 to 50.
    const double lower = double(minValue) * 10, upper = double(std::max(minValue, maxValue)) * 10;
    return std::clamp(tenths, lower, upper);
}

// The amount in tenths of a millimetre, when the text reads as a finite
// number.
std::optional<double> Tenths(const FinishingAmountText& amount) {
    const std::optional<double> value = FinishingReadAmount(amount.text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    const double tenths = ToMillimetres(*value, amount.unit) * 10;
    // Checked again after scaling, since a huge but finite number can overflow when multiplied.
    if (!std::isfinite(tenths)) return std::nullopt;
    return tenths;
}

}  // namespace

FinishingUnit FinishingCurrentUnit() { return IsMetric() ? FinishingUnit::Millimetre : FinishingUnit::Inch; }

std::optional<double> FinishingReadAmount(const CFStringRef& text) {
    if (!text) return 0.0;
    if (CFStringUTF8(text).size() > kFinishingAmountMaxBytes) return std::nullopt;
    return CFStringGetDoubleValue(text);
}

CFStringRef FinishingCreateAmountString(double amount, FinishingUnit unit) {
    return CFStringCreateWithFormat(unit == FinishingUnit::Inch ? "%-.2f" : "%-.1f", amount);
}

FinishingAmountText FinishingAmountInUnit(const FinishingAmountText& amount, FinishingUnit unit) {
    // Returning early keeps the digits as typed; going on would rewrite them with the unit's fixed
    // decimals.
    if (amount.unit == unit) return amount;
    // An empty field stays empty and only changes its unit; read as a number it would come back as
    // a written zero.
    if (CFStringIsEmpty(amount.text)) return {amount.text, unit};
    const std::optional<double> value = FinishingReadAmount(amount.text);
    // The old unit is returned with the old text so the two still agree; the result may therefore
    // not be in the unit asked for.
    if (!value) return amount;
    const double millimetres = ToMillimetres(*value, amount.unit);
    const double converted = unit == FinishingUnit::Inch ? millimetres / kFinishingMillimetresPerInch : millimetres;
    return {FinishingCreateAmountString(converted, unit), unit};
}

FinishingAmountLimits FinishingLimitsInUnit(SInt32 minValue, SInt32 maxValue, FinishingUnit unit) {
    auto inUnit = [unit](SInt32 millimetres) {
        if (unit == FinishingUnit::Millimetre) return double(millimetres);
        return std::trunc(double(millimetres) / kFinishingMillimetresPerInch * 100 + 0.5) / 100;
    };
    const double lower = inUnit(minValue);
    return {lower, std::max(lower, inUnit(maxValue))};
}

std::optional<std::string> FinishingStoredAmount(const FinishingAmountText& amount, SInt32 minValue,
                                                 SInt32 maxValue) {
    // For example, "0.50" in inches is 12.7 mm and is stored as "127"; with limits 0 and 10 it is
    // held at "100".
    const std::optional<double> tenths = Tenths(amount);
    if (!tenths) return std::nullopt;
    // Rounded as "%-.0f" rounds (to nearest, ties to even), then kept within
    // the limits; + 0.0 turns a negative zero into 0.
    const double stored = KeepWithinLimits(std::nearbyint(*tenths), minValue, maxValue) + 0.0;
    return CFFormat("%-.0f", stored);
}

FinishingAmountText FinishingAmountFromStored(const CFStringRef& decoded, FinishingUnit unit) {
    const std::optional<double> tenths = FinishingReadAmount(decoded);
    if (!tenths) return {decoded, unit};
    // Stored "127" is 12.7 mm, shown as "12.7" in millimetres or "0.50" in inches.
    const double millimetres = *tenths / 10;
    const double amount = unit == FinishingUnit::Inch ? millimetres / kFinishingMillimetresPerInch : millimetres;
    return {FinishingCreateAmountString(amount, unit), unit};
}

std::optional<std::string> FinishingDerivedAmount(const FinishingAmountText& amount, std::string_view direction,
                                                  SInt32 minValue, SInt32 maxValue) {
    const std::optional<double> tenths = Tenths(amount);
    if (!tenths) return std::nullopt;
    // Cut, not rounded, so this copy can differ from the stored amount: 0.33 inch is 83.82 tenths,
    // giving 83 here and "84" there. The limits apply before the direction sets the sign.
    double whole = KeepWithinLimits(std::trunc(*tenths), minValue, maxValue);
    // With no limits the number may exceed SInt32, and converting it then would be undefined. The
    // symmetric bound also leaves out INT32_MIN, which could not be negated below.
    whole = std::clamp(whole, -double(INT32_MAX), double(INT32_MAX));
    SInt32 value = SInt32(whole);
    if (direction == "Up" || direction == "Left") value = -value;
    return CFFormat("%d", value);
}
