/*
 * Runs page-number text through the parser, the printers, the alert lookup and the typing filter.
 * A parsed list is an array of first/last page items, and most cases turn it back into text with
 * Packed, so one comparison covers sorting, swapping and merging. The plain tests check error
 * codes without a bundle. The fixture tests need a bundle on disk, because the alert wording comes
 * from its table, and they clear the process-wide pane and bundle state afterwards so the next
 * test starts without it.
 */
#include "PDEPageNumList.h"
#include "PDEPlugin.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {
// Fills in just the two fields these tests vary. A maxPages of 0 sets no limit: the chapter rule
// with 0 lets all of 1-9999 through.
TextInfo Rule(SInt16 type, SInt16 maxPages = 0) {
    TextInfo info;
    info.TextType = type;
    info.MaxPageCount = maxPages;
    return info;
}

// Flattens a list for comparison: the items {1,3} and {5,5} read "1-3,5".
std::string Packed(const CFArrayRef& list) { return CFStringUTF8(PageNumListCreatePackagedString(list)); }

// The built Output bundle, copied into a temporary root and registered.
class PageNumAlertTest : public ::testing::Test {
protected:
    // The driver has to be seeded first, since the bundle path lies inside it.
    void SetUp() override {
        root.seedDriver();
        bundle = CFBundleCreate(root.driver() + "/PDEs/Output.plugin");
        ASSERT_NE(bundle, nullptr);
    }
    // The root member is destroyed only after TearDown returns, so the bundle is let go while its
    // folder is still there.
    void TearDown() override {
        CorePluginFactory(nullptr, nullptr, "", "", 0, nullptr);  // forget the pane's globals
        PDECoreReleaseBundle();
        CFBundleResetRegistry();
    }
    // Parses text that must fail and returns the alert. The bundle is passed in, so the pane's
    // globals play no part. Expected codes are all negative, so an error left at 0 shows up as a
    // failure.
    std::string MessageFor(const char* text, const TextInfo* info, SInt32 expectedError) {
        SInt32 error = 0;
        CFStringRef message;
        EXPECT_EQ(PageNumListCreateWithBundle(CFSTR(text), info, &error, &message, bundle), nullptr);
        EXPECT_EQ(error, expectedError) << text;
        return CFStringUTF8(message);
    }
    TempRoot root;
    CFBundleRef bundle;
};
}  // namespace

// A reversed range is swapped, so "5-3" becomes 3-5, and touching ranges join, but shared pages
// are refused with -7. The -4 cases turn on the number of digits, not the value: "0005" has four
// and gives 5, while "00001" has five and fails. Zero and letters give -5, and a missing number or
// a second hyphen gives -1.
TEST(PageNumList, ParsesSortsAndMergesPageText) {
    const struct {
        const char* text;
        SInt32 error;
        const char* packed;  // on success
    } cases[] = {
        {"1,2,3", 0, "1-3"},
        {"5-3,1", 0, "1,3-5"},
        {"9,1-3,5,10-12", 0, "1-3,5,9-12"},
        {"1-3,4-6", 0, "1-6"},  // adjacent ranges merge
        {"0005", 0, "5"},
        {"9999", 0, "9999"},
        {"1-5,3-7", -7, nullptr},
        {"7,7", -7, nullptr},
        {"10000", -4, nullptr},
        {"00001", -4, nullptr},
        {"0", -5, nullptr},
        {"abc", -5, nullptr},
        {"1-0", -5, nullptr},
        {"1,,2", -1, nullptr},
        {"3,", -1, nullptr},
        {",3", -1, nullptr},
        {"2-4-6", -1, nullptr},
        {"-5", -1, nullptr},
        {"5-", -1, nullptr},
        {"", -2, nullptr},
        {"1,,99999", -1, nullptr},  // the first error ends the parse
    };
    for (const auto& c : cases) {
        // No case expects 99 or the stale message, so both outputs must be written on each path,
        // including the null message on success.
        SInt32 error = 99;
        CFStringRef message = CFSTR("stale");
        CFMutableArrayRef list = PageNumListCreate(CFSTR(c.text), nullptr, &error, &message);
        EXPECT_EQ(error, c.error) << c.text;
        if (c.error == 0) {
            ASSERT_NE(list, nullptr) << c.text;
            EXPECT_EQ(Packed(list), c.packed) << c.text;
            EXPECT_EQ(message, nullptr);
        } else {
            EXPECT_EQ(list, nullptr) << c.text;
            EXPECT_NE(message, nullptr) << c.text;
        }
        // Also runs for the failed cases, where list is null.
        PageNumListRelease(list);
    }
    // A null text counts as an empty one (-2), and the caller may pass null for the message.
    SInt32 error = 99;
    EXPECT_EQ(PageNumListCreate(nullptr, nullptr, &error, nullptr), nullptr);
    EXPECT_EQ(error, -2);

    // The items themselves.
    CFMutableArrayRef list = PageNumListCreate(CFSTR("5-3,1"), nullptr, nullptr, nullptr);
    // "5-3,1" sorts into {1,1} and {3,5}. A single page is an item whose first and last page are
    // equal.
    ASSERT_EQ(CFArrayGetCount(list), 2);
    EXPECT_EQ(PageNumItemGetFirstPage(PageNumListGetItemAtIndex(list, 0)), 1);
    EXPECT_EQ(PageNumItemGetLastPage(PageNumListGetItemAtIndex(list, 0)), 1);
    EXPECT_EQ(PageNumItemGetFirstPage(PageNumListGetItemAtIndex(list, 1)), 3);
    EXPECT_EQ(PageNumItemGetLastPage(PageNumListGetItemAtIndex(list, 1)), 5);
    // Index 2 is one past the end. Reading outside the list gives null, and reading a null item
    // gives -1, which no real page can be.
    EXPECT_EQ(PageNumListGetItemAtIndex(list, 2), nullptr);
    EXPECT_EQ(PageNumListGetItemAtIndex(nullptr, 0), nullptr);
    EXPECT_EQ(PageNumItemGetFirstPage(nullptr), -1);
    EXPECT_EQ(PageNumItemGetLastPage(nullptr), -1);
    // The two pages may come in either order; the item stores the smaller one first.
    CFArrayRef item = PageNumCreateItemWithIntValue(9, 3);
    EXPECT_EQ(PageNumItemGetFirstPage(item), 3);
    EXPECT_EQ(PageNumItemGetLastPage(item), 9);
}

TEST(PageNumList, PageLimitOfChapterFields) {
    const TextInfo chapter = Rule(kTextTypeChapter, 10);
    SInt32 error = 0;
    // 1-5 is five pages and 6-11 is six, so 11 exceeds the limit of 10. With 6-10 the total is
    // exactly 10, which is still allowed.
    EXPECT_EQ(PageNumListCreate(CFSTR("1-5,6-11"), &chapter, &error, nullptr), nullptr);
    EXPECT_EQ(error, -6);
    EXPECT_EQ(Packed(PageNumListCreate(CFSTR("1-5,6-10"), &chapter, &error, nullptr)), "1-10");
    EXPECT_EQ(error, 0);
    // Pages are counted as written, before overlaps are found.
    EXPECT_EQ(PageNumListCreate(CFSTR("1-6,3-8"), &chapter, &error, nullptr), nullptr);
    // Six plus six is 12, although only the eight pages 1 to 8 are meant. The limit error
    // therefore wins over the overlap error -7.
    EXPECT_EQ(error, -6);
    // Only a "chapter" rule limits the pages.
    const TextInfo pages = Rule(kTextTypePageNum, 10);
    EXPECT_EQ(Packed(PageNumListCreate(CFSTR("1-20"), &pages, &error, nullptr)), "1-20");
    const TextInfo unlimited = Rule(kTextTypeChapter, 0);
    EXPECT_EQ(Packed(PageNumListCreate(CFSTR("1-9999"), &unlimited, &error, nullptr)), "1-9999");
}

TEST(PageNumList, PrintsRangesOrEveryPage) {
    // Built by hand, so a parser failure cannot hide a printing failure.
    CFMutableArrayRef list = CFArrayCreateMutable();
    CFArrayAppendValue(list, PageNumCreateItemWithIntValue(1, 3));
    CFArrayAppendValue(list, PageNumCreateItemWithIntValue(5, 5));
    CFArrayAppendValue(list, PageNumCreateItemWithIntValue(9, 12));
    EXPECT_EQ(Packed(list), "1-3,5,9-12");
    EXPECT_EQ(CFStringUTF8(PageNumListCreateExtendedString(list)), "1,2,3,5,9,10,11,12");
    // An empty list prints as null, not as an empty string, just like a null list.
    EXPECT_EQ(PageNumListCreatePackagedString(CFArrayCreateMutable()), nullptr);
    EXPECT_EQ(PageNumListCreateExtendedString(CFArrayCreateMutable()), nullptr);
    EXPECT_EQ(PageNumListCreatePackagedString(nullptr), nullptr);
    EXPECT_EQ(PageNumListCreateExtendedString(nullptr), nullptr);
}

TEST(PageNumList, WithoutABundleTheMessageIsTheKey) {
    SInt32 error = 0;
    CFStringRef message;
    EXPECT_EQ(PageNumListCreateWithBundle(CFSTR("1-5,3-7"), nullptr, &error, &message, nullptr), nullptr);
    // The key comes back bare: the repeated pages 3, 4 and 5 are not added to it.
    EXPECT_EQ(CFStringUTF8(message), "PageNumDuplicateAlert");
    EXPECT_EQ(PageNumListCreateWithBundle(CFSTR(""), nullptr, &error, &message, nullptr), nullptr);
    EXPECT_EQ(CFStringUTF8(message), "PageNumEmptyAlert");
}

TEST_F(PageNumAlertTest, AlertsComeFromTheCoreTable) {
    // Three error codes, -1, -4 and -5, share this one text.
    const std::string range = "Enter page numbers from 1 to 9999, separated by commas (for example 1,3,5-7).";
    EXPECT_EQ(MessageFor("1,,2", nullptr, -1), range);
    EXPECT_EQ(MessageFor("10000", nullptr, -4), range);
    EXPECT_EQ(MessageFor("0", nullptr, -5), range);
    EXPECT_EQ(MessageFor("", nullptr, -2), "Enter the page numbers.");
    const TextInfo chapter = Rule(kTextTypeChapter, 10);
    EXPECT_EQ(MessageFor("1-11", &chapter, -6), "You can enter at most 10 pages.");
    EXPECT_EQ(MessageFor("1-5,3-7", nullptr, -7), "These pages are entered more than once: 3,4,5");
    // The ranges share six pages, 15 to 20. Five are listed and "..." stands for the rest.
    EXPECT_EQ(MessageFor("1-20,15-30", nullptr, -7), "These pages are entered more than once: 15,16,17,18,19,...");
    // Page 3 lies in all three ranges but is listed once.
    EXPECT_EQ(MessageFor("1-3,2-4,3-5", nullptr, -7), "These pages are entered more than once: 2,3,4");
}

TEST_F(PageNumAlertTest, PageNumListCreateAsksThePaneBundle) {
    // PageNumListCreate has no bundle parameter, so the pane's bundle must be set first. The
    // factory finds the one SetUp registered by its identifier, which the next line confirms.
    CorePluginFactory(nullptr, nullptr, "Output", "jp.orvanta.print.pde.Q7R-3.Output", FourCC("OVOu"), nullptr);
    ASSERT_EQ(PDECoreGetBundle(), bundle);
    SInt32 error = 0;
    CFStringRef message;
    EXPECT_EQ(PageNumListCreate(CFSTR("7,7"), nullptr, &error, &message), nullptr);
    EXPECT_EQ(error, -7);
    EXPECT_EQ(CFStringUTF8(message), "These pages are entered more than once: 7");
}

// The verdict fits the text as it would be after inserting the key at index. '0' before "5" would
// give "05" and is refused, while '-' inside "12" gives "1-2" and is accepted. Unfinished text
// such as "1234-" must pass, although the parser would reject it, or a range could never be typed.
// An index past the end, such as 99, counts as the end.
TEST(PageNumList, KeyFilterLetsOnlyWellFormedTextBeTyped) {
    const TextInfo pages = Rule(kTextTypePageNum);
    const struct {
        const char* text;
        CFIndex index;
        char16_t key;
        bool accepted;
    } cases[] = {
        {"", 0, '1', true},       {"", 0, '0', false},       {"", 0, ',', false},     {"", 0, '-', false},
        {"", 0, 'a', false},      {"5", 0, '0', false},      {"5", 0, '-', false},    {"5", 1, '0', true},
        {"12-", 3, ',', false},   {"12-", 3, '-', false},    {"12,", 3, '0', false},  {"12,", 3, '7', true},
        {"1234", 4, '5', false},  {"1234", 4, '-', true},    {"1234", 4, ',', true},  {"1234", 0, '5', false},
        {"123", 0, '4', true},    {"12-3", 4, '-', false},   {"12-3", 4, '4', true},  {"12-3,4", 6, '-', true},
        {"12-3,4", 6, '5', true}, {"12", 1, '-', true},    {"12", 99, '3', true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageNumKeyFilterEx(c.key, &pages, CFSTR(c.text), c.index), c.accepted)
            << "\"" << c.text << "\" at " << c.index << " key " << char(c.key);
}
