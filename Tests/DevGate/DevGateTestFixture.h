// A temporary system root with the driver folder, the stand-in ping and the
// port remap that sends port 80 to a simulator.
#pragma once

#include "Simulator.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

class DevGateTest : public ::testing::Test {
protected:
    void SetUp() override { root.seedDriver(); }

    // Starts a simulator with the scenario and sends port 80 to it.
    devgatetest::Simulator& Start(const std::string& scenario = "{}") {
        sim.reset();
        remap.reset();
        sim = std::make_unique<devgatetest::Simulator>(root.root() + "/sim" + std::to_string(++count), scenario);
        remap = std::make_unique<ScopedEnv>("PDE_PORT_REMAP", "80=" + std::to_string(sim->httpPort()));
        return *sim;
    }
    void PingMode(const std::string& mode) { pingMode = std::make_unique<ScopedEnv>("FAKE_PING_MODE", mode); }

    TempRoot root;
    ScopedEnv pingTool{"PDE_PING_TOOL", devgatetest::FakePingPath()};
    ScopedEnv pingLog{"FAKE_PING_LOG", std::nullopt};
    std::unique_ptr<ScopedEnv> pingMode;
    std::unique_ptr<ScopedEnv> remap;
    std::unique_ptr<devgatetest::Simulator> sim;
    int count = 0;
};
