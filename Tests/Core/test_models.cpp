/*
 * Runs a table of vendor and product pairs through MyPPDModelIsSupported, which must match both
 * strings whole and hand back the row, then uses rows as arguments to the job ticket key and
 * cipher lookups.
 */
#include "PrinterModels.h"

#include <gtest/gtest.h>

TEST(SupportedModels, Lookup) {
    const struct {
        const char* vendor;
        const char* product;
        SInt32 row;
    } cases[] = {
        {"QUORVEL", "Quorvel Q5R-7", 0},
        {"QUORVEL", "Quorvel Q5R-8", 1},
        {"QUORVEL", "Quorvel Q7R-3", 2},
        {"QUORVEL", "Quorvel Q7R-3 Plus", -1},  // only begins like a product
        {"QUORVEL", "Quorvel Q7R", -1},         // a prefix of a product
        {"Quorvel", "Quorvel Q7R-3", -1},       // vendor differs in case
        {"QUORVEL", "", -1},
        {"", "Quorvel Q7R-3", -1},
        {nullptr, "Quorvel Q7R-3", -1},
        {"QUORVEL", nullptr, -1},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so a failing lookup that forgets to write -1 is
        // noticed.
        SInt32 index = 99;
        EXPECT_EQ(MyPPDModelIsSupported(c.vendor, c.product, &index), c.row >= 0)
            << (c.vendor ? c.vendor : "(null)") << " / " << (c.product ? c.product : "(null)");
        EXPECT_EQ(index, c.row);
    }
    // The row pointer is optional.
    EXPECT_TRUE(MyPPDModelIsSupported("QUORVEL", "Quorvel Q5R-8", nullptr));
    EXPECT_EQ(MyPPDModelGetJobTicketKey(1)->text, "Q5R-8");
    EXPECT_EQ(MyPPDModelGetJobTicketKey(2)->text, "Q7R-3");
    for (SInt32 row = 0; row < 3; ++row) EXPECT_EQ(MyPPDModelGetEncryptionType(row), kCipherAES);
}
