// The best key-table row for the numbers a printer reports, over rows read
// from a property list as the model reads them.
#include "CF/PropertyList.h"
#include "PDEPPDOption.h"
#include "TrayDialog.h"
#include "TrayModel.h"

#include <gtest/gtest.h>


#include <memory>

namespace {

// The rows of a key table written as property-list XML, as the model reads
// them.
std::vector<TrayKeyTableEntry> Rows(const std::string& dictXML) {
    PListReadResult read = CFPropertyListCreateFromXMLData(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" + dictXML + "</plist>");
    EXPECT_TRUE(CFAsDictionary(read.value)) << read.error;
    return TrUtilCreateKeyTable(read.value);
}

}  // namespace

TEST(TrayMatch, TheBestRowAndItsTies) {
    PPDFile ppd = OpenTrayUnitPPD();
    ASSERT_TRUE(ppd);
    std::unique_ptr<PPDUIOption> media(CreatePPDUIOption(ppd.get(), "MediaType"));
    ASSERT_TRUE(media);

    const std::string rowAB = "<dict><key>Plain</key><dict><key>MediaType</key><integer>1</integer></dict>"
                              "<key>Thick2</key><dict><key>MediaType</key><integer>2</integer>"
                              "<key>MediaWeight</key><integer>3</integer></dict></dict>";
    // The file lists Thick2 first; the rows come in keyword order.
    const std::string thick = "<dict><key>Thick2</key><dict><key>MediaType</key><string>3</string>"
                              "<key>MediaWeight</key><integer>3</integer></dict>"
                              "<key>Thick1</key><dict><key>MediaType</key><integer>3</integer>"
                              "<key>MediaWeight</key><integer>2</integer></dict></dict>";
    // A best row that is no choice: "Board" beats the valid Plain and
    // keeps the later, lower Thick1 out.
    const std::string noChoice = "<dict><key>Plain</key><dict><key>MediaType</key><integer>3</integer></dict>"
                                 "<key>Board</key><dict><key>MediaType</key><integer>3</integer>"
                                 "<key>MediaColor</key><integer>4</integer></dict>"
                                 "<key>Thick1</key><dict><key>MediaType</key><integer>3</integer></dict></dict>";
    // Keywords match the PPD without regard to case, and come out as the PPD
    // spells them; a row without numbers constrains nothing.
    const std::string spelled = "<dict><key>label</key><dict><key>MediaType</key><integer>6</integer></dict>"
                                "<key>plain</key><dict/></dict>";
    struct Case {
        const char* name;
        const std::string& rows;
        TrayMediaValues printer;
        bool found;
        const char* keyword;  // none: *out none
    } cases[] = {
        // Row A scores -1 + 1 + 1 + 0 + 1 = 2 against row B's 5.
        {"row B beats row A", rowAB, {2, -1, -1, 3, -1}, true, "Thick2"},
        {"row A", rowAB, {1, -1, -1, -1, -1}, true, "Plain"},
        {"the weight tells the thick papers apart", thick, {3, -1, -1, 3, -1}, true, "Thick2"},
        {"the weight tells the thick papers apart (2)", thick, {3, -1, -1, 2, -1}, true, "Thick1"},
        {"a tie goes to the first row", thick, {3, -1, -1, -1, -1}, true, "Thick1"},
        {"a tie goes to the first row, whatever the weight", thick, {3, -1, -1, 7, -1}, true, "Thick1"},
        {"the best row is no choice", noChoice, {3, 4, -1, -1, -1}, false, nullptr},
        {"a valid row beats it", noChoice, {3, 1, -1, -1, -1}, true, "Plain"},
        {"spelled as the PPD spells it", spelled, {6, 0, 0, 0, 0}, true, "Label"},
        {"a row without numbers", spelled, {1, 0, 0, 0, 0}, true, "Plain"},
        {"no rows", "<dict/>", {1, 1, 1, 1, 1}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TrayKeyTableEntry> rows = Rows(c.rows);
        CFStringRef out = CFSTR("untouched");
        EXPECT_EQ(TrUtilFindOptionKey(rows, media.get(), c.printer, &out, false), c.found);
        if (c.keyword) EXPECT_EQ(CFStringUTF8(out), c.keyword);
        else EXPECT_EQ(out, nullptr);
    }
    // Without an option nothing is matched and the answer is left alone.
    CFStringRef out = CFSTR("untouched");
    EXPECT_FALSE(TrUtilFindOptionKey(Rows(rowAB), nullptr, {1, -1, -1, -1, -1}, &out, false));
    EXPECT_EQ(CFStringUTF8(out), "untouched");
}
