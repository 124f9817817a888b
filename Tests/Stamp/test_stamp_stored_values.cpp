// What the Stamp dialogs keep outside the PPD choices: start numbers (stored
// encoded, loaded only within the record's limits) and the do-not-show
// flags of the per-user file.
#include "StampDialog.h"
#include "StampKeys.h"
#include "StampStoredValues.h"

#include "CF/PropertyList.h"
#include "PDEControlData.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string Text(const CFStringRef& s) { return s ? CFStringUTF8(s) : "<none>"; }

CFDictionaryRef ReadFixture(const std::string& name) {
    PListReadResult read = CFPropertyListReadFile(FixturePath("Plist/" + name));
    EXPECT_EQ(read.status, PListReadStatus::Ok) << read.error;
    return CFAsDictionary(read.value);
}

// Lays a fixture down as the dialog's per-user file.
void SeedUserFile(const StampDialog& dialog, const std::string& fixture) {
    const std::string path = CFStringUTF8(CreateUserPListPathString(PDECoreGetPPDProductNameArgument(dialog.session()),
                                                                    PDECoreGetPrintQueueNameArgument(dialog.session())));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::copy_file(FixturePath("Plist/" + fixture), path, std::filesystem::copy_options::overwrite_existing);
}

TEST(StampStartNumbers, StoredAsTheHexadecimalOfTheirNumber) {
    StampDialog dialog;
    const std::pair<const char*, const char*> texts[] = {
        {"12", "3132"}, {"0012", "3132"}, {"5", "35"}, {"-3", "2D33"}, {"7x", "37"}, {"abc", "30"},
    };
    for (const auto& [text, stored] : texts)
        EXPECT_EQ(Text(StampCreateStoredStartNumber(CFSTR("HeaderFooterStartNum"), CFSTR(text), dialog.session())),
                  stored)
            << text;
    EXPECT_EQ(StampCreateStoredStartNumber(CFSTR("HeaderFooterStartNum"), CFSTR(""), dialog.session()), nullptr);
}

TEST(StampStartNumbers, BadHexadecimalDecodesToNothing) {
    StampDialog dialog;
    const std::pair<const char*, const char*> stored[] = {
        {"3132", "12"}, {"2D35", "-5"}, {"ZZ", ""}, {"313", ""}, {"3a3b", ""}, {"", ""}, {"00", ""},
    };
    for (const auto& [hex, text] : stored)
        EXPECT_EQ(Text(StampCreateDecodedStartNumber(CFSTR("PageNumStartNum"), CFSTR(hex), dialog.session())), text)
            << hex;
    EXPECT_EQ(Text(StampCreateDecodedStartNumber(CFSTR("PageNumStartNum"), nullptr, dialog.session())), "");
}

// Every start number, with the limits of the bundled PDECustomize.plist: a
// stored value within them loads, the per-user fixture's bad values (bad
// hexadecimal, odd length, below 1, above the maximum) load as the default.
// Without limits the range is 0..0, so a stored number loads as the default.
TEST(StampStartNumbers, LoadedOnlyWithinTheRecordsLimits) {
    StampDialog dialog;
    const CFDictionaryRef group = BundledStampGroup();
    const CFDictionaryRef bad = ReadFixture("Prefs-StampBadStartNumbers.plist");
    for (const StampStartNumber& number : kStampStartNumbers) {
        SCOPED_TRACE(std::string(number.key));
        const StampGroup* owner = StampFindGroup(number.group);
        ASSERT_TRUE(owner);
        const CFDictionaryRef settings = CFAsDictionary(
            CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(group, owner->key)), number.key));
        ASSERT_TRUE(settings);
        PDEControlData record;
        ASSERT_EQ(PDEControlDataInitialize(&record, FourCC("eutx"), CFSTR(number.key), nullptr, settings), 0);
        auto load = [&](const CFStringRef& stored) {
            const CFStringRef decoded = StampCreateDecodedStartNumber(CFSTR(number.key), stored, dialog.session());
            return Text(StampStartNumberForLoad(decoded, record.minimum, record.maximum, record.defaultText));
        };
        EXPECT_EQ(load(CFSTR("35")), "5");
        EXPECT_EQ(load(CFSTR("39393939")), "9999");
        CFStringRef stored = CFAsString(CFDictionaryGetValue(bad, number.key));
        ASSERT_TRUE(stored);
        EXPECT_EQ(load(stored), "1");
        PDEControlDataFinalize(&record);

        CFMutableDictionaryRef unlimited = CFDictionaryCreateMutableCopy(settings);
        CFDictionaryRemoveValue(unlimited, "MinValue");
        CFDictionaryRemoveValue(unlimited, "MaxValue");
        PDEControlData open;
        ASSERT_EQ(PDEControlDataInitialize(&open, FourCC("eutx"), CFSTR(number.key), nullptr, unlimited), 0);
        EXPECT_EQ(Text(StampStartNumberForLoad(CFSTR("5"), open.minimum, open.maximum, open.defaultText)), "1");
        PDEControlDataFinalize(&open);
    }
}

// Only a CFBoolean true in the per-user file turns do-not-show on; when the
// file lacks the key the group's "Default" decides.
TEST(StampDontShow, OnlyABooleanTrueInTheFileCounts) {
    CFMutableDictionaryRef group = BundledStampGroup();
    struct Case {
        const char* what;
        CFTypeRef inFile;  // none: the file lacks the key
        CFTypeRef fallback;  // the group's "Default"; none: no entry
        bool on;
    };
    const Case cases[] = {
        {"boolean true", kCFBooleanTrue, CFNumberCreateInt(0), true},
        {"boolean false over a default on", kCFBooleanFalse, kCFBooleanTrue, false},
        {"the string True", CFSTR("True"), kCFBooleanTrue, false},
        {"a number", CFNumberCreateInt(1), kCFBooleanTrue, false},
        {"missing, default 1", nullptr, CFNumberCreateInt(1), true},
        {"missing, default 0.5", nullptr, CFNumberCreateReal(0.5), true},
        {"missing, default 0", nullptr, CFNumberCreateInt(0), false},
        {"missing, default true", nullptr, kCFBooleanTrue, true},
        {"missing, default a string", nullptr, CFSTR("1"), false},
        {"missing, no entry", nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFMutableDictionaryRef file = CFDictionaryCreateMutable();
        if (c.inFile) CFDictionarySetValue(file, "DtstpSaveSettingsDontShow", c.inFile);
        CFMutableDictionaryRef dateTime = CFAsDictionary(CFDictionaryGetValue(group, "DateTime"));
        CFDictionaryRemoveValue(dateTime, "DtstpSaveSettingsDontShow");
        if (c.fallback) {
            CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
            CFDictionarySetValue(entry, "Default", c.fallback);
            CFDictionarySetValue(dateTime, "DtstpSaveSettingsDontShow", entry);
        }
        EXPECT_EQ(StampLoadDontShow(file, group, "DateTime", "DtstpSaveSettingsDontShow"), c.on);
    }
}

// The dialogs' flags over the session's files: the per-user fixture holds
// them as strings, a number and one boolean; the plist's defaults are on, so
// only a key the file lacks would take them.
TEST(StampDontShow, EachDialogsFlagFromTheSessionsFiles) {
    StampDialog dialog([](const CFMutableDictionaryRef& root) {
        for (const StampGroup& g : kStampGroups) {
            if (g.dontShowKey.empty()) continue;
            CFMutableDictionaryRef entry = CFDictionaryCreateMutable();
            CFDictionarySetValue(entry, "Default", kCFBooleanTrue);
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(StampDialog::Group(root), g.key)), g.dontShowKey,
                                 entry);
        }
    });
    // No per-user file yet: every default.
    for (const StampGroup& g : kStampGroups) {
        if (g.dontShowKey.empty()) continue;
        EXPECT_TRUE(LoadDontShowArgument(CFSTR(g.key), CFSTR(g.dontShowKey), dialog.session())) << g.key;
    }
    SeedUserFile(dialog, "Prefs-StampStringFlags.plist");
    for (const StampGroup& g : kStampGroups) {
        if (g.dontShowKey.empty()) continue;
        EXPECT_EQ(LoadDontShowArgument(CFSTR(g.key), CFSTR(g.dontShowKey), dialog.session()),
                  g.dontShowKey == "PageSaveSettingsDontShow")
            << g.key;
    }
}

}  // namespace
