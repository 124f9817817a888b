// The OK check of an image-shift amount.
#include "FinishingValidation.h"

#include "UI/UIToolkit.h"

#include <algorithm>
#include <vector>

namespace {

// Characters (code points) of UTF-8 text.
size_t CodePoints(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx, so skipping them counts each character
    // once, by its lead byte.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Whether the text is a well-formed amount for the unit: at most one
// decimal point and, after it, at most one digit in millimetres, two in
// inches.
bool GoodFormat(std::string_view text, FinishingUnit unit) {
    const size_t points = size_t(std::count(text.begin(), text.end(), '.'));
    if (points > 1) return false;
    if (points == 0) return true;
    // For "1.25" two characters follow the point, which passes in inches and fails in millimetres.
    const size_t after = CodePoints(text.substr(text.rfind('.') + 1));
    return after <= (unit == FinishingUnit::Inch ? 2u : 1u);
}

// "12." as "12.0", else ".5" as "0.5"; other texts unchanged.
std::string Completed(std::string text) {
    if (text.empty()) return text;
    if (text.back() == '.') return text + "0";
    if (text.front() == '.') return "0" + text;
    return text;
}

}  // namespace

// The tests run from the general to the numeric, and the first that fails sets the problem and
// returns. Limits are filled in only once the range test is reached, so the earlier problems carry
// none.
FinishingAmountCheck FinishingCheckAmount(const FinishingAmountRule& rule, const CFStringRef& text, FinishingUnit unit) {
    FinishingAmountCheck check;
    check.text = text ? text : CFSTR("");
    if (rule.kind != kControlKindEditUnicodeText) return check;
    const std::string& bytes = CFStringUTF8(check.text);
    // The limit counts UTF-8 bytes, not characters, so text outside ASCII reaches it sooner.
    if (bytes.size() > kFinishingAmountMaxBytes) {
        check.problem = FinishingAmountProblem::TooLong;
        return check;
    }
    const TextInfo* info = rule.textInfo;
    if (!info) return check;
    if (info->MinLength > 0 && MyGetCFStringTextByteSize(check.text) < info->MinLength) {
        check.problem = FinishingAmountProblem::TooShort;
        return check;
    }
    if (!bytes.empty()) {
        // Validation works on a second reference, because the text as typed is still needed to
        // find the offending character and to quote it in the alert.
        CFStringRef kept = check.text;
        if (MyValidateCFString(&kept, info, -1)) {
            check.problem = FinishingAmountProblem::IllegalCharacters;
            check.shown = kept;
            UniChar32 bad = 0;
            if (!MyCheckCFString(check.text, info, &bad)) check.illegal = UCCreateCFStringFrom32BitCode(bad);
            return check;
        }
    }
    // Limits that are both 0 stand for no range; such a field, like one that does not take digits,
    // is accepted here without a format test.
    if (info->TextType != kTextTypeDigit || (rule.minValue == 0 && rule.maxValue == 0)) return check;

    check.limits = FinishingLimitsInUnit(rule.minValue, rule.maxValue, unit);
    // Empty text reads as 0, so it passes exactly when 0 lies within the limits.
    const double amount = CFStringGetDoubleValue(check.text);
    const bool good = GoodFormat(bytes, unit);
    if (good) {
        // Only well-formed text is completed, which leaves its value unchanged; malformed text
        // stays as typed.
        const std::string completed = Completed(bytes);
        if (completed != bytes) check.text = CFSTR(completed);
    }
    // Both limits are themselves allowed. A malformed amount is reported as out of range even if
    // its number fits: "1.25" in millimetres fails with limits of 0 and 5.
    if (!good || amount < check.limits.lower || amount > check.limits.upper)
        check.problem = FinishingAmountProblem::OutOfRange;
    return check;
}

std::string_view FinishingAmountAlertKey(FinishingAmountProblem problem, FinishingUnit unit) {
    switch (problem) {
    case FinishingAmountProblem::None: return {};
    case FinishingAmountProblem::TooLong: return "TextMaxLengthAlert";
    case FinishingAmountProblem::TooShort: return "TextLengthAlert";
    case FinishingAmountProblem::IllegalCharacters: return "IllegalTextAlert";
    case FinishingAmountProblem::OutOfRange:
        return unit == FinishingUnit::Inch ? "InputRangeAlertInch" : "InputRangeAlertMilli";
    }
    return {};
}

CFStringRef FinishingCreateAmountAlertText(const FinishingAmountCheck& check, const CFStringRef& label,
                                           FinishingUnit unit, const CFBundleRef& bundle) {
    const std::string key(FinishingAmountAlertKey(check.problem, unit));
    if (key.empty() || !bundle) return nullptr;
    const CFStringRef format = CFBundleCopyLocalizedString(bundle, key, "Core");
    // A lookup that hands back the key itself found no entry, so the caller gets null instead of a
    // raw key to show.
    if (CFStringIsEmpty(format) || CFStringUTF8(format) == key) return nullptr;
    const CFStringRef name = label ? label : CFSTR("");
    // The arguments must match the placeholders of the localized format in number, order and type.
    std::vector<CFFormatArg> args;
    switch (check.problem) {
    case FinishingAmountProblem::TooLong: args = {name, SInt32(kFinishingAmountMaxBytes)}; break;
    case FinishingAmountProblem::TooShort: args = {name}; break;
    case FinishingAmountProblem::IllegalCharacters:
        args = {name, check.text, check.illegal ? check.illegal : CFSTR("")};
        break;
    case FinishingAmountProblem::OutOfRange: args = {name, check.limits.lower, check.limits.upper}; break;
    case FinishingAmountProblem::None: break;
    }
    return CFSTR(CFFormatVector(CFStringUTF8(format), args));
}
