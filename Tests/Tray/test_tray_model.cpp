// The tray model from the PPD and PDECustomize.plist, its values, and its
// storage per settings target.
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "TrayDialog.h"

#include <gtest/gtest.h>

namespace {

// In the model's list order, so a position here is also the tray index that the tests pass: Auto
// is 0 and BypassTray is 5.
const char* const kTrayKeys[] = {"Auto", "Tray1", "Tray2", "Tray3", "Tray4", "BypassTray"};

std::string Text(const CFTypeRef& v) { return CFStringUTF8(CFAsString(v)); }

// Follows the keys down from dict, one dictionary a step, and turns the end into text. A missing
// value and one of another type get their own markers, so a failed comparison tells which of the
// two happened.
std::string At(const CFDictionaryRef& dict, std::initializer_list<const char*> path) {
    CFTypeRef v = dict;
    // The steps go on after a key that is not found. SavePerTarget relies on this when it asks for
    // the media type of an Auto entry that was not written and expects "<missing>".
    for (const char* key : path) v = CFDictionaryGetValue(CFAsDictionary(v), key);
    return v ? (CFAsString(v) ? Text(v) : "<not a string>") : "<missing>";
}

// Makes a new mutable dictionary at each call, so a test may let the code under test change the
// result without touching another case. Calls nest to build a tray list, its entries and their
// values.
CFMutableDictionaryRef Dict(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (const auto& [key, value] : entries) CFDictionarySetValue(d, key, value);
    return d;
}

// The keyword is stored without a check against the PPD's choices;
// ReadersAndWritersStayInsideTheList uses this to give a tray "Cardboard".
void SetType(TrUtil& model, SInt32 tray, const char* type) {
    TrUtilSetTrayOption(&model, tray, FourCC("type"), CFSTR(type));
}

}  // namespace

TEST(TrayModelSetup, OneTrayPerPaperSourceWithItsOidsAndDefaults) {
    TrayDialog d;
    ASSERT_TRUE(d.setupResult());
    ASSERT_EQ(TrUtilGetTrayCount(&d.model), 6);
    // The printer's own tray numbers, in step with kTrayKeys. They are not list positions: Auto is
    // at position 0 but has -1, the mark of a tray without a number, and such a tray gets empty
    // OIDs.
    const SInt32 numbers[] = {-1, 1, 2, 3, 4, 5};
    for (SInt32 t = 0; t < 6; ++t) {
        SCOPED_TRACE(kTrayKeys[t]);
        const TrayListItem& tray = d.model.trays[size_t(t)];
        EXPECT_EQ(CFStringUTF8(tray.key), kTrayKeys[t]);
        EXPECT_EQ(tray.trayIndex, numbers[t]);
        EXPECT_TRUE(tray.enabled);
        EXPECT_EQ(d.value(t, "name"), kTrayKeys[t]);
        // Slots count from 0 and TrayOid counts attributes from 1, so the media type of Tray2,
        // slot 1, must be TrayOid(2, 2).
        for (int a = 0; a < kTrayAttributeCount; ++a)
            EXPECT_EQ(tray.slots[size_t(a)].oid, t == kAuto ? "" : TrayOid(a + 1, numbers[t])) << a;
        // The values are PPD keywords, not the texts shown to the user; those come from
        // TrUtilCopyOptionAlias.
        EXPECT_EQ(d.value(t, "type"), "Plain");
        EXPECT_EQ(d.value(t, "colr"), "White");
        EXPECT_EQ(d.value(t, "pnch"), "False");
        EXPECT_EQ(d.value(t, "wght"), "Auto");
        EXPECT_EQ(d.value(t, "scnd"), "False");
    }
    for (const TrayAttributeSetup& setup : d.model.setups) {
        EXPECT_TRUE(setup.ppdPresent);
        EXPECT_TRUE(setup.oidPresent);
    }
    // Key-table rows come in byte-wise keyword order, whatever the file says.
    std::vector<std::string> rows;
    for (const TrayKeyTableEntry& row : d.model.setups[kTrayMediaType].keyTable) rows.push_back(CFStringUTF8(row.keyword));
    EXPECT_EQ(rows, (std::vector<std::string>{"Coated", "Envelope", "Label", "Plain", "Recycled", "Thick1", "Thick2",
                                              "Transparency"}));
    // Row 6 is Thick2 only because of the order checked above. Its media type and weight are both
    // 3; the -1 entries are attributes the row says nothing about.
    EXPECT_EQ(d.model.setups[kTrayMediaType].keyTable[6].values, (TrayMediaValues{3, -1, -1, 3, -1}));
    EXPECT_FALSE(d.model.saveConfig);
    EXPECT_FALSE(d.model.dispEnable);
    EXPECT_FALSE(d.model.loopBackEnable);
    // These numbers come from the "DEBUG" entry of the settings. The next test removes that entry
    // and gets zeros.
    EXPECT_EQ(d.model.debugValues, (TrayMediaValues{1, 1, 0, 1, 0}));
}

TEST(TrayModelSetup, WhatTheSettingsLeaveOut) {
    TrayDialog d;
    // "BaseOid" without MediaColor: a tray's OIDs end before it, though the
    // later attributes are named.
    ASSERT_TRUE(d.rebuild([](const CFMutableDictionaryRef& root) {
        // The colour is the third attribute, so the input slot and the media type before it keep
        // their OIDs, while the hole, weight and second side after it lose theirs.
        CFDictionaryRemoveValue(CFAsDictionary(CFDictionaryGetValue(TrayMIB(root), "BaseOid")), "MediaColor");
        CFMutableDictionaryRef numbers = CFAsDictionary(CFDictionaryGetValue(TrayMIB(root), "TrayIndex"));
        CFDictionarySetValue(numbers, "Tray2", CFSTR("7 (lower deck)"));  // a string's leading integer
        // A tray without a number stays in the list. It gets -1 and empty OIDs, as Auto does.
        CFDictionaryRemoveValue(numbers, "Tray3");
        CFDictionaryRemoveValue(TrayMIB(root), "DEBUG");
    }));
    const TrayListItem& tray1 = d.model.trays[kTray1];
    EXPECT_EQ(tray1.slots[kTrayInputSlot].oid, TrayOid(1, 1));
    EXPECT_EQ(tray1.slots[kTrayMediaType].oid, TrayOid(2, 1));
    for (int a : {kTrayMediaColor, kTrayMediaHole, kTrayMediaWeight, kTraySecondSide})
        EXPECT_EQ(tray1.slots[size_t(a)].oid, "") << a;
    // oidPresent tells whether "BaseOid" names the attribute, not whether the trays have an OID
    // for it: the weight stays present although its slot in Tray1 is empty.
    EXPECT_FALSE(d.model.setups[kTrayMediaColor].oidPresent);
    EXPECT_TRUE(d.model.setups[kTrayMediaWeight].oidPresent);
    EXPECT_EQ(d.model.trays[kTray2].trayIndex, 7);
    // The OID is built from the number 7 read from the settings, not from the tray's place in the
    // list, which is still 2.
    EXPECT_EQ(d.model.trays[kTray2].slots[kTrayInputSlot].oid, TrayOid(1, 7));
    EXPECT_EQ(d.model.trays[kTray3].trayIndex, -1);
    EXPECT_EQ(d.model.trays[kTray3].slots[kTrayInputSlot].oid, "");
    // Without "Values" the debug numbers are 0.
    EXPECT_EQ(d.model.debugValues, (TrayMediaValues{0, 0, 0, 0, 0}));

    // Without "MIB": no trays, nothing present, both save flags off, even
    // with a save default on.
    ASSERT_TRUE(d.rebuild([](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef tray = CFAsDictionary(CFDictionaryGetValue(root, "Tray"));
        CFDictionaryRemoveValue(tray, "MIB");
        CFMutableDictionaryRef list = CFAsDictionary(CFDictionaryGetValue(tray, "TrayList"));
        // With "MIB" in place a default that is on turns both flags on, as the next test shows.
        // Setting it here proves that the missing "MIB" is what keeps them off.
        CFDictionarySetValue(list, "TrayListSaveConfig", Dict({{"Default", kCFBooleanTrue}}));
    }));
    // Settings without "MIB" are a successful setup with an empty list, unlike the failure in the
    // next test, where "MIB" is there but the PPD is not.
    EXPECT_EQ(TrUtilGetTrayCount(&d.model), 0);
    EXPECT_FALSE(d.model.saveConfig);
    EXPECT_FALSE(d.model.saveConfigDefault);
    for (const TrayAttributeSetup& setup : d.model.setups) EXPECT_FALSE(setup.ppdPresent);
    // An empty model saves nothing.
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    EXPECT_FALSE(TrUtilSaveContext(&d.model, dict, kPDETargetModelDictionary));
    EXPECT_EQ(CFDictionaryGetCount(dict), 0);
}

TEST(TrayModelSetup, AMIBWithoutAReadablePPDFails) {
    TrayDialog d;
    d.rebuild([](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef list = CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(root, "Tray")), "TrayList"));
        // The default is a number here, not a boolean; 2 counts as on.
        CFDictionarySetValue(list, "TrayListSaveConfig", Dict({{"Default", CFNumberCreateInt(2)}}));
    });
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    PMPrintSession noPPD = PMCreateSession(options);
    TrUtil model;
    // The settings are read again after the rebuild, so this second model sees the changed
    // default. Only the session differs from a setup that works.
    EXPECT_FALSE(TrUtilSetupContext(&model, noPPD, MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Tray"))));
    EXPECT_EQ(TrUtilGetTrayCount(&model), 0);
    // The save flag is set up all the same.
    EXPECT_TRUE(model.saveConfigDefault);
    EXPECT_TRUE(model.saveConfig);
    // Clearing also puts the save flag back to off, even though the default had turned it on.
    TrUtilClearContext(&model);
    EXPECT_FALSE(model.saveConfig);
    PMRelease(noPPD);
}

TEST(TrayModelValues, ReadersAndWritersStayInsideTheList) {
    TrayDialog d;
    // Thick1 differs from the default Plain, so the check after the three ignored calls would
    // notice a reset as well as a wrong write.
    SetType(d.model, kTray2, "Thick1");
    EXPECT_EQ(d.value(kTray2, "type"), "Thick1");
    TrUtilSetTrayOption(&d.model, kTray2, FourCC("type"), nullptr);  // no value: no change
    // Valid indexes are 0 to 5, so 6 is the first one past the end. The write is dropped, and the
    // readers below answer null for 6 and for -1.
    TrUtilSetTrayOption(&d.model, 6, FourCC("type"), CFSTR("Label"));
    TrUtilSetTrayOption(&d.model, kTray2, FourCC("what"), CFSTR("Label"));
    EXPECT_EQ(d.value(kTray2, "type"), "Thick1");
    EXPECT_EQ(TrUtilGetTrayOption(&d.model, 6, FourCC("type")), nullptr);
    EXPECT_EQ(TrUtilGetTrayOption(&d.model, -1, FourCC("name")), nullptr);
    EXPECT_EQ(TrUtilGetTrayOption(&d.model, kTray2, FourCC("what")), nullptr);

    // The alias is the text the PPD gives for the stored keyword: "Thick1" reads as "Thick 1".
    EXPECT_EQ(CFStringUTF8(TrUtilCopyOptionAlias(&d.model, kTray2, FourCC("type"))), "Thick 1");
    EXPECT_EQ(CFStringUTF8(TrUtilCopyOptionAlias(&d.model, kBypass, FourCC("name"))), "Bypass Tray");
    EXPECT_EQ(CFStringUTF8(TrUtilCopyOptionAlias(&d.model, kTray1, FourCC("wght"))), "Auto");
    SetType(d.model, kTray3, "Cardboard");  // no choice of the PPD: no text
    EXPECT_EQ(TrUtilCopyOptionAlias(&d.model, kTray3, FourCC("type")), nullptr);
    EXPECT_EQ(TrUtilCopyOptionAlias(&d.model, 6, FourCC("type")), nullptr);
}

TEST(TrayModelValues, EnabledStatesStopAtTheTrayCount) {
    TrayDialog d;
    // A menu longer than the model (the main panel copies every item's
    // state) changes the trays and nothing past them.
    const UInt8 states[] = {1, 1, 0, 1, 0, 1, 0, 0};
    // Eight states meet six trays: the first six are copied and the last two are dropped, without
    // the list growing.
    TrUtilSetTrayEnabledStates(&d.model, states, SInt32(std::size(states)));
    ASSERT_EQ(d.model.trays.size(), 6u);
    const bool expected[] = {true, true, false, true, false, true};
    for (size_t t = 0; t < 6; ++t) EXPECT_EQ(d.model.trays[t].enabled, expected[t]) << t;
    // A shorter one leaves the rest as they were.
    const UInt8 one[] = {0};
    // The count limits the copy from the other side: with 1, only Auto is changed, and Tray1 keeps
    // the state from the call before.
    TrUtilSetTrayEnabledStates(&d.model, one, 1);
    EXPECT_FALSE(d.model.trays[0].enabled);
    EXPECT_TRUE(d.model.trays[1].enabled);
}

TEST(TrayModelValues, ResetKeepsTheAutoTrayWhenAsked) {
    TrayDialog d;
    // The flag itself is still off, so finding it on after the reset shows that the reset copies
    // the default into it.
    d.model.saveConfigDefault = true;
    for (SInt32 t = 0; t < 6; ++t) SetType(d.model, t, "Label");
    // With true, the reset starts at Tray1 and leaves Auto's Label alone. The second reset, with
    // false, takes Auto back to Plain too.
    EXPECT_TRUE(TrUtilResetContext(&d.model, true));
    EXPECT_EQ(d.value(kAuto, "type"), "Label");
    for (SInt32 t = 1; t < 6; ++t) EXPECT_EQ(d.value(t, "type"), "Plain") << t;
    EXPECT_EQ(d.value(kTray1, "name"), "Tray1");  // keys never change
    EXPECT_TRUE(d.model.saveConfig);
    TrUtilResetContext(&d.model, false);
    EXPECT_EQ(d.value(kAuto, "type"), "Plain");
}

// Saving into each target, with the flag on and off, into a dictionary that
// already holds a tray list.
TEST(TrayModelStorage, SavePerTarget) {
    TrayDialog d;
    SetType(d.model, kAuto, "Recycled");
    SetType(d.model, kTray3, "Thick2");
    TrUtilSetCurrentIndex(&d.model, kTray3);
    // Called anew for each case because a save changes the dictionary it is given. The stored flag
    // is "True", so a case with the flag off has to overwrite it.
    const auto stored = [] {
        // A list with an entry of this queue's Tray1 and one of a tray the
        // queue does not have, both with a key the model does not write.
        return Dict({{"TrayListSetting",
                      Dict({{"Tray1", Dict({{"MediaType", CFSTR("Label")}, {"Note", CFSTR("kept")}})},
                            {"Tray9", Dict({{"MediaType", CFSTR("Coated")}})}})},
                     {"TrayListSaveConfig", CFSTR("True")}});
    };
    // The flag is written for each target. The tray list goes into the model dictionary whatever
    // the flag, into the per-user file only while the flag is on, and not into the administrator
    // file. Auto and the current tray's media belong to the model dictionary alone.
    struct Case {
        const char* name;
        SInt32 target;
        bool flag;
        bool listed;      // "TrayListSetting" written
        bool withAuto;    // the Auto tray in it
        bool current;     // "OVInputSlot" and the current tray's media
    } cases[] = {
        {"model dictionary", kPDETargetModelDictionary, false, true, true, true},
        {"model dictionary, flag on", kPDETargetModelDictionary, true, true, true, true},
        {"per-user file, flag on", kPDETargetUserPList, true, true, false, false},
        {"per-user file, flag off", kPDETargetUserPList, false, false, false, false},
        {"administrator file", kPDETargetAdminPList, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.model.saveConfig = c.flag;
        CFMutableDictionaryRef dict = stored();
        ASSERT_TRUE(TrUtilSaveContext(&d.model, dict, c.target));
        EXPECT_EQ(At(dict, {"TrayListSaveConfig"}), c.flag ? "True" : "False");
        EXPECT_EQ(At(dict, {"OVInputSlot"}), c.current ? "Tray3" : "<missing>");
        EXPECT_EQ(At(dict, {"MediaType"}), c.current ? "Thick2" : "<missing>");
        // The current tray's media stand at the top level, outside the list. Tray3 was only given
        // a type, so its weight is still the default Auto.
        EXPECT_EQ(At(dict, {"OVMediaWeight"}), c.current ? "Auto" : "<missing>");
        // A target that gets no list also loses the one it held; otherwise old tray settings would
        // stay beside a flag that is off.
        if (!c.listed) {
            EXPECT_EQ(At(dict, {"TrayListSetting"}), "<missing>");
            continue;
        }
        EXPECT_EQ(At(dict, {"TrayListSetting", "Auto", "MediaType"}), c.withAuto ? "Recycled" : "<missing>");
        EXPECT_EQ(At(dict, {"TrayListSetting", "Tray3", "MediaType"}), "Thick2");
        EXPECT_EQ(At(dict, {"TrayListSetting", "BypassTray", "Prepunched"}), "False");
        EXPECT_EQ(At(dict, {"TrayListSetting", "BypassTray", "MediaPreprinted"}), "False");
        // Merged: the entry written over keeps its other keys, other trays stay.
        EXPECT_EQ(At(dict, {"TrayListSetting", "Tray1", "MediaType"}), "Plain");
        EXPECT_EQ(At(dict, {"TrayListSetting", "Tray1", "Note"}), "kept");
        EXPECT_EQ(At(dict, {"TrayListSetting", "Tray9", "MediaType"}), "Coated");
    }
    // A current tray outside the list writes nothing.
    TrUtilSetCurrentIndex(&d.model, 6);
    CFMutableDictionaryRef dict = stored();
    // The index is checked before anything is written. Tray1's stored Label shows it, since a save
    // would have put the model's Plain there.
    EXPECT_FALSE(TrUtilSaveContext(&d.model, dict, kPDETargetModelDictionary));
    EXPECT_EQ(At(dict, {"TrayListSaveConfig"}), "True");
    EXPECT_EQ(At(dict, {"TrayListSetting", "Tray1", "MediaType"}), "Label");
}

TEST(TrayModelStorage, LoadPerTarget) {
    // Auto has a valid entry so that reading it can be told from skipping it. Tray4 and BypassTray
    // have no entry at all.
    const auto list = [] {
        return Dict({{"Auto", Dict({{"MediaType", CFSTR("Coated")}})},
                     {"Tray1", Dict({{"MediaType", CFSTR("thick1")}, {"OVMediaColor", CFSTR("Cardboard")}})},
                     {"Tray2", CFSTR("Label")},                               // not a dictionary: absent
                     {"Tray3", Dict({{"MediaType", CFNumberCreateInt(3)}})}});  // not a string: absent
    };
    // The paper source counts only for the model dictionary: it is matched without regard to case,
    // and falls back to the PPD default, Auto, when it is missing or no choice. For the two files
    // the current tray stays as it was. The administrator file gives the flag but no trays.
    struct Case {
        const char* name;
        SInt32 target;
        CFTypeRef flag;      // "TrayListSaveConfig"
        CFTypeRef slot;      // "OVInputSlot", none: missing
        bool flagAfter;
        SInt32 current;      // -1: not changed
        bool read;           // the list is read (from Tray1 on)
        bool autoRead;
    } cases[] = {
        {"model dictionary", kPDETargetModelDictionary, CFSTR("False"), CFSTR("tray3"), false, kTray3, true, true},
        {"no paper source: the PPD default", kPDETargetModelDictionary, nullptr, nullptr, true, kAuto, true, true},
        {"a paper source that is no choice", kPDETargetModelDictionary, CFSTR(""), CFSTR("Tray9"), true, kAuto, true, true},
        {"a paper source of the wrong type", kPDETargetModelDictionary, CFNumberCreateInt(0), CFNumberCreateInt(2), true,
         kAuto, true, true},
        {"per-user file, flag on", kPDETargetUserPList, CFSTR("true"), CFSTR("Tray3"), true, -1, true, false},
        {"per-user file, flag off", kPDETargetUserPList, CFSTR("Yes"), CFSTR("Tray3"), false, -1, false, false},
        {"per-user file, flag not stored", kPDETargetUserPList, nullptr, CFSTR("Tray3"), true, -1, true, false},
        {"administrator file", kPDETargetAdminPList, CFSTR("True"), CFSTR("Tray3"), true, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayDialog d;
        // On beforehand, so that a flag that is not stored can be seen to leave the old value,
        // while "False" or "Yes" turns it off.
        d.model.saveConfig = true;  // what an earlier load left
        // Tray4 is none of the results expected from a load, neither Auto nor Tray3, so a current
        // tray left alone can be told from one that was set.
        TrUtilSetCurrentIndex(&d.model, kTray4);
        // Label is not the default, so a load that reset these two trays on meeting their unusable
        // entries would show as Plain.
        SetType(d.model, kTray2, "Label");
        SetType(d.model, kTray3, "Label");
        CFMutableDictionaryRef dict = Dict({{"TrayListSetting", list()}});
        if (c.flag) CFDictionarySetValue(dict, "TrayListSaveConfig", c.flag);
        if (c.slot) CFDictionarySetValue(dict, "OVInputSlot", c.slot);
        // The load succeeds in all the cases, also where the target gives it no tray list to read.
        EXPECT_TRUE(TrUtilLoadContext(&d.model, dict, c.target));
        EXPECT_EQ(d.model.saveConfig, c.flagAfter);
        EXPECT_EQ(TrUtilGetCurrentIndex(&d.model), c.current < 0 ? kTray4 : c.current);
        EXPECT_EQ(d.value(kAuto, "type"), c.autoRead ? "Coated" : "Plain");
        // A keyword in another case is the PPD's own; one that is no choice
        // loads as the default; entries of the wrong type leave the tray.
        EXPECT_EQ(d.value(kTray1, "type"), c.read ? "Thick1" : "Plain");
        EXPECT_EQ(d.value(kTray1, "colr"), "White");
        EXPECT_EQ(d.value(kTray2, "type"), "Label");
        EXPECT_EQ(d.value(kTray3, "type"), "Label");
        EXPECT_EQ(d.value(kTray4, "type"), "Plain");
    }
}

TEST(TrayModelStorage, WhatTheModelDictionarySavesLoadsBack) {
    TrayDialog d;
    // Each value set here differs from its default, so one that was lost on the way would come
    // back as the default and fail the comparison.
    SetType(d.model, kAuto, "Envelope");
    SetType(d.model, kBypass, "Label");
    TrUtilSetTrayOption(&d.model, kTray2, FourCC("colr"), CFSTR("Pink"));
    TrUtilSetTrayOption(&d.model, kTray2, FourCC("scnd"), CFSTR("True"));
    TrUtilSetCurrentIndex(&d.model, kBypass);
    d.model.saveConfig = true;
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    ASSERT_TRUE(TrUtilSaveContext(&d.model, dict, kPDETargetModelDictionary));

    // A second dialog with a model of its own starts from the defaults, so what it holds after the
    // load came from the dictionary.
    TrayDialog other;
    ASSERT_TRUE(TrUtilLoadContext(&other.model, dict, kPDETargetModelDictionary));
    EXPECT_EQ(TrUtilGetCurrentIndex(&other.model), kBypass);
    EXPECT_TRUE(other.model.saveConfig);
    for (SInt32 t = 0; t < 6; ++t)
        for (const char* code : {"name", "type", "colr", "pnch", "wght", "scnd"})
            EXPECT_EQ(other.value(t, code), d.value(t, code)) << t << " " << code;
    // The strings in the dictionary are its own: writing the model again
    // leaves what was saved alone.
    SetType(d.model, kBypass, "Plain");
    EXPECT_EQ(At(dict, {"MediaType"}), "Label");
    EXPECT_EQ(At(dict, {"TrayListSetting", "BypassTray", "MediaType"}), "Label");
}
