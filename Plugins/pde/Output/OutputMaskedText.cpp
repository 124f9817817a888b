#include "OutputMaskedText.h"

#include "PDETextInfo.h"

#include <string>

CFIndex OutputComposedCharacterCount(const CFStringRef& text) {
    const std::u16string units = CFStringGetUTF16(text);
    const auto* chars = reinterpret_cast<const UniChar*>(units.data());
    const CFIndex length = CFIndex(units.size());
    CFIndex count = 0;
    for (CFIndex i = 0; i < length; ++count) {
        CFIndex next = i;
        UCFindComposedCharAtIndex(chars, length, i, &next);
        i = next > i ? next : i + 1;
    }
    return count;
}

CFStringRef OutputCopyMaskedText(const CFStringRef& text) {
    return CFSTR(std::string(size_t(OutputComposedCharacterCount(text)), '*'));
}

CFStringRef OutputCopyMaskedSummaryValue(const CFStringRef& text, const CFStringRef& noSetting) {
    if (!text || CFStringGetLength(text) == 0) return noSetting;
    return OutputCopyMaskedText(text);
}
