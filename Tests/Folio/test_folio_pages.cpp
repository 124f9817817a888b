// The pages of a list's rows: first pages, the kinds of row that may not
// share a page, and the check of a row against the others.
#include "FolioDialog.h"
#include "FolioPageChecks.h"
#include "PDEPageNumList.h"
#include "PDETextInfo.h"

#include <gtest/gtest.h>

TEST(FolioPages, StartPageOfAText) {
    const std::pair<const char*, SInt16> cases[] = {{"", 0}, {"abc", 0}, {"9,2-4", 2}, {"7", 7}, {"3-", 0}};
    for (const auto& [text, page] : cases) EXPECT_EQ(MyBrowserGetStartPage(CFSTR(text)), page) << text;
    EXPECT_EQ(MyBrowserGetStartPage(nullptr), 0);
}

// A row's pages against the other page rows of the list: rows of the same
// kind may not share a page, blank and printed rows may; "Same" prints only
// under a body that prints Single or Double, else it meets every row.  The
// joined text is read once, so a page limit counts all the rows.
TEST(FolioPages, RowAgainstTheOtherRows) {
    FolioQueue queue;  // the alert texts come from the Folio bundle
    struct Case {
        const char* what;
        const char* body;
        std::vector<std::pair<const char*, const char*>> others;  // pages, print type
        const char* printType;
        const char* candidate;
        SInt32 error;
    };
    const Case cases[] = {
        {"printed rows overlap", "Single", {{"3-5", "Double"}}, "Single", "5", kPageNumDuplicateErr},
        {"a blank row beside a printed one", "Single", {{"3-5", "Double"}}, "Blank", "5", 0},
        {"blank rows overlap", "Single", {{"5", "Blank"}}, "Blank", "4-5", kPageNumDuplicateErr},
        {"Same prints under a Double body", "Double", {{"3-5", "Single"}}, "Same", "4", kPageNumDuplicateErr},
        {"Same under a Double body passes a blank row", "Double", {{"4", "Blank"}}, "Same", "4", 0},
        {"Same under a booklet meets every row", "Booklet", {{"4", "Blank"}}, "Same", "4", kPageNumDuplicateErr},
        {"rows without pages are passed over", "Single", {{"", "Single"}}, "Single", "1", 0},
        {"apart", "Single", {{"1-2", "Single"}, {"9", "Double"}}, "Double", "3-8", 0},
    };
    TextInfo pagenum{.TextType = kTextTypePageNum, .MaxLength = 127};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FolioRow> rows = {BodyRow(-1, c.body)};
        for (const auto& [pages, type] : c.others) rows.push_back(PageRow(pages, type));
        rows.push_back(PageRow(c.candidate, c.printType));
        rows.push_back(BodyRow(10001, c.body));
        CFStringRef message;
        EXPECT_EQ(ListEdit1MDlgCheckPageNumber(rows, SInt32(rows.size() - 2), CFSTR(c.candidate), &pagenum, &message),
                  c.error);
        if (c.error == kPageNumDuplicateErr) {
            EXPECT_EQ(CFStringUTF8(message).rfind("These pages are entered more than once: ", 0), 0u);
        }
    }
    // The walk ends at the first unused row.
    std::vector<FolioRow> rows = {BodyRow(-1), PageRow("2", "Single"), FolioRow{}, PageRow("2", "Single")};
    EXPECT_EQ(ListEdit1MDlgCheckPageNumber(rows, 1, CFSTR("2"), &pagenum, nullptr), 0);
    // A page limit counts the pages of every row together.
    TextInfo chapter{.TextType = kTextTypeChapter, .MaxPageCount = 5};
    rows = {BodyRow(-1), PageRow("1-3", "Single"), PageRow("4-6", "Single"), BodyRow(10001)};
    EXPECT_EQ(ListEdit1MDlgCheckPageNumber(rows, 2, CFSTR("4-6"), &chapter, nullptr), kPageNumMaxItemErr);
    EXPECT_EQ(ListEdit1MDlgCheckPageNumber(rows, 2, CFSTR("4-6"), &pagenum, nullptr), 0);
}

// The whole check of a typed text: it is read, written in its normal form,
// then checked against the others; an empty text is the empty-list error,
// and a field without rules refuses everything without a message.
TEST(FolioPages, TypedPagesAreNormalisedAndChecked) {
    FolioQueue queue;
    TextInfo pagenum{.TextType = kTextTypePageNum, .MaxLength = 127};
    std::vector<FolioRow> rows = {BodyRow(-1), PageRow("7,3-5", "Double"), PageRow("9", "Double"), BodyRow(10001)};
    CFStringRef normalized, message;
    EXPECT_EQ(FolioCheckRowPages(rows, 1, CFSTR("7,3-5"), &pagenum, &normalized, &message), 0);
    EXPECT_EQ(CFStringUTF8(normalized), "3-5,7");
    EXPECT_EQ(MyBrowserGetStartPage(normalized), 3);
    EXPECT_EQ(FolioCheckRowPages(rows, 1, CFSTR("8-9"), &pagenum, &normalized, &message), kPageNumDuplicateErr);
    EXPECT_EQ(FolioCheckRowPages(rows, 1, CFSTR(""), &pagenum, &normalized, &message), kPageNumEmptyErr);
    EXPECT_EQ(CFStringUTF8(message), "Enter the page numbers.");
    EXPECT_EQ(FolioCheckRowPages(rows, 1, CFSTR("3"), nullptr, &normalized, &message), kPageNumBadItemErr);
    EXPECT_FALSE(message);
}
