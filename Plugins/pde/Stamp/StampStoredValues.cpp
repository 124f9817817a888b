/*
 * Converts start numbers to and from their stored text and decides whether a do-not-show flag is
 * on. A stored number is decoded first, and the result then goes through the limit check for
 * loading; saving goes through the encoder. The functions keep no state between calls.
 */
#include "StampStoredValues.h"

#include "CFHelpers.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"
#include "StampCustomize.h"

namespace {

// An empty text passes; lower-case digits do not.
bool IsStoredHex(const std::string& text) {
    if (text.size() % 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

CFStringRef StampCreateStoredStartNumber(const CFStringRef& key, const CFStringRef& text, PMPrintSession session) {
    if (CFStringIsEmpty(text)) return nullptr;
    // Going through the integer normalises the text, so "007" is encoded as "7".
    return MyCFStringCreateCopyWithEncodeArgument(key, CFStringCreateWithIntValue(CFStringGetIntValue(text)), nullptr,
                                                  session);
}

CFStringRef StampCreateDecodedStartNumber(const CFStringRef& key, const CFStringRef& stored, PMPrintSession session) {
    // Tested before decoding, so the decoder is given only whole pairs of hexadecimal digits.
    if (!stored || !IsStoredHex(stored->text)) return CFSTR("");
    return MyCFStringCreateCopyWithDecodeArgument(key, stored, nullptr, session);
}

CFStringRef StampStartNumberForLoad(const CFStringRef& decoded, SInt32 minimum, SInt32 maximum,
                                    const CFStringRef& defaultText) {
    const SInt32 value = CFStringGetIntValue(decoded);
    // Both limits are inclusive: with 1 to 999, 999 loads and 1000 gives the default text.
    if (value < minimum || value > maximum) return defaultText ? CFStringCreateCopy(defaultText) : CFSTR("");
    return decoded ? CFStringCreateCopy(decoded) : CFSTR("");
}

bool StampLoadDontShow(const CFDictionaryRef& userFile, const CFDictionaryRef& paneGroup, std::string_view group,
                       std::string_view flagKey) {
    // The key's presence decides: a value of another type means off and does not fall through to
    // the pane's default.
    if (CFDictionaryContainsKey(userFile, flagKey)) {
        CFBooleanRef flag = CFAsBoolean(CFDictionaryGetValue(userFile, flagKey));
        return flag && flag->value;
    }
    CFTypeRef entry = CFDictionaryGetValueWithType(CFDictionaryGetValueWithType(paneGroup, group, kCFTypeDictionary),
                                                   flagKey, kCFTypeDictionary);
    CFTypeRef fallback = CFDictionaryGetValue(CFAsDictionary(entry), "Default");
    if (CFBooleanRef b = CFAsBoolean(fallback)) return b->value;
    double n = 0;
    return CFAsNumber(fallback) && CFNumberGetDouble(fallback, &n) && n != 0;
}

Boolean LoadDontShowArgument(const CFStringRef& group, const CFStringRef& flagKey, PMPrintSession session) {
    if (!group || !flagKey) return false;
    return StampLoadDontShow(CreateUserPListDictionaryArgument(session), StampCopyPaneGroupArgument(session),
                             group->text, flagKey->text);
}
