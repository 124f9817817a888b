// The copy guard's derived printer keys.  The printer reads the copy-guard
// pattern as a flat, numbered set of keys beginning "Jimon": up to eight
// pattern elements (text, date, time, serial number, numbering, job id) in
// the order they were chosen, the text's pattern index, and the looks of the
// pattern, each value taken from a printer-argument map of PDECustomize.plist.
//
// One save: the dialog's choices and colour sets are turned into an entry
// (CopyProtectEntryFill), the entry into an ordered list of keys
// (CopyProtectEntryKeys), and the list is written into the dictionary being
// saved (CopyProtectEntryWrite), which first removes every derived key, so
// no key of an earlier save outlives the choice that wrote it.  The reader
// goes the other way and turns element boxes on from the pattern keys.
#pragma once

#include "CF/CFBase.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

typedef struct ppd_file_s ppd_file_t;

// A printer-argument map lookup: the map key and a PPD choice give the
// printer's string, or none when the map has no entry.
using StampArgumentLookup = std::function<std::optional<std::string>(std::string_view map, std::string_view choice)>;

// The five element boxes.
struct CopyProtectElements {
    bool text = false;
    bool dateTime = false;
    bool serial = false;
    bool numbering = false;
    bool jobID = false;

    bool any() const { return text || dateTime || serial || numbering || jobID; }
    bool operator==(const CopyProtectElements&) const = default;
};

// What the copy-guard dialog's records hold at the save: the boxes, and the
// PPD choice keyword of each pop-up and radio group.  The serial, numbering
// and job-id elements map through the second choice of their box's option
// (its "on" choice).
struct CopyProtectChoices {
    CopyProtectElements boxes;
    std::string text;             // "JimonTextOption"
    std::string date;             // "JimonDateOption"
    std::string time;             // "JimonTimeOption"
    std::string serialOn;         // "JimonSerialNumberSet", second choice
    std::string numberingOn;      // "JimonNumberingSet", second choice
    std::string jobIDOn;          // "JimonJobIDSet", second choice
    std::string numbering;        // "JimonNumberingOption"
    std::string characterSize;    // "JimonCharacterSizeOption"
    std::string angle;            // "JimonAngleOption"
    std::string backPattern;      // "JimonBackPatternOption"
    std::string mode;             // "JimonModeHideOption"
    std::string effect;           // "JimonEffectOption"
    std::string overWrite;        // "JimonOverWriteOption"
    std::string secondOverWrite;  // "Jimon2ndOverWriteOption"
};

// The two colour sets as the printer keys take them: each key's value in the
// model dictionary, else its PPD default; and the PPD default of the
// contrast, which the stamp-repeat mode always uses.
struct CopyProtectColours {
    std::string color, density, contrast;  // "JimonColorOption", "JimonDensityOption", "JimonContrastOption"
    std::string secondColor, secondDensity;  // "Jimon2ndColorOption", "Jimon2ndDensityOption"
    std::string contrastDefault;
};
// The colour sets of a model dictionary over the PPD (values that are no
// strings count as missing; none of either gives "").
CopyProtectColours CopyProtectReadColours(const CFDictionaryRef& model, ppd_file_t* ppd);

// One save's derived values.
struct CopyProtectEntry {
    static constexpr size_t kSlots = 8;
    std::vector<std::string> slots;  // printer values of the elements, in the order they were added
    SInt32 textPatternIndex = -1;    // number written for the text's slot
    SInt32 textSlot = -1;            // the text's 0-based slot
    CopyProtectElements flags;       // the element boxes as saved
    std::optional<std::string> date, time, numbering, mode;
    std::optional<std::string> characterSize, effect, overWrite, color, density, contrast, angle, backPattern;

    // The mode's printer value is "OFF" (case ignored): the stamp-repeat
    // mode, with the second overwrite and colour set and the default contrast.
    bool stampRepeat() const;
};

// The entry of a save.  An element whose map has no entry takes no slot (the
// later ones move up); a look whose map has no entry stays empty.
CopyProtectEntry CopyProtectEntryFill(const CopyProtectChoices& choices, const CopyProtectColours& colours,
                                      const StampArgumentLookup& lookup);

// The derived keys of an entry and their values, in the order they are
// written: the eight patterns ("OFF" for an empty slot), "JimonPattern"
// ("True"/"False"), the eight pattern indexes when the text has a slot and
// an index, the date and time values, the seven looks, the numbering and
// the background pattern that have values, and "JimonCharacter"
// ("true"/"false").
std::vector<std::pair<std::string, std::string>> CopyProtectEntryKeys(const CopyProtectEntry& entry);

// Every key CopyProtectEntryKeys may write.
std::span<const std::string_view> CopyProtectDerivedKeys();

// Removes every derived key from the dictionary, then sets the entry's keys.
void CopyProtectEntryWrite(const CopyProtectEntry& entry, const CFMutableDictionaryRef& dict);

// The element boxes the pattern keys "JimonPattern_01" to "_08" of a
// dictionary name: "FIXED" or "ARBITRARY" the text, "DATE" or "TIME" the
// date and time, "SERIALNUMBER", "NUMBERING", "JOBID" their boxes (whole
// strings, case counts; a string of more than 41 bytes is skipped).  The
// caller turns these boxes on and leaves the others as they are.
CopyProtectElements CopyProtectReadPatterns(const CFDictionaryRef& dict);
inline constexpr size_t kJimonPatternMaxBytes = 41;
