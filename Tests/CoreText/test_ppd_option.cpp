/*
 * Opens print sessions on queues with fixture PPDs and compares the option records, lookups and
 * arrays built from them with known keywords and translations. Each test takes the ppd_file_t from
 * its session and hands it to the functions under test. Created records are held by
 * PPDUIOptionPtr, while the fixed-buffer ones are cleared by hand. Marks live in the ppd_file_t,
 * and a record only copies them when it is set up, so it must be set up again to show a new mark.
 * The last test adds a dialog context, because there a choice is written to the model dictionary
 * as well as marked in the PPD.
 */
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace {
// A print session on a queue whose PPD is one of the fixtures.
struct PPDSession {
    // The member's null initializer runs before this body, so if the lookup writes nothing, ppd
    // stays null for the tests to assert on. The pointer comes from the dialog's session and
    // nothing here closes it, so use it only while dialog is alive.
    explicit PPDSession(const std::string& ppdPath) : dialog(ppdPath) {
        GetPPDReference(dialog.session(), &ppd);
    }
    DialogFixture dialog;
    ppd_file_t* ppd = nullptr;
};

// Null reads as "(none)", which keeps a missing string apart from an empty one in comparisons and
// failure messages.
std::string Text(const CFStringRef& s) { return s ? s->text : "(none)"; }

using OptionPtr = PPDUIOptionPtr;

void MarkChoice(ppd_file_t* ppd, const char* option, const char* choice) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ppdMarkOption(ppd, option, choice);
#pragma GCC diagnostic pop
}
}  // namespace

// Each fixture holds the same options, translated in its LanguageEncoding.
TEST(PPDOption, TextsComeOutRightInEveryLanguageEncoding) {
    // Many of the texts hold characters that a wrong decoding would spoil. The euro sign and the
    // ellipsis of the WindowsANSI fixture, for example, have no place in ISO Latin 1, so reading
    // that file as Latin 1 would fail here.
    const struct {
        const char* fixture;
        CFStringEncoding encoding;
        const char* pageSize;
        const char* a4Wide;
        const char* postcard;
        const char* thick;
        const char* quality;
        const char* fine;
    } cases[] = {
        {"PPD/Encoding-ISOLatin1.ppd", kCFStringEncodingISOLatin1, "Taille du papier", "A4 élargi", "Carte postale",
         "Épais", "Qualité", "Très fine"},
        {"PPD/Encoding-WindowsANSI.ppd", kCFStringEncodingWindowsLatin1, "Paper Size", "A4 Wide – €", "Postcard…",
         "Thick Œuvre", "Quality", "Fine ™"},
        {"PPD/Encoding-JIS83RKSJ.ppd", kCFStringEncodingMacJapanese, "用紙サイズ", "A4ワイド", "はがき", "厚紙",
         "画質", "高精細"},
        {"PPD/Encoding-UTF8.ppd", kCFStringEncodingUTF8, "Papiergröße", "A4 breit", "Postkarte",
         "Dickes Papier 厚紙", "Qualität", "Sehr fein ✓"},
        {"PPD/Encoding-None.ppd", kCFStringEncodingMacRoman, "Papiergröße", "A4 breit …", "Postkarte",
         "Dickes Papier •", "Qualität", "Sehr fein ™"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        PPDSession s(FixturePath(c.fixture));
        ASSERT_NE(s.ppd, nullptr);
        // Starting from the invalid id shows that the function really wrote a result.
        CFStringEncoding encoding = kCFStringEncodingInvalidId;
        GetCFStringEncodingFromPPD(s.ppd, &encoding);
        EXPECT_EQ(encoding, c.encoding);

        OptionPtr pageSize(CreatePPDUIOption(s.ppd, "PageSize"));
        ASSERT_NE(pageSize, nullptr);
        // The keyword stays the same in each fixture; only the text is translated.
        EXPECT_EQ(Text(pageSize->keyword), "PageSize");
        EXPECT_EQ(Text(pageSize->text), c.pageSize);
        // An assertion, not an expectation, because items[0] and items[3] are read below.
        ASSERT_EQ(pageSize->itemCount, 4);
        EXPECT_EQ(Text(pageSize->items[0].keyword), "A4Wide");
        EXPECT_EQ(Text(pageSize->items[0].text), c.a4Wide);
        EXPECT_EQ(Text(pageSize->items[3].text), c.postcard);
        // The two lookups are inverses: keyword to translated text, then translated text back to
        // keyword.
        EXPECT_EQ(Text(PPDUIOptionKeyToAlias(pageSize.get(), CFSTR("Postcard"))), c.postcard);
        EXPECT_EQ(Text(PPDUIOptionAliasToKey(pageSize.get(), CFSTR(c.a4Wide))), "A4Wide");

        OptionPtr media(CreatePPDUIOptionWithCFKey(s.ppd, CFSTR("MediaType")));
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(Text(PPDUIOptionIndexToAlias(media.get(), 1)), c.thick);
        EXPECT_EQ(Text(PDECustomGetPPDAliasKey(CFSTR("Quality"), s.ppd)), c.quality);
        // "fine" finds the choice "Fine", so case is ignored when matching keywords.
        EXPECT_EQ(Text(PDECustomGetPPDAliasItem(CFSTR("Quality"), CFSTR("fine"), s.ppd)), c.fine);
        // Items point back at their record, so they must refer to the address the caller holds and
        // not to a temporary used while filling it.
        for (const PPDUIOptionItem& item : media->items) EXPECT_EQ(item.owner, media.get());

        // The fixed-buffer form keeps the bytes as the PPD library hands them over.
        PPDUIOptionTiny tiny{};
        // These texts are compared as raw C strings with the UTF-8 literals of the table, so they
        // have to be UTF-8 already, for the JIS and Mac Roman fixtures as well.
        ASSERT_TRUE(SetupPPDUIOptionTiny(&tiny, s.ppd, "PageSize"));
        EXPECT_STREQ(tiny.keyword, "PageSize");
        EXPECT_STREQ(tiny.text, c.pageSize);
        ASSERT_EQ(tiny.itemCount, 4);
        EXPECT_STREQ(tiny.items[0].text, c.a4Wide);
        EXPECT_EQ(tiny.items[0].owner, &tiny);
        // The caller ends the life of a fixed-buffer record with this call, which must also reset
        // items to null.
        ClearPPDUIOptionTiny(&tiny);
        EXPECT_EQ(tiny.items, nullptr);
    }
}

// A PPD without a LanguageEncoding, or with a word other than ISOLatin1,
// WindowsANSI, JIS83-RKSJ and UTF-8, is read in Mac Roman, whatever libcups
// made of its bytes (ISO Latin 1 without a word, ISO Latin 2 and 5 for
// theirs, the bytes as they are for a word it does not know).
TEST(PPDOption, OtherLanguageEncodingsAreReadAsMacRoman) {
    // The bytes of this file stay Mac Roman throughout; only the declared encoding word changes
    // from case to case.
    const std::string macRoman = ReadFile(FixturePath("PPD/Encoding-None.ppd"));
    const std::string before = "*PCFileName:";
    for (const char* word : {"", "MacStandard", "ISOLatin2", "ISOLatin5", "Bogus"}) {
        SCOPED_TRACE(*word ? word : "no LanguageEncoding");
        std::string text = macRoman;
        // The new line goes in just ahead of *PCFileName, among the header keywords. An empty word
        // adds nothing, so the file keeps its original text.
        if (*word) text.insert(text.find(before), std::string("*LanguageEncoding: ") + word + "\n");
        // Declared before the session, so it is destroyed after it and the queue's PPD file
        // outlasts its user.
        TempRoot files;
        const std::string path = files.root() + "/Queue.ppd";
        WriteFile(path, text);
        PPDSession s(path);
        ASSERT_NE(s.ppd, nullptr);
        CFStringEncoding encoding = kCFStringEncodingInvalidId;
        GetCFStringEncodingFromPPD(s.ppd, &encoding);
        EXPECT_EQ(encoding, kCFStringEncodingMacRoman);

        OptionPtr pageSize(CreatePPDUIOption(s.ppd, "PageSize"));
        ASSERT_NE(pageSize, nullptr);
        EXPECT_EQ(Text(pageSize->text), "Papiergröße");
        EXPECT_EQ(Text(pageSize->items[0].text), "A4 breit …");
        OptionPtr media(CreatePPDUIOption(s.ppd, "MediaType"));
        ASSERT_NE(media, nullptr);
        EXPECT_EQ(Text(PPDUIOptionIndexToAlias(media.get(), 1)), "Dickes Papier •");
        EXPECT_EQ(Text(PDECustomGetPPDAliasItem(CFSTR("Quality"), CFSTR("fine"), s.ppd)), "Sehr fein ™");
        // The nickname is asked for through the session instead of the ppd, and must get the same
        // Mac Roman reading.
        EXPECT_EQ(Text(CreateNickNameCFStringFromPPDArgument(s.dialog.session())), "Quorvel Q7R-3 PS (Mac Roman ©)");
        PPDUIOptionTiny tiny{};
        ASSERT_TRUE(SetupPPDUIOptionTiny(&tiny, s.ppd, "Quality"));
        EXPECT_STREQ(tiny.text, "Qualität");
        ClearPPDUIOptionTiny(&tiny);
    }
    // A null PPD is no error: it yields the same Mac Roman fallback.
    CFStringEncoding encoding = kCFStringEncodingInvalidId;
    GetCFStringEncodingFromPPD(nullptr, &encoding);
    EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
}

TEST(PPDOption, TranslationStringsAreReadWithinTheirField) {
    // The PPD library hands texts over as UTF-8; bytes that are not UTF-8
    // are read as ISO Latin 1 rather than lost.
    EXPECT_EQ(Text(PDECreatePPDTextString("Qualit\xC3\xA9", 81)), "Qualité");
    // C3 A9 is é in UTF-8. E9 alone is an incomplete UTF-8 sequence, but it is é in ISO Latin 1,
    // so both calls give the same text.
    EXPECT_EQ(Text(PDECreatePPDTextString("Qualit\xE9", 81)), "Qualité");
    // A field that fills its buffer without a NUL is read to its size only.
    const char field[4] = {'A', '4', 'W', 'i'};
    EXPECT_EQ(Text(PDECreatePPDTextString(field, sizeof field)), "A4Wi");
    EXPECT_EQ(PDECreatePPDTextString(nullptr, 81), nullptr);
}

TEST(PPDOption, DefaultAndMarkedChoice) {
    PPDSession s(FixturePath("PPD/Encoding-UTF8.ppd"));
    ASSERT_NE(s.ppd, nullptr);
    // "A4Wide" is the marked default and "A4" comes after it: the marked
    // choice is matched by its whole keyword.
    OptionPtr pageSize(CreatePPDUIOption(s.ppd, "PageSize"));
    ASSERT_NE(pageSize, nullptr);
    EXPECT_EQ(pageSize->defaultIndex, 0);
    // "A4" is a prefix of "A4Wide", so comparing only the length of the shorter name would let the
    // later A4 match too and give 1.
    EXPECT_EQ(pageSize->markedIndex, 0);
    PPDUIOptionTiny tiny{};
    ASSERT_TRUE(SetupPPDUIOptionTiny(&tiny, s.ppd, "PageSize"));
    EXPECT_EQ(tiny.markedIndex, 0);
    ClearPPDUIOptionTiny(&tiny);

    // The mark moves in the PPD only. The record has to be filled again before its markedIndex
    // goes from 0 to 1, while defaultIndex stays 0 because it follows the PPD's default and not
    // the mark. The count of 4 shows that refilling replaces the items and does not append to
    // them.
    MarkChoice(s.ppd, "PageSize", "A4");
    ASSERT_TRUE(SetupPPDUIOption(pageSize.get(), s.ppd, "PageSize"));  // refilled in place
    EXPECT_EQ(pageSize->defaultIndex, 0);
    EXPECT_EQ(pageSize->markedIndex, 1);
    EXPECT_EQ(pageSize->itemCount, 4);

    // A default that names no choice: index 0; nothing marked: the default.
    OptionPtr media(CreatePPDUIOption(s.ppd, "MediaType"));
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->defaultIndex, 0);
    EXPECT_EQ(media->markedIndex, 0);
    // The default lookups go through defaultIndex, so the fallback index 0 names the first choice.
    EXPECT_EQ(Text(PPDUIOptionGetDefaultKey(media.get())), "Plain");
    EXPECT_EQ(Text(PPDUIOptionGetDefaultAlias(media.get())), "Normalpapier");

    // The record is created before the mark is changed, then refilled, so default and marked end
    // up at different indexes.
    OptionPtr quality(CreatePPDUIOption(s.ppd, "Quality"));
    MarkChoice(s.ppd, "Quality", "Fine");
    ASSERT_TRUE(SetupPPDUIOption(quality.get(), s.ppd, "Quality"));
    EXPECT_EQ(quality->defaultIndex, 0);
    EXPECT_EQ(quality->markedIndex, 1);

    // No record for what the PPD does not have.
    EXPECT_EQ(CreatePPDUIOption(s.ppd, "NoSuchOption"), nullptr);
    EXPECT_EQ(CreatePPDUIOption(nullptr, "PageSize"), nullptr);
    EXPECT_EQ(CreatePPDUIOption(s.ppd, nullptr), nullptr);
    // The length check must refuse the name outright. A name cut to fit could match some other
    // option.
    EXPECT_EQ(CreatePPDUIOptionWithCFKey(s.ppd, CFSTR(std::string(41, 'K'))), nullptr);  // over 40 bytes
    EXPECT_EQ(CreatePPDUIOptionWithCFKey(s.ppd, nullptr), nullptr);
    PPDUIOptionTiny none{};
    EXPECT_FALSE(SetupPPDUIOptionTiny(&none, s.ppd, "NoSuchOption"));
}

TEST(PPDOption, PaperSizesArePairedWithChoicesByName) {
    // The fixture lists its sizes Letter, A4, A4Wide before the PageSize
    // choices A4Wide, A4, Letter, Postcard; Postcard has no dimensions.
    PPDSession s(FixturePath("PPD/Encoding-ISOLatin1.ppd"));
    OptionPtr pageSize(CreatePPDUIOption(s.ppd, "PageSize"));
    ASSERT_NE(pageSize, nullptr);
    // In each row top is length minus 12 and right is width minus 12. For A4 that is 842 - 12 =
    // 830 and 595 - 12 = 583, which matches the left and bottom margins of 12 checked below.
    const struct {
        const char* keyword;
        double width, length, top, right;
    } sizes[] = {
        {"A4Wide", 666, 907, 895, 654},
        {"A4", 595, 842, 830, 583},
        {"Letter", 612, 792, 780, 600},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.keyword);
        SInt16 index = PPDUIOptionKeyToIndex(pageSize.get(), CFSTR(size.keyword));
        // Stops on -1, which the size_t cast below would turn into a huge index.
        ASSERT_GE(index, 0);
        // The size belongs to its item, so this pointer is only borrowed. Pairing by list position
        // would give A4Wide the dimensions of Letter, as the two lists run in different orders.
        const PPDPaperSize* paper = pageSize->items[size_t(index)].paperSize.get();
        ASSERT_NE(paper, nullptr);
        EXPECT_EQ(paper->width, size.width);
        EXPECT_EQ(paper->length, size.length);
        EXPECT_EQ(paper->top, size.top);
        EXPECT_EQ(paper->right, size.right);
        EXPECT_EQ(paper->left, 12);
        EXPECT_EQ(paper->bottom, 12);
    }
    // A choice without dimensions keeps a null size, so code that walks the items has to test for
    // it.
    EXPECT_EQ(pageSize->items[3].paperSize, nullptr);  // Postcard

    // Rectangles are top, left, bottom, right. {0,0,595,842} is 595 high and 842 wide: landscape
    // swaps the sides and finds A4 at 595 by 842, but portrait takes them as they are and finds
    // nothing. {842,595,0,0} still gives sides of 842 and 595.
    const struct {
        PMRect rect;
        SInt32 orientation;
        const char* found;
    } rects[] = {
        {{0, 0, 842, 595}, kPDEPortrait, "A4"},
        {{0, 0, 595, 842}, kPDELandscape, "A4"},
        {{0, 0, 595, 842}, kPDEReverseLandscape, "A4"},
        {{842, 595, 0, 0}, kPDEPortrait, "A4"},  // sides taken as distances
        {{0, 0, 907, 666}, kPDEReversePortrait, "A4Wide"},
        {{0, 0, 595, 842}, kPDEPortrait, nullptr},
        {{0, 0, 420, 283}, kPDEPortrait, nullptr},  // Postcard: no size to match
        {{0, 0, 0, 0}, kPDEPortrait, nullptr},
    };
    for (const auto& r : rects) {
        // The stale value shows that a failed search sets the keyword to null and does not leave
        // it alone.
        CFStringRef keyword = CFSTR("stale");
        EXPECT_EQ(PPDPaperSizeFindAdjustedPMRect(pageSize.get(), &r.rect, r.orientation, &keyword), r.found != nullptr);
        EXPECT_EQ(Text(keyword), r.found ? r.found : "(none)");
    }

    // Only "PageSize" records have sizes.
    OptionPtr media(CreatePPDUIOption(s.ppd, "MediaType"));
    // The sizes describe paper, so the call refuses a MediaType record, and the search on that
    // record finds nothing either.
    EXPECT_FALSE(SetupPPDPageSize(media.get(), s.ppd));
    const PMRect a4{0, 0, 842, 595};
    EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(media.get(), &a4, kPDEPortrait, nullptr));
    EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(pageSize.get(), nullptr, kPDEPortrait, nullptr));
}

TEST(PPDOption, LookupsAndAppendedChoices) {
    PPDSession s(FixturePath("PPD/Encoding-UTF8.ppd"));
    OptionPtr quality(CreatePPDUIOption(s.ppd, "Quality"));
    ASSERT_NE(quality, nullptr);
    // "FINE" matches "Fine", so keyword lookups ignore case, and the text lookup below does the
    // same. Appending further down compares exactly, and the two rules must not be mixed up.
    EXPECT_EQ(PPDUIOptionKeyToIndex(quality.get(), CFSTR("FINE")), 1);
    EXPECT_EQ(PPDUIOptionKeyToIndex(quality.get(), CFSTR("Coarse")), -1);
    EXPECT_EQ(PPDUIOptionKeyToIndex(quality.get(), nullptr), -1);
    EXPECT_EQ(Text(PPDUIOptionAliasToKey(quality.get(), CFSTR("sehr FEIN ✓"))), "Fine");
    // Quality has two choices, so 2 is the first index outside. Index lookups answer null there,
    // while lookups that return an index answer -1.
    EXPECT_EQ(PPDUIOptionIndexToKey(quality.get(), 2), nullptr);
    EXPECT_EQ(PPDUIOptionIndexToKey(quality.get(), -1), nullptr);
    EXPECT_EQ(PPDUIOptionIndexToAlias(quality.get(), 5), nullptr);
    EXPECT_EQ(PPDUIOptionKeyToAlias(quality.get(), CFSTR("Coarse")), nullptr);
    EXPECT_EQ(PPDUIOptionKeyToIndex(nullptr, CFSTR("Fine")), -1);

    // Appending skips keywords the record already has (compared exactly),
    // also among those appended in the same call.
    const CFStringRef keywords[] = {CFSTR("Fine"), CFSTR("Draft"), CFSTR("Draft"), CFSTR("draft"), nullptr};
    const CFStringRef texts[] = {CFSTR("x"), CFSTR("Entwurf"), CFSTR("y"), CFSTR("Entwurf 2"), CFSTR("z")};
    // Returns true although three of the pairs were skipped, so the result does not tell how many
    // items were added.
    EXPECT_TRUE(PPDUIOptionAppendItemsWithStrings(quality.get(), 5, keywords, texts));
    ASSERT_EQ(quality->itemCount, 4);
    ASSERT_EQ(quality->items.size(), 4u);
    // The skipped pair must not overwrite the existing text with "x".
    EXPECT_EQ(Text(quality->items[1].text), "Sehr fein ✓");
    EXPECT_EQ(Text(quality->items[2].keyword), "Draft");
    EXPECT_EQ(Text(quality->items[2].text), "Entwurf");
    // Appended items need the owner link as much as those read from the PPD.
    EXPECT_EQ(quality->items[3].owner, quality.get());
    EXPECT_EQ(PPDUIOptionKeyToIndex(quality.get(), CFSTR("DRAFT")), 3);  // the last equal item wins
    const CFStringRef more[] = {CFSTR("Photo")};
    // Without a texts array the item is still added, with an empty text and not a null one.
    EXPECT_TRUE(PPDUIOptionAppendItemsWithStrings(quality.get(), 1, more, nullptr));
    EXPECT_EQ(Text(PPDUIOptionIndexToAlias(quality.get(), 4)), "");
    // A count of 0 and a null record are both accepted as nothing to do, so the count stays at 5.
    EXPECT_TRUE(PPDUIOptionAppendItemsWithStrings(quality.get(), 0, more, nullptr));
    EXPECT_TRUE(PPDUIOptionAppendItemsWithStrings(nullptr, 1, more, nullptr));
    EXPECT_EQ(quality->itemCount, 5);
}

TEST(PPDOption, ReadersOverTemporaryRecords) {
    PPDSession s(FixturePath("PPD/Encoding-JIS83RKSJ.ppd"));
    // These readers take a key and a PPD and return just a string. No record is passed in or
    // handed back, so the caller has none to release.
    EXPECT_EQ(Text(PDECustomGetPPDDefaultItem(CFSTR("PageSize"), s.ppd)), "A4Wide");
    EXPECT_EQ(Text(PDECustomGetPPDDefaultItem(CFSTR("MediaType"), s.ppd)), "Plain");
    // PageSize has four choices, indexed 0 to 3: index 2 is Letter and 4 is outside, which gives
    // null.
    EXPECT_EQ(Text(PDECustomGetJobTicketPPDDictByValue(CFSTR("PageSize"), s.ppd, 2)), "Letter");
    EXPECT_EQ(PDECustomGetJobTicketPPDDictByValue(CFSTR("PageSize"), s.ppd, 4), nullptr);
    EXPECT_EQ(Text(PDECustomGetPPDKeyItemByIndex(CFSTR("Quality"), 1, s.ppd)), "Fine");
    // Lower-case "postcard" still finds the choice, and its Japanese text comes back decoded.
    EXPECT_EQ(Text(PDECustomGetPPDAliasItem(CFSTR("PageSize"), CFSTR("postcard"), s.ppd)), "はがき");
    EXPECT_EQ(PDECustomGetPPDAliasItem(CFSTR("PageSize"), CFSTR("A0"), s.ppd), nullptr);
    EXPECT_EQ(Text(PDECustomGetPPDAliasKey(CFSTR("MediaType"), s.ppd)), "用紙種類");
    EXPECT_EQ(PDECustomGetPPDAliasKey(CFSTR("NoSuchOption"), s.ppd), nullptr);
    EXPECT_EQ(PDECustomGetPPDDefaultItem(CFSTR(std::string(42, 'K')), s.ppd), nullptr);  // over 41 bytes
    EXPECT_EQ(PDECustomGetPPDDefaultItem(CFSTR("PageSize"), nullptr), nullptr);
    EXPECT_EQ(Text(CreateNickNameCFStringFromPPDArgument(s.dialog.session())), "Quorvel Q7R-3 PS (JIS83-RKSJ)");
}

TEST(PPDOption, ConstraintsAndInstallableOptions) {
    PPDSession s(FixturePath("PPD/Encoding-UTF8.ppd"));
    // Each constraint becomes a dictionary with the four keys below. Rows are compared by
    // position, so the order of the array matters too.
    CFArrayRef constraints = CreatePPDConstraintsArray(s.ppd);
    // Must hold before the loop, which reads entries 0 and 1.
    ASSERT_EQ(CFArrayGetCount(constraints), 2);
    const char* expected[2][4] = {{"OptionFinisher", "None", "Quality", ""},
                                  {"OptionFinisher", "None", "MediaType", "Thick"}};
    const char* keys[4] = {"option1", "choice1", "option2", "choice2"};
    for (CFIndex i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(Text(CFAsString(CFDictionaryGetValue(CFAsDictionary(CFArrayGetValueAtIndex(constraints, i)),
                                                           keys[k]))),
                      expected[i][k])
                << i << " " << keys[k];

    // Maps each installable option to the choice marked at the time of the call. It is a snapshot,
    // so after the finisher is marked a new dictionary has to be created to show FinisherA.
    CFDictionaryRef installed = CreatePPDInstallableOptionDict(s.ppd);
    ASSERT_EQ(CFDictionaryGetCount(installed), 1);
    EXPECT_EQ(Text(CFAsString(CFDictionaryGetValue(installed, "OptionFinisher"))), "None");
    MarkChoice(s.ppd, "OptionFinisher", "FinisherA");
    installed = CreatePPDInstallableOptionDict(s.ppd);
    EXPECT_EQ(Text(CFAsString(CFDictionaryGetValue(installed, "OptionFinisher"))), "FinisherA");

    EXPECT_EQ(CreatePPDConstraintsArray(nullptr), nullptr);
    EXPECT_EQ(CreatePPDInstallableOptionDict(nullptr), nullptr);
    // A PPD without constraints or installable options.
    PPDSession plain(FixturePath("PPD/Q5R-7.ppd"));
    ASSERT_NE(plain.ppd, nullptr);
    // A PPD with none of these gives null, not an empty array or dictionary, so callers must test
    // for null before counting.
    EXPECT_EQ(CreatePPDConstraintsArray(plain.ppd), nullptr);
    EXPECT_EQ(CreatePPDInstallableOptionDict(plain.ppd), nullptr);
}

TEST(PPDOption, CustomAndWidePaper) {
    PPDSession s(BundledPPD());
    PMPrintSession session = s.dialog.session();
    // Lower-case names count as the same paper. A5Wide is not reported as wide in spite of its
    // name, because this PPD does not offer it; it is custom instead.
    const struct {
        const char* paper;
        bool wide;
        bool custom;
    } cases[] = {
        {"A3Wide", true, false}, {"a3wide", true, false}, {"A4Wide", true, false}, {"A4", false, false},
        {"a4", false, false},    {"A5Wide", false, true},  // wide, but not a size of this PPD
        {"Postcard", false, true},
    };
    for (const auto& c : cases) {
        // Both flags start as the opposite of the expected answer, so a call that writes nothing
        // fails. The return value is 0 whichever way the answer goes; only the flag carries it.
        Boolean wide = !c.wide, custom = !c.custom;
        EXPECT_EQ(IsWidePaper(session, CFSTR(c.paper), nullptr, 0, &wide), 0);
        EXPECT_EQ(wide, c.wide) << c.paper;
        EXPECT_EQ(IsCustomPaper(session, CFSTR(c.paper), nullptr, kPDEPortrait, true, &custom), 0);
        EXPECT_EQ(custom, c.custom) << c.paper;
    }
    Boolean flag = true;
    // No paper name means not wide, and the flag, preset to true, must be cleared.
    IsWidePaper(session, nullptr, nullptr, 0, &flag);
    EXPECT_FALSE(flag);

    // A paper known only by its rectangle.
    const PMRect landscapeA4{0, 0, 595, 842};
    Boolean custom = false;
    // The name is unknown but the rectangle fits A4, so the paper is not custom.
    IsCustomPaper(session, CFSTR("Unnamed"), &landscapeA4, kPDELandscape, true, &custom);
    EXPECT_FALSE(custom);
    // With the fifth argument false the rectangle no longer helps: the same call now depends on
    // the unknown name and reports custom.
    IsCustomPaper(session, CFSTR("Unnamed"), &landscapeA4, kPDELandscape, false, &custom);
    EXPECT_TRUE(custom);
    // Portrait leaves the sides unswapped, no size is 842 wide and 595 long, and there is no name
    // to fall back on, so the paper is custom.
    IsCustomPaper(session, nullptr, &landscapeA4, kPDEPortrait, true, &custom);
    EXPECT_TRUE(custom);

    // Without a PPD nothing is custom or wide.
    PMSessionOptions options;
    options.queueName = "NoPPD";
    // Made directly and not by a DialogFixture, so the test has to release it at the end.
    PMPrintSession bare = PMCreateSession(options);
    // Both flags start true, so the checks show that the calls clear them and still return 0 when
    // there is no PPD.
    custom = true;
    flag = true;
    EXPECT_EQ(IsCustomPaper(bare, CFSTR("Postcard"), nullptr, kPDEPortrait, true, &custom), 0);
    EXPECT_EQ(IsWidePaper(bare, CFSTR("A3Wide"), nullptr, 0, &flag), 0);
    EXPECT_FALSE(custom);
    EXPECT_FALSE(flag);
    PMRelease(bare);
}

namespace {
// An Output dialog initialized on the bundled queue, as the ticket tests use it.
class PPDTicketTest : public ::testing::Test {
protected:
    // The order matters: the context must exist before it can be initialized, and initialization
    // ties it to the dialog's session. The PPD is taken from that same session, so the test sees
    // the marks that the update makes. The assertions here keep the test body from running on a
    // half-built dialog.
    void SetUp() override {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
        GetPPDReference(dialog.session(), &ppd);
        ASSERT_NE(ppd, nullptr);
    }
    // Asks the ppd_file_t itself. An option record's markedIndex would only tell what was marked
    // when the record was filled.
    bool Marked(const char* option, const char* choice) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        return ppdIsMarked(ppd, option, choice) != 0;
#pragma GCC diagnostic pop
    }
    DialogFixture dialog;
    PDECoreContext* context = nullptr;
    ppd_file_t* ppd = nullptr;
};
}  // namespace

TEST_F(PPDTicketTest, UpdateTicketWithPPDOptionWritesAndMarksTheChoice) {
    OptionPtr media(CreatePPDUIOption(ppd, "MediaType"));
    ASSERT_NE(media, nullptr);
    ASSERT_GT(media->itemCount, 2);
    // Index 2 exists because of the assertion above. The keyword is copied, so the later
    // comparisons do not depend on the record.
    const std::string third = Text(media->items[2].keyword);
    // If the choice were marked already, the check after the update would prove nothing.
    ASSERT_FALSE(Marked("MediaType", third.c_str()));

    // One call has two effects, the keyword stored in the model under the option's name and the
    // mark in the PPD, and they have to agree.
    UpdateTicketWithPPDOption(dialog.session(), media.get(), 2);
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    EXPECT_EQ(Text(CFAsString(CFDictionaryGetValue(model, "MediaType"))), third);
    EXPECT_TRUE(Marked("MediaType", third.c_str()));

    // Outside the choices, or without an option or a session: nothing.
    UpdateTicketWithPPDOption(dialog.session(), media.get(), media->itemCount);
    // itemCount is one past the last index and -1 one before the first, so these two calls test
    // both edges of the range.
    UpdateTicketWithPPDOption(dialog.session(), media.get(), -1);
    UpdateTicketWithPPDOption(dialog.session(), nullptr, 0);
    UpdateTicketWithPPDOption(nullptr, media.get(), 0);
    // The model and the mark both still hold the third choice, so none of the four calls changed
    // either of them.
    EXPECT_EQ(Text(CFAsString(CFDictionaryGetValue(model, "MediaType"))), third);
    EXPECT_TRUE(Marked("MediaType", third.c_str()));
}
