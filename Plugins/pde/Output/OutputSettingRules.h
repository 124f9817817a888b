// The texts the Output forms compare settings with, and how.  Most choice
// keywords and the administrator's switches hold without regard to case;
// the intermediate server's settings and the form names the pane tests for
// itself must match exactly (the form choice of PDECustomize.plist is the
// core's and ignores case).  One table holds every rule, so that a form
// never picks the wrong comparison for a key.
#pragma once

#include "CF/CFBase.h"

#include <array>
#include <cstddef>
#include <string_view>

enum class OutputCompare { IgnoringCase, Exact };

enum class OutputRule : int {
    PopupAuthentication,  // the print-time authentication prompt is required
    PopupAccountTrack,    // the print-time account-track prompt is required
    CustomKeyEnabled,     // the administrator's custom encryption key is in force
    MainAuthentication,   // user authentication is on in the main panel
    MainAccountTrack,     // account track is on in the main panel
    NameServerEnabled,    // the intermediate authentication server is used
    NameServerPublic,     // the job prints as that server's public user
    AccountTrack1P,       // the account-track dialog is the number form
    NameServerScreen,     // the intermediate-server dialog is the printer's screen (public-user warning)
    PrivateUser,          // the authentication's user type is a registered user
    PublicUser,           // the authentication's user type is the public user
    CustomJobName,        // the job name is the user's own
    AutomaticJobName,     // the job name is made automatically
    ServerByNumber,       // the authentication server is chosen by its number
    SummaryOn,            // an administrator summary row reads "On" (any key)
    Count
};

struct OutputRuleRow {
    OutputRule rule;
    std::string_view group;  // "" for a key of the model dictionary, else the entry of the "Output" group holding it
    std::string_view key;    // "" when the caller names the key
    std::string_view on;     // the text that makes the rule hold
    OutputCompare compare;
};

inline constexpr std::array<OutputRuleRow, std::size_t(OutputRule::Count)> kOutputRules = {{
    {OutputRule::PopupAuthentication, "", "PopupAuthentication", "True", OutputCompare::IgnoringCase},
    {OutputRule::PopupAccountTrack, "", "PopupAccountTrack", "True", OutputCompare::IgnoringCase},
    {OutputRule::CustomKeyEnabled, "", "CustomAESEnable", "True", OutputCompare::IgnoringCase},
    {OutputRule::MainAuthentication, "", "OVAuthentication", "True", OutputCompare::IgnoringCase},
    {OutputRule::MainAccountTrack, "", "OVSection", "True", OutputCompare::IgnoringCase},
    {OutputRule::NameServerEnabled, "", "NameServerEnable", "True", OutputCompare::Exact},
    {OutputRule::NameServerPublic, "", "NameServerPublic", "True", OutputCompare::Exact},
    {OutputRule::AccountTrack1P, "AccountTrack", "DialogType", "1P", OutputCompare::Exact},
    {OutputRule::NameServerScreen, "NameServer", "DialogType", "2M", OutputCompare::Exact},
    {OutputRule::PrivateUser, "", "UserType", "Private", OutputCompare::IgnoringCase},
    {OutputRule::PublicUser, "", "UserType", "Public", OutputCompare::IgnoringCase},
    {OutputRule::CustomJobName, "", "JobNameType", "Custom", OutputCompare::IgnoringCase},
    {OutputRule::AutomaticJobName, "", "JobNameType", "Auto", OutputCompare::IgnoringCase},
    {OutputRule::ServerByNumber, "", "CertServerType", "Number", OutputCompare::IgnoringCase},
    {OutputRule::SummaryOn, "", "", "True", OutputCompare::Exact},
}};

// Every rule has its row, at the place of its number.
constexpr bool OutputRulesInOrder() {
    for (std::size_t i = 0; i < kOutputRules.size(); ++i)
        if (std::size_t(kOutputRules[i].rule) != i || kOutputRules[i].on.empty()) return false;
    return true;
}
static_assert(OutputRulesInOrder(), "kOutputRules: one row per rule, in the order of OutputRule");

constexpr const OutputRuleRow& OutputRuleRowOf(OutputRule rule) { return kOutputRules[std::size_t(rule)]; }

// True when text equals want under the comparison; the case-insensitive
// comparison folds ASCII letters only, as the platform does for keywords.
bool OutputTextMatches(std::string_view text, std::string_view want, OutputCompare compare);

// True when value is a string that makes the rule hold; false for none and
// for values of other types (a boolean true is not "True").
bool OutputRuleHolds(OutputRule rule, const CFTypeRef& value);

// The rule tested on its own key in dict: the model dictionary (or the
// ticket's PPD dictionary) for a key of the model dictionary, the "Output"
// group of PDECustomize.plist for a group's entry.  False when dict, the
// entry or the key is missing, and for SummaryOn, which names no key.
bool OutputRuleHoldsIn(OutputRule rule, const CFDictionaryRef& dict);
// The rule tested on the key given (SummaryOn over the row's key).
bool OutputRuleHoldsIn(OutputRule rule, const CFDictionaryRef& dict, std::string_view key);
