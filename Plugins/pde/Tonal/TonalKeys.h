// Keys the Tonal pane's forms share: the seven colour-profile pop-ups with
// the profile type they list, and what the quality-adjustment dialog writes
// for them while the job is printed.
#pragma once

#include "TonalProfileTables.h"

#include <span>

struct PPDUIOption;

struct TonalProfileKey {
    SInt32 controlID;  // in the 2M quality-adjustment dialog and the 3M main panel alike
    std::string_view key;
    SInt32 profileType;
};
inline constexpr std::array<TonalProfileKey, 7> kTonalProfileKeys = {{
    {4010, "TextSourceProfile", kProfileTypeRGBColor},
    {4012, "TextDestinationProfile", kProfileTypeDestination},
    {4110, "PhotoSourceProfile", kProfileTypeRGBColor},
    {4112, "PhotoDestinationProfile", kProfileTypeDestination},
    {4206, "GraphicSourceProfile", kProfileTypeRGBColor},
    {4208, "GraphicDestinationProfile", kProfileTypeDestination},
    {4302, "SimulationProfile", kProfileTypeSimulation},
}};

// The row of a profile key, compared exactly; none for another key.
const TonalProfileKey* TonalFindProfileKey(std::string_view key);

// One profile pop-up as the dialog holds it when the job is printed.
struct TonalProfileChoice {
    std::string_view key;            // one of kTonalProfileKeys
    CFStringRef choice;              // its choice keyword: a PPD choice or a registered file name; none: not written
    const PPDUIOption* ppdOption;    // the key's option made from the PPD alone, or none
    bool enabled = true;             // "Enable" of the key: a hidden pop-up is not written
};

// Writes the profile keys of a printed job into a dictionary.  For the
// model dictionary (target 1) each enabled pop-up with a choice v writes,
// as plain text: the key = v when v is a choice of the PPD option (without
// regard to case) or there is no option, else the option's default; the
// key with "_2" = v; the key with "_MIB" = "True" when the default stood
// in for v, else "False".  Nothing else is removed or written; any other
// target writes nothing.
void TonalWritePrintedProfileKeys(const CFMutableDictionaryRef& dict, int target,
                                  std::span<const TonalProfileChoice> choices);
