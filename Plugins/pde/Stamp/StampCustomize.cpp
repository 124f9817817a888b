/*
 * Looks up strings in the pane's customization group by walking nested dictionaries. The functions
 * that take a pane group work on a dictionary the caller already holds; those that take a session
 * fetch the group first and then do the same lookup. Icon names share one path walker, while
 * printer arguments have a walk of their own because they treat empty strings differently.
 */
#include "StampCustomize.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"

#include <initializer_list>

namespace {

// The string at the end of a path of dictionary keys; none when a level is
// missing or of another type, or the string is empty.
CFStringRef StringAt(const CFDictionaryRef& from, std::initializer_list<std::string_view> path) {
    // Each step takes the result of the one before, so a missing level carries through to the end
    // as no value.
    CFTypeRef at = from;
    size_t left = path.size();
    // The counter falls before it is tested, so only the last key asks for a string. A path of
    // three asks for dictionary, dictionary, string.
    for (std::string_view key : path)
        at = CFDictionaryGetValueWithType(at, key, --left ? kCFTypeDictionary : kCFTypeString);
    CFStringRef s = CFAsString(at);
    return CFStringIsEmpty(s) ? nullptr : CFStringCreateCopy(s);
}

std::string_view Text(const CFStringRef& s) { return CFStringUTF8(s); }

}  // namespace

CFDictionaryRef StampCopyPaneGroupArgument(PMPrintSession session) {
    // Fetches the group anew at each call. For several lookups, fetch it once and use the
    // functions that take a pane group.
    return CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
}

std::optional<std::string> StampPpdToPjl(const CFDictionaryRef& paneGroup, std::string_view mapKey,
                                         std::string_view choice) {
    CFTypeRef maps = CFDictionaryGetValueWithType(paneGroup, "PjlArgument", kCFTypeDictionary);
    CFTypeRef map = CFDictionaryGetValueWithType(maps, mapKey, kCFTypeDictionary);
    CFStringRef value = CFAsString(CFDictionaryGetValueWithType(map, choice, kCFTypeString));
    // Only a missing value gives none. An empty string in the map is returned as a value, unlike
    // an empty icon name.
    if (!value) return std::nullopt;
    return value->text;
}

bool StampPpdToPjlArgument(const CFStringRef& mapKey, const CFStringRef& choice, CFStringRef* out,
                           PMPrintSession session) {
    // Checked before the group is fetched, so a call without a key, a choice or a target reads
    // nothing.
    if (!out || !mapKey || !choice) return false;
    std::optional<std::string> value = StampPpdToPjl(StampCopyPaneGroupArgument(session), Text(mapKey), Text(choice));
    if (!value) return false;
    *out = CFSTR(*value);
    return true;
}

CFStringRef StampCopyColorIconFileName(const CFDictionaryRef& paneGroup, std::string_view key) {
    return StringAt(paneGroup, {"ColorSetting", "Icons", key});
}

CFStringRef StampCopyJimonModeIconFileName(const CFDictionaryRef& paneGroup, std::string_view key) {
    return StringAt(paneGroup, {"CopyProtect", "Icons", "JimonMode", key});
}

CFStringRef StampCopyOtherIconFileName(const CFDictionaryRef& paneGroup, std::string_view key, std::string_view group) {
    return StringAt(paneGroup, {group, "Icons", "Others", key});
}

CFStringRef StampCopyIconFileNameGeneral(const CFDictionaryRef& paneGroup, std::string_view key,
                                         std::string_view group) {
    return StringAt(paneGroup, {group, "Icons", key});
}

CFStringRef getColorIconFileNameArgument(const CFStringRef& key, PMPrintSession session) {
    return key ? StampCopyColorIconFileName(StampCopyPaneGroupArgument(session), Text(key)) : nullptr;
}

CFStringRef getJimonModeIconFileNameArgument(const CFStringRef& key, PMPrintSession session) {
    return key ? StampCopyJimonModeIconFileName(StampCopyPaneGroupArgument(session), Text(key)) : nullptr;
}

CFStringRef getOtherIconFileNameArgument(const CFStringRef& key, const CFStringRef& group, PMPrintSession session) {
    if (!key || !group) return nullptr;
    return StampCopyOtherIconFileName(StampCopyPaneGroupArgument(session), Text(key), Text(group));
}

CFStringRef getStampIconFileNameGeneralArgument(const CFStringRef& key, const CFStringRef& group,
                                                PMPrintSession session) {
    if (!key || !group) return nullptr;
    return StampCopyIconFileNameGeneral(StampCopyPaneGroupArgument(session), Text(key), Text(group));
}
