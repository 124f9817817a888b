/*
 * Follows a pane context through its life in the core: taking a slot, initialization, loading and
 * saving settings, opening and closing, summary and release. The shared TestPane logs what the
 * core asked of the pane, while files under the temporary root and the session's ticket show what
 * was stored. Contexts live in a fixed set of slots shared by the whole process and are found by
 * session, so a test has to give its contexts back. Tests that compare time stamps set the virtual
 * clock themselves, and SyncTest removes it afterwards.
 */
#include "CF/PropertyList.h"
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "TestPane.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
CFDictionaryRef ReadDict(const std::string& path) { return CFAsDictionary(CFPropertyListReadFile(path).value); }

std::string Str(const CFTypeRef& v) { return CFStringUTF8(CFAsString(v)); }

// Results are not checked, so this is for sessions that still have their print settings ticket.
CFMutableDictionaryRef TicketPPD(PMPrintSession s) {
    PMTicketRef t = 0;
    GetTicket(s, kPMPrintSettingsTicketKey, &t);
    CFMutableDictionaryRef d;
    PMTicketGetPPDDict(t, &d);
    return d;
}

std::string Fixture(const char* name) { return name[0] ? FixturePath(name) : ""; }
}  // namespace

// Initialization needs both a supported model and a customize file that enables the pane. The
// cases vary one of the two at a time, so a refusal points to its cause.
TEST(Initialize, SupportedModelAndEnabledPaneOnly) {
    const struct {
        const char* ppd;        // fixture PPD ("" = the bundled one)
        const char* customize;  // fixture PDECustomize.plist ("" = the bundled one)
        OSStatus result;
        const char* modelKey;   // stored even when refused, when a model row exists
    } cases[] = {
        {"", "", 0, "Q7R-3"},
        {"PPD/Q5R-8.ppd", "", 0, "Q5R-8"},
        {"PPD/Unsupported.ppd", "", -9530, nullptr},
        {"PPD/PrefixOnly.ppd", "", -9530, nullptr},
        {"PPD/VendorCase.ppd", "", -9530, nullptr},
        {"PPD/Damaged.ppd", "", -9530, nullptr},
        {"", "Plist/PDECustomize-OutputDisabled.plist", -9530, "Q7R-3"},
        {"", "Plist/PDECustomize-EnableMissing.plist", -9530, "Q7R-3"},
        {"", "Plist/PDECustomize-EnableNotBool.plist", -9530, "Q7R-3"},
        {"", "Plist/PDECustomize-Damaged.plist", -9530, "Q7R-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ppd) + " " + c.customize);
        ResetTestPane();
        DialogFixture dialog(Fixture(c.ppd));
        // The file has to be in place before PDECoreOnInitialize, since its content decides the
        // result.
        if (c.customize[0]) dialog.useCustomize(c.customize);
        PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
        ASSERT_NE(context, nullptr);
        // A start value other than 0 proves that the flags are cleared, on refusal as well as on
        // success.
        uint32_t flags = 7;
        EXPECT_EQ(PDECoreOnInitialize(context, &flags, nullptr, nullptr, dialog.session()), c.result);
        EXPECT_EQ(flags, 0u);
        // With the pane disabled the model key is still set, so the model is looked up whatever
        // the customize file says. An unsupported model leaves the key null.
        if (c.modelKey) EXPECT_EQ(CFStringUTF8(context->modelKey), c.modelKey);
        else EXPECT_EQ(context->modelKey, nullptr);
        EXPECT_EQ(context->initialized, c.result == 0);
        // The log may be empty after a refusal, so that is tested before its first entry is read.
        // A refused pane must never see CreateContext.
        bool created = !CurrentTestPane().calls.empty() && CurrentTestPane().calls[0] == "CreateContext";
        EXPECT_EQ(created, c.result == 0);
        if (c.result == 0) {
            EXPECT_EQ(CFStringUTF8(context->printerID), "Q7R-3");
            EXPECT_EQ(context->cipherType, 1);
            EXPECT_EQ(CFArrayGetCount(context->encryptTargetKeys) > 0, true);
            EXPECT_TRUE(PDECoreIsEncryptionTargetArgument(CFSTR("SecureName"), dialog.session()));
            // The same name in lower case is no target: keys are matched by case.
            EXPECT_FALSE(PDECoreIsEncryptionTargetArgument(CFSTR("securename"), dialog.session()));
            EXPECT_EQ(CFStringUTF8(context->title), "Test Title");
        }
    }
}

TEST(Initialize, RefusesWithoutSessionOrPaneContext) {
    ResetTestPane();
    DialogFixture dialog;
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    EXPECT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, nullptr), -9530);
    EXPECT_EQ(PDECoreOnInitialize(nullptr, nullptr, nullptr, nullptr, dialog.session()), -9530);
    // The pane's own error, -1, is not passed on; the caller sees the same -9530 as for the other
    // refusals.
    CurrentTestPane().createResult = -1;
    EXPECT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), -9530);
    EXPECT_FALSE(context->initialized);
    // A session without a current printer is not refused.
    CurrentTestPane().createResult = 0;
    // Gives back the refused context, so the next case starts with a new one.
    PDECoreReleaseContext(context);
    context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    PMSessionSetNoCurrentPrinter(dialog.session());
    EXPECT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    EXPECT_EQ(context->printerID, nullptr);
    // Initialization succeeded, yet the model dictionary is null here, so callers have to check
    // for null even with an initialized context.
    EXPECT_EQ(PDECoreGetModelDictionary(dialog.session()), nullptr);  // no queue level without a printer
}

// Needs all ten slots free at the start, so a context left over from an earlier test in the same
// process would make it fail.
TEST(Prologue, TenSlotsAndEmptyAccessors) {
    std::vector<PDECoreContext*> contexts;
    for (int i = 0; i < 10; ++i) contexts.push_back(PDECoreCreateContext(CFSTR("Output"), TestPaneVTable()));
    for (PDECoreContext* c : contexts) ASSERT_NE(c, nullptr);
    EXPECT_EQ(PDECoreCreateContext(CFSTR("Output"), TestPaneVTable()), nullptr);  // the eleventh

    // The title starts as a copy of the pane name and is lent, not copied.
    PDEOSType creator = 0;
    CFObject* kind = nullptr;
    CFObject* title = nullptr;
    uint32_t w = 0, h = 0;
    EXPECT_EQ(PDECoreOnPrologue(contexts[3], &creator, &kind, &title, &w, &h), 0);
    EXPECT_EQ(creator, FourCC("OVOu"));
    // Compares addresses, not text: the caller gets the context's own title object and must not
    // use it beyond the context's life.
    EXPECT_EQ(title, contexts[3]->title.get());
    EXPECT_EQ(Str(CFBridgeBorrow(title)), "Output");
    EXPECT_EQ(w, 486u);
    EXPECT_EQ(h, 410u);

    // Frees a slot in the middle. The other nine stay taken, so the next context has to land in
    // slot 3 and indexes of living contexts don't move.
    PDECoreReleaseContext(contexts[3]);
    EXPECT_EQ(PDECoreGetContextByIndex(3), nullptr);
    PDECoreContext* reused = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    EXPECT_EQ(PDECoreGetContextByIndex(3), reused);
    contexts[3] = reused;

    // A session that no slot holds.
    PMPrintSession unknown = reinterpret_cast<PMPrintSession>(&contexts);
    EXPECT_EQ(PDECoreGetContextArgument(unknown), nullptr);
    // The answer for no context is -1 because 0 is a valid slot index.
    EXPECT_EQ(PDECoreGetContextIndexArgument(unknown), -1);
    EXPECT_EQ(PDECoreGetContextIndexArgument(nullptr), -1);
    EXPECT_EQ(PDECoreGetContextByIndex(-1), nullptr);
    EXPECT_EQ(PDECoreGetContextByIndex(10), nullptr);
    EXPECT_EQ(PDECoreGetRootWindowArgument(unknown), nullptr);
    EXPECT_EQ(PDECoreGetPPDProductNameArgument(unknown), nullptr);
    EXPECT_EQ(PDECoreGetPrintQueueNameArgument(unknown), nullptr);
    EXPECT_EQ(PDECoreGetViewStateArgument(unknown), 0);
    EXPECT_FALSE(PDECoreIsInitializedArgument(unknown));
    EXPECT_FALSE(PDECoreIsEmbededArgument(unknown));
    EXPECT_FALSE(PDECoreIsOpenPDEArgument(unknown));
    EXPECT_FALSE(PDECoreIsPrintedArgument(unknown));
    EXPECT_EQ(PDECoreGetEncryptionTypeArgument(unknown), 0);
    EXPECT_EQ(PDECoreGetEncryptionKeyIDArgument(unknown), 0);
    EXPECT_EQ(PDECoreGetEncryptionModelIDArgument(unknown), 0);
    EXPECT_FALSE(PDECoreIsEncryptionTargetArgument(CFSTR("SecureName"), unknown));
    EXPECT_FALSE(PDECoreIsUserPListUpdated(unknown));
    EXPECT_EQ(PDECoreSyncUserPListTimeStamp(unknown), 0u);
    EXPECT_EQ(PDECoreContextFromHandle(unknown), nullptr);

    // The slots outlast the test, so all ten are given back for the tests that follow.
    for (PDECoreContext* c : contexts) PDECoreReleaseContext(c);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PDECoreGetContextByIndex(i), nullptr);
}

namespace {
// A pane that keeps one setting: loads it from whichever dictionary has it
// and saves it everywhere.
class SyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTestPane();
        TestPane& pane = CurrentTestPane();
        // A dictionary without the key leaves the setting alone, so after several loads the last
        // dictionary that has the key wins.
        pane.load = [this](const CFMutableDictionaryRef& d, int) {
            if (CFStringRef v = CFAsString(CFDictionaryGetValue(d, "Setting"))) setting = v->text;
            return OSStatus(0);
        };
        pane.save = [this](const CFMutableDictionaryRef& d, int target) {
            CFDictionarySetValue(d, "Setting", CFSTR(setting));
            // Target 1 is the model dictionary. It also gets a dictionary and a number, which lets
            // a test check that values other than strings stay out of the ticket's PPD dictionary.
            if (target == 1) {
                CFDictionarySetValue(d, "Nested", CFDictionaryCreateMutable());
                CFDictionarySetValue(d, "Number", CFNumberCreateInt(5));
            }
            return OSStatus(saveResult);
        };
    }
    // The virtual clock is global, so it is removed here to keep a fixed time from reaching later
    // tests.
    void TearDown() override { CFSetVirtualClock(std::nullopt); }
    std::string setting = "PaneDefault";
    OSStatus saveResult = 0;
};
}  // namespace

TEST_F(SyncTest, ReloadLoadsModelThenUserFileAndWritesNoFile) {
    DialogFixture dialog;
    WriteFile(dialog.userPListPath(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>Setting</key><string>FromUser</string>"
              "<key>LastUpdated.Output</key><integer>3900000000</integer></dict></plist>");
    const std::string before = ReadFile(dialog.userPListPath());
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    // The model dictionary already holds a value from an earlier Sync of this ticket.
    CFMutableDictionaryRef model;
    {
        // The model dictionary is found through these fields. They are filled in by hand because
        // the old value has to be there before PDECoreOnInitialize does its first load.
        context->session = dialog.session();
        context->modelKey = CFSTR("Q7R-3");
        context->printerID = CFSTR("Q7R-3");
        model = PDECoreGetModelDictionary(dialog.session());
        CFDictionarySetValue(model, "Setting", CFSTR("FromModel"));
    }
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    // The setting goes from PaneDefault to FromModel with the first load and to FromUser with the
    // second. SaveData:1 then writes the result back to the model. In the other order the older
    // ticket value would win over the user's file.
    EXPECT_EQ(CurrentTestPane().calls,
              (std::vector<std::string>{"CreateContext", "LoadData:1", "LoadData:2", "SaveData:1"}));
    EXPECT_EQ(setting, "FromUser");
    EXPECT_EQ(Str(CFDictionaryGetValue(model, "Setting")), "FromUser");
    // The stamp comes from the file's LastUpdated.Output. 3900000000 is above 2147483647, the
    // largest signed 32-bit number, so it must be kept unsigned or wider.
    EXPECT_EQ(context->userStamp, 3900000000u);
    // Only the string values reach the ticket's PPD dictionary.
    CFMutableDictionaryRef ppd = TicketPPD(dialog.session());
    EXPECT_EQ(Str(CFDictionaryGetValue(ppd, "Setting")), "FromUser");
    EXPECT_FALSE(CFDictionaryContainsKey(ppd, "Nested"));
    EXPECT_FALSE(CFDictionaryContainsKey(ppd, "Number"));
    // The login name is added by a save, not by this load.
    EXPECT_FALSE(CFDictionaryContainsKey(ppd, kPDELoginNameKey));
    EXPECT_EQ(ReadFile(dialog.userPListPath()), before);  // read, not written
}

TEST_F(SyncTest, SaveWritesStampLoginNameAndCleansOnce) {
    DialogFixture dialog;
    const std::string prefs = dialog.root().userPrefs();
    // A settings file for a queue that doesn't exist under this root, which the first save should
    // remove.
    WriteFile(prefs + "/jp.orvanta.printers.Q7R-3.Gone.plist", "x");
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);

    CFSetVirtualClock(1388534400.0);  // 2045: past a signed 32-bit count since 1904
    // Drops the calls made during initialization, so the next comparison covers the save alone.
    CurrentTestPane().calls.clear();
    setting = "Chosen";
    saveResult = 5;  // the file is written whatever SaveData answers
    // With false the call saves, to the model first and then to the user's file. The pane's 5
    // comes back as the result, but does not stop the second SaveData.
    EXPECT_EQ(PDECoreOnSync(context, dialog.session(), false), 5);
    EXPECT_EQ(CurrentTestPane().calls, (std::vector<std::string>{"SaveData:1", "SaveData:2"}));

    CFDictionaryRef file = ReadDict(dialog.userPListPath());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Str(CFDictionaryGetValue(file, "Setting")), "Chosen");
    // Read as 64 bits: the 3061152000 seconds from 1904 to 2001 plus 1388534400 make 4449686400.
    SInt64 stamp = 0;
    ASSERT_TRUE(CFNumberGetSInt64(CFDictionaryGetValue(file, "LastUpdated.Output"), &stamp));
    EXPECT_EQ(uint64_t(stamp), CFAbsoluteTimeToSeconds1904(1388534400.0));
    // The context remembers the stamp it wrote, which is how it later tells its own save from
    // another dialog's.
    EXPECT_EQ(uint64_t(stamp), context->userStamp);

    CFMutableDictionaryRef ppd = TicketPPD(dialog.session());
    EXPECT_EQ(Str(CFDictionaryGetValue(ppd, "Setting")), "Chosen");
    EXPECT_EQ(Str(CFDictionaryGetValue(ppd, kPDELoginNameKey)), getpwuid(getuid())->pw_name);

    EXPECT_FALSE(fs::exists(prefs + "/jp.orvanta.printers.Q7R-3.Gone.plist"));
    EXPECT_TRUE(context->cleaned);
    // Puts the stale file back. It survives the second save because the context is already marked
    // as cleaned.
    WriteFile(prefs + "/jp.orvanta.printers.Q7R-3.Gone.plist", "x");
    EXPECT_EQ(PDECoreOnSync(context, dialog.session(), false), 5);
    EXPECT_TRUE(fs::exists(prefs + "/jp.orvanta.printers.Q7R-3.Gone.plist"));  // once per dialog
}

TEST_F(SyncTest, AnotherDialogsSaveIsNoticed) {
    DialogFixture dialog;
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    CFSetVirtualClock(900000000.0);
    ASSERT_EQ(PDECoreOnSync(context, dialog.session(), false), 0);
    // The dialog's own save does not count as an update, since the file and the context hold the
    // same stamp.
    EXPECT_FALSE(PDECoreIsUserPListUpdated(dialog.session()));

    // A second dialog of the same pane and queue saves later.
    PMSessionOptions options{"Q7R-3", "lpd://127.0.0.1/Q7R-3", dialog.root().queuePPD("Q7R-3")};
    // A second session on the same queue and PPD copy gets its own context but shares the user's
    // file with the first dialog.
    PMPrintSession second = PMCreateSession(options);
    PDECoreContext* other = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    ASSERT_EQ(PDECoreOnInitialize(other, nullptr, nullptr, nullptr, second), 0);
    // Five seconds later, so the two saves can't end up with equal stamps.
    CFSetVirtualClock(900000005.0);
    ASSERT_EQ(PDECoreOnSync(other, second, false), 0);

    EXPECT_TRUE(PDECoreIsUserPListUpdated(dialog.session()));
    // Takes over the stamp found in the file and returns it, so the same save is not reported
    // twice.
    EXPECT_EQ(PDECoreSyncUserPListTimeStamp(dialog.session()), CFAbsoluteTimeToSeconds1904(900000005.0));
    EXPECT_FALSE(PDECoreIsUserPListUpdated(dialog.session()));
    // The fixture releases its own session only, so the second one is cleaned up here, context
    // first because it is looked up by session.
    PDECoreReleaseContextArgument(second);
    PMRelease(second);
}

TEST_F(SyncTest, WithoutTicketThePaneStillRuns) {
    DialogFixture dialog;
    // This table has no LoadData or SaveData, so no answer from the pane can replace the core's
    // own result.
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    // Removed after initialization, so only the two calls below run without the ticket.
    PMSessionRemoveDataInSession(dialog.session(), kPMPrintSettingsTicketKey);
    EXPECT_EQ(PDECoreOnSync(context, dialog.session(), false), kPDETicketMissing);
    EXPECT_EQ(PDECoreOnSync(context, dialog.session(), true), kPDETicketMissing);

    // The table is swapped on a living context, and the next call already uses the new one.
    context->vtable = TestPaneVTable();
    EXPECT_EQ(PDECoreOnSync(context, dialog.session(), false), 0);  // the pane's answer replaces it
    // The user's file is written even though there is no ticket to update.
    EXPECT_NE(ReadDict(dialog.userPListPath()), nullptr);
}

TEST(LifeCycle, OpenCloseSummaryTerminate) {
    ResetTestPane();
    DialogFixture dialog;
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTable());
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    // The log checked at the end starts here, without the calls of initialization.
    CurrentTestPane().calls.clear();

    EXPECT_EQ(PDECoreOnOpen(context), 0);
    EXPECT_TRUE(PDECoreIsOpenPDEArgument(dialog.session()));
    EXPECT_FALSE(PDECoreIsEmbededArgument(dialog.session()));  // no frame without a window toolkit
    EXPECT_EQ(PDECoreOnClose(context), 0);
    EXPECT_FALSE(PDECoreIsOpenPDEArgument(dialog.session()));

    CFMutableArrayRef titles, values;
    EXPECT_EQ(PDECoreOnGetSummaryText(context, &titles, &values), 0);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(CFArrayGetCount(titles), 1);
    EXPECT_EQ(CFArrayGetCount(values), 1);
    // On an error the caller gets null for both, not the arrays from the call before or
    // half-filled ones.
    CurrentTestPane().summaryResult = -50;
    EXPECT_EQ(PDECoreOnGetSummaryText(context, &titles, &values), -50);
    EXPECT_EQ(titles, nullptr);
    EXPECT_EQ(values, nullptr);
    // A pane without a GetSummary function is no error: the call returns 0 and an empty array, not
    // null.
    context->vtable = TestPaneVTableWithoutData();
    EXPECT_EQ(PDECoreOnGetSummaryText(context, &titles, &values), 0);
    ASSERT_NE(titles, nullptr);
    EXPECT_EQ(CFArrayGetCount(titles), 0);
    context->vtable = TestPaneVTable();

    EXPECT_EQ(PDECoreOnTerminate(context), 0);
    PDECoreReleaseContext(context);
    // The session no longer leads to a context, so the fixture's destructor later finds none to
    // release.
    EXPECT_EQ(PDECoreGetContextArgument(dialog.session()), nullptr);
    // Comparing the whole log also catches calls too many. GetSummary appears twice for three
    // requests because the table without it was in use for the third, and ReleaseContext appears
    // once although both terminate and release ran.
    EXPECT_EQ(CurrentTestPane().calls,
              (std::vector<std::string>{"OnOpen", "OnUpdate:0", "OnClose", "OnUpdate:0", "GetSummary", "OnUpdate:0",
                                        "GetSummary", "OnUpdate:0", "ReleaseContext"}));
}
