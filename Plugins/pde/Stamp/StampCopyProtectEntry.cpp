/*
 * Turns the copy-guard choices into numbered printer keys and reads element boxes back out of such
 * keys. Each filled slot holds a mapped printer string, and its place in the vector decides the
 * number of its key, so the order in which the fill adds elements is part of the output. Missing
 * map entries travel as empty optionals and end as absent keys, while unused slots are still
 * written as "OFF". The list of derived keys has to name whatever the key builder can emit,
 * because the writer clears the dictionary by that list before it sets anything.
 */
#include "StampCopyProtectEntry.h"

#include "PDEPPDOption.h"

#include <cstdio>

namespace {

// Two digits with a leading zero: "JimonPattern" and 1 give "JimonPattern_01". The buffer holds 31
// characters, and snprintf cuts a longer name short instead of overrunning it.
std::string Numbered(const char* base, size_t n) {
    char key[32];
    std::snprintf(key, sizeof key, "%s_%02zu", base, n);
    return key;
}

bool EqualsIgnoringCase(const std::optional<std::string>& value, std::string_view word) {
    return value && CFStringEqualsIgnoringCase(*value, word);
}

const char* TrueFalse(bool on) { return on ? "true" : "false"; }

// The model dictionary's string of the key, else the PPD's default.
std::string ValueOrDefault(const CFDictionaryRef& model, ppd_file_t* ppd, const char* key) {
    // An empty string counts as missing, like a value of another type, so the PPD default replaces
    // it. Without a PPD the result is "".
    CFStringRef value = CFAsString(CFDictionaryGetValue(model, key));
    if (value && !value->text.empty()) return value->text;
    return ppd ? CFStringUTF8(PDECustomGetPPDDefaultItem(CFSTR(key), ppd)) : std::string();
}

// Built once, at the first call. The views point into the static strings, so that vector must not
// change after the views are made.
const std::vector<std::string_view>& DerivedKeys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (size_t n = 1; n <= CopyProtectEntry::kSlots; ++n) out.push_back(Numbered("JimonPattern", n));
        out.push_back("JimonPattern");
        for (size_t n = 1; n <= CopyProtectEntry::kSlots; ++n) out.push_back(Numbered("JimonPatternIndex", n));
        out.push_back("JimonDateTime_01");
        out.push_back("JimonDateTime_02");
        // Seven, to match the looks listed in CopyProtectEntryKeys. A look added there needs this
        // count raised, or its key would survive later saves.
        for (size_t n = 1; n <= 7; ++n) out.push_back(Numbered("JimonCharacter", n));
        out.push_back("JimonNumbering_01");
        out.push_back("JimonBackPatternOption_01");
        out.push_back("JimonCharacter");
        return out;
    }();
    static const std::vector<std::string_view> views(names.begin(), names.end());
    return views;
}

}  // namespace

// A mode without a printer value is not stamp-repeat, so the fill then takes the first overwrite
// and colour set.
bool CopyProtectEntry::stampRepeat() const { return EqualsIgnoringCase(mode, "OFF"); }

CopyProtectColours CopyProtectReadColours(const CFDictionaryRef& model, ppd_file_t* ppd) {
    CopyProtectColours c;
    c.color = ValueOrDefault(model, ppd, "JimonColorOption");
    c.density = ValueOrDefault(model, ppd, "JimonDensityOption");
    c.contrast = ValueOrDefault(model, ppd, "JimonContrastOption");
    c.secondColor = ValueOrDefault(model, ppd, "Jimon2ndColorOption");
    c.secondDensity = ValueOrDefault(model, ppd, "Jimon2ndDensityOption");
    // Asks the PPD directly, past the model dictionary, so a contrast the user has chosen does not
    // show up here.
    c.contrastDefault = ppd ? CFStringUTF8(PDECustomGetPPDDefaultItem(CFSTR("JimonContrastOption"), ppd)) : "";
    return c;
}

CopyProtectEntry CopyProtectEntryFill(const CopyProtectChoices& in, const CopyProtectColours& colours,
                                      const StampArgumentLookup& lookup) {
    CopyProtectEntry e;
    // An empty lookup function acts like maps without entries: no slot is filled and the looks
    // stay unset.
    auto map = [&](std::string_view key, const std::string& choice) -> std::optional<std::string> {
        return lookup ? lookup(key, choice) : std::nullopt;
    };
    // An element's slot, when its map has an entry and a slot is free.
    auto add = [&](const std::optional<std::string>& value) {
        // The fill adds at most six elements (text, date, time, serial, numbering, job id), so the
        // limit of eight leaves room for two more.
        if (!value || e.slots.size() >= CopyProtectEntry::kSlots) return false;
        e.slots.push_back(*value);
        return true;
    };
    e.flags = in.boxes;

    // 1. Text: its slot and pattern index; off, index and slot are 0.
    if (in.boxes.text) {
        // Taken before the add, which lengthens the vector. Text comes first, so its slot is 0
        // whenever it gets one.
        const SInt32 next = SInt32(e.slots.size());
        if (add(map("JimonTextOptionToJimonPattern", in.text))) {
            e.textSlot = next;
            std::optional<std::string> index = map("JimonTextOptionToJimonPatternIndex", in.text);
            // A text with a slot but no entry in the index map gets index 1. If the text gets no
            // slot, both numbers keep their -1 and no index keys are written.
            e.textPatternIndex = index ? CFStringGetIntValue(CFSTR(*index)) : 1;
        }
    } else {
        // Zeros rather than -1, so that the index keys are still written, all eight as "0".
        e.textPatternIndex = 0;
        e.textSlot = 0;
    }
    // 2. Date and time; a time whose pattern is "OFF" takes no slot.
    if (in.boxes.dateTime) {
        e.date = map("JimonDateOption", in.date);
        add(map("JimonDateOptionToJimonPattern", in.date));
        // Kept even when the time's pattern is "OFF": the time then has no slot, but
        // "JimonDateTime_02" still carries its value.
        e.time = map("JimonTimeOption", in.time);
        std::optional<std::string> timePattern = map("JimonTimeOptionToJimonPattern", in.time);
        if (timePattern && *timePattern != "OFF") add(timePattern);
    }
    // 3 to 5. Serial number, numbering and job id, by their boxes' "on" choice.
    if (in.boxes.serial) add(map("JimonSerialnumberSetToJimonPattern", in.serialOn));
    if (in.boxes.numbering) {
        add(map("JimonNumberingSetToJimonPattern", in.numberingOn));
        e.numbering = map("JimonNumberingOption", in.numbering);
    }
    if (in.boxes.jobID) add(map("JimonJobIDSetToJimonPattern", in.jobIDOn));

    // 6. Looks of the pattern.
    e.characterSize = map("JimonCharacterSizeOption", in.characterSize);
    e.angle = map("JimonAngleOption", in.angle);
    e.backPattern = map("JimonBackPatternOption", in.backPattern);

    // 7. Mode, effect and the mode's overwrite.
    e.mode = map("JimonModeHideOption", in.mode);
    e.effect = map("JimonEffectOption", in.effect);
    const bool repeat = e.stampRepeat();
    e.overWrite = map("JimonOverWriteOption", repeat ? in.secondOverWrite : in.overWrite);

    // The mode's colour set; the stamp-repeat mode takes the default contrast.
    e.color = map("JimonColorOption", repeat ? colours.secondColor : colours.color);
    e.density = map("JimonDensityOption", repeat ? colours.secondDensity : colours.density);
    e.contrast = map("JimonContrastOption", repeat ? colours.contrastDefault : colours.contrast);
    return e;
}

std::vector<std::pair<std::string, std::string>> CopyProtectEntryKeys(const CopyProtectEntry& e) {
    std::vector<std::pair<std::string, std::string>> keys;
    // With two slots filled, _01 and _02 carry their values and _03 to _08 say "OFF".
    for (size_t n = 1; n <= CopyProtectEntry::kSlots; ++n)
        keys.emplace_back(Numbered("JimonPattern", n), n <= e.slots.size() ? e.slots[n - 1] : "OFF");
    // Depends on filled slots, while "JimonCharacter" at the end depends on the boxes. A ticked
    // box whose map has no entry gives "False" here and "true" there; the two also differ in
    // capitals.
    keys.emplace_back("JimonPattern", e.slots.empty() ? "False" : "True");
    // Text in slot 0 with index 3 gives "JimonPatternIndex_01" the value "3" and the other seven
    // "0".
    if (e.textPatternIndex != -1 && e.textSlot != -1)
        for (size_t n = 1; n <= CopyProtectEntry::kSlots; ++n)
            keys.emplace_back(Numbered("JimonPatternIndex", n),
                              SInt32(n - 1) == e.textSlot ? std::to_string(e.textPatternIndex) : "0");
    auto optional = [&](const std::string& key, const std::optional<std::string>& value) {
        if (value) keys.emplace_back(key, *value);
    };
    optional("JimonDateTime_01", e.date);
    optional("JimonDateTime_02", e.time);
    // The position here is the key's number: size _01, effect _02, up to angle _07. A look without
    // a value leaves a gap in the numbers and does not move the later ones.
    const std::optional<std::string>* looks[] = {&e.characterSize, &e.effect,   &e.overWrite, &e.color,
                                                 &e.density,       &e.contrast, &e.angle};
    for (size_t i = 0; i < std::size(looks); ++i) optional(Numbered("JimonCharacter", i + 1), *looks[i]);
    optional("JimonNumbering_01", e.numbering);
    optional("JimonBackPatternOption_01", e.backPattern);
    keys.emplace_back("JimonCharacter", TrueFalse(e.flags.any()));
    return keys;
}

std::span<const std::string_view> CopyProtectDerivedKeys() { return DerivedKeys(); }

void CopyProtectEntryWrite(const CopyProtectEntry& entry, const CFMutableDictionaryRef& dict) {
    if (!dict) return;
    for (std::string_view key : CopyProtectDerivedKeys()) CFDictionaryRemoveValue(dict, key);
    for (const auto& [key, value] : CopyProtectEntryKeys(entry)) CFDictionarySetValue(dict, key, CFSTR(value));
}

CopyProtectElements CopyProtectReadPatterns(const CFDictionaryRef& dict) {
    CopyProtectElements on;
    for (size_t n = 1; n <= CopyProtectEntry::kSlots; ++n) {
        // Reads all eight keys whatever their order or gaps. "OFF" and unknown words match no
        // branch and turn nothing on.
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, Numbered("JimonPattern", n)));
        if (!value || value->text.size() > kJimonPatternMaxBytes) continue;
        const std::string& word = value->text;
        if (word == "FIXED" || word == "ARBITRARY") on.text = true;
        else if (word == "DATE" || word == "TIME") on.dateTime = true;
        else if (word == "SERIALNUMBER") on.serial = true;
        else if (word == "NUMBERING") on.numbering = true;
        else if (word == "JOBID") on.jobID = true;
    }
    return on;
}
