#include "PDEPlugin.h"

#include <gtest/gtest.h>

TEST(Logging, FormatsValuesAndWritesExactlyTheText) {
    testing::internal::CaptureStderr();
    Logging("[Tray-Mib-Debug] %@ = %d", CFSTR("Tray1"), 3);
    Logging("|%s|%@|", "x", CFSTR("caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5"));  // café € 日
    std::string out = testing::internal::GetCapturedStderr();
    // Nothing is added between calls; what the system encoding lacks shows as '?'.
    EXPECT_EQ(out, "[Tray-Mib-Debug] Tray1 = 3|x|caf\xC3\xA9 \xE2\x82\xAC ?|");
}
