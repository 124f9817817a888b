// The copy guard's derived printer keys: from the dialog's choices through
// the bundled printer-argument maps to the keys of the saved dictionary, and
// back from the pattern keys to the element boxes.
#include "StampCopyProtectEntry.h"
#include "StampDialog.h"
#include "StampKeys.h"

#include "CF/PropertyList.h"
#include "PDEPPDAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// The PPD's defaults: every box off, the "on" choice of the three boxes.
CopyProtectChoices Defaults() {
    // Each string is a choice name, which the fill step turns into a printer value through the
    // maps: Medium becomes MEDIUM, Angle45 becomes 45 and Pattern1 becomes 1. A case then switches
    // on just the boxes it needs.
    CopyProtectChoices c;
    c.text = "Confidential";
    c.date = "YMD";
    c.time = "24Hour";
    c.serialOn = c.numberingOn = c.jobIDOn = "True";
    c.numbering = "Fixed";
    c.characterSize = "Medium";
    c.angle = "Angle45";
    c.backPattern = "Pattern1";
    c.mode = "Off";
    c.effect = "Emboss";
    c.overWrite = "UnderText";
    c.secondOverWrite = "UnderText";
    return c;
}

CopyProtectColours DefaultColours() {
    // Two sets sit side by side: color, density and contrast for the hidden mode; secondColor,
    // secondDensity and contrastDefault for the repeated stamp. Both hold the same values here, so
    // a case about the choice between them must set them apart.
    return {.color = "Black", .density = "Normal", .contrast = "Normal", .secondColor = "Black",
            .secondDensity = "Normal", .contrastDefault = "Normal"};
}

std::string Numbered(const char* base, int n) {
    char key[32];
    // Two digits with a leading zero: JimonPattern and 3 give JimonPattern_03. The longest base
    // used here, JimonPatternIndex, makes 20 characters and fits; snprintf would cut an overlong
    // key short.
    std::snprintf(key, sizeof key, "%s_%02d", base, n);
    return key;
}

// A dictionary as an earlier save left it: every derived key holds "stale",
// beside a key of the dialog's own.
CFMutableDictionaryRef SavedBefore() {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (std::string_view key : CopyProtectDerivedKeys()) CFDictionarySetValue(d, key, CFSTR("stale"));
    CFDictionarySetValue(d, "JimonTextSet", CFSTR("True"));
    return d;
}

std::string At(const CFDictionaryRef& d, const std::string& key) {
    CFTypeRef v = CFDictionaryGetValue(d, key);
    // Absence becomes a string of its own, so the expected maps can ask for a missing key the same
    // way as for a value.
    return v ? CFStringUTF8(CFAsString(v)) : "<missing>";
}

struct KeyCase {
    const char* name;
    std::function<void(CopyProtectChoices&, CopyProtectColours&)> change;
    std::map<std::string, std::string> want;  // "<missing>" for a key that must not be there
};

// Keys every case checks unless it says otherwise: the patterns all "OFF".
std::map<std::string, std::string> Patterns(std::vector<std::string> slots) {
    std::map<std::string, std::string> out;
    // Slots fill from the front without gaps and the rest are OFF. For {DATE, JOBID}, _01 is DATE,
    // _02 is JOBID, _03 to _08 are OFF, and the bare JimonPattern is True.
    for (int n = 1; n <= 8; ++n) out[Numbered("JimonPattern", n)] = size_t(n) <= slots.size() ? slots[n - 1] : "OFF";
    out["JimonPattern"] = slots.empty() ? "False" : "True";
    return out;
}
std::map<std::string, std::string> Indexes(int slot, const std::string& index) {
    std::map<std::string, std::string> out;
    // Indexes(1, "3") expects 3 in _01 and 0 in the other seven. Slot 0 matches no n, so all eight
    // are 0 and the index text goes unused.
    for (int n = 1; n <= 8; ++n) out[Numbered("JimonPatternIndex", n)] = n == slot ? index : "0";
    return out;
}
std::map<std::string, std::string> NoIndexes() {
    std::map<std::string, std::string> out;
    // Unlike Indexes(0, ""), which wants the keys present with 0, this wants them gone.
    for (int n = 1; n <= 8; ++n) out[Numbered("JimonPatternIndex", n)] = "<missing>";
    return out;
}
std::map<std::string, std::string> operator+(std::map<std::string, std::string> a,
                                             const std::map<std::string, std::string>& b) {
    // On a shared key the right-hand map wins, so a row can override one expectation of a helper
    // by adding a map after it.
    for (const auto& [k, v] : b) a[k] = v;
    return a;
}

const KeyCase kCases[] = {
    {"text, serial number and job id",
     [](CopyProtectChoices& c, CopyProtectColours&) {
         // Assigning the whole struct resets the boxes not named. Text takes slot 1, so the index
         // 3 of DoNotCopy belongs in JimonPatternIndex_01; with date, time and numbering off,
         // their stale keys must be removed.
         c.boxes = {.text = true, .serial = true, .jobID = true};
         c.text = "DoNotCopy";
     },
     Patterns({"FIXED", "SERIALNUMBER", "JOBID"}) + Indexes(1, "3") +
         std::map<std::string, std::string>{{"JimonCharacter", "true"},
                                            {"JimonDateTime_01", "<missing>"},
                                            {"JimonDateTime_02", "<missing>"},
                                            {"JimonNumbering_01", "<missing>"}}},
    {"text off: date and time come first, every index 0",
     [](CopyProtectChoices& c, CopyProtectColours&) { c.boxes = {.dateTime = true, .serial = true}; },
     Patterns({"DATE", "TIME", "SERIALNUMBER"}) + Indexes(0, "") +
         std::map<std::string, std::string>{{"JimonDateTime_01", "YYYYMMDD"}, {"JimonDateTime_02", "HHMM24"}}},
    {"a time whose pattern is OFF takes no slot but keeps its value",
     [](CopyProtectChoices& c, CopyProtectColours&) {
         // The box asks for date and time, but Off gives the time no pattern: JOBID moves up to
         // slot 2 rather than leaving a gap, while JimonDateTime_02 is still written as NONE.
         c.boxes = {.dateTime = true, .jobID = true};
         c.time = "Off";
     },
     Patterns({"DATE", "JOBID"}) + std::map<std::string, std::string>{{"JimonDateTime_02", "NONE"}}},
    {"nothing on",
     [](CopyProtectChoices&, CopyProtectColours&) {},
     Patterns({}) + Indexes(0, "") + std::map<std::string, std::string>{{"JimonCharacter", "false"}}},
    {"job id alone", [](CopyProtectChoices& c, CopyProtectColours&) { c.boxes = {.jobID = true}; },
     Patterns({"JOBID"}) + std::map<std::string, std::string>{{"JimonCharacter", "true"}}},
    {"numbering and its form",
     [](CopyProtectChoices& c, CopyProtectColours&) {
         c.boxes = {.numbering = true};
         c.numbering = "Variable";
     },
     Patterns({"NUMBERING"}) + std::map<std::string, std::string>{{"JimonNumbering_01", "VARIABLE"}}},
    {"hidden mode: the first overwrite and colour set",
     [](CopyProtectChoices& c, CopyProtectColours& k) {
         // overWrite stays UnderText, giving BACK, where secondOverWrite would give FRONT; Red,
         // Darker and High give RED, 4 and 3. The second set gives other values for each, so
         // reading the wrong set fails the row.
         c.boxes = {.text = true};
         c.mode = "On";
         c.secondOverWrite = "OverText";
         k = {.color = "Red", .density = "Darker", .contrast = "High", .secondColor = "Blue",
              .secondDensity = "Lightest", .contrastDefault = "Normal"};
     },
     std::map<std::string, std::string>{{"JimonCharacter_01", "MEDIUM"}, {"JimonCharacter_02", "EMBOSS"},
                                        {"JimonCharacter_03", "BACK"},   {"JimonCharacter_04", "RED"},
                                        {"JimonCharacter_05", "4"},      {"JimonCharacter_06", "3"},
                                        {"JimonCharacter_07", "45"},     {"JimonBackPatternOption_01", "1"}}},
    {"repeated stamp: the second overwrite and colour set, the default contrast",
     [](CopyProtectChoices& c, CopyProtectColours& k) {
         // Same colours as the row above with the mode switched: OverText gives FRONT, Blue gives
         // BLUE and Lightest gives 1. Contrast comes from contrastDefault, so Normal gives 2 where
         // High would have given 3.
         c.boxes = {.text = true};
         c.mode = "Off";
         c.secondOverWrite = "OverText";
         k = {.color = "Red", .density = "Darker", .contrast = "High", .secondColor = "Blue",
              .secondDensity = "Lightest", .contrastDefault = "Normal"};
     },
     std::map<std::string, std::string>{{"JimonCharacter_03", "FRONT"},
                                        {"JimonCharacter_04", "BLUE"},
                                        {"JimonCharacter_05", "1"},
                                        {"JimonCharacter_06", "2"}}},
    // Stale index keys of an earlier save go even though none is written.
    {"a text choice the map lacks: no slot and no index keys",
     [](CopyProtectChoices& c, CopyProtectColours&) {
         // The text box is on but its choice yields no pattern, so SERIALNUMBER moves up to slot
         // 1. JimonCharacter is still true, as in the row with the job id alone.
         c.boxes = {.text = true, .serial = true};
         c.text = "Unlisted";
     },
     Patterns({"SERIALNUMBER"}) + NoIndexes() + std::map<std::string, std::string>{{"JimonCharacter", "true"}}},
    {"a look the map lacks leaves only its own key out",
     [](CopyProtectChoices& c, CopyProtectColours&) { c.characterSize = "Huge"; },
     std::map<std::string, std::string>{{"JimonCharacter_01", "<missing>"}, {"JimonCharacter_02", "EMBOSS"}}},
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's raw bytes; it must stay in KeyCase's namespace.
void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.name; }

class CopyProtectKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CopyProtectKeys, SavedDictionaryHoldsTheDerivedKeys) {
    const KeyCase& k = GetParam();
    CopyProtectChoices choices = Defaults();
    CopyProtectColours colours = DefaultColours();
    k.change(choices, colours);
    CFMutableDictionaryRef saved = SavedBefore();
    // Fill turns the choices into printer values and Write puts them over the earlier save, so a
    // row checks both steps at once.
    CopyProtectEntryWrite(CopyProtectEntryFill(choices, colours, LookupIn(BundledStampGroup())), saved);
    for (const auto& [key, value] : k.want) EXPECT_EQ(At(saved, key), value) << key;
    // Sweeps the whole dictionary, so a leftover is caught even when the row's want does not list
    // the key.
    for (const std::string& key : CFDictionaryCopyKeys(saved)) EXPECT_NE(At(saved, key), "stale") << key;
    EXPECT_EQ(At(saved, "JimonTextSet"), "True");  // not a derived key: left alone
}

INSTANTIATE_TEST_SUITE_P(Cases, CopyProtectKeys, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest allows no spaces or punctuation in a parameter name, so "nothing on" becomes
    // nothingon. Names must still differ after this stripping, since duplicates are rejected.
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
});

// The keys come in the order the printer side reads them, and every one of
// them is among the keys the pane counts as its own.
TEST(CopyProtectKeyOrder, PatternsIndexesLooksAndTheFlagLast) {
    CopyProtectChoices c = Defaults();
    // The date and time box brings both JimonDateTime keys and numbering brings JimonNumbering_01;
    // with either off, its keys would be absent and the full list of 29 names would not match.
    c.boxes = {.text = true, .dateTime = true, .numbering = true};
    const auto keys = CopyProtectEntryKeys(CopyProtectEntryFill(c, DefaultColours(), LookupIn(BundledStampGroup())));
    std::vector<std::string> names;
    for (const auto& [key, value] : keys) names.push_back(key);
    std::vector<std::string> want;
    for (int n = 1; n <= 8; ++n) want.push_back(Numbered("JimonPattern", n));
    want.push_back("JimonPattern");
    for (int n = 1; n <= 8; ++n) want.push_back(Numbered("JimonPatternIndex", n));
    want.insert(want.end(), {"JimonDateTime_01", "JimonDateTime_02"});
    for (int n = 1; n <= 7; ++n) want.push_back(Numbered("JimonCharacter", n));
    want.insert(want.end(), {"JimonNumbering_01", "JimonBackPatternOption_01", "JimonCharacter"});
    EXPECT_EQ(names, want);
    const auto own = StampOwnTicketKeys();
    // This loop covers the keys produced for one entry, the next the declared list of derived
    // keys, so neither can gain a key the pane does not count as its own.
    for (const std::string& key : names) EXPECT_NE(std::find(own.begin(), own.end(), key), own.end()) << key;
    for (std::string_view key : CopyProtectDerivedKeys())
        EXPECT_NE(std::find(own.begin(), own.end(), key), own.end()) << key;
}

// The mode is the repeated stamp when its printer value is "OFF" in any
// case; a mode the map lacks is the hidden pattern.
TEST(CopyProtectKeyMode, PrinterValueDecidesIgnoringCase) {
    // The sets differ in colour and contrast, so the entry shows which one was picked: High gives
    // 3 and Low gives 1.
    const CopyProtectColours colours{.color = "Red", .density = "Normal", .contrast = "High", .secondColor = "Blue",
                                     .secondDensity = "Normal", .contrastDefault = "Low"};
    // OFFSET guards against comparing just the first letters; nullopt plays a map without the
    // choice.
    const std::pair<std::optional<std::string>, bool> modes[] = {
        {"OFF", true}, {"off", true}, {"Off", true}, {"ON", false}, {"OFFSET", false}, {std::nullopt, false}};
    for (const auto& [value, repeat] : modes) {
        SCOPED_TRACE(value.value_or("<none>"));
        StampArgumentLookup bundled = LookupIn(BundledStampGroup());
        // Replaces the answer of one map and hands the others to the bundled group, so the mode
        // choice in Defaults() has no effect here.
        auto lookup = [&](std::string_view map, std::string_view choice) -> std::optional<std::string> {
            if (map == "JimonModeHideOption") return value;
            return bundled(map, choice);
        };
        CopyProtectEntry e = CopyProtectEntryFill(Defaults(), colours, lookup);
        EXPECT_EQ(e.stampRepeat(), repeat);
        EXPECT_EQ(e.color, repeat ? "BLUE" : "RED");
        EXPECT_EQ(e.contrast, repeat ? "1" : "3");
    }
}

// The colour sets as a save reads them: the model dictionary's strings, the
// PPD's defaults for the rest; the contrast default whatever the dictionary
// holds.
TEST(CopyProtectKeyColours, ModelValuesOverPPDDefaults) {
    StampDialog dialog;
    ppd_file_t* ppd = nullptr;
    ASSERT_EQ(GetPPDReference(dialog.session(), &ppd), 0);
    CFMutableDictionaryRef model = CFDictionaryCreateMutable();
    CFDictionarySetValue(model, "Jimon2ndColorOption", CFSTR("Cyan"));
    CFDictionarySetValue(model, "JimonContrastOption", CFSTR("High"));
    CFDictionarySetValue(model, "JimonDensityOption", CFNumberCreateInt(4));  // no string: the default
    const CopyProtectColours c = CopyProtectReadColours(model, ppd);
    EXPECT_EQ(c.color, "Black");
    EXPECT_EQ(c.density, "Normal");
    EXPECT_EQ(c.contrast, "High");
    EXPECT_EQ(c.secondColor, "Cyan");
    EXPECT_EQ(c.secondDensity, "Normal");
    // The High stored above goes to contrast alone; this field still comes from the PPD.
    EXPECT_EQ(c.contrastDefault, "Normal");
}

// The reader turns boxes on from exact pattern words and never off.
TEST(CopyProtectPatternReader, ExactWordsTurnBoxesOn) {
    struct Case {
        std::vector<std::pair<int, CFTypeRef>> patterns;
        CopyProtectElements on;
    };
    // These 42 characters begin with a full pattern word: a reader that trimmed blanks or compared
    // only a prefix would turn serial on.
    const std::string longWord = "SERIALNUMBER" + std::string(30, ' ');
    const Case cases[] = {
        {{{1, CFSTR("FIXED")}, {2, CFSTR("TIME")}}, {.text = true, .dateTime = true}},
        {{{3, CFSTR("ARBITRARY")}, {8, CFSTR("DATE")}}, {.text = true, .dateTime = true}},
        {{{1, CFSTR("SERIALNUMBER")}, {2, CFSTR("NUMBERING")}, {3, CFSTR("JOBID")}},
         {.serial = true, .numbering = true, .jobID = true}},
        {{{1, CFSTR("OFF")}, {2, CFSTR("SPACE")}, {3, CFSTR("fixed")}, {4, CFSTR("JobID")}}, {}},
        {{{1, CFNumberCreateInt(1)}, {2, CFSTR(longWord)}, {9, CFSTR("JOBID")}}, {}},
    };
    for (const Case& c : cases) {
        CFMutableDictionaryRef d = CFDictionaryCreateMutable();
        // Slot 9 becomes JimonPattern_09, past the eight pattern slots, so its JOBID must turn
        // nothing on.
        for (const auto& [n, value] : c.patterns) CFDictionarySetValue(d, Numbered("JimonPattern", n), value);
        // The boxes' own keys do not matter to the reader.
        CFDictionarySetValue(d, "JimonDateTimeSet", CFSTR("False"));
        EXPECT_EQ(CopyProtectReadPatterns(d), c.on);
    }
    PListReadResult file = CFPropertyListReadFile(FixturePath("Plist/Prefs-StampPatternsOnly.plist"));
    // Stops here when the fixture cannot be read, so a bad file is not reported as a wrong reading
    // of the patterns.
    ASSERT_EQ(file.status, PListReadStatus::Ok) << file.error;
    EXPECT_EQ(CopyProtectReadPatterns(CFAsDictionary(file.value)), (CopyProtectElements{.dateTime = true, .numbering = true}));
}

}  // namespace
