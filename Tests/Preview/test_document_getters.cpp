// The document and feature getters: platform ticket keys, model-dictionary
// settings with their PPD fallbacks, and the flags of the ticket's PPD
// dictionary.
#include "PDEDocumentGetters.h"

#include "PDECustomTicket.h"
#include "System/System.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Checks the getters that turn print tickets, the model dictionary and the PPD into plain values
// and flags. The fixture initializes a context on a print session; the tests then write ticket
// entries or model settings, call a getter and compare both its status and its out value, because
// some getters write a value even when they answer an error. Feature values come from the model
// dictionary first, and for many of them the PPD's default stands behind it. A second fixture uses
// a PPD that lacks some of these options, which shows what is left when both are silent.
struct SystemVersion {
    explicit SystemVersion(SInt32 v) { PFSetSystemVersion(v); }
    // Puts back the fixed 0x1049, not the value found before, so a guard inside another would end
    // the outer one's effect early. Being a destructor, it also runs when an ASSERT leaves the
    // test.
    ~SystemVersion() { PFSetSystemVersion(0x1049); }
};

// A dialog whose context is initialized on a queue of the given PPD.
class GettersTest : public ::testing::Test {
protected:
    explicit GettersTest(const std::string& ppd = "") : dialog(ppd) {}
    // The order matters: the pane's shared state is cleared first, the context is created and
    // initialized with the session, and then the session's model dictionary is fetched. A failed
    // ASSERT here makes googletest skip the test body, so the tests may use model without a check.
    void SetUp() override {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
        model = PDECoreGetModelDictionary(dialog.session());
        ASSERT_NE(model, nullptr);
    }
    PMPrintSession session() const { return dialog.session(); }
    PMTicketRef ticket(const char* name) const {
        PMTicketRef t = 0;
        EXPECT_EQ(GetTicket(dialog.session(), name, &t), 0);
        return t;
    }
    PMTicketRef settings() const { return ticket(kPMPrintSettingsTicketKey); }
    PMTicketRef pageFormat() const { return ticket(kPMPageFormatTicketKey); }
    // Changes the ticket when it has no paper information: a new sub-ticket is made and attached.
    // A test that needs the sub-ticket to be absent has to make its check before this call.
    PMTicketRef paperInfo(PMTicketRef parent) const {
        PMTicketRef info = 0;
        if (PMTicketGetTicket(parent, kPMPaperInfoTicketKey, &info) != 0) {
            info = PMTicketCreate();
            EXPECT_EQ(PMTicketSetTicket(parent, kPMPaperInfoTicketKey, info), 0);
        }
        return info;
    }
    // A null value removes the key, so that the getters fall back to the PPD's default.
    void set(const char* key, const char* value) {
        if (value) CFDictionarySetValue(model, key, CFSTR(value));
        else CFDictionaryRemoveValue(model, key);
    }
    // Rows and columns are written even when the layout is off, which lets a test show that the
    // flag alone decides whether they count.
    void setNup(bool on, SInt32 rows, SInt32 columns) {
        PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMLayoutNUp", CFBooleanCreate(on));
        PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMLayoutRows", CFNumberCreateInt(rows));
        PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMLayoutColumns", CFNumberCreateInt(columns));
    }
    void setOrientation(SInt32 o) {
        PMTicketSetValue(pageFormat(), "com.apple.print.PageFormat.PMOrientation", CFNumberCreateInt(o));
    }

    DialogFixture dialog;
    PDECoreContext* context = nullptr;
    CFMutableDictionaryRef model;
};

class BareGettersTest : public GettersTest {
protected:
    BareGettersTest() : GettersTest(FixturePath("PPD/CustomSizeBare.ppd")) {}
};

using Getter = std::function<OSStatus(PMPrintSession, SInt32*)>;
}  // namespace

TEST_F(GettersTest, PaperRectIsInPointsAtTheTicketsResolution) {
    PMTicketRef info = paperInfo(pageFormat());
    // At 300 units per inch, 3300 units are 3300 * 72 / 300 = 792 points and 2550 are 612. The
    // horizontal resolution scales both directions: spoiling it below leaves the bottom edge
    // unscaled too.
    ASSERT_EQ(PMTicketSetPMRect(info, "com.apple.print.PageFormat.PMAdjustedPaperRect", PMRect{0, 0, 3300, 2550}), 0);
    PMTicketSetValue(pageFormat(), "com.apple.print.PageFormat.PMHorizontalRes", CFNumberCreateReal(300));
    PMRect r{};
    ASSERT_EQ(GetDocumentPaperRect(session(), &r), 0);
    EXPECT_DOUBLE_EQ(r.top, 0);
    EXPECT_DOUBLE_EQ(r.left, 0);
    EXPECT_DOUBLE_EQ(r.bottom, 792);
    EXPECT_DOUBLE_EQ(r.right, 612);

    // A resolution that is no positive number leaves the rectangle as read.
    for (CFTypeRef res : {CFTypeRef(CFNumberCreateReal(0)), CFTypeRef(CFSTR("300"))}) {
        // Zero cannot be divided by, and the text "300" is not converted to a number; neither is
        // reported as an error.
        PMTicketSetValue(pageFormat(), "com.apple.print.PageFormat.PMHorizontalRes", res);
        ASSERT_EQ(GetDocumentPaperRect(session(), &r), 0);
        EXPECT_DOUBLE_EQ(r.bottom, 3300);
        EXPECT_DOUBLE_EQ(r.right, 2550);
    }
    EXPECT_EQ(GetDocumentPaperRect(session(), nullptr), -50);

    // A rectangle of the wrong shape is the ticket's error; the out value stays.
    PMTicketSetValue(info, "com.apple.print.PageFormat.PMAdjustedPaperRect", CFSTR("0 0 10 10"));
    r = PMRect{1, 2, 3, 4};
    EXPECT_EQ(GetDocumentPaperRect(session(), &r), -30892);
    EXPECT_DOUBLE_EQ(r.right, 4);
}

TEST_F(GettersTest, PagesPerSheetAndLayoutDirection) {
    const struct {
        bool nup;
        SInt32 rows, columns;
        SInt32 faces;
    } cases[] = {
        {true, 2, 3, 6},
        {false, 2, 3, 1},
        {true, 1, 2, 2},
        {true, 4, 4, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        // The product of rows and columns counts while the flag is on: 2 by 3 gives 6. With the
        // flag off the same 2 by 3 gives 1.
        setNup(c.nup, c.rows, c.columns);
        SInt32 faces = -7;
        EXPECT_EQ(GetNupFaces(session(), &faces), 0);
        EXPECT_EQ(faces, c.faces);
    }
    // Columns that cannot be read: the rows, and the ticket's error.
    setNup(true, 3, 1);
    PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMLayoutColumns", CFSTR("two"));
    SInt32 faces = 0;
    // The out value holds the rows although the columns failed, so here an error does not mean an
    // untouched value.
    EXPECT_EQ(GetNupFaces(session(), &faces), -30892);
    EXPECT_EQ(faces, 3);

    SInt32 direction = 0;
    EXPECT_EQ(GetNupLayout(session(), &direction), -9589);  // a fresh ticket has none
    EXPECT_EQ(direction, 1);
    PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMLayoutDirection", CFNumberCreateInt(5));
    EXPECT_EQ(GetNupLayout(session(), &direction), 0);
    EXPECT_EQ(direction, 5);
}

TEST_F(GettersTest, BordersCopiesAndOrientation) {
    UInt32 border = 99;
    EXPECT_EQ(GetBorderType(session(), &border), -1);  // no border flag
    PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMBorderType", CFNumberCreateInt(2));
    PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMBorder", kCFBooleanFalse);
    // A border type alone is not enough; the flag must be present and true, and until then the out
    // value keeps its 99.
    EXPECT_EQ(GetBorderType(session(), &border), -1);
    EXPECT_EQ(border, 99u);
    PMTicketSetValue(settings(), "com.apple.print.PrintSettings.PMBorder", kCFBooleanTrue);
    EXPECT_EQ(GetBorderType(session(), &border), 0);
    EXPECT_EQ(border, 2u);

    SInt32 copies = 0;
    EXPECT_EQ(GetNumberOfCopies(session(), &copies), 0);
    EXPECT_EQ(copies, 1);
    SInt32 orientation = 0;
    EXPECT_EQ(GetDocumentOrientation(session(), &orientation), 0);
    EXPECT_EQ(orientation, 1);
    PMTicketSetValue(pageFormat(), "com.apple.print.PageFormat.PMOrientation", CFSTR("landscape"));
    orientation = 7;
    EXPECT_EQ(GetDocumentOrientation(session(), &orientation), -30892);
    EXPECT_EQ(orientation, 7);
}

TEST_F(GettersTest, FitToPageOnlyFromTiger) {
    EXPECT_FALSE(IsDocumentUseFitToPage(session()));
    PMTicketSetValue(settings(), "com.apple.print.PageToPaperMappingType", CFNumberCreateInt(1));
    EXPECT_FALSE(IsDocumentUseFitToPage(session()));
    PMTicketSetValue(settings(), "com.apple.print.PageToPaperMappingType", CFNumberCreateInt(2));
    EXPECT_TRUE(IsDocumentUseFitToPage(session()));
    // The ticket still says 2, so the version alone turns the answer. The guard lasts to the end
    // of the test.
    SystemVersion panther(0x103F);
    EXPECT_FALSE(IsDocumentUseFitToPage(session()));
}

TEST_F(GettersTest, PaperNames) {
    PMTicketRef info = paperInfo(pageFormat());
    PMTicketSetValue(info, "com.apple.print.PaperInfo.PMPaperName", CFSTR("iso-a4"));
    PMTicketSetValue(info, "com.apple.print.PaperInfo.ppd.PMPaperName", CFSTR("Custom.1"));
    CFStringRef name;
    Boolean custom = true;
    ASSERT_EQ(GetDocumentPaperName(session(), &name, &custom), 0);
    EXPECT_EQ(CFStringUTF8(name), "iso-a4");
    EXPECT_FALSE(custom);

    PMTicketSetValue(info, "com.apple.print.PaperInfo.PMPaperName", CFNumberCreateInt(4));
    EXPECT_EQ(GetDocumentPaperName(session(), &name, &custom), -30892);

    // Before 10.4 the PPD's name goes through the custom paper list.
    WriteFile(dialog.root().userPrefs() + "/com.apple.print.custompapers.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>Custom.1</key>"
              "<dict><key>name</key><string>My Card</string></dict></dict></plist>\n");
    {
        SystemVersion panther(0x1039);
        // The PPD's key holds "Custom.1", which is looked up in the file just written and replaced
        // by the name "My Card". The number left in the other key does no harm while the PPD's key
        // is there.
        ASSERT_EQ(GetDocumentPaperName(session(), &name, &custom), 0);
        EXPECT_EQ(CFStringUTF8(name), "My Card");
        EXPECT_TRUE(custom);
        // Without the PPD's key the other one is read; a number there is not a name.
        PMTicketRef bare = PMTicketCreate();
        PMTicketSetTicket(pageFormat(), kPMPaperInfoTicketKey, bare);
        EXPECT_EQ(GetDocumentPaperName(session(), &name, &custom), -9589);
        PMTicketSetValue(bare, "com.apple.print.PaperInfo.PMPaperName", CFSTR("Letter"));
        ASSERT_EQ(GetDocumentPaperName(session(), &name, &custom), 0);
        EXPECT_EQ(CFStringUTF8(name), "Letter");
        EXPECT_FALSE(custom);
        // The destination name is not read before 10.4.
        EXPECT_EQ(GetDestinationPaperName(session(), &name), 0);
        EXPECT_EQ(name, nullptr);
    }

    // The destination: the print settings' paper information.
    EXPECT_EQ(GetDestinationPaperName(session(), &name), -9589);  // no sub-ticket
    PMTicketRef dest = paperInfo(settings());
    // The sub-ticket now exists but is empty; a missing key gives the same error as a missing
    // sub-ticket.
    EXPECT_EQ(GetDestinationPaperName(session(), &name), -9589);
    PMTicketSetValue(dest, "com.apple.print.PaperInfo.PMPaperName", CFNumberCreateInt(1));
    EXPECT_EQ(GetDestinationPaperName(session(), &name), -30892);
    PMTicketSetValue(dest, "com.apple.print.PaperInfo.PMPaperName", CFSTR("A3"));
    ASSERT_EQ(GetDestinationPaperName(session(), &name), 0);
    EXPECT_EQ(CFStringUTF8(name), "A3");
}

TEST_F(GettersTest, FeatureValuesMapExactlyWithThePPDDefaultsBehind) {
    const struct {
        const char* name;
        Getter getter;
        const char* key;
        const char* value;  // none: the PPD default decides
        // Matching is exact, and an unknown string still answers status 0: "secure" gives 0, while
        // "on" gives -1 where "On" gives 1. Which value stands for no match depends on the getter.
        SInt32 out;
        OSStatus answer;
    } cases[] = {
        {"OutputMethod", GetOutputMethod, "OutputMethod", "StorePrint", 3, 0},
        {"OutputMethod", GetOutputMethod, "OutputMethod", "AuthPrint", 6, 0},
        {"OutputMethod", GetOutputMethod, "OutputMethod", "secure", 0, 0},
        {"OutputMethod", GetOutputMethod, "OutputMethod", nullptr, 0, 0},
        {"StapleOption", GetStapleOption, "StapleOption", "1StapleRight", 2, 0},
        {"StapleOption", GetStapleOption, "StapleOption", "2Staples", 3, 0},
        {"StapleOption", GetStapleOption, "StapleOption", "CenterStaple", 0, 0},
        {"PunchOption", GetPunchOption, "PunchOption", "4holes", 3, 0},
        {"PunchOption", GetPunchOption, "PunchOption", nullptr, 0, 0},
        {"2in1", Get2in1Type, "Combination", "2repeatreU", 5, 0},
        {"2in1", Get2in1Type, "Combination", "2x2", 0, 0},
        {"Poster", GetPosterType, "Combination", "3x3", 3, 0},
        {"Poster", GetPosterType, "Combination", "2in1", 0, 0},
        {"Bind", GetBindPosition, "Binding", "RightBinding", 1, 0},
        {"Bind", GetBindPosition, "Binding", "TopBinding", 2, 0},
        {"Bind", GetBindPosition, "Binding", nullptr, 0, 0},
        {"Duplex", GetDuplexType, "OVDuplex", "Double", 1, 0},
        {"Duplex", GetDuplexType, "OVDuplex", "Booklet", 0, 0},
        {"Booklet", GetBookletType, "OVDuplex", "BookletU", 1, 0},
        {"Booklet", GetBookletType, "OVDuplex", "BookletD", 2, 0},
        {"Booklet", GetBookletType, "OVDuplex", "BookletR", 3, 0},
        {"Booklet", GetBookletType, "OVDuplex", "BookletL", 4, 0},
        {"Booklet", GetBookletType, "OVDuplex", "Double", 0, 0},
        {"Hide", GetJimonModeHideOption, "JimonModeHideOption", "On", 1, 0},
        {"Hide", GetJimonModeHideOption, "JimonModeHideOption", "on", -1, 0},
        {"Hide", GetJimonModeHideOption, "JimonModeHideOption", nullptr, 0, 0},
        {"CopyGuard", GetCopyProtect, "CopyProtectSet", "True", 1, 0},
        {"CopyGuard", GetCopyProtect, "CopyProtectSet", "False", 0, 0},
        {"CopyGuard", GetCopyProtect, "CopyProtectSet", "true", 0, 0},
        {"Account", GetAccountTrack, "OVSection", "True", 1, 0},
        {"Account", GetAccountTrack, "OVSection", nullptr, 0, 0},
        {"Auth", GetAuthentication, "OVAuthentication", "True", 1, 0},
        {"Auth", GetAuthentication, "OVAuthentication", nullptr, 0, 0},
        {"Image", GetOriginalImageType, "OriginalImageType", "Photo", 4, 0},
        {"Image", GetOriginalImageType, "OriginalImageType", "Custom", 2, 0},
        {"Image", GetOriginalImageType, "OriginalImageType", "Web", 7, 0},
        {"Image", GetOriginalImageType, "OriginalImageType", "Graph", -1, 0},
        {"Image", GetOriginalImageType, "OriginalImageType", nullptr, 0, 0},
        {"Colour", GetSelectColor, "SelectColor", "ColorFixed", 0, 0},
        {"Colour", GetSelectColor, "SelectColor", "Color", 1, 0},
        {"Colour", GetSelectColor, "SelectColor", "Grayscale", 2, 0},
        {"Colour", GetSelectColor, "SelectColor", nullptr, 2, -1},  // "Auto" from the PPD
    };
    // Some keys serve two getters: "OVDuplex" holds both duplex and booklet choices, and
    // "Combination" both 2in1 and poster ones. A getter answers 0 for a value meant for the other,
    // so "Double" is duplex 1 and booklet 0. The key is cleared after each row to keep its value
    // from reaching the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.value ? c.value : "(PPD)"));
        set(c.key, c.value);
        SInt32 out = -99;
        // In the last row the PPD's "Auto" gives -1 together with 2, the value of "Grayscale", so
        // the status is needed to tell the two apart.
        EXPECT_EQ(c.getter(session(), &out), c.answer);
        EXPECT_EQ(out, c.out);
        set(c.key, nullptr);
    }

    // A setting that is not a string falls back to the PPD.
    CFDictionarySetValue(model, "OutputMethod", CFNumberCreateInt(3));
    SInt32 out = -99;
    EXPECT_EQ(GetOutputMethod(session(), &out), 0);
    EXPECT_EQ(out, 0);

    // The check boxes.
    const struct {
        Boolean (*getter)(PMPrintSession);
        const char* key;
    } flags[] = {{bGetStaple, "StapleSet"}, {bGetPunch, "PunchSet"}, {bGetPosterBorder, "OVBorderLine"}};
    for (const auto& f : flags) {
        SCOPED_TRACE(f.key);
        EXPECT_FALSE(f.getter(session()));
        set(f.key, "True");
        EXPECT_TRUE(f.getter(session()));
        set(f.key, "TRUE");
        // These getters answer a plain Boolean, so a missing key and a different spelling look the
        // same to the caller.
        EXPECT_FALSE(f.getter(session()));
    }
}

TEST_F(GettersTest, FoldAndCentreStaple) {
    SInt32 fold = -9;
    EXPECT_EQ(GetFold(session(), &fold), 0);  // "None" from the PPD
    EXPECT_EQ(fold, 0);
    const struct {
        const char* staple;
        const char* fold;
        // A centre staple decides first: it gives 1 with or without "HalfFold", while "HalfFold"
        // alone gives 5. Other staples leave the fold its own value, as "2Staples" with "ZFold1"
        // gives 2.
        SInt32 out;
    } cases[] = {
        {"CenterStaple", "HalfFold", 1}, {"CenterStaple", nullptr, 1}, {"2Staples", "ZFold1", 2},
        {nullptr, "ZFold2", 3},          {nullptr, "Stitch", 4},       {nullptr, "HalfFold", 5},
        {nullptr, "TriFold", 6},         {nullptr, "halffold", 0},
    };
    for (const auto& c : cases) {
        set("StapleOption", c.staple);
        set("Fold", c.fold);
        EXPECT_EQ(GetFold(session(), &fold), 0);
        EXPECT_EQ(fold, c.out) << (c.staple ? c.staple : "-") << " " << (c.fold ? c.fold : "-");
    }
    set("Fold", nullptr);
    // This follows the entry in the model dictionary: with "Fold" removed it answers false,
    // although GetFold still succeeds from the PPD's default.
    EXPECT_FALSE(bIsProvidedFoldArgument(session()));
    set("Fold", "ZFold1");
    EXPECT_TRUE(bIsProvidedFoldArgument(session()));
}

TEST_F(GettersTest, LongAndShortEdgeBindingFollowTheSheet) {
    const struct {
        const char* binding;
        SInt32 rows, columns, orientation;
        // 0 is the left edge and 2 the top. An upright sheet has its long edge at the left, a
        // landscape sheet at the top. Orientations 1 and 3 are upright, 2 and 4 landscape, and
        // 2-up and 6-up turn the sheet once more. "Long" at 1 by 2 with orientation 1 is therefore
        // a landscape sheet and gives 2; with orientation 2 it is upright again and gives 0.
        SInt32 out;
    } cases[] = {
        {"Long", 1, 2, 1, 2},  {"Long", 1, 2, 2, 0},  {"Long", 2, 2, 1, 0},  {"Long", 2, 2, 4, 2},
        {"Long", 2, 3, 3, 2},  {"Short", 1, 2, 1, 0}, {"Short", 1, 2, 2, 2}, {"Short", 1, 1, 1, 2},
        {"Short", 1, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.binding) + " " + std::to_string(c.rows * c.columns) + " up, orientation " +
                     std::to_string(c.orientation));
        set("Binding", c.binding);
        setNup(true, c.rows, c.columns);
        setOrientation(c.orientation);
        SInt32 out = -9;
        EXPECT_EQ(GetBindPosition(session(), &out), 0);
        EXPECT_EQ(out, c.out);
    }
    // An orientation that cannot be read leaves the binding at the left.
    set("Binding", "Short");
    setNup(false, 1, 1);
    PMTicketSetValue(pageFormat(), "com.apple.print.PageFormat.PMOrientation", CFSTR("up"));
    SInt32 out = -9;
    EXPECT_EQ(GetBindPosition(session(), &out), 0);
    // An upright orientation would give 2 for this "Short" binding on a single page, so the 0 is
    // the fallback and not a computed result.
    EXPECT_EQ(out, 0);
}

TEST_F(GettersTest, BookletBindingComesFromTheModelDictionaryOnly) {
    set("OVDuplex", "Booklet");
    SInt32 type = 0;
    set("Binding", "RightBinding");
    // A plain "Booklet" names no direction, so the binding supplies it: right gives 3 like
    // "BookletR", top gives 1 like "BookletU", and no binding gives 4 like "BookletL".
    GetBookletType(session(), &type);
    EXPECT_EQ(type, 3);
    set("Binding", "TopBinding");
    GetBookletType(session(), &type);
    EXPECT_EQ(type, 1);
    set("Binding", nullptr);  // the PPD's default is not asked
    GetBookletType(session(), &type);
    EXPECT_EQ(type, 4);
}

TEST_F(GettersTest, WatermarkAndOverlayFlagsOfTheTicketsPPDDictionary) {
    CFMutableDictionaryRef ppdDict;
    ASSERT_EQ(PMTicketGetPPDDict(settings(), &ppdDict), 0);
    EXPECT_FALSE(bGetWMark(session()));  // the PPD's default "False"
    EXPECT_FALSE(bIsProvidedWMarkArgument(session()));
    CFDictionarySetValue(ppdDict, "WaterMarkEnable", CFSTR("True"));
    CFDictionarySetValue(ppdDict, "FormEnable", CFNumberCreateInt(1));
    EXPECT_TRUE(bGetWMark(session()));
    EXPECT_TRUE(bIsProvidedWMarkArgument(session()));
    EXPECT_FALSE(bGetForm(session()));  // an entry that is not a string is not "True"
    // Provided means that the entry exists, whatever its type, while the flag needs the string
    // "True".
    EXPECT_TRUE(bIsProvidedFormArgument(session()));
    // The model dictionary does not count for these.
    set("FormEnable", "True");
    CFDictionaryRemoveValue(ppdDict, "FormEnable");
    EXPECT_FALSE(bGetForm(session()));
    EXPECT_FALSE(bIsProvidedFormArgument(session()));
    // Nothing in this test sets "Combination", and with the bare PPD the answer is false, so it
    // follows the PPD.
    EXPECT_TRUE(bIsProvided2in1Argument(session()));
}

TEST_F(BareGettersTest, WithoutThePPDOptionsTheGettersAnswerTheirDefaults) {
    const struct {
        const char* name;
        Getter getter;
        // The pair differs by getter: some report the missing option with -1 and still write 0,
        // some write -1 as well, and the staple, booklet and binding getters answer 0 with
        // success.
        SInt32 out;
        OSStatus answer;
    } cases[] = {
        {"OutputMethod", GetOutputMethod, 0, -1},   {"Fold", GetFold, 0, -1},
        {"Staple", GetStapleOption, 0, 0},          {"Hide", GetJimonModeHideOption, -1, -1},
        {"CopyGuard", GetCopyProtect, -1, -1},      {"Account", GetAccountTrack, -1, -1},
        {"Auth", GetAuthentication, -1, -1},        {"Image", GetOriginalImageType, -1, -1},
        {"Booklet", GetBookletType, 0, 0},          {"Bind", GetBindPosition, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SInt32 out = -99;
        EXPECT_EQ(c.getter(session(), &out), c.answer);
        EXPECT_EQ(out, c.out);
    }
    // A default that names no choice: the first choice ("Color").
    SInt32 colour = -99;
    EXPECT_EQ(GetSelectColor(session(), &colour), -1);
    EXPECT_EQ(colour, 1);
    EXPECT_FALSE(bIsProvided2in1Argument(session()));
    EXPECT_FALSE(bGetWMark(session()));
}

TEST_F(BareGettersTest, CustomSizesWithinThePPDsLimits) {
    const struct {
        // A PMRect lists top, left, bottom and right, so on an upright sheet bottom minus top is
        // the length and right minus left the width. The rows put the width between 200 and 900
        // and the length between 300 and 1300.
        PMRect rect;
        SInt32 orientation;
        bool within;
    } cases[] = {
        {{0, 0, 300, 200}, 1, true},     // the smallest custom size, bounds included
        {{0, 0, 1300, 900}, 1, true},    // the largest
        {{0, 0, 299, 200}, 1, false},    // too short
        {{0, 0, 200, 300}, 1, false},    // upright: width 300, length 200
        {{0, 0, 200, 300}, 2, true},     // landscape swaps the sides
        {{0, 0, 900, 1300}, 4, true},
        {{-10, -20, 290, 180}, 3, true}, // edges may lie either side of the origin
        {{0, 0, 1301, 900}, 1, false},
    };
    for (const auto& c : cases) {
        // Orientation 4 swaps the sides first: bottom 900 and right 1300 become width 900 and
        // length 1300, which just fits. Orientation 3 is treated like 1: 290 - (-10) is a length
        // of 300 and 180 - (-20) a width of 200.
        EXPECT_EQ(IsCustomPaperSizeWithinRange(session(), &c.rect, c.orientation), c.within)
            << c.rect.bottom << "x" << c.rect.right << " orientation " << c.orientation;
    }
    EXPECT_FALSE(IsCustomPaperSizeWithinRange(session(), nullptr, 1));
}
