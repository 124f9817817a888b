/*
 * Wraps screen content in an envelope and lets GetStructFromRes fill a record from it, for the
 * fixture file and for a test's own text alike.
 */
#include "ScreenFixture.h"

#include "DVGTReplyMapper.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace devgatetest {

std::string ScreenReply(const std::string& inside) {
    return "<e:Envelope xmlns:e=\"x\"><e:Body><m:AppResGetMiddleServerSetting xmlns:m=\"y\">" + inside +
           "</m:AppResGetMiddleServerSetting></e:Body></e:Envelope>";
}

std::unique_ptr<MiddleServerSetting> MapScreen(const std::string& inside) {
    auto record = std::make_unique<MiddleServerSetting>();
    std::string xml = ScreenReply(inside);
    // A non-zero result drops the record, so a caller never sees a partly filled one.
    if (GetStructFromRes(xml.data(), xml.size(), kDVGTResGetMiddleServerSetting, -1, record.get()) != 0) return {};
    return record;
}

std::string EveryControlScreenPath() { return FixturePath("DevGate/screen-every-control.xml"); }

std::unique_ptr<MiddleServerSetting> EveryControlScreen() {
    auto record = MapScreen(ReadFile(EveryControlScreenPath()));
    // EXPECT_TRUE does not stop the test, so the caller can still receive null.
    EXPECT_TRUE(record);
    return record;
}

}  // namespace devgatetest
