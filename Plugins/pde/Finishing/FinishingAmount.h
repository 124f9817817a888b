// Image-shift amounts: how a value field's text is read as a number, written
// in millimetres or inches, and turned into the stored whole tenths of a
// millimetre.
//
// Texts are read and written with "." as the decimal point whatever the
// process locale is.  A value field's text carries the unit it is written in
// (FinishingAmountText): the system's measuring unit may change while a text
// is kept, and a text written in millimetres must not be stored as if it
// were inches (or the reverse).
#pragma once

#include "CF/CFBase.h"
#include "CFHelpers.h"
#include "PDECoreTypes.h"

#include <optional>
#include <string>
#include <string_view>

enum class FinishingUnit { Millimetre, Inch };

inline constexpr double kFinishingMillimetresPerInch = 25.4;
// The longest text read as a number, in bytes of UTF-8.
inline constexpr size_t kFinishingAmountMaxBytes = 254;

// The unit the system measures in now (IsMetric, asked at every call).
FinishingUnit FinishingCurrentUnit();

// A value field's text and the unit it is written in.
struct FinishingAmountText {
    CFStringRef text;
    FinishingUnit unit = FinishingUnit::Millimetre;
};

// The number a text stands for: a leading decimal number ("12.5abc" is 12.5,
// a text without one is 0; no hexadecimal, "inf" or "nan" spellings); none
// for a text of more than kFinishingAmountMaxBytes bytes, which is not read.
// No text reads as 0.
std::optional<double> FinishingReadAmount(const CFStringRef& text);

// The amount written with one decimal in millimetres ("%-.1f") or two in
// inches ("%-.2f").
CFStringRef FinishingCreateAmountString(double amount, FinishingUnit unit);

// The same amount written in `unit`: read and written again converted, with
// the unit's decimals.  The text is kept as it is when the units agree, when
// it is empty or when it cannot be read.
FinishingAmountText FinishingAmountInUnit(const FinishingAmountText& amount, FinishingUnit unit);

// The limits of an amount in `unit`, from the customisation file's limits in
// whole millimetres: inches are rounded to the nearest hundredth, and the
// upper limit is never below the lower one.
struct FinishingAmountLimits {
    double lower = 0;
    double upper = 0;
};
FinishingAmountLimits FinishingLimitsInUnit(SInt32 minValue, SInt32 maxValue, FinishingUnit unit);

// The stored form of an amount before encoding: its whole tenths of a
// millimetre, rounded to nearest ("%-.0f"), kept within MinValue * 10 and
// the greater of MinValue and MaxValue * 10 unless both limits are 0.  None
// when the text cannot be read or its amount is not finite: such a field is
// not stored at all.
std::optional<std::string> FinishingStoredAmount(const FinishingAmountText& amount, SInt32 minValue,
                                                 SInt32 maxValue);

// A stored amount (already decoded: decimal tenths of a millimetre) as the
// field's text in `unit`; a text that cannot be read is taken unchanged.
FinishingAmountText FinishingAmountFromStored(const CFStringRef& decoded, FinishingUnit unit);

// The signed copy of an amount kept under its key with "_2": whole tenths of
// a millimetre cut toward zero ("%d"), negative when the direction choice is
// exactly "Up" or exactly "Left" (case counts), its size kept within the
// limits as FinishingStoredAmount keeps it.  None as for FinishingStoredAmount.
std::optional<std::string> FinishingDerivedAmount(const FinishingAmountText& amount, std::string_view direction,
                                                  SInt32 minValue, SInt32 maxValue);
