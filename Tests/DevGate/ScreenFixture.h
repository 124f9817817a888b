// The intermediate server's screen of every control kind
// (Tests/Fixtures/DevGate/screen-every-control.xml), mapped into its record
// by the reply parser as the printer's answer would be.
#pragma once

#include "DevGateTypes.h"

#include <memory>
#include <string>

namespace devgatetest {

// The screen reply's inside wrapped as a whole reply.
std::string ScreenReply(const std::string& inside);
// The record of a screen reply's inside; none when it does not map.
std::unique_ptr<MiddleServerSetting> MapScreen(const std::string& inside);
// The fixture's record (fails the test when it does not map).
std::unique_ptr<MiddleServerSetting> EveryControlScreen();
std::string EveryControlScreenPath();

}  // namespace devgatetest
