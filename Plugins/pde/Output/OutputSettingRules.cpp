/*
 * Tests settings against the rule table: the lookups find the entry by the row's group and key,
 * OutputRuleHolds accepts only strings, and OutputTextMatches compares them as the row asks.
 */
#include "OutputSettingRules.h"

bool OutputTextMatches(std::string_view text, std::string_view want, OutputCompare compare) {
    return compare == OutputCompare::Exact ? text == want : CFStringEqualsIgnoringCase(text, want);
}

bool OutputRuleHolds(OutputRule rule, const CFTypeRef& value) {
    CFStringRef text = CFAsString(value);
    const OutputRuleRow& row = OutputRuleRowOf(rule);
    return text && OutputTextMatches(CFStringUTF8(text), row.on, row.compare);
}

bool OutputRuleHoldsIn(OutputRule rule, const CFDictionaryRef& dict, std::string_view key) {
    const OutputRuleRow& row = OutputRuleRowOf(rule);
    if (!dict || key.empty()) return false;
    CFDictionaryRef holder = dict;
    // AccountTrack1P, for example, looks for "DialogType" inside the "AccountTrack" entry, not in
    // dict itself.
    if (!row.group.empty()) holder = CFAsDictionary(CFDictionaryGetValue(dict, row.group));
    return holder && OutputRuleHolds(rule, CFDictionaryGetValue(holder, key));
}

bool OutputRuleHoldsIn(OutputRule rule, const CFDictionaryRef& dict) {
    return OutputRuleHoldsIn(rule, dict, OutputRuleRowOf(rule).key);
}
