// The colour lists of the Stamp dialogs and the rules of the colour-setting
// dialog that need no window: which of the copy guard's two colour sets it
// edits, and how its sliders and the pop-ups they stand for follow each
// other.  Each list shows one row per item of the pop-up it mirrors; a row
// click moves only the pop-up, and the ticket changes at OK.
#pragma once

#include "CF/CFBase.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

// ---------------------------------------------------------------- colour sets

// One colour set: its three keys and the pop-ups that hold them.
struct StampColourSet {
    std::string_view colour, density, contrast;
    SInt32 colourID, densityID, contrastID;
};
// The first set (hidden mode) and the second (stamp-repeat mode).
inline constexpr std::array<StampColourSet, 2> kStampColourSets = {{
    {"JimonColorOption", "JimonDensityOption", "JimonContrastOption", 4290, 4291, 4292},
    {"Jimon2ndColorOption", "Jimon2ndDensityOption", "Jimon2ndContrastOption", 4293, 4294, 4295},
}};
inline constexpr size_t kStampFirstColourSet = 0, kStampSecondColourSet = 1;

// The set the dialog works on: the first only when the copy guard's button
// chose it (the flag is 1) and the copy-guard group has its form.
constexpr size_t StampActiveColourSet(SInt32 modeHideColorOption, bool copyGuardHasForm) {
    return modeHideColorOption == 1 && copyGuardHasForm ? kStampFirstColourSet : kStampSecondColourSet;
}
// Reset decides by the flag alone.
constexpr size_t StampResetColourSet(SInt32 modeHideColorOption) {
    return modeHideColorOption == 1 ? kStampFirstColourSet : kStampSecondColourSet;
}

// The colour-setting dialog's own controls.
inline constexpr SInt32 kStampDensitySlider = 4100, kStampContrastSlider = 4101, kStampColourSetList = 4200;
// Shown only while the first set is active: the second set's contrast is not
// edited (the stamp-repeat mode prints the default contrast).
inline constexpr std::array<SInt32, 5> kStampContrastControls = {4002, 4006, 4007, 4008, kStampContrastSlider};

// ---------------------------------------------------------------- sliders

// The pop-up item a slider's value selects: the value within 1 to the
// pop-up's item count, so the record never points past its option; none for
// a pop-up without items.
constexpr std::optional<SInt32> StampSliderToPopupValue(SInt32 sliderValue, SInt32 itemCount) {
    if (itemCount < 1) return std::nullopt;
    return std::clamp<SInt32>(sliderValue, 1, itemCount);
}
// The value a slider takes from its pop-up: the pop-up's value when the
// slider's range holds it, else none (the slider stays where it was).
constexpr std::optional<SInt32> StampPopupToSliderValue(SInt32 popupValue, SInt32 minimum, SInt32 maximum) {
    if (popupValue < minimum || popupValue > maximum) return std::nullopt;
    return popupValue;
}

// ---------------------------------------------------------------- the lists

// The lists of the date-and-time, page-number and header-and-footer dialogs
// and the pop-ups they mirror.  The colour-setting dialog's list (4200)
// mirrors the active set's colour pop-up.
struct StampColourList {
    SInt32 listID;
    SInt32 popupID;
    std::string_view key;
};
inline constexpr std::array<StampColourList, 3> kStampColourLists = {{
    {7200, 7290, "DtstpColorOption"},
    {8200, 8290, "PageColorOption"},
    {9500, 9501, "HFColorOption"},
}};

// Rows: ids 1 to the pop-up's item count, at most ten; one row is always
// selected (selection flags 66); rows 27 high.
inline constexpr SInt32 kStampColourListMaxRows = 10;
inline constexpr UInt32 kStampColourListSelectionFlags = 66;
inline constexpr UInt16 kStampColourListRowHeight = 27;
constexpr SInt32 StampColourListRowCount(SInt32 popupItems) {
    return std::clamp<SInt32>(popupItems, 0, kStampColourListMaxRows);
}
