// The plug-in service's instance counts per factory.
#include "PlugIn/PlugInRegistry.h"

#include <gtest/gtest.h>

namespace {

// Adds and removes instances for two factories and checks that each factory's count and the
// overall total move together, back down to where they started. The total is read first so that
// instances counted before this test do not matter.
TEST(PlugInRegistry, CountsPerFactory) {
    const int total = CFPlugInTotalInstanceCount();
    auto a = CFUUIDCreateFromString("11111111-2222-3333-4444-555555555555");
    auto b = CFUUIDCreateFromString("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    ASSERT_TRUE(a && b);
    CFPlugInAddInstanceForFactory(a);
    CFPlugInAddInstanceForFactory(a);
    CFPlugInAddInstanceForFactory(b);
    EXPECT_EQ(CFPlugInInstanceCount("11111111-2222-3333-4444-555555555555"), 2);
    EXPECT_EQ(CFPlugInInstanceCount("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"), 1);  // any case
    EXPECT_EQ(CFPlugInTotalInstanceCount(), total + 3);
    CFPlugInRemoveInstanceForFactory(a);
    EXPECT_EQ(CFPlugInInstanceCount("11111111-2222-3333-4444-555555555555"), 1);
    CFPlugInRemoveInstanceForFactory(a);
    CFPlugInRemoveInstanceForFactory(a);  // never below zero
    EXPECT_EQ(CFPlugInInstanceCount("11111111-2222-3333-4444-555555555555"), 0);
    CFPlugInRemoveInstanceForFactory(b);
    // Three additions and four removals: the surplus removal of a must not lower the total either,
    // or it would end one short.
    EXPECT_EQ(CFPlugInTotalInstanceCount(), total);
    EXPECT_EQ(CFPlugInInstanceCount("not a uuid"), 0);
    CFPlugInAddInstanceForFactory(nullptr);
    CFPlugInRemoveInstanceForFactory(nullptr);
    EXPECT_EQ(CFPlugInTotalInstanceCount(), total);
}

}  // namespace
