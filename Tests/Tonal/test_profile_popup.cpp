// The profile pop-ups: the registered profiles' item texts, the pop-up's
// option extended with them, and the profile keys a printed job carries.
#include "TonalDialog.h"

#include "PDEControlData.h"
#include "PDEPPDOption.h"
#include "TonalKeys.h"
#include "UI/UIToolkit.h"

#include <gtest/gtest.h>

namespace {

// Ties a control's data to a scope: the constructor initializes it from the session's PPD and the
// destructor finalizes it, also when an ASSERT returns early. The kind is a parameter because one
// test needs a control that is not a pop-up.
struct PopupRecord {
    PDEControlData data;
    PopupRecord(PMPrintSession session, const char* key, OSType kind = kControlKindPopupButton) {
        ppd_file_t* ppd = nullptr;
        GetPPDReference(session, &ppd);
        PDEControlDataInitialize(&data, kind, CFSTR(key), ppd, nullptr);
    }
    ~PopupRecord() { PDEControlDataFinalize(&data); }
    // Gives the keywords in item order, PPD choices and added profiles alike. It follows
    // data.option without a check, so the option must exist before this is called.
    std::vector<std::string> keywords() const {
        std::vector<std::string> k;
        for (const PPDUIOptionItem& item : data.option->items) k.push_back(CFStringUTF8(item.keyword));
        return k;
    }
    std::string chosen() const { return CFStringUTF8(PDEControlDataGetPPDValueString(&data)); }
};

// Shows a null string as "(none)", so that a missing text and an empty one fail differently.
std::string Text(const CFStringRef& s) { return s ? CFStringUTF8(s) : "(none)"; }

}  // namespace

// The text is the file name, the profile name in brackets and the location. An empty or null
// profile name drops the brackets too, and a null location becomes "---".
TEST(ProfileAlias, FileNameProfileNameAndLocation) {
    TonalDialog d;
    const ProfileContext* c = d.context.get();
    EXPECT_EQ(Text(ProfileContextCreateAliasArgument(c, CFSTR("a.icc"), CFSTR("Office"), CFSTR("Disk"))),
              "a.icc (Office) Disk");
    EXPECT_EQ(Text(ProfileContextCreateAliasArgument(c, CFSTR("a.icc"), CFSTR(""), CFSTR("Flash"))), "a.icc Flash");
    EXPECT_EQ(Text(ProfileContextCreateAliasArgument(c, CFSTR("a.icc"), nullptr, nullptr)), "a.icc ---");
    // The location's text comes from the pane's table.
    EXPECT_EQ(Text(ProfileContextCreateAliasArgument(c, CFSTR("a.icc"), CFSTR("A"), CFSTR("RGBColor"))),
              "a.icc (A) RGB Source");
    EXPECT_EQ(ProfileContextCreateAliasArgument(nullptr, CFSTR("a.icc"), CFSTR("A"), CFSTR("Disk")), nullptr);
}

// Five RGB entries are registered, but two reach the pop-up. "sRGB" and "srgb" match a PPD choice,
// and "PLAIN.icc" repeats "plain.icc" apart from case.
TEST(ProfilePopup, ExtendedWithTheRegisteredProfilesOfItsType) {
    TonalDialog d;
    ProfileContext* c = d.context.get();
    UserProfileTable* rgb = ProfileContextGetDriverProfileTable(c, kProfileTypeRGBColor);
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("office.icc"), CFSTR("sRGB Office"), CFSTR("Disk"));
    UserProfileTableAddItemWithParam(rgb, 1, CFSTR("sRGB"), CFSTR("Same as a choice"), CFSTR("Disk"));
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("plain.icc"), CFSTR(""), CFSTR("Flash"));
    // A choice in another case, and an entry equal to an earlier one but
    // for case: choices are looked up without regard to case, so neither
    // could be chosen as itself.
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("srgb"), CFSTR("Lower case"), CFSTR("Disk"));
    UserProfileTableAddItemWithParam(rgb, 2, CFSTR("PLAIN.icc"), CFSTR(""), CFSTR("Disk"));
    // Registered under another type, so it must not turn up in the RGB pop-up extended below.
    UserProfileTableAddItemWithParam(ProfileContextGetDriverProfileTable(c, kProfileTypeDestination), 2,
                                     CFSTR("press.icc"), CFSTR("Press"), CFSTR("Disk"));

    PopupRecord source(d.session(), "TextSourceProfile");
    ASSERT_TRUE(source.data.option);
    // Taken before the first extension, as the extension changes the control's own option. The
    // later expectations are built on this list.
    const std::vector<std::string> ppdChoices = source.keywords();
    ASSERT_TRUE(ProfileContextExtendPopupButtonArgument(c, kProfileTypeRGBColor, &source.data, d.session()));
    std::vector<std::string> extended = ppdChoices;
    // The profiles follow the PPD's choices in the order of their registration.
    extended.insert(extended.end(), {"office.icc", "plain.icc"});  // "sRGB" (any case) is a choice already
    EXPECT_EQ(source.keywords(), extended);
    EXPECT_EQ(Text(PPDUIOptionKeyToAlias(source.data.option, CFSTR("office.icc"))), "office.icc (sRGB Office) Disk");
    EXPECT_EQ(Text(PPDUIOptionKeyToAlias(source.data.option, CFSTR("plain.icc"))), "plain.icc Flash");
    // Extending the list leaves the choice where it was, here at the default.
    EXPECT_EQ(source.chosen(), "Default");

    // The choice survives a new extension while its profile is registered,
    // and falls back to the default when it is not any more.
    PDEControlDataSetPPDValueString(&source.data, CFSTR("office.icc"));
    ASSERT_TRUE(ProfileContextExtendPopupButtonArgument(c, kProfileTypeRGBColor, &source.data, d.session()));
    EXPECT_EQ(source.chosen(), "office.icc");
    EXPECT_EQ(source.keywords(), extended);  // rebuilt, not appended twice
    // Entry 0 is office.icc, the first one added and the current choice. Once it is gone, the next
    // extension can offer plain.icc alone, hence the PPD's count plus one.
    UserProfileTableDeleteItem(rgb, 0);
    ASSERT_TRUE(ProfileContextExtendPopupButtonArgument(c, kProfileTypeRGBColor, &source.data, d.session()));
    EXPECT_EQ(source.chosen(), "Default");
    EXPECT_EQ(source.keywords().size(), ppdChoices.size() + 1);

    // Each pop-up lists its own type.
    PopupRecord destination(d.session(), "TextDestinationProfile");
    ASSERT_TRUE(ProfileContextExtendPopupButtonArgument(c, kProfileTypeDestination, &destination.data, d.session()));
    // The profile is appended after the PPD's choices, so looking at the last item is enough.
    EXPECT_EQ(destination.keywords().back(), "press.icc");

    // What is refused, untouched.
    PopupRecord box(d.session(), "SimMatchPaperColor", kControlKindCheckBox);
    // The call needs a pop-up button, a context, control data and a session. Each line here breaks
    // one of these conditions, and the last call uses a keyword with no matching PPD option.
    EXPECT_FALSE(ProfileContextExtendPopupButtonArgument(c, 1, &box.data, d.session()));
    EXPECT_FALSE(ProfileContextExtendPopupButtonArgument(nullptr, 1, &source.data, d.session()));
    EXPECT_FALSE(ProfileContextExtendPopupButtonArgument(c, 1, nullptr, d.session()));
    EXPECT_FALSE(ProfileContextExtendPopupButtonArgument(c, 1, &source.data, nullptr));
    PopupRecord unknown(d.session(), "NoSuchOption");
    EXPECT_FALSE(ProfileContextExtendPopupButtonArgument(c, 1, &unknown.data, d.session()));
}

// The profile keys of a printed job, from the PPD's own options.
TEST(PrintedProfileKeys, ThePPDChoiceTheProfileAndWhetherItIsThePrinters) {
    // Each job key has two companions. The key itself takes a value the PPD knows, "_2" takes the
    // chosen profile, and "_MIB" tells whether that profile is a registered one. For office.icc
    // this gives "Default", "office.icc" and "True"; for the PPD choice sRGB it gives "sRGB",
    // "sRGB" and "False".
    TonalDialog d;
    ppd_file_t* ppd = nullptr;
    ASSERT_EQ(GetPPDReference(d.session(), &ppd), 0);
    std::unique_ptr<PPDUIOption, void (*)(PPDUIOption*)> source(CreatePPDUIOption(ppd, "TextSourceProfile"),
                                                                DeletePPDUIOption);
    ASSERT_TRUE(source);
    struct Case {
        const char* what;
        // The fourth member of the choice is left out in most rows and given as false for the
        // hidden pop-up, which must then write nothing.
        TonalProfileChoice choice;
        // With target 1 the keys are written. The row with target 2 has the same choice as the
        // first row and still leaves the dictionary alone.
        int target;
        const char *key, *key2, *mib;  // nullptr: not written
    } cases[] = {
        {"a registered profile", {"TextSourceProfile", CFSTR("office.icc"), source.get()}, 1, "Default", "office.icc",
         "True"},
        {"a PPD choice", {"TextSourceProfile", CFSTR("sRGB"), source.get()}, 1, "sRGB", "sRGB", "False"},
        {"a PPD choice in another case", {"TextSourceProfile", CFSTR("SRGB"), source.get()}, 1, "SRGB", "SRGB", "False"},
        {"no PPD option for the key", {"TextSourceProfile", CFSTR("office.icc"), nullptr}, 1, "office.icc", "office.icc",
         "False"},
        {"a hidden pop-up", {"TextSourceProfile", CFSTR("office.icc"), source.get(), false}, 1, "old", nullptr, nullptr},
        {"no choice", {"TextSourceProfile", nullptr, source.get()}, 1, "old", nullptr, nullptr},
        {"the per-user file", {"TextSourceProfile", CFSTR("office.icc"), source.get()}, 2, "old", nullptr, nullptr},
        {"a key that is no profile key", {"TextScreen", CFSTR("Auto"), nullptr}, 1, "old", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
        const std::string key(c.choice.key);
        // The key starts as "old", so a row that expects "old" proves that nothing was written,
        // while "Other" shows that unrelated keys survive.
        CFDictionarySetValue(dict, key, CFSTR("old"));
        CFDictionarySetValue(dict, "Other", CFSTR("kept"));
        // The function takes a list of choices; a span of length one passes the single choice
        // without copying it.
        TonalWritePrintedProfileKeys(dict, c.target, std::span(&c.choice, 1));
        auto value = [&](const std::string& k) {
            CFStringRef v = CFAsString(CFDictionaryGetValue(dict, k));
            return v ? CFStringUTF8(v) : std::string("(none)");
        };
        EXPECT_EQ(value(key), c.key);
        EXPECT_EQ(value(key + "_2"), c.key2 ? c.key2 : "(none)");
        EXPECT_EQ(value(key + "_MIB"), c.mib ? c.mib : "(none)");
        EXPECT_EQ(value("Other"), "kept");
    }
    // A null dictionary with an empty list of choices must simply return.
    TonalWritePrintedProfileKeys(nullptr, 1, {});
}

// The lists' icons come from the driver's icon folder, registered under the
// pane's creator; only the two types the pane uses.
TEST(ProfileIcons, TheFoundMarkAndTheHint) {
    TonalDialog d;
    IconRef found = GetIQIconRefArgument(CFSTR("iq/fileExistT4.icns"), kIconTypeProfileFound, d.session());
    ASSERT_TRUE(found);
    EXPECT_EQ(UIGetIconPath(found), d.root().driver() + "/Icons/iq/fileExistT4.icns");
    // Looking the icon up by creator and type must give the same reference, which proves that the
    // call registered the icon and did not just load it.
    IconRef registered = nullptr;
    EXPECT_EQ(GetIconRef(0, FourCC("OVIq"), kIconTypeProfileFound, &registered), 0);
    EXPECT_EQ(registered, found);
    // GetIconRef hands out a reference of its own, so it is released apart from the one in
    // "found".
    ReleaseIconRef(registered);
    IconRef hint = GetIQIconRefArgument(CFSTR("Hint.icns"), kIconTypeProfileHint, d.session());
    EXPECT_TRUE(hint);
    // The file is the one loaded above, so the null result comes from the type alone. The next
    // line turns this round: an accepted type with a file that is not there.
    EXPECT_EQ(GetIQIconRefArgument(CFSTR("iq/fileExistT4.icns"), FourCC("ICN\x93"), d.session()), nullptr);
    EXPECT_EQ(GetIQIconRefArgument(CFSTR("iq/missing.icns"), kIconTypeProfileFound, d.session()), nullptr);
    for (IconRef icon : {found, hint}) ReleaseIconRef(icon);
    // Registrations are shared by the whole process, so they are taken back here, or later tests
    // could still find these icons.
    UnregisterIconRef(FourCC("OVIq"), kIconTypeProfileFound);
    UnregisterIconRef(FourCC("OVIq"), kIconTypeProfileHint);
}
