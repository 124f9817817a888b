// The chapter page list: the short form shown, the full list stored, the
// parser's refusals, and what the encoder's limit allows.
#include "CF/PropertyList.h"
#include "CFHelpers.h"
#include "FinishingChapter.h"
#include "PDEValueEncoding.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const CFStringRef& s) { return s ? CFStringUTF8(s) : std::string("(none)"); }

TextInfo Chapter(SInt16 maxPageCount) {
    TextInfo info;
    info.TextType = kTextTypeChapter;
    info.MaxPageCount = maxPageCount;
    return info;
}

// The Chapter page rule of the shipped customisation file.
TextInfo* ShippedChapterRule() {
    PListReadResult read =
        CFPropertyListReadFile(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECustomize.plist");
    CFTypeRef entry = read.value;
    for (const char* key : {"Finishing", "Chapter", "PageNumber", "TextInfo"})
        entry = CFDictionaryGetValueWithType(entry, key, kCFTypeDictionary);
    return CreateTextInfoWithDictionary(CFAsDictionary(entry));
}

}  // namespace

TEST(FinishingChapter, ShortFormShownFullListStored) {
    const TextInfo info = Chapter(100);
    const struct {
        const char* typed;
        const char* shortForm;
        const char* fullList;
    } cases[] = {
        {"7,1-3,4", "1-4,7", "1,2,3,4,7"},
        {"1,5-7,12", "1,5-7,12", "1,5,6,7,12"},
        {"3-1", "1-3", "1,2,3"},
        {"9999", "9999", "9999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const FinishingChapterPages pages = FinishingParseChapterPages(CFSTR(c.typed), &info, nullptr);
        EXPECT_EQ(pages.error, kPageNumNoErr);
        EXPECT_EQ(pages.message, nullptr);
        EXPECT_EQ(Text(pages.shortForm), c.shortForm);
        EXPECT_EQ(Text(pages.fullList), c.fullList);
        EXPECT_TRUE(FinishingChapterListFitsEncoder(pages.fullList));
    }
}

// A refused list has the parser's code and its alert text from the bundle,
// and nothing to show or store.
TEST(FinishingChapter, RefusedLists) {
    CFBundleRef bundle = CFBundleCreate(std::string(PDE_DRIVER_DIR) + "/PDEs/Finishing.plugin");
    ASSERT_TRUE(bundle);
    const TextInfo three = Chapter(3);
    const struct {
        const char* typed;
        SInt32 error;
        const char* alert;
    } cases[] = {
        {"1-2,2", kPageNumDuplicateErr, "These pages are entered more than once: 2"},
        {"0", kPageNumRangeErr, "Enter page numbers from 1 to 9999, separated by commas (for example 1,3,5-7)."},
        {"10000", kPageNumTooLongErr, "Enter page numbers from 1 to 9999, separated by commas (for example 1,3,5-7)."},
        {"", kPageNumEmptyErr, "Enter the page numbers."},
        {"1,,2", kPageNumBadItemErr, nullptr},
        {"1-4", kPageNumMaxItemErr, "You can enter at most 3 pages."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const FinishingChapterPages pages = FinishingParseChapterPages(CFSTR(c.typed), &three, bundle);
        EXPECT_EQ(pages.error, c.error);
        if (c.alert) {
            EXPECT_EQ(Text(pages.message), c.alert);
        }
        EXPECT_EQ(pages.shortForm, nullptr);
        EXPECT_EQ(pages.fullList, nullptr);
    }
}

// The full list of 1-200 is 691 bytes, more than the encoder keeps; the
// shipped page limit refuses it, and the longest list it lets through (100
// four-digit pages) is 499 bytes.
TEST(FinishingChapter, TheShippedPageLimitKeepsTheListStorable) {
    const TextInfo unlimited = Chapter(0);
    const FinishingChapterPages long200 = FinishingParseChapterPages(CFSTR("1-200"), &unlimited, nullptr);
    ASSERT_EQ(long200.error, kPageNumNoErr);
    EXPECT_EQ(CFStringUTF8(long200.fullList).size(), 691u);
    EXPECT_FALSE(FinishingChapterListFitsEncoder(long200.fullList));
    EXPECT_FALSE(FinishingChapterListFitsEncoder(nullptr));

    TextInfo* shipped = ShippedChapterRule();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->TextType, kTextTypeChapter);
    EXPECT_EQ(FinishingParseChapterPages(CFSTR("1-200"), shipped, nullptr).error, kPageNumMaxItemErr);
    EXPECT_EQ(FinishingParseChapterPages(CFSTR("1-101"), shipped, nullptr).error, kPageNumMaxItemErr);
    for (const char* typed : {"1-100", "9900-9999", "1,3,5,7,9,11-105"}) {
        SCOPED_TRACE(typed);
        const FinishingChapterPages pages = FinishingParseChapterPages(CFSTR(typed), shipped, nullptr);
        ASSERT_EQ(pages.error, kPageNumNoErr);
        EXPECT_LE(CFStringUTF8(pages.fullList).size(), 499u);
        EXPECT_TRUE(FinishingChapterListFitsEncoder(pages.fullList));
    }
    EXPECT_EQ(CFStringUTF8(FinishingParseChapterPages(CFSTR("9900-9999"), shipped, nullptr).fullList).size(), 499u);
    EXPECT_LE(size_t(shipped->MaxLength), size_t(kPDEValueMaxBytes));
    DeleteTextInfo(shipped);
}

// A stored list reads back as its short form; one stored unencoded is read
// as plain page text.
TEST(FinishingChapter, StoredListsReadBack) {
    const TextInfo info = Chapter(100);
    EXPECT_EQ(Text(FinishingChapterShortFormFromStored(CFSTR("1,2,3,4,7"), CFSTR("312C322C332C342C37"), &info)),
              "1-4,7");
    // "2,4" stored as plain text decodes to nothing usable.
    EXPECT_EQ(Text(FinishingChapterShortFormFromStored(CFSTR(""), CFSTR("2,4"), &info)), "2,4");
    EXPECT_EQ(FinishingChapterShortFormFromStored(CFSTR(""), CFSTR("ABCD"), &info), nullptr);
    EXPECT_EQ(FinishingChapterShortFormFromStored(nullptr, nullptr, &info), nullptr);
}
