/*
 * Reads and writes print settings through a session's tickets and checks the value handed back
 * along with the error code. The fixture initializes an Output context on the session, because the
 * model dictionary is reached through that context and is not available without it. Tests plant
 * values in the dictionaries the ticket lends, or swap and remove session entries, and then read
 * back through the PDECustom calls. A write has to reach both the model dictionary and the marked
 * PPD, or neither.
 */
#include "PDECustomTicket.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// A dialog whose Output context is initialized on the bundled queue.
class TicketTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    }
    // Looks the ticket up anew at each call. A failed lookup is recorded and gives 0, but does not
    // stop the test.
    PMTicketRef settings() {
        PMTicketRef t = 0;
        EXPECT_EQ(GetTicket(dialog.session(), kPMPrintSettingsTicketKey, &t), 0);
        return t;
    }
    CFMutableDictionaryRef ticketPPD() {
        CFMutableDictionaryRef d;
        EXPECT_EQ(PMTicketGetPPDDict(settings(), &d), 0);
        return d;
    }
    DialogFixture dialog;
    PDECoreContext* context = nullptr;
};
}  // namespace

TEST_F(TicketTest, ModelDictionaryIsCreatedOnceInsideTheTicket) {
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(CFDictionaryGetCount(model), 0);
    // Compares addresses, not contents: a second call must hand out the same dictionary, or
    // changes made through the first would be lost.
    EXPECT_EQ(PDECoreGetModelDictionary(dialog.session()), model);  // the same lent dictionary

    // It lives at Vaq2 / model key / printer identifier, and changes are the ticket's.
    CFDictionarySetValue(model, "Collate", CFSTR("False"));
    CFMutableDictionaryRef item;
    ASSERT_EQ(PMTicketGetCFDictionary(settings(), "Vaq2", &item), 0);
    CFDictionaryRef byModel = CFAsDictionary(CFDictionaryGetValue(item, "Q7R-3"));
    CFDictionaryRef byQueue = CFAsDictionary(CFDictionaryGetValue(byModel, "Q7R-3"));
    ASSERT_NE(byQueue, nullptr);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(byQueue, "Collate"))), "False");

    // Without a context for the session there is no model dictionary.
    DialogFixture other;
    // The other dialog has a session, but no context was created and initialized on it.
    EXPECT_EQ(PDECoreGetModelDictionary(other.session()), nullptr);
}

TEST_F(TicketTest, ReadingSettingsWithTheTrayMediaFallback) {
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    // Sets up the fallback path TrayListSetting / tray / MediaType, one tray entry of the wrong
    // type, and one direct entry for a tray missing from the list.
    CFMutableDictionaryRef tray1 = CFDictionaryCreateMutable();
    CFDictionarySetValue(tray1, "MediaType", CFSTR("Thick1"));
    CFMutableDictionaryRef trays = CFDictionaryCreateMutable();
    CFDictionarySetValue(trays, "Tray1", tray1);
    CFDictionarySetValue(trays, "Tray2", CFSTR("not a dictionary"));
    CFDictionarySetValue(model, "TrayListSetting", trays);
    CFDictionarySetValue(model, "MediaType-Tray3", CFSTR("Recycled"));
    CFDictionarySetValue(model, "Count", CFNumberCreateInt(2));

    // A key with no entry of its own is split after "MediaType-": for "MediaType-Tray1" the rest,
    // "Tray1", picks the tray in the list, and its MediaType gives "Thick1".
    const struct {
        const char* key;
        OSStatus result;
        const char* value;
    } cases[] = {
        {"MediaType-Tray1", 0, "Thick1"},    // from the tray list
        {"mediatype-Tray1", 0, "Thick1"},    // prefix without regard to case
        {"MediaType-Tray3", 0, "Recycled"},  // an entry of its own wins
        {"MediaType-Tray2", -1, nullptr},    // wrong type on the way
        {"MediaType-Tray9", -1, nullptr},
        {"MediaType", -1, nullptr},          // shorter than the prefix
        {"Count", -1, nullptr},              // not a string
        {"Missing", -1, nullptr},
    };
    for (const auto& c : cases) {
        // Not initialized, because the call must set it even when it fails: the null checks below
        // depend on that.
        CFStringRef value;
        EXPECT_EQ(PDECustomGetJobTicketPPDDict(dialog.session(), CFSTR(c.key), &value), c.result) << c.key;
        if (c.value) EXPECT_EQ(CFStringUTF8(value), c.value) << c.key;
        else EXPECT_EQ(value, nullptr) << c.key;
    }
    // Tray1 now has both a direct entry and one in the list, and the direct one must win over
    // "Thick1".
    CFDictionarySetValue(model, "MediaType-Tray1", CFSTR("Own"));
    CFStringRef own;
    EXPECT_EQ(PDECustomGetJobTicketPPDDict(dialog.session(), CFSTR("MediaType-Tray1"), &own), 0);
    EXPECT_EQ(CFStringUTF8(own), "Own");
}

TEST(TicketCopy, OnlyStringsReachThePPDDictionary) {
    CFMutableDictionaryRef source = CFDictionaryCreateMutable();
    CFDictionarySetValue(source, "A", CFSTR("1"));
    CFDictionarySetValue(source, "B", CFNumberCreateInt(2));
    CFDictionarySetValue(source, "C", CFDictionaryCreateMutable());
    CFDictionarySetValue(source, "D", kCFBooleanTrue);
    CFMutableDictionaryRef dest = CFDictionaryCreateMutable();
    CFDictionarySetValue(dest, "A", CFSTR("old"));
    CFDictionarySetValue(dest, "Z", CFSTR("kept"));
    // This is a merge: A changes from "old" to "1", the number, dictionary and boolean are passed
    // over without an error, and Z, which the source lacks, stays.
    EXPECT_EQ(CFDictionaryMapToDictionary(source, dest), 0);
    EXPECT_EQ(CFDictionaryCopyKeys(dest), (std::vector<std::string>{"A", "Z"}));
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(dest, "A"))), "1");
}

TEST(TicketDefaults, PlatformDefaults) {
    SInt32 v = 0;
    EXPECT_TRUE(bGetPMTicketDefault("com.apple.print.PrintSettings.PMLayoutRows", &v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(bGetPMTicketDefault("com.apple.print.PrintSettings.PMLayoutColumns", &v));
    EXPECT_EQ(v, 1);
    // One letter short of a known key, so a lookup by prefix would be caught. An unknown key also
    // sets the value to -1.
    EXPECT_FALSE(bGetPMTicketDefault("com.apple.print.PrintSettings.PMLayoutRow", &v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(bGetPMTicketDefault("", &v));
    EXPECT_FALSE(bGetPMTicketDefault(nullptr, &v));
}

TEST_F(TicketTest, SInt32ReadsFromEitherTicket) {
    ASSERT_EQ(PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMCopies", CFNumberCreateInt(3)), 0);
    SInt32 v = 0;
    EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(dialog.session(),
                                                                "com.apple.print.PrintSettings.PMCopies", &v),
              0);
    EXPECT_EQ(v, 3);
    // A missing key in a ticket that exists is no error; only the value -1 tells the caller. A
    // missing ticket, below, gives the same -1 together with an error code.
    EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPageFormatRef(dialog.session(), "no.such.key", &v), 0);
    EXPECT_EQ(v, -1);
    PMSessionRemoveDataInSession(dialog.session(), kPMPageFormatTicketKey);
    EXPECT_EQ(PDECustomGetJobTicketSInt32DictPMPageFormatRef(dialog.session(), "x", &v), kPDETicketMissing);
    EXPECT_EQ(v, -1);
}

TEST_F(TicketTest, DirectValueWritesTheModelAndMarksThePPD) {
    CFTypeRef data;
    // Confirms that the session has a PPD reference, without which the write below would be
    // refused.
    ASSERT_EQ(PMSessionGetDataFromSession(dialog.session(), kPMPPDReferenceKey, &data), 0);
    ppd_file_t* ppd = static_cast<ppd_file_t*>(PMSessionGetPPD(dialog.session()));
    ASSERT_NE(ppd, nullptr);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Shows the choice is unmarked beforehand, so the mark found later comes from the call.
    EXPECT_FALSE(ppdIsMarked(ppd, "OVInputSlot", "Tray2"));
    EXPECT_EQ(PDECustomSetJobTicketPPDDict(dialog.session(), CFSTR("OVInputSlot"), CFSTR("Tray2")), 0);
    EXPECT_TRUE(ppdIsMarked(ppd, "OVInputSlot", "Tray2"));
#pragma GCC diagnostic pop
    CFStringRef v;
    EXPECT_EQ(PDECustomGetJobTicketPPDDict(dialog.session(), CFSTR("OVInputSlot"), &v), 0);
    EXPECT_EQ(CFStringUTF8(v), "Tray2");

    // Starts non-null, so the null below shows that the call cleared it while still reporting
    // success.
    CFTypeRef root = CFSTR("stale");
    EXPECT_EQ(PDECustomGetJobTicketPPDDictRoot(dialog.session(), CFSTR("OVInputSlot"), &root), 0);
    EXPECT_EQ(root, nullptr);  // not mirrored until a Sync copies the model dictionary

    // Without a session there is nothing to write to, and the call fails.
    EXPECT_EQ(PDECustomSetJobTicketPPDDict(nullptr, CFSTR("OVInputSlot"), CFSTR("Tray1")), -1);
}

TEST(TicketWithoutPPD, NothingWrittenIsNotReportedAsWritten) {
    ResetTestPane();
    DialogFixture dialog;
    PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
    ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    // Taken away only after the context is initialized, so the missing PPD is the one thing that
    // differs from the successful write.
    PMSessionRemoveDataInSession(dialog.session(), kPMPPDReferenceKey);
    EXPECT_EQ(PDECustomSetJobTicketPPDDict(dialog.session(), CFSTR("OVInputSlot"), CFSTR("Tray1")), -1);
    // The refusal leaves no half-done write: the model dictionary does not hold the value either.
    EXPECT_FALSE(CFDictionaryContainsKey(PDECoreGetModelDictionary(dialog.session()), "OVInputSlot"));
}

TEST_F(TicketTest, TicketScopeAnswersTheTicketsAsFirstFoundUntilTheOutermostEnds) {
    PMPrintSession session = dialog.session();
    const PMTicketRef original = settings();
    PMTicketRef pageFormat = 0;
    ASSERT_EQ(GetTicket(session, kPMPageFormatTicketKey, &pageFormat), 0);
    const PMTicketRef replacement = PMTicketCreate();
    // Gives -1 for a failed lookup, so that it cannot pass for one of the tickets compared below.
    const auto found = [&](const char* name) {
        PMTicketRef t = 0;
        const OSStatus err = GetTicket(session, name, &t);
        return err == 0 ? t : PMTicketRef(-1);
    };
    {
        PDECoreTicketScope outer(session);
        EXPECT_EQ(found(kPMPrintSettingsTicketKey), original);
        // Swaps the ticket in the session while the scope is open. The lookup just before has
        // already fixed what the scope answers.
        ASSERT_EQ(PMSessionSetDataInSession(session, kPMPrintSettingsTicketKey, CFNumberCreateInt(replacement)), 0);
        {
            // Neither opening nor closing an inner scope may renew the remembered ticket; only the
            // end of the outer one does.
            PDECoreTicketScope inner(session);
            EXPECT_EQ(found(kPMPrintSettingsTicketKey), original);  // as first found
        }
        EXPECT_EQ(found(kPMPrintSettingsTicketKey), original);  // the outer scope still holds it
        EXPECT_EQ(found(kPMPageFormatTicketKey), pageFormat);
        EXPECT_EQ(GetTicket(session, "NoSuchTicket", nullptr), kPDETicketMissing);  // other names as always
    }
    EXPECT_EQ(found(kPMPrintSettingsTicketKey), replacement);  // looked up again after the scope
    {
        // A session without a context is looked up as always.
        DialogFixture other;
        // With no context on this session the scope has no effect, and the lookup still has to
        // work.
        PDECoreTicketScope none(other.session());
        PMTicketRef t = 0;
        EXPECT_EQ(GetTicket(other.session(), kPMPrintSettingsTicketKey, &t), 0);
        EXPECT_NE(t, 0);
    }
    // The original goes back before the replacement is released, so the session does not name a
    // released ticket in between.
    ASSERT_EQ(PMSessionSetDataInSession(session, kPMPrintSettingsTicketKey, CFNumberCreateInt(original)), 0);
    PMTicketRelease(replacement);
}
