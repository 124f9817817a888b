// The stored screen: its dictionary form (what survives the administrator
// file and what is lost by design) and the administrator-file operations.
#include "CF/PropertyList.h"
#include "DVGTAdminStore.h"
#include "DVGTScreenDictionary.h"
#include "PDEPreferences.h"
#include "ScreenFixture.h"
#include "SessionFixture.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using devgatetest::EveryControlScreen;
using devgatetest::MapScreen;
using namespace DVGTMiddleServer;

namespace {

// Checks use EXPECT because the ASSERT macros return without a value and cannot stand in a
// function that returns one. The target is a fresh value-initialised record, so a field that the
// dictionary does not carry shows up as zero and not as a leftover.
std::unique_ptr<MiddleServerSetting> RoundTrip(const MiddleServerSetting& record) {
    CFDictionaryRef dict;
    EXPECT_EQ(MyDVGTConvertDataToDict(&record, &dict), 0);
    auto back = std::make_unique<MiddleServerSetting>();
    EXPECT_EQ(MyDVGTConvertDataFromDict(dict, back.get()), 0);
    return back;
}

TEST(ScreenDictionary, EveryKindSurvivesButTheDocumentedLosses) {
    auto screen = EveryControlScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->ControlList.ArraySize, 11);
    auto back = RoundTrip(*screen);

    // What is lost by design, then the rest must be byte-for-byte the same.
    MiddleServerSetting expected = *screen;
    // InputType is first checked to be non-zero. Otherwise setting it to 0 would change nothing,
    // and the loss would not be proved.
    Control& number = expected.ControlList.Control[2];
    EXPECT_EQ(number.NumericControl.InputType, 1);
    number.NumericControl.InputType = 0;
    DateAndTimeValue& when = expected.ControlList.Control[4].DateAndTimeControl.Value;
    EXPECT_STREQ(when.Month, "07");
    // Leading zeros disappear on the way through the dictionary. Each text gets shorter by one
    // character, so the copied terminator meets the old one ("07" becomes "7" and two zero bytes)
    // and no old digit is left behind to upset the byte comparison.
    std::strcpy(when.Month, "7");
    std::strcpy(when.Day, "5");
    std::strcpy(when.Hour, "9");
    EXPECT_STREQ(when.TimeZone.Hour, "-05");
    std::strcpy(when.TimeZone.Hour, "-5");
    std::strcpy(expected.ControlList.Control[5].DateAndTimeControl.Value.Minute, "5");
    Control& tags = expected.ControlList.Control[8];
    EXPECT_EQ(tags.Type, kMSControlStaticMultipleSelection);
    // The whole content of this kind of control is lost, not just single fields; only the common
    // part, such as its type, comes back.
    std::memset(&tags.StaticMultipleSelectionControl, 0, sizeof tags.StaticMultipleSelectionControl);
    for (auto& s : expected.ControlList.Control[7].StaticSelectionControl.SelectionList.Selection) s.Icon.No = 0;
    // Controls are compared one at a time first, so a failure names the control. The comparison of
    // the complete record after it covers the rest, such as the screen and the language.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(std::memcmp(&expected.ControlList.Control[i], &back->ControlList.Control[i], sizeof(Control)), 0)
            << "control " << i;
    EXPECT_EQ(std::memcmp(&expected, back.get(), sizeof expected), 0);
    EXPECT_STREQ(back->Screen.Authentication.ExtensionSetting.Id, "E1");
    EXPECT_STREQ(back->Screen.Authentication.ExtensionSetting.Name, "Extension");

    // A "+" goes too.
    MiddleServerSetting plus{};
    plus.ControlList.ArraySize = 1;
    plus.ControlList.Control[0].Type = kMSControlDateAndTime;
    std::strcpy(plus.ControlList.Control[0].DateAndTimeControl.Value.TimeZone.Hour, "+09");
    // Sign and leading zero are both dropped for a positive offset: "+09" returns as "9", whereas
    // "-05" above keeps its minus and returns as "-5".
    EXPECT_STREQ(RoundTrip(plus)->ControlList.Control[0].DateAndTimeControl.Value.TimeZone.Hour, "9");
}

TEST(ScreenDictionary, CountsAreCappedToTheRecordsRoom) {
    std::string selections, links, controls;
    // Each list is made longer than its array: 25 selections for 20 places, 5 link buttons for 3
    // and 120 controls for 100.
    for (int i = 0; i < 25; ++i) selections += "<Selection><Id>S" + std::to_string(i) + "</Id><Name>n</Name></Selection>";
    for (int i = 0; i < 5; ++i) links += "<LinkButton><Id>L" + std::to_string(i) + "</Id></LinkButton>";
    for (int i = 0; i < 120; ++i) controls += "<Control><Id>C" + std::to_string(i) + "</Id><Type>5</Type></Control>";
    auto screen = MapScreen("<ControlList><ArraySize>120</ArraySize>" + controls +
                            "</ControlList><Screen><LinkButtonList><ArraySize>5</ArraySize>" + links +
                            "</LinkButtonList></Screen>");
    ASSERT_TRUE(screen);
    // The first control holds the long selection list instead of its text.
    auto list = MapScreen("<ControlList><ArraySize>1</ArraySize><Control><Type>6</Type><StaticSelectionControl>"
                          "<SelectionList><ArraySize>25</ArraySize>" + selections +
                          "</SelectionList></StaticSelectionControl></Control></ControlList>");
    ASSERT_TRUE(list);
    // The mapper passes the declared 25 on unchanged, so the conversion to a dictionary is what
    // has to limit the count. Trusting it would read five entries beyond the array.
    EXPECT_EQ(list->ControlList.Control[0].StaticSelectionControl.SelectionList.ArraySize, 25);

    CFDictionaryRef dict;
    ASSERT_EQ(MyDVGTConvertDataToDict(screen.get(), &dict), 0);
    CFDictionaryRef controlList = CFAsDictionary(CFDictionaryGetValue(dict, "controlList"));
    EXPECT_EQ(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(controlList, "control"))), 100);
    CFDictionaryRef linkList =
        CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(dict, "screen")), "linkButtonList"));
    EXPECT_EQ(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(linkList, "linkButton"))), 3);
    ASSERT_EQ(MyDVGTConvertDataToDict(list.get(), &dict), 0);
    CFDictionaryRef first = CFAsDictionary(CFArrayGetValueAtIndex(
        CFAsArray(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(dict, "controlList")), "control")), 0));
    CFDictionaryRef selectionList = CFAsDictionary(CFDictionaryGetValue(
        CFAsDictionary(CFDictionaryGetValue(first, "staticSelectionControl")), "selectionList"));
    EXPECT_EQ(CFArrayGetCount(CFAsArray(CFDictionaryGetValue(selectionList, "selection"))), 20);

    // Read back, a declared count above the room fills only the room.
    auto back = RoundTrip(*screen);
    // The count still says 120 after the round trip although only 100 controls exist. ArraySize is
    // what was declared, not a bound for a loop; the last valid control is entry 99.
    EXPECT_EQ(back->ControlList.ArraySize, 120);
    EXPECT_STREQ(back->ControlList.Control[99].Id, "C99");
    EXPECT_STREQ(back->Screen.LinkButtonList.LinkButton[2].Id, "L2");
}

TEST(ScreenDictionary, AnEditedDictionaryIsReadSafely) {
    // A null record is refused before the output pointer is used, as both are null here. The other
    // direction refuses a null dictionary in the same way.
    EXPECT_EQ(MyDVGTConvertDataToDict(nullptr, nullptr), -1);
    MiddleServerSetting record{};
    EXPECT_EQ(MyDVGTConvertDataFromDict(nullptr, &record), -1);

    // No "control" array: the declared count and empty controls.
    CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
    CFMutableDictionaryRef list = CFDictionaryCreateMutable();
    CFDictionarySetValue(list, "arraySize", CFNumberCreateInt(3));
    // The dictionary refers to this same list object, so changes made to the list further down are
    // seen without setting it again.
    CFDictionarySetValue(dict, "controlList", list);
    ASSERT_EQ(MyDVGTConvertDataFromDict(dict, &record), 0);
    EXPECT_EQ(record.ControlList.ArraySize, 3);
    EXPECT_EQ(record.ControlList.Control[0].Type, 0);

    // Wrong kinds, negative and huge counts, texts too long or not ASCII
    // where ASCII is wanted: nothing is taken, nothing overruns.
    CFMutableArrayRef controls = CFArrayCreateMutable();
    CFMutableDictionaryRef c = CFDictionaryCreateMutable();
    CFDictionarySetValue(c, "type", CFNumberCreateInt(6));
    // The identifier must be ASCII, so "Kö" is refused as a whole and the field stays empty.
    CFDictionarySetValue(c, "id", CFSTR("Kö"));
    // A text longer than its field is dropped here and not cut, unlike in the reply mapper, which
    // keeps the part that fits.
    CFDictionarySetValue(c, "customName", CFSTR(std::string(40, 'n')));
    CFMutableDictionaryRef kind = CFDictionaryCreateMutable();
    CFMutableDictionaryRef selections = CFDictionaryCreateMutable();
    // The count is stored in one byte, so 1000 becomes 1000 - 3 * 256 = 232. With a string in
    // place of the array, no selection is read whatever the count says.
    CFDictionarySetValue(selections, "arraySize", CFNumberCreateInt(1000));
    CFDictionarySetValue(selections, "selection", CFSTR("not an array"));
    CFDictionarySetValue(kind, "selectionList", selections);
    CFDictionarySetValue(kind, "value", CFNumberCreateInt(5));
    CFDictionarySetValue(c, "staticSelectionControl", kind);
    CFArrayAppendValue(controls, c);
    CFArrayAppendValue(controls, CFSTR("not a dictionary"));
    CFDictionarySetValue(list, "control", controls);
    CFDictionarySetValue(list, "arraySize", CFNumberCreateInt(-4));
    CFDictionarySetValue(dict, "language", CFSTR("日本語"));
    CFDictionarySetValue(dict, "screen", CFSTR("not a dictionary"));
    MiddleServerSetting edited{};
    ASSERT_EQ(MyDVGTConvertDataFromDict(dict, &edited), 0);
    // The negative count is kept as it was read but gives no loop steps, so the control stays
    // empty even though the array holds one.
    EXPECT_EQ(edited.ControlList.ArraySize, -4);
    EXPECT_EQ(edited.Language[0], 0);
    EXPECT_EQ(edited.ControlList.Control[0].Type, 0);  // a negative count reads no control
    // With a count of 2 the same array is now read. The first entry is taken field by field, and
    // the string in second place has to be passed over without harm to the first.
    CFDictionarySetValue(list, "arraySize", CFNumberCreateInt(2));
    ASSERT_EQ(MyDVGTConvertDataFromDict(dict, &edited), 0);
    const Control& first = edited.ControlList.Control[0];
    EXPECT_EQ(first.Type, 6);
    EXPECT_EQ(first.Id[0], 0);
    EXPECT_EQ(first.CustomName[0], 0);
    EXPECT_EQ(first.StaticSelectionControl.SelectionList.ArraySize, UInt8(1000));
    EXPECT_EQ(first.StaticSelectionControl.Value[0], 0);
}

// ---------------------------------------------------------------- the administrator file

class AdminStore : public SessionTest {};

TEST_F(AdminStore, TheScreenAndItsFlagRoundTripThroughTheFile) {
    // The session has to be open before any store call, because the administrator file is found
    // through it.
    Open();
    std::unique_ptr<MiddleServerSetting> loaded;
    // The odd starting value shows that a failed load leaves the caller's flag untouched. A caller
    // can therefore set its default first and ignore the result.
    SInt32 flag = 42;
    EXPECT_FALSE(LoadCustomDevGateStruct(session, &loaded));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(LoadCustomDevGateFlag(session, &flag));
    EXPECT_EQ(flag, 42);

    auto screen = EveryControlScreen();
    ASSERT_EQ(SaveCustomDevGateStruct(session, screen.get()), 0);
    // The flag is saved second, into the same file. That the screen still loads below proves that
    // a save merges its key and does not rewrite the file with that key alone.
    ASSERT_EQ(SaveCustomDevGateFlag(session, 7), 0);
    // A file the save makes is every user's to read, the administrator's to write.
    struct stat st;
    ASSERT_EQ(stat(adminFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, kPDEAdminPListMode);
    // A real property list on disk, with no stamp from these two saves.
    CFDictionaryRef onDisk = CFAsDictionary(CFPropertyListReadFile(adminFile()).value);
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(CFDictionaryContainsKey(onDisk, "LastUpdated.Output"));
    EXPECT_TRUE(CFAsDictionary(CFDictionaryGetValue(onDisk, "IntermediateData")));

    ASSERT_TRUE(LoadCustomDevGateStruct(session, &loaded));
    ASSERT_TRUE(loaded);
    // The loaded record is compared with a round trip through the dictionary and not with the
    // original, because the conversion has its own documented losses. Equality means that writing
    // and reading the file adds no further ones. Comparing the Screen part first narrows down a
    // failure.
    EXPECT_EQ(std::memcmp(&loaded->Screen, &RoundTrip(*screen)->Screen, sizeof loaded->Screen), 0);
    EXPECT_EQ(std::memcmp(loaded.get(), RoundTrip(*screen).get(), sizeof *loaded), 0);
    ASSERT_TRUE(LoadCustomDevGateFlag(session, &flag));
    EXPECT_EQ(flag, 7);

    // Clearing keeps the rest of the file and stamps it.
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    // An unrelated key is written directly to the file. It must outlive the clearing, which may
    // remove only the saved screen and its flag.
    CFDictionarySetValue(admin, "PopupAuthentication", CFSTR("True"));
    ASSERT_TRUE(CFPropertyListWriteFile(admin, adminFile()));
    ASSERT_EQ(ClearCustomDevGateSaveData(session), 0);
    onDisk = CFAsDictionary(CFPropertyListReadFile(adminFile()).value);
    EXPECT_FALSE(CFDictionaryContainsKey(onDisk, "IntermediateData"));
    EXPECT_FALSE(CFDictionaryContainsKey(onDisk, "IntermediateFlag"));
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(onDisk, "PopupAuthentication"))), "True");
    // Clearing writes the stamp, while the two saves above left it out. Saving intermediate data
    // thus does not count as an update of the output settings, but removing it does.
    EXPECT_TRUE(CFDictionaryContainsKey(onDisk, "LastUpdated.Output"));
    loaded.reset();
    EXPECT_FALSE(LoadCustomDevGateStruct(session, &loaded));
    EXPECT_FALSE(loaded);
}

TEST_F(AdminStore, AFileThatCannotBeWrittenIsReportedAndKept) {
    Open();
    // The first save creates the file, so there is content that the refused saves could damage.
    ASSERT_EQ(SaveCustomDevGateFlag(session, 3), 0);
    // Replacing a file by renaming another over it needs rights on the folder only and would
    // succeed here. The test therefore requires a save to respect the mode of the file itself.
    ASSERT_EQ(chmod(adminFile().c_str(), 0444), 0);
    const std::string before = ReadFile(adminFile());
    auto screen = EveryControlScreen();
    EXPECT_NE(SaveCustomDevGateStruct(session, screen.get()), 0);
    EXPECT_NE(SaveCustomDevGateFlag(session, 4), 0);
    // The whole content is compared, so a save that reports an error after writing part of its
    // data would fail here too.
    EXPECT_EQ(ReadFile(adminFile()), before);
    chmod(adminFile().c_str(), 0644);
    // Without a print dialog there is no file to speak of.
    EXPECT_EQ(SaveCustomDevGateFlag(nullptr, 1), kPDEParamErr);
    SInt32 flag = 0;
    // The load has no error code to give and answers false, the same as for a file without a saved
    // flag.
    EXPECT_FALSE(LoadCustomDevGateFlag(nullptr, &flag));
}

}  // namespace
