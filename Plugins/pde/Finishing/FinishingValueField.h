// The image-shift dialogs' value fields: an edit text with little arrows, a
// unit label and a range label.  What the field shows, what the arrows hold
// and step to, and the signed "_2" copies of the shift amounts, as values
// of the field's text, its limits and a unit; nothing here touches a control.
#pragma once

#include "FinishingAmount.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The little arrows' range: tenths of a millimetre, or hundredths of an inch
// (each limit rounded to the nearest hundredth).
struct FinishingArrowRange {
    SInt32 minimum = 0;
    SInt32 maximum = 0;
};
FinishingArrowRange FinishingArrowRangeInUnit(SInt32 minValue, SInt32 maxValue, FinishingUnit unit);

// The range label "[lower ... upper]" of the field's limits in whole
// millimetres, written in `unit` (one decimal in millimetres, two in
// inches).
CFStringRef FinishingCreateRangeLabel(SInt32 minValue, SInt32 maxValue, FinishingUnit unit);

// The key of the unit label in the pane's "Localizable" table.
std::string_view FinishingUnitLabelKey(FinishingUnit unit);

// The text the field shows for its text in its own unit: read and written
// again with the unit's decimals ("12" as "12.0", "0.5" as "0.50"); a text
// that cannot be read is shown as it is.
CFStringRef FinishingCreateShownAmount(const FinishingAmountText& amount);

// The arrows' value for the edit text's amount, kept within the range:
// tenths of a millimetre (amount + 0.05, cut) or hundredths of an inch
// (amount + 0.005, cut); none for no text (the arrows keep their value).
std::optional<SInt32> FinishingArrowValueForText(const FinishingAmountText& amount, const FinishingArrowRange& range);

// The edit text for the arrows' value: value / 10 with one decimal in
// millimetres, value / 100 with two in inches.
CFStringRef FinishingCreateAmountForArrows(SInt32 value, FinishingUnit unit);

// The most width units a field takes in `unit`: the customisation file's
// MaxLength, one less in inches for the fields so marked (a positive
// MaxLength only).
SInt16 FinishingAmountMaxLength(SInt16 maxLength, bool shorterInInches, FinishingUnit unit);

// One shift amount of the form that keeps signed copies: its text, its
// direction group's choice keyword and its limits.
struct FinishingShiftAmount {
    FinishingAmountText amount;
    std::string_view direction;
    SInt32 minValue = 0;
    SInt32 maxValue = 0;
};
struct FinishingDerivedKey {
    std::string_view key;             // "FrontUDValue_2" ...
    std::optional<std::string> text;  // what to store (before encoding); none: leave the key out
};
// The four signed copies, front up-down, front left-right, back up-down,
// back left-right.  While the back side follows the front (the
// "BackAutoSetup" choice is exactly "True") the back copies are made from
// the front amounts and directions.
std::array<FinishingDerivedKey, 4> FinishingDerivedShiftKeys(const FinishingShiftAmount& frontUD,
                                                             const FinishingShiftAmount& frontLR,
                                                             const FinishingShiftAmount& backUD,
                                                             const FinishingShiftAmount& backLR,
                                                             std::string_view backAutoSetup);
