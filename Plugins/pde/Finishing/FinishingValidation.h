// The check an image-shift dialog runs on each amount when the user clicks
// OK: the field's length and character rules, the number format (at most
// one decimal point; one decimal in millimetres, two in inches) and the
// range in the field's unit.  A good number written with a bare decimal
// point is completed ("12." becomes "12.0", ".5" becomes "0.5").
//
// The check is a value of the field's rule, its text and the unit; showing
// the alert and keeping the completed text are the caller's.
#pragma once

#include "CF/Bundle.h"
#include "FinishingAmount.h"
#include "PDETextInfo.h"

#include <string_view>

// What the check reads of the field's record.
struct FinishingAmountRule {
    OSType kind = 0;                    // only an edit text ('eutx') is checked
    const TextInfo* textInfo = nullptr;  // none: only the length of the text is checked
    SInt32 minValue = 0;                // whole millimetres
    SInt32 maxValue = 0;
};

enum class FinishingAmountProblem {
    None,
    TooLong,            // more than kFinishingAmountMaxBytes bytes: it could be neither read nor stored
    TooShort,           // narrower than MinLength ("TextLengthAlert")
    IllegalCharacters,  // a character the TextInfo rejects ("IllegalTextAlert")
    OutOfRange,         // bad number format or outside the limits (the unit's range alert)
};

struct FinishingAmountCheck {
    FinishingAmountProblem problem = FinishingAmountProblem::None;
    // The text the field keeps: the completed text when the number format is
    // good, otherwise the text as given.
    CFStringRef text;
    // IllegalCharacters: the text without the characters that were rejected.
    CFStringRef shown;
    // IllegalCharacters: the first character that cannot be used.
    CFStringRef illegal;
    // OutOfRange: the limits in the unit.
    FinishingAmountLimits limits;
};

// Checks the text of a field written in `unit`.  Numbers are checked only
// for a TextInfo of type "digit" whose limits are not both 0.
FinishingAmountCheck FinishingCheckAmount(const FinishingAmountRule& rule, const CFStringRef& text, FinishingUnit unit);

// The key in the "Core" table of the alert for a failed check; empty for
// FinishingAmountProblem::None.
std::string_view FinishingAmountAlertKey(FinishingAmountProblem problem, FinishingUnit unit);

// The alert text of a failed check, formatted from the bundle's "Core" table
// with the field's label (none: the empty text); none for a check that
// passed or a table without that text.
CFStringRef FinishingCreateAmountAlertText(const FinishingAmountCheck& check, const CFStringRef& label,
                                           FinishingUnit unit, const CFBundleRef& bundle);
