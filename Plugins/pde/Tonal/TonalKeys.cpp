/*
 * Looks up the rows of the shared profile-key table and, for a printed job, writes each usable
 * pop-up choice into the model dictionary, with the PPD's default standing in for a choice the PPD
 * lacks.
 */
#include "TonalKeys.h"

#include "PDEPPDOption.h"

#include <string>

const TonalProfileKey* TonalFindProfileKey(std::string_view key) {
    for (const TonalProfileKey& row : kTonalProfileKeys)
        if (row.key == key) return &row;
    return nullptr;
}

void TonalWritePrintedProfileKeys(const CFMutableDictionaryRef& dict, int target,
                                  std::span<const TonalProfileChoice> choices) {
    if (!dict || target != kPDETargetModelDictionary) return;
    for (const TonalProfileChoice& c : choices) {
        if (!c.enabled || !c.choice || !TonalFindProfileKey(c.key)) continue;
        // Without a PPD option there is nothing to check against, so the choice itself is written
        // and "_MIB" is "False".
        const bool standIn = c.ppdOption && PPDUIOptionKeyToIndex(c.ppdOption, c.choice) < 0;
        const CFStringRef value = standIn ? PPDUIOptionGetDefaultKey(c.ppdOption) : c.choice;
        const std::string key(c.key);
        CFDictionarySetValue(dict, key, CFStringCreateCopy(value ? value : c.choice));
        CFDictionarySetValue(dict, key + "_2", CFStringCreateCopy(c.choice));
        CFDictionarySetValue(dict, key + "_MIB", CFSTR(standIn ? "True" : "False"));
    }
}
