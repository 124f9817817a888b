/*
 * Checks print sessions and the tickets they hold: what a session derives from a queue's PPD,
 * which data it hands out, and how handles behave once released. The fixture writes a generated
 * PPD under a temporary root, creates sessions from it and releases them after the test. Session
 * data leads to ticket handles, and the page format ticket leads on to a paper info ticket, so
 * many checks follow that chain. The plain tests at the end work on tickets and sessions without
 * the fixture, mostly on locking, type errors, nesting and stale references.
 */
#include "Print/PrintSession.h"
#include "System/System.h"
#include "TestSupport.h"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A small but complete queue PPD; the two sheets have different margins so a
// mix-up between them shows.
std::string QueuePPD(const std::string& defaultSize) {
    // The chosen size goes into the four Default lines together, so they agree. An ImageableArea
    // lists left, bottom, right and top from the lower left corner. Letter "12 24 600 780" on 612
    // by 792 therefore has margins of 12 left, 612 - 600 = 12 right, 24 bottom and 792 - 780 = 12
    // top.
    return "*PPD-Adobe: \"4.3\"\n"
           "*FormatVersion: \"4.3\"\n"
           "*FileVersion: \"1.0\"\n"
           "*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n"
           "*PCFileName: \"Q7R3.PPD\"\n"
           "*Manufacturer: \"QUORVEL\"\n"
           "*Product: \"(Q7R-3)\"\n"
           "*ModelName: \"Quorvel Q7R-3\"\n"
           "*ShortNickName: \"Quorvel Q7R-3\"\n"
           "*NickName: \"Quorvel Q7R-3\"\n"
           "*OpenUI *PageSize: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageSize\n"
           "*DefaultPageSize: " + defaultSize + "\n"
           "*PageSize A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageSize Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageSize\n"
           "*OpenUI *PageRegion: PickOne\n"
           "*OrderDependency: 10 AnySetup *PageRegion\n"
           "*DefaultPageRegion: " + defaultSize + "\n"
           "*PageRegion A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
           "*PageRegion Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
           "*CloseUI: *PageRegion\n"
           "*DefaultImageableArea: " + defaultSize + "\n"
           "*ImageableArea A4: \"18 36 577 806\"\n"
           "*ImageableArea Letter: \"12 24 600 780\"\n"
           "*DefaultPaperDimension: " + defaultSize + "\n"
           "*PaperDimension A4: \"595 842\"\n"
           "*PaperDimension Letter: \"612 792\"\n";
}

// Sessions made through open() or track() are released by the fixture, also when a failed
// assertion ends the test early. A test may release one itself before that.
class SessionTest : public testing::Test {
protected:
    // The PPD has to be on disk before the session is created, because the options carry just its
    // path. Repeated calls in one test overwrite the same file, so a loop can go through several
    // PPD texts.
    PMPrintSession open(const std::string& ppdText, std::string* error = nullptr) {
        WriteFile(root.queuePPD("Q7R-3"), ppdText);
        return track(PMCreateSession(options(root.queuePPD("Q7R-3")), error));
    }
    // The flags for print settings and page format keep their defaults here, which give a session
    // both tickets; a test that wants neither clears them itself.
    PMSessionOptions options(const std::string& ppdPath) {
        PMSessionOptions o;
        o.queueName = "Q7R_3";
        o.deviceURI = "lpd://127.0.0.1/Q7R_3";
        o.ppdPath = ppdPath;
        return o;
    }
    PMPrintSession track(PMPrintSession s) {
        sessions.push_back(s);
        return s;
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the temporary root still
        // exists while the sessions go.
        for (PMPrintSession s : sessions) PMRelease(s);  // twice is harmless
    }

    TempRoot root;
    std::vector<PMPrintSession> sessions;
};

TEST_F(SessionTest, PPDReferenceIsTheParsedPPD) {
    // The text starts non-empty so that the check below proves a successful call clears it.
    std::string error = "stale";
    PMPrintSession s = open(QueuePPD("A4"), &error);
    ASSERT_TRUE(PMSessionIsValid(s));
    EXPECT_EQ(error, "");

    CFTypeRef value;
    ASSERT_EQ(PMSessionGetDataFromSession(s, kPMPPDReferenceKey, &value), kPMNoError);
    CFDataRef data = CFAsData(value);
    ASSERT_TRUE(data);
    // The data holds the pointer itself, not the PPD's contents. The size is checked first so that
    // the memcpy can't read past the end, and memcpy makes no demand on the alignment of the
    // bytes.
    ASSERT_EQ(data->bytes.size(), sizeof(void*));
    ppd_file_t* ppd = nullptr;
    std::memcpy(&ppd, data->bytes.data(), sizeof ppd);
    ASSERT_NE(ppd, nullptr);
    // Both ways of asking lead to the same parsed object, not to two parses of one file.
    EXPECT_EQ(ppd, PMSessionGetPPD(s));
    EXPECT_STREQ(ppd->manufacturer, "QUORVEL");
    EXPECT_STREQ(ppd->modelname, "Quorvel Q7R-3");
}

TEST_F(SessionTest, PageFormatFollowsTheDefaultSheet) {
    // Rectangles are top, left, bottom, right, with top counted downwards. The adjusted page has
    // its origin at the imageable corner, and the adjusted paper is the sheet seen from there. For
    // A4 the top margin is 842 - 806 = 36 and the left one 18, so the paper runs from -36, -18 to
    // 842 - 36 = 806 and 595 - 18 = 577. The page measures 806 - 36 = 770 by 577 - 18 = 559.
    struct Case {
        const char* size;
        PMRect paper, adjustedPaper, adjustedPage;
    } cases[] = {
        {"A4", {0, 0, 842, 595}, {-36, -18, 806, 577}, {0, 0, 770, 559}},
        {"Letter", {0, 0, 792, 612}, {-12, -12, 780, 600}, {0, 0, 756, 588}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        PMPrintSession s = open(QueuePPD(c.size));
        // The paper info is reached through the page format ticket, so its handle starts at 0 and
        // is filled in by the next call.
        PMTicketRef pf = PMSessionGetPageFormat(s), paper = 0;
        ASSERT_EQ(PMTicketGetTicket(pf, kPMPaperInfoTicketKey, &paper), kPMNoError);
        // The sheet name is stored under two keys, and both have to follow the PPD's default.
        for (const char* key : {"com.apple.print.PaperInfo.PMPaperName", "com.apple.print.PaperInfo.ppd.PMPaperName"}) {
            CFStringRef name;
            ASSERT_EQ(PMTicketGetCFString(paper, key, &name), kPMNoError) << key;
            EXPECT_EQ(CFStringUTF8(name), c.size) << key;
        }
        // An ASSERT inside this lambda leaves the lambda but not the test, so a missing rectangle
        // doesn't stop the checks of the others.
        auto expectRect = [](PMTicketRef t, const char* key, const PMRect& want) {
            PMRect r{};
            ASSERT_EQ(PMTicketGetPMRect(t, key, &r), kPMNoError) << key;
            EXPECT_EQ(r.top, want.top) << key;
            EXPECT_EQ(r.left, want.left) << key;
            EXPECT_EQ(r.bottom, want.bottom) << key;
            EXPECT_EQ(r.right, want.right) << key;
        };
        expectRect(paper, "com.apple.print.PaperInfo.PMPaperRect", c.paper);
        expectRect(pf, "com.apple.print.PageFormat.PMAdjustedPaperRect", c.adjustedPaper);
        expectRect(pf, "com.apple.print.PageFormat.PMAdjustedPageRect", c.adjustedPage);

        SInt32 orientation = 0, copies = 0;
        EXPECT_EQ(PMTicketGetSInt32(pf, "com.apple.print.PageFormat.PMOrientation", &orientation), kPMNoError);
        EXPECT_EQ(orientation, 1);
        EXPECT_EQ(PMTicketGetSInt32(PMSessionGetPrintSettings(s), "com.apple.print.PrintSettings.PMCopies", &copies),
                  kPMNoError);
        EXPECT_EQ(copies, 1);
    }
}

TEST_F(SessionTest, SessionDataNamesItsTickets) {
    PMPrintSession s = open(QueuePPD("A4"));
    // Under these keys the session data holds a ticket's handle as a number, not the ticket's
    // contents.
    for (const char* key : {kPMPrintSettingsTicketKey, kPMPageFormatTicketKey}) {
        CFTypeRef value;
        SInt32 handle = 0;
        ASSERT_EQ(PMSessionGetDataFromSession(s, key, &value), kPMNoError) << key;
        ASSERT_TRUE(CFNumberGetSInt32(value, &handle)) << key;
        EXPECT_TRUE(PMTicketIsValid(handle)) << key;
    }
    EXPECT_NE(PMSessionGetPrintSettings(s), PMSessionGetPageFormat(s));

    PMSessionOptions bare = options("");
    // Without the two tickets the session is still created. Its data then lacks the key, and the
    // direct getters answer 0, which the ticket calls refuse as a handle.
    bare.withPrintSettings = bare.withPageFormat = false;
    PMPrintSession empty = track(PMCreateSession(bare));
    CFTypeRef value;
    EXPECT_EQ(PMSessionGetDataFromSession(empty, kPMPrintSettingsTicketKey, &value), kPMKeyNotFound);
    EXPECT_EQ(PMSessionGetPrintSettings(empty), 0);
    EXPECT_EQ(PMSessionGetPageFormat(empty), 0);

    // Releasing the session releases its tickets, the paper info with them.
    PMTicketRef pf = PMSessionGetPageFormat(s), paper = 0;
    // Both handles are fetched before the release, since the session can't be asked for them
    // afterwards.
    ASSERT_EQ(PMTicketGetTicket(pf, kPMPaperInfoTicketKey, &paper), kPMNoError);
    PMRelease(s);
    EXPECT_FALSE(PMSessionIsValid(s));
    EXPECT_FALSE(PMTicketIsValid(pf));
    EXPECT_FALSE(PMTicketIsValid(paper));
}

TEST_F(SessionTest, DamagedOrMissingPPDLeavesNoPPD) {
    // The junk-inside case is a complete PPD with control bytes and a stray CloseUI after it, so
    // damage at the very end must be enough to reject the whole file. No half-parsed PPD may
    // remain.
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none: no file at all
    } cases[] = {
        {"garbage", std::string("this is not a PPD\n\x01\x02")},
        {"junk-inside", QueuePPD("A4") + "\x01\x02\x03 junk\n*CloseUI: *PageSize\n"},
        {"empty", std::string()},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own path, so a file left by an earlier case can't stand in for the
        // missing one.
        const std::string path = root.root() + "/etc/cups/ppd/" + c.name + ".ppd";
        if (c.text) WriteFile(path, *c.text);
        std::string error;
        PMPrintSession s = track(PMCreateSession(options(path), &error));
        ASSERT_TRUE(PMSessionIsValid(s));
        EXPECT_EQ(PMSessionGetPPD(s), nullptr);
        CFTypeRef value;
        EXPECT_EQ(PMSessionGetDataFromSession(s, kPMPPDReferenceKey, &value), kPMKeyNotFound);
        // The message has to name the file, whether it is damaged or absent.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // The session is still usable, on A4 defaults.
        PMTicketRef paper = 0;
        ASSERT_EQ(PMTicketGetTicket(PMSessionGetPageFormat(s), kPMPaperInfoTicketKey, &paper), kPMNoError);
        CFStringRef name;
        ASSERT_EQ(PMTicketGetCFString(paper, "com.apple.print.PaperInfo.PMPaperName", &name), kPMNoError);
        EXPECT_EQ(CFStringUTF8(name), "A4");
    }
}

TEST_F(SessionTest, CurrentPrinter) {
    PMPrintSession s = open(QueuePPD("A4"));
    PMPrinter printer = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(s, &printer), kPMNoError);
    EXPECT_EQ(CFStringUTF8(PMPrinterGetID(printer)), "Q7R_3");

    CFURLRef url;
    ASSERT_EQ(PMPrinterCopyDeviceURI(printer, &url), kPMNoError);
    EXPECT_EQ(CFURLGetString(url), "lpd://127.0.0.1/Q7R_3");
    ASSERT_EQ(PMPrinterCopyDescriptionURL(printer, kPMPPDDescriptionType, &url), kPMNoError);
    EXPECT_EQ(CFURLGetFileSystemPath(url), root.queuePPD("Q7R-3"));
    // url still holds the PPD's location from the call before, so the next check proves that a
    // failed call clears the output.
    EXPECT_EQ(PMPrinterCopyDescriptionURL(printer, "PMOtherDescriptionType", &url), kPMInvalidParameter);
    EXPECT_FALSE(url);

    // A valid session without a printer answers kPMNoDefaultPrinter, unlike an invalid session,
    // which answers kPMInvalidParameter. The old printer value must be overwritten with null.
    PMSessionSetNoCurrentPrinter(s);
    EXPECT_EQ(PMSessionGetCurrentPrinter(s, &printer), kPMNoDefaultPrinter);
    EXPECT_EQ(printer, nullptr);
}

TEST(Tickets, CustomDictionariesAreLent) {
    PMTicketRef t = PMTicketCreate();
    CFMutableDictionaryRef mine = CFDictionaryCreateMutable();
    CFDictionarySetValue(mine, "Staple", CFSTR("None"));
    // The final argument locks the item when true; here it stays open to later changes.
    ASSERT_EQ(PMTicketSetCFDictionary(t, "com.quorvel.pde", "com.quorvel.Finishing", mine, false), kPMNoError);
    EXPECT_TRUE(PMTicketContainsItem(t, "com.quorvel.Finishing"));
    EXPECT_FALSE(PMTicketContainsItem(t, "com.quorvel.Output"));

    CFMutableDictionaryRef lent, again;
    ASSERT_EQ(PMTicketGetCFDictionary(t, "com.quorvel.Finishing", &lent), kPMNoError);
    // The change is made through the lent reference and never set back on the ticket. That it
    // shows in the second fetch proves the getter lends the ticket's own dictionary.
    CFDictionarySetValue(lent, "Staple", CFSTR("TopLeft"));
    ASSERT_EQ(PMTicketGetCFDictionary(t, "com.quorvel.Finishing", &again), kPMNoError);
    EXPECT_EQ(lent, again);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(again, "Staple"))), "TopLeft");
    // The ticket keeps its own copy of what it was given.
    CFDictionarySetValue(mine, "Punch", CFSTR("2"));
    EXPECT_FALSE(CFDictionaryContainsKey(again, "Punch"));

    CFMutableDictionaryRef ppd, ppdAgain;
    // A new ticket already answers with an empty PPD dictionary instead of an error, and later
    // calls give that same object, so entries put into it stay with the ticket.
    ASSERT_EQ(PMTicketGetPPDDict(t, &ppd), kPMNoError);
    EXPECT_EQ(CFDictionaryGetCount(ppd), 0);
    CFDictionarySetValue(ppd, "QVStaple", CFSTR("Single"));
    ASSERT_EQ(PMTicketGetPPDDict(t, &ppdAgain), kPMNoError);
    EXPECT_EQ(ppd, ppdAgain);
    PMTicketRelease(t);
}

TEST(Tickets, LockedItemsStay) {
    PMTicketRef t = PMTicketCreate();
    auto dictWith = [](const char* value) {
        CFMutableDictionaryRef d = CFDictionaryCreateMutable();
        CFDictionarySetValue(d, "K", CFSTR(value));
        return d;
    };
    // The lambda returns a string, so it has to use EXPECT: gtest's ASSERT macros work only in
    // functions that return void.
    auto current = [&] {
        CFMutableDictionaryRef d;
        EXPECT_EQ(PMTicketGetCFDictionary(t, "item", &d), kPMNoError);
        return d ? CFStringUTF8(CFAsString(CFDictionaryGetValue(d, "K"))) : std::string("(none)");
    };
    ASSERT_EQ(PMTicketSetCFDictionary(t, "c", "item", dictWith("first"), false), kPMNoError);
    // Replacing an unlocked item succeeds, and this call also locks the new value. From here on
    // "second" must survive further sets, and a refused set must leave it unchanged.
    ASSERT_EQ(PMTicketSetCFDictionary(t, "c", "item", dictWith("second"), true), kPMNoError);
    EXPECT_EQ(current(), "second");
    EXPECT_EQ(PMTicketSetCFDictionary(t, "c", "item", dictWith("third"), false), kPMInvalidParameter);
    EXPECT_EQ(current(), "second");
    EXPECT_EQ(PMTicketSetCFDictionary(t, "c", "item", nullptr, false), kPMInvalidParameter);
    PMTicketRelease(t);
}

TEST(Tickets, TypedGetterErrors) {
    PMTicketRef t = PMTicketCreate();
    // This handle was valid once. It stays stale for the whole test because handle numbers aren't
    // given out again.
    const PMTicketRef gone = PMTicketCreate();
    PMTicketRelease(gone);
    ASSERT_EQ(PMTicketSetValue(t, "int", CFNumberCreateInt(7)), kPMNoError);
    ASSERT_EQ(PMTicketSetValue(t, "real", CFNumberCreateReal(-2.75)), kPMNoError);
    ASSERT_EQ(PMTicketSetValue(t, "text", CFSTR("A4")), kPMNoError);
    ASSERT_EQ(PMTicketSetValue(t, "flag", kCFBooleanTrue), kPMNoError);
    ASSERT_EQ(PMTicketSetPMRect(t, "rect", PMRect{-1, -2, 3, 4}), kPMNoError);
    CFMutableArrayRef shortRect = CFArrayCreateMutable();
    // One number where a rectangle needs four: the value is an array, but too short to convert.
    CFArrayAppendValue(shortRect, CFNumberCreateReal(1));
    ASSERT_EQ(PMTicketSetValue(t, "shortRect", shortRect), kPMNoError);

    enum Getter { SInt32Get, StringGet, NumberGet, BooleanGet, RectGet };
    // Runs one getter and returns just its status; the values are checked separately at the end of
    // the test.
    auto get = [](Getter g, PMTicketRef ticket, const char* key) {
        SInt32 i;
        CFStringRef s;
        CFNumberRef n;
        Boolean b;
        PMRect r;
        switch (g) {
        case SInt32Get: return PMTicketGetSInt32(ticket, key, &i);
        case StringGet: return PMTicketGetCFString(ticket, key, &s);
        case NumberGet: return PMTicketGetCFNumber(ticket, key, &n);
        case BooleanGet: return PMTicketGetBoolean(ticket, key, &b);
        case RectGet: return PMTicketGetPMRect(ticket, key, &r);
        }
        // Reached for a value outside the enum. It gives the lambda a result on that path too,
        // with the same type as the other returns.
        return OSStatus(1);
    };
    // A value of the wrong type gives kPMInvalidValue and an absent key kPMKeyNotFound. Booleans
    // and numbers don't stand in for each other, but an integer getter accepts a real.
    struct Case {
        Getter getter;
        const char* key;
        OSStatus expected;
    } cases[] = {
        {SInt32Get, "int", kPMNoError},       {SInt32Get, "real", kPMNoError},
        {SInt32Get, "text", kPMInvalidValue}, {SInt32Get, "missing", kPMKeyNotFound},
        {StringGet, "text", kPMNoError},      {StringGet, "int", kPMInvalidValue},
        {NumberGet, "real", kPMNoError},      {NumberGet, "flag", kPMInvalidValue},
        {BooleanGet, "flag", kPMNoError},     {BooleanGet, "int", kPMInvalidValue},
        {RectGet, "rect", kPMNoError},        {RectGet, "shortRect", kPMInvalidValue},
        {RectGet, "text", kPMInvalidValue},   {RectGet, "missing", kPMKeyNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get(c.getter, t, c.key), c.expected) << "getter " << c.getter << " key " << c.key;
        // The ticket is checked before the key: even the "missing" rows must answer
        // kPMInvalidTicket for a bad handle.
        for (PMTicketRef bad : {PMTicketRef(0), PMTicketRef(-1), gone})
            EXPECT_EQ(get(c.getter, bad, c.key), kPMInvalidTicket) << "getter " << c.getter << " ticket " << bad;
    }

    SInt32 i = 0;
    EXPECT_EQ(PMTicketGetSInt32(t, "real", &i), kPMNoError);
    // -2.75 becomes -2; rounding down or to the nearest integer would give -3.
    EXPECT_EQ(i, -2);  // reals truncate
    PMRect r{};
    EXPECT_EQ(PMTicketGetPMRect(t, "rect", &r), kPMNoError);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.bottom, 3);
    EXPECT_EQ(r.right, 4);
    PMTicketRelease(t);
}

TEST(Tickets, HandlesAreNeverReused) {
    PMTicketRef a = PMTicketCreate();
    ASSERT_GT(a, 0);
    PMTicketRelease(a);
    PMTicketRef b = PMTicketCreate();
    // The new ticket is created right after the release, when a scheme that recycles numbers would
    // be likely to return the old one. A larger number keeps the stale handle from reaching the
    // new ticket.
    EXPECT_GT(b, a);
    EXPECT_FALSE(PMTicketIsValid(a));
    EXPECT_EQ(PMTicketSetValue(a, "k", CFSTR("v")), kPMInvalidTicket);
    PMTicketRelease(b);
}

TEST(Tickets, SubTicketsAndSnapshot) {
    PMTicketRef parent = PMTicketCreate(), child = PMTicketCreate();
    ASSERT_EQ(PMTicketSetValue(parent, "p", CFNumberCreateInt(1)), kPMNoError);
    ASSERT_EQ(PMTicketSetValue(child, "c", CFSTR("x")), kPMNoError);
    CFMutableDictionaryRef custom = CFDictionaryCreateMutable();
    // The inner dictionary is there for the copy check below: a shallow copy would share it with
    // the ticket.
    CFDictionarySetValue(custom, "nested", CFDictionaryCreateMutable());
    ASSERT_EQ(PMTicketSetCFDictionary(parent, "client", "item", custom, false), kPMNoError);
    ASSERT_EQ(PMTicketSetTicket(parent, "sub", child), kPMNoError);
    // The child already sits under the parent, so this would close a loop; putting a ticket into
    // itself is the shortest such loop. Both are refused, which keeps walks such as the snapshot
    // finite.
    EXPECT_EQ(PMTicketSetTicket(child, "loop", parent), kPMInvalidParameter);
    EXPECT_EQ(PMTicketSetTicket(parent, "self", parent), kPMInvalidParameter);

    // The snapshot sorts its contents into Items, PPDDict, Tickets and Custom, and a sub-ticket
    // appears under Tickets as a snapshot with sections of its own.
    CFDictionaryRef snap = PMTicketCopyDescription(parent);
    ASSERT_TRUE(snap);
    auto at = [](const CFDictionaryRef& d, const char* key) { return CFAsDictionary(CFDictionaryGetValue(d, key)); };
    ASSERT_TRUE(at(snap, "Items"));
    ASSERT_TRUE(at(snap, "PPDDict"));
    // CFEqual compares by value, which is needed because the number on the right is a new object.
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(at(snap, "Items"), "p"), CFNumberCreateInt(1)));
    CFDictionaryRef childSnap = at(at(snap, "Tickets"), "sub");
    ASSERT_TRUE(childSnap);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(at(childSnap, "Items"), "c"))), "x");
    // A deep copy: changing the snapshot leaves the ticket alone.
    CFDictionaryRef nested = at(at(at(snap, "Custom"), "item"), "nested");
    ASSERT_TRUE(nested);
    CFDictionarySetValue(nested, "changed", kCFBooleanTrue);
    CFMutableDictionaryRef lent;
    ASSERT_EQ(PMTicketGetCFDictionary(parent, "item", &lent), kPMNoError);
    // The entry added to the snapshot's inner dictionary must not appear in the ticket's, so the
    // count is still 0.
    EXPECT_EQ(CFDictionaryGetCount(CFAsDictionary(CFDictionaryGetValue(lent, "nested"))), 0);

    EXPECT_FALSE(PMTicketCopyDescription(0));
    PMTicketRelease(parent);
    // The parent took over the child with PMTicketSetTicket, so releasing the parent ends both
    // handles and the test doesn't release the child itself.
    EXPECT_FALSE(PMTicketIsValid(child));
}

TEST(Sessions, InvalidSessionsAndPrintersAnswerErrors) {
    int notASession = 0;
    PMPrintSession released = PMCreateSession(PMSessionOptions{});
    PMRelease(released);
    // Three kinds of bad reference: null, a session already released, and the address of a plain
    // int. The last isn't null, so a null check alone wouldn't catch it.
    for (PMPrintSession s : {PMPrintSession(nullptr), released, reinterpret_cast<PMPrintSession>(&notASession)}) {
        EXPECT_FALSE(PMSessionIsValid(s));
        CFTypeRef value;
        EXPECT_EQ(PMSessionGetDataFromSession(s, kPMPageFormatTicketKey, &value), kPMInvalidParameter);
        EXPECT_EQ(PMSessionSetDataInSession(s, "k", CFSTR("v")), kPMInvalidParameter);
        // This call returns no status; the test is that it comes back without harm. The same goes
        // for PMSessionSetNoCurrentPrinter and PMRelease below.
        PMSessionRemoveDataInSession(s, "k");
        EXPECT_EQ(PMSessionGetPPD(s), nullptr);
        // Starts as a non-null value so that the check after the call shows it was reset.
        PMPrinter printer = reinterpret_cast<PMPrinter>(&notASession);
        EXPECT_EQ(PMSessionGetCurrentPrinter(s, &printer), kPMInvalidParameter);
        EXPECT_EQ(printer, nullptr);
        PMSessionSetNoCurrentPrinter(s);
        EXPECT_EQ(PMSessionGetPrintSettings(s), 0);
        PMRelease(s);
    }
    for (PMPrinter p : {PMPrinter(nullptr), reinterpret_cast<PMPrinter>(&notASession)}) {
        EXPECT_FALSE(PMPrinterGetID(p));
        CFURLRef url;
        EXPECT_EQ(PMPrinterCopyDeviceURI(p, &url), kPMInvalidParameter);
        EXPECT_EQ(PMPrinterCopyDescriptionURL(p, kPMPPDDescriptionType, &url), kPMInvalidParameter);
    }
}

TEST(Sessions, PrinterOfAReleasedSessionIsStale) {
    PMPrintSession s = PMCreateSession(PMSessionOptions{"Q7R_3", "lpd://h/q", "", true, true});
    PMPrinter printer = nullptr;
    ASSERT_EQ(PMSessionGetCurrentPrinter(s, &printer), kPMNoError);
    PMRelease(s);
    // A printer lives no longer than its session. The kept reference isn't null, yet it must give
    // no ID rather than the old queue name.
    EXPECT_FALSE(PMPrinterGetID(printer));
    CFURLRef url;
    EXPECT_EQ(PMPrinterCopyDeviceURI(printer, &url), kPMInvalidParameter);
}

}  // namespace
