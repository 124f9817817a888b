// Profile tables, the profile context's settings, and the registered
// profiles' storage as "IQ-ProfileList" in the per-user file.
#include "TonalDialog.h"

#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "PDEPreferences.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

CFMutableDictionaryRef ReadFixture(const std::string& name) {
    return CFAsDictionary(CFPropertyListReadFile(FixturePath("Tonal/" + name)).value);
}

// Gives a type's registered profiles in table order, each as "file name|profile
// name|location|kind", for instance "a.icc|A|Disk|2".
Lines Registered(ProfileContext* c, SInt32 type) { return Entries(ProfileContextGetDriverProfileTable(c, type)); }

}  // namespace

// ---------------------------------------------------------------- tables

TEST(ProfileTable, EntriesStayInFrontAndThirtyIsFull) {
    UserProfileTable t;
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(UserProfileTableAddItemWithParam(&t, 2, CFSTR("f" + std::to_string(i)), nullptr, CFSTR("Disk")), i);
    // Adding returns the index of the new entry, and -1 when all thirty places are taken. The full
    // table stays as it was.
    EXPECT_EQ(UserProfileTableAddItemWithParam(&t, 2, CFSTR("one too many"), nullptr, nullptr), -1);
    EXPECT_EQ(UserProfileTableGetCount(&t), 30);
    EXPECT_EQ(t.count, 30);
    // A missing text is stored as "", which still makes the entry used.
    EXPECT_EQ(CFStringUTF8(t.items[0].profileName), "");
    // Deleting closes the gap. After the first call f1 to f29 fill places 0 to 28, so the second
    // call removes f29 and leaves f28 last at 27. The third finds place 28 free, and the fourth
    // has an index below the range; both leave the count at 28.
    UserProfileTableDeleteItem(&t, 0);
    UserProfileTableDeleteItem(&t, 28);  // the last one now
    UserProfileTableDeleteItem(&t, 28);  // free: nothing
    UserProfileTableDeleteItem(&t, -1);
    EXPECT_EQ(UserProfileTableGetCount(&t), 28);
    EXPECT_EQ(t.count, 28);
    EXPECT_EQ(CFStringUTF8(t.items[0].fileName), "f1");
    EXPECT_EQ(CFStringUTF8(t.items[27].fileName), "f28");
    EXPECT_TRUE(IsEmptyUserProfile(&t.items[28]));
    EXPECT_EQ(t.items[29].state, 1);  // reset, not untouched

    // Finding by file name is exact, from a start place; an empty file name
    // (a new entry) is in use and can be found.
    EXPECT_EQ(UserProfileTableFindFileName(&t, 0, CFSTR("f5")), 4);
    // f5 moved to place 4 when f0 was deleted, so a search that starts at 5 misses it.
    EXPECT_EQ(UserProfileTableFindFileName(&t, 5, CFSTR("f5")), -1);
    EXPECT_EQ(UserProfileTableFindFileName(&t, 0, CFSTR("F5")), -1);
    // Thirty is one past the last place, so the search ends without a match even though f1 is in
    // the table.
    EXPECT_EQ(UserProfileTableFindFileName(&t, 30, CFSTR("f1")), -1);
    EXPECT_EQ(UserProfileTableFindFileName(&t, 0, nullptr), -1);
    // The new entry takes the first free place, 28, right behind the 28 that are left. The search
    // that follows must find it there.
    ASSERT_EQ(UserProfileTableAddItemWithParam(&t, 2, CFSTR(""), CFSTR(""), CFSTR("Disk")), 28);
    EXPECT_EQ(UserProfileTableFindFileName(&t, 0, CFSTR("")), 28);
    EXPECT_EQ(UserProfileTableFindProfileName(&t, 0, CFSTR("")), 0);  // the first had no name

    UserProfileTableDeleteAll(&t);
    EXPECT_EQ(UserProfileTableGetCount(&t), 0);
    EXPECT_EQ(t.count, 0);
}

TEST(ProfileTable, SettingAnEntryFromItsOwnStringsAndOddKinds) {
    UserProfileTable t;
    ASSERT_TRUE(UserProfileTableSetItemWithParam(&t, 0, 1, CFSTR("a.icc"), CFSTR("A"), CFSTR("Disk")));
    UserProfile& e = t.items[0];
    // The new texts are the entry's own strings, so they must still be alive when they are stored.
    // Letting go of the old ones first would lose the texts the call is about to set.
    SetUserProfile(&e, 1, 2, e.fileName, e.profileName, e.location);
    EXPECT_EQ(Entries(&t), (Lines{"a.icc|A|Disk|2"}));
    // Kinds 1 and 2 are kept as given; any of these other values is stored as 0.
    for (SInt32 kind : {0, 3, -1, 99}) {
        SetUserProfile(&e, 1, kind, e.fileName, nullptr, nullptr);
        EXPECT_EQ(e.kind, 0) << kind;
    }
    // Index 30 lies just outside the table: setting reports false and getting gives null.
    EXPECT_FALSE(UserProfileTableSetItemWithParam(&t, 30, 2, CFSTR("x"), nullptr, nullptr));
    EXPECT_EQ(UserProfileTableGetItem(&t, 30), nullptr);
    UserProfile copy;
    CopyUserProfile(&copy, &e);
    // Copying from null must leave the destination alone, which is why "a.icc" is still expected
    // afterwards.
    CopyUserProfile(&copy, nullptr);
    EXPECT_EQ(CFStringUTF8(copy.fileName), "a.icc");
    EXPECT_NE(copy.fileName.get(), e.fileName.get());  // a copy, not the same string
}

// A name's number is its place in its key table, and an unknown name gives -1. Types 2 and 3 map
// to slots 1 and 2, and any other number tried here lands in slot 0, the RGB slot.
TEST(ProfileKeyTables, NamesIgnoreCaseAndTypesFallBackToRGB) {
    EXPECT_EQ(ProfileKeyTableFindName(kProfileClassKeyTable, "PRTR"), 3);
    EXPECT_EQ(ProfileKeyTableFindName(kProfileColorSpaceKeyTable, "cmyk"), 10);
    EXPECT_EQ(ProfileKeyTableFindName(kProfileSourceKeyTable, "downloadhd"), 4);
    EXPECT_EQ(ProfileKeyTableFindName(kProfileLocationKeyTable, "Tape"), -1);
    for (SInt32 type : {0, 1, 4, -7}) EXPECT_EQ(ProfileTypeSlot(type), 0u) << type;
    EXPECT_EQ(ProfileTypeSlot(2), 1u);
    EXPECT_EQ(ProfileTypeSlot(3), 2u);
}

// ---------------------------------------------------------------- settings

TEST(ProfileContextSettings, TheDriversMIBGroup) {
    TonalDialog d;
    ASSERT_TRUE(d.context);
    const ProfileContext& c = *d.context;
    EXPECT_TRUE(c.enabled);
    // Column numbers in the OIDs start at 1 while the array starts at 0, so column 0 ends in ".1".
    for (size_t col = 0; col < kProfileColumnCount; ++col)
        EXPECT_EQ(c.columnOids[col], std::string(kProfileBaseOid) + "." + std::to_string(col + 1))
            << kProfileColumnKeys[col];
    // The filters are indexed by slot, not by type: index 0 belongs to type 1 and index 1 to type
    // 2.
    EXPECT_EQ(c.filters[0].classes, (std::vector<SInt32>{1, 2, 5}));
    EXPECT_EQ(c.filters[0].colorSpaces, (std::vector<SInt32>{6}));
    EXPECT_EQ(c.filters[1].classes, (std::vector<SInt32>{3}));
    EXPECT_EQ(c.sourceLocationNames[kProfileSourceDownLoadHD], "Disk");
    EXPECT_EQ(CFArrayGetCount(c.offeredTypes), 3);
    EXPECT_EQ(CFArrayGetCount(c.offeredLocations), 2);
    // Every type has two tables, a usable one and a driver one, and each must carry the number of
    // the type it was asked for.
    for (SInt32 type : {1, 2, 3}) {
        EXPECT_EQ(ProfileContextGetUsableProfileTable(d.context.get(), type)->type, type);
        EXPECT_EQ(ProfileContextGetDriverProfileTable(d.context.get(), type)->type, type);
    }
}

TEST(ProfileContextSettings, WhatIsLeftOutAndCut) {
    struct Case {
        const char* what;
        // Changes the pane's settings before the dialog makes its context, so each case starts
        // from the full settings with a single edit.
        SnmpDialog::Customize edit;
        // "made" tells whether a context exists at all, "enabled" whether its switch is on.
        // Without the MIB group there is no context; with a bad or false switch there is one, but
        // it is off.
        bool made, enabled;
    } cases[] = {
        {"no MIB group", [](const CFMutableDictionaryRef& root) {
             CFDictionaryRemoveValue(CFAsDictionary(CFDictionaryGetValue(root, "Tonal")), "MIB");
         }, false, false},
        {"Enable false", [](const CFMutableDictionaryRef& root) {
             CFDictionarySetValue(TonalMIB(root), "Enable", kCFBooleanFalse);
         }, true, false},
        {"Enable a string", [](const CFMutableDictionaryRef& root) {
             // Only a real boolean turns the context on. The string "true" counts as off.
             CFDictionarySetValue(TonalMIB(root), "Enable", CFSTR("true"));
         }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TonalDialog d(c.edit);
        ASSERT_EQ(d.context != nullptr, c.made);
        if (!d.context) continue;
        EXPECT_EQ(d.context->enabled, c.enabled);
        // A disabled context reads nothing but the switch.
        EXPECT_TRUE(d.context->columnOids[0].empty());
        EXPECT_FALSE(d.context->offeredTypes);
        // With the switch off, asking the printer for its profiles fails as well.
        EXPECT_FALSE(ProfileContextGetMibProfilesArgument(d.context.get(), d.session()));
    }

    // No pane group (the core refuses the pane then): no context either.
    EXPECT_FALSE(ProfileContextCreate(nullptr));
    // A string where the group's dictionary should be is refused in the same way as null.
    EXPECT_FALSE(ProfileContextCreate(CFSTR("not a group")));

    // Long settings are cut to their fields, whole characters only.
    const std::string kana = "\xE3\x82\xAB";
    TonalDialog d([&](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef oids = CFAsDictionary(CFDictionaryGetValue(TonalMIB(root), "BaseOid"));
        // The kana takes three bytes in UTF-8, so the text is 129 bytes long. It does not fit as a
        // whole, and all three bytes must go: a plain cut by bytes could leave part of the
        // character behind the 126 digits.
        CFDictionarySetValue(oids, "ProfileIndex", CFSTR(std::string(126, '1') + kana));
        CFMutableDictionaryRef sources = CFAsDictionary(CFDictionaryGetValue(TonalMIB(root), "ProfileSourceTable"));
        CFMutableDictionaryRef name = CFDictionaryCreateMutable();
        // The same for the shorter name field: 30 letters and three bytes make 33, and the 30
        // letters are kept.
        CFDictionarySetValue(name, "Name", CFSTR(std::string(30, 'd') + kana));
        CFDictionarySetValue(sources, "downLoadHD", name);
    });
    EXPECT_EQ(d.context->columnOids[kProfileColumnIndex], std::string(126, '1'));
    EXPECT_EQ(d.context->sourceLocationNames[kProfileSourceDownLoadHD], std::string(30, 'd'));
}

// ---------------------------------------------------------------- storage

TEST(ProfileStorage, ReadingThePerUserFile) {
    struct Case {
        const char* fixture;
        // The first case shows what counts as a different entry: a file name in another case or
        // another location is enough to keep both.
        Lines rgb, destination, simulation;
    } cases[] = {
        {"Prefs-Profiles-Duplicates.plist",
         {"office.icc|sRGB Office|Disk|2", "Office.icc|sRGB Office|Disk|2", "office.icc|sRGB Office|Flash|2"},
         {"press.icc|Coated Press|Disk|1"},
         {}},
        {"Prefs-Profiles-ShortKind.plist", {}, {}, {"offset.icc|Offset|Disk|2"}},
        {"Prefs-Profiles-NonStrings.plist",
         {"a.icc|A|Disk|0", "b.icc||Disk|1", "c.icc|C||1", "d.icc|D|Disk|0", "e.icc|E|Disk|0"},
         {},
         {}},
    };
    TonalDialog d;
    ProfileContext* c = d.context.get();
    // One context serves every case, so each reading has to replace the tables. The second case
    // fills the simulation table, and the third expects it empty again.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fixture);
        ASSERT_TRUE(ProfileContextReadDictionary(c, ReadFixture(k.fixture)));
        EXPECT_EQ(Registered(c, 1), k.rgb);
        EXPECT_EQ(Registered(c, 2), k.destination);
        EXPECT_EQ(Registered(c, 3), k.simulation);
    }
    // 31 entries: 30 are kept, and the reading ended before the repeat of
    // the first that came after the 31st.
    ASSERT_TRUE(ProfileContextReadDictionary(c, ReadFixture("Prefs-Profiles-31Entries.plist")));
    const Lines rgb = Registered(c, 1);
    // The count is asserted before front() and back() are used, as neither may be called on an
    // empty vector.
    ASSERT_EQ(rgb.size(), 30u);
    EXPECT_EQ(rgb.front(), "p01.icc|P01|Disk|2");
    EXPECT_EQ(rgb.back(), "p30.icc|P30|Disk|2");

    // No "IQ-ProfileList": false, and the tables are empty.
    EXPECT_FALSE(ProfileContextReadDictionary(c, CFDictionaryCreateMutable()));
    // The thirty entries of the previous reading must be gone, although the call reported false.
    EXPECT_TRUE(Registered(c, 1).empty());
    EXPECT_FALSE(ProfileContextReadDictionary(nullptr, ReadFixture("Prefs-Profiles-ShortKind.plist")));
    EXPECT_FALSE(ProfileContextReadDictionary(c, nullptr));
}

TEST(ProfileStorage, SavingMakesEveryEntryRegisteredAndReadsBack) {
    TonalDialog d;
    ProfileContext* c = d.context.get();
    // This fixture gives entries of kind 0 and 1, among them a first entry of kind 0, and the two
    // ways of writing treat these differently.
    ASSERT_TRUE(ProfileContextReadDictionary(c, ReadFixture("Prefs-Profiles-NonStrings.plist")));
    // Kind 1, so that the reading back can show it turned into 2.
    UserProfileTableAddItemWithParam(ProfileContextGetDriverProfileTable(c, 3), 1, CFSTR("sim.icc"), CFSTR("Sim"),
                                     CFSTR("Flash"));
    // Written as they are, a type's list ends at its first entry of kind 0.
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    // A foreign key in the same dictionary, to show that saving replaces the profile list and
    // nothing else.
    CFDictionarySetValue(dict, "Other", CFSTR("kept"));
    ASSERT_TRUE(ProfileContextWriteDictionary(c, dict));
    const CFTypeRef list = CFDictionaryGetValue(dict, "IQ-ProfileList");
    // The list holds one dictionary per type, and in it an array per field, such as "IQ-kind". As
    // a.icc comes first and has kind 0, the array is empty, and b.icc behind it is not written
    // either, although its kind is 1.
    const CFTypeRef rgb = CFDictionaryGetValueWithType(list, "IQ-RGBColor", kCFTypeDictionary);
    EXPECT_EQ(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(CFAsDictionary(rgb), "IQ-kind"))), 0);

    // Saved, every entry is kind 2, also the one found on the printer.
    ASSERT_TRUE(ProfileContextSaveDictionary(c, dict));
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "Other"))), "kept");
    // A second dialog has a context of its own, so the entries expected below can only have come
    // from the dictionary.
    TonalDialog again;
    ASSERT_TRUE(ProfileContextReadDictionary(again.context.get(), dict));
    EXPECT_EQ(Registered(again.context.get(), 1),
              (Lines{"a.icc|A|Disk|2", "b.icc||Disk|2", "c.icc|C||2", "d.icc|D|Disk|2", "e.icc|E|Disk|2"}));
    EXPECT_EQ(Registered(again.context.get(), 3), (Lines{"sim.icc|Sim|Flash|2"}));
    EXPECT_TRUE(Registered(again.context.get(), 2).empty());
    EXPECT_FALSE(ProfileContextSaveDictionary(nullptr, dict));
}

TEST(ProfileStorage, LoadingFromTheSessionsPerUserFile) {
    TonalDialog d;
    // The file is put in place after the dialog is made and before the load, so the entries can
    // only come from the load call itself.
    WriteFile(d.userPListPath(), ReadFile(FixturePath("Tonal/Prefs-Profiles-Duplicates.plist")));
    EXPECT_EQ(ProfileContextLoadArgument(d.context.get(), d.session()), 0);
    EXPECT_EQ(Registered(d.context.get(), 2), (Lines{"press.icc|Coated Press|Disk|1"}));
    // Loading answers with a status, 0 for success, where reading a dictionary answers true or
    // false. A null context gives this error code.
    EXPECT_EQ(ProfileContextLoadArgument(nullptr, d.session()), -9584);
}
