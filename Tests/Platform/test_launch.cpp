// Starting another application: the program at a path under the system
// root, run directly (no shell), reaped without the caller waiting.
#include "System/PFLaunch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls for a file; bounded, so a fault fails the test instead of hanging.
bool AwaitFile(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The process is gone (reaped), not a zombie: its /proc entry disappears.
bool AwaitReaped(pid_t pid) {
    const std::string entry = "/proc/" + std::to_string(pid);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fs::exists(entry)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string InstallApplication(const TempRoot& root, const std::string& name) {
    const std::string path = "/Applications/" + name;
    fs::create_directories(root.root() + "/Applications");
    fs::copy_file(FixturePath("Tonal/ColourApplication"), root.root() + path);
    return path;
}

}  // namespace

// The application runs while the caller goes on: it waits for the test's
// release file, which the test writes only after the launch returned.
TEST(Launch, StartsTheProgramWithoutAShellAndReapsIt) {
    TempRoot root;
    // Characters a shell would act on stay part of the name.
    const std::string app = InstallApplication(root, "Colour App; touch injected $(touch injected2)");
    LaunchParamBlockRec block{.applicationPath = app};
    testing::internal::CaptureStderr();
    ASSERT_EQ(LaunchApplication(&block), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_GT(block.launchProcessID, 0);
    EXPECT_EQ(log, "LaunchApplication: started \"" + app + "\" (process " + std::to_string(block.launchProcessID) + ")\n");

    ASSERT_TRUE(AwaitFile(root.root() + "/colour-app.started"));
    EXPECT_EQ(ReadFile(root.root() + "/colour-app.started"), root.root() + app + "\n0\n");
    WriteFile(root.root() + "/colour-app.release", "");
    ASSERT_TRUE(AwaitFile(root.root() + "/colour-app.ended"));
    EXPECT_TRUE(AwaitReaped(block.launchProcessID));
    EXPECT_FALSE(fs::exists(root.root() + "/Applications/injected"));
    EXPECT_FALSE(fs::exists("injected2"));
}

TEST(Launch, WhatCannotStartIsReportedAndLogged) {
    TempRoot root;
    fs::create_directories(root.root() + "/Applications/Folder");
    WriteFile(root.root() + "/Applications/Text", "not a program\n");
    fs::permissions(root.root() + "/Applications/Text", fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        std::string path;
        OSErr result;
        std::string log;
    } cases[] = {
        {"/Applications/Missing", -43, "LaunchApplication: cannot start \"/Applications/Missing\": No such file or directory\n"},
        {"/Applications/Text", -10661, "LaunchApplication: cannot start \"/Applications/Text\": not an executable file\n"},
        {"/Applications/Folder", -10661, "LaunchApplication: cannot start \"/Applications/Folder\": not an executable file\n"},
        {"Applications/Relative", -50, "LaunchApplication: no application path\n"},
        {"", -50, "LaunchApplication: no application path\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LaunchParamBlockRec block{.applicationPath = c.path};
        testing::internal::CaptureStderr();
        EXPECT_EQ(LaunchApplication(&block), c.result);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log);
        EXPECT_EQ(block.launchProcessID, 0);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LaunchApplication(nullptr), -50);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "LaunchApplication: no application path\n");
}
