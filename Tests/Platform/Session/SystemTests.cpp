/*
 * Checks the system layer against a temporary root and changed environment variables: path
 * resolution, folder lookup, version, region and similar facts, and small file helpers. Variables
 * are set through scoped objects, so a test's changes end with their block. Where a setter and a
 * variable cover the same fact, the setter wins, and its effect outlasts the scope, which is why
 * the order of checks matters.
 */
#include "System/System.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

namespace {

TEST(SystemPaths, ResolveUnderTheRoot) {
    TempRoot root;
    const std::string home = root.root() + "/Users/" + PFLoginName();
    struct Case {
        const char* in;
        std::string out;
    } cases[] = {
        {"/Library/Preferences/x.plist", root.root() + "/Library/Preferences/x.plist"},
        {"/", root.root() + "/"},
        {"~", home},
        {"~/Library/Preferences", home + "/Library/Preferences"},
        {"relative/file", "relative/file"},
        {"", ""},
    };
    // Paths starting with "/" or "~" move under the root, while "relative/file" stays as it is.
    for (const auto& c : cases) EXPECT_EQ(PFResolvePath(c.in), c.out) << c.in;
    // Resolving an already resolved path changes nothing, as on the real disk.
    EXPECT_EQ(PFResolvePath(PFResolvePath("/etc/cups")), root.root() + "/etc/cups");
    EXPECT_EQ(PFUserHome(), root.home());
    EXPECT_EQ(PFSystemRoot(), root.root());
}

TEST(SystemPaths, UserHomeVariableWins) {
    TempRoot root;
    // The variable's value is taken as the full home path, with no root added. Absolute paths such
    // as /Library still go under the root.
    ScopedEnv home("PDE_USER_HOME", root.root() + "/elsewhere");
    EXPECT_EQ(PFUserHome(), root.root() + "/elsewhere");
    EXPECT_EQ(PFResolvePath("~/Library"), root.root() + "/elsewhere/Library");
    EXPECT_EQ(PFResolvePath("/Library"), root.root() + "/Library");
}

TEST(SystemPaths, RootIsReadAtEveryCall) {
    ScopedEnv unset("PDE_SYSTEM_ROOT", std::nullopt);
    EXPECT_EQ(PFResolvePath("/Library"), "/Library");
    {
        TempRoot root;
        // The root changes between calls within one process, so a value cached by the first call
        // would fail here or after the block.
        EXPECT_EQ(PFResolvePath("/Library"), root.root() + "/Library");
    }
    EXPECT_EQ(PFResolvePath("/Library"), "/Library");
    // A trailing slash on the root must not double: "/tmp/r/" and "/Library" give
    // "/tmp/r/Library".
    ScopedEnv slash("PDE_SYSTEM_ROOT", std::string("/tmp/r/"));
    EXPECT_EQ(PFResolvePath("/Library"), "/tmp/r/Library");
}

TEST(SystemPaths, FindFolderNeverCreatesPreferences) {
    TempRoot root;
    std::string path = "stale";
    EXPECT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, false, &path), noErr);
    EXPECT_EQ(path, root.userPrefs());
    EXPECT_EQ(FSFindFolder(kLocalDomain, kPreferencesFolderType, false, &path), noErr);
    EXPECT_EQ(path, root.adminPrefs());

    // This form of remove takes a folder only when it is empty and throws otherwise, so nothing
    // may have been written there before.
    std::filesystem::remove(root.userPrefs());
    // Even with create set, the lookup must fail, clear the path and leave the disk unchanged.
    for (bool create : {false, true}) {
        EXPECT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, create, &path), fnfErr);
        EXPECT_EQ(path, "");
        EXPECT_FALSE(std::filesystem::exists(root.userPrefs()));
    }
    // A plain file where the folder should be is not a folder.
    WriteFile(root.userPrefs(), "x");
    EXPECT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, false, &path), fnfErr);
    EXPECT_EQ(FSFindFolder(kUserDomain, kPreferencesFolderType, false, nullptr), paramErr);
}

// The setters have no way back, so each check of a setter comes last.
TEST(SystemFacts, GestaltVersion) {
    SInt32 v = 0;
    struct Case {
        std::optional<std::string> env;
        SInt32 expected;
    } cases[] = {
        {std::nullopt, 0x1049}, {std::string("1058"), 0x1058}, {std::string("0x104a"), 0x104a},
        {std::string("0X1039"), 0x1039}, {std::string("10.4.9"), 0x1049}, {std::string(""), 0x1049},
    };
    for (const auto& c : cases) {
        ScopedEnv env("PDE_SYSTEM_VERSION", c.env);
        // Version digits are read as hexadecimal, with or without a prefix: "1058" gives 0x1058,
        // and "10.4.9" gives 0x1049.
        ASSERT_EQ(Gestalt(FourCC("sysv"), &v), noErr);
        EXPECT_EQ(v, c.expected) << c.env.value_or("(unset)");
    }
    EXPECT_NE(Gestalt(FourCC("xxxx"), &v), noErr);
    EXPECT_EQ(Gestalt(FourCC("sysv"), nullptr), paramErr);

    ScopedEnv env("PDE_SYSTEM_VERSION", std::string("1058"));
    // The variable still says 1058, so reading 0x1039 shows that the setter comes first.
    PFSetSystemVersion(0x1039);
    ASSERT_EQ(Gestalt(FourCC("sysv"), &v), noErr);
    EXPECT_EQ(v, 0x1039);
}

TEST(SystemFacts, MeasurementSystem) {
    struct Case {
        std::optional<std::string> env;
        bool metric;
    } cases[] = {{std::nullopt, true}, {std::string("0"), false}, {std::string("1"), true}};
    for (const auto& c : cases) {
        ScopedEnv env("PDE_METRIC", c.env);
        EXPECT_EQ(IsMetric(), c.metric) << c.env.value_or("(unset)");
    }
    // The variable says metric, so the false answer below can come only from the setter.
    ScopedEnv env("PDE_METRIC", std::string("1"));
    PFSetMetric(false);
    EXPECT_FALSE(IsMetric());
    PFSetMetric(true);
    EXPECT_TRUE(IsMetric());
}

TEST(SystemFacts, RegionCodes) {
    struct Case {
        std::optional<std::string> env;
        SInt32 code;
    } cases[] = {
        {std::nullopt, 0}, {std::string("en"), 0}, {std::string("fr"), 1}, {std::string("ja"), 14},
        {std::string("ja_JP.UTF-8"), 14}, {std::string("de"), 3}, {std::string("xx"), 0},
    };
    // "ja_JP.UTF-8" gives the same code as "ja", and the unknown "xx" falls back to 0.
    for (const auto& c : cases) {
        ScopedEnv env("PDE_REGION", c.env);
        EXPECT_EQ(PFGetRegionCode(), c.code) << c.env.value_or("(unset)");
    }
    ScopedEnv env("PDE_REGION", std::string("fr"));
    // The setter beats the variable: 14 for "ja" instead of 1 for "fr".
    PFSetRegion("ja");
    EXPECT_EQ(PFGetRegionCode(), 14);
    PFSetRegion("");
    EXPECT_EQ(PFGetRegionCode(), 1);
}

TEST(SystemFacts, LoginNameComesFromThePasswordEntry) {
    // Both variables hold a wrong name, so an answer taken from either would fail.
    ScopedEnv user("USER", std::string("someone-else"));
    ScopedEnv logname("LOGNAME", std::string("someone-else"));
    const struct passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(PFLoginName(), pw->pw_name);
}

TEST(SystemFacts, ApplicationName) {
    {
        ScopedEnv unset("PDE_APPLICATION_NAME", std::nullopt);
        EXPECT_EQ(PFApplicationName(), "pdehost");
    }
    ScopedEnv name("PDE_APPLICATION_NAME", std::string("TextEdit"));
    EXPECT_EQ(PFApplicationName(), "TextEdit");
}

TEST(SystemFiles, ListAndExist) {
    TempRoot root;
    const std::string dir = root.root() + "/list";
    WriteFile(dir + "/b", "");
    WriteFile(dir + "/a", "");
    WriteFile(dir + "/sub/c", "");
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(PFListDirectory(dir, &names));
    // The result is sorted although "b" was written first, and the listing isn't recursive: "sub"
    // appears but its file "c" doesn't. The old "stale" entry is replaced, not added to.
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "sub"}));
    EXPECT_FALSE(PFListDirectory(dir + "/missing", &names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(PFListDirectory(dir + "/a", &names));  // a file, not a folder

    EXPECT_TRUE(PFFileExists(dir + "/a"));
    EXPECT_TRUE(PFFileExists(dir + "/sub"));
    EXPECT_FALSE(PFFileExists(dir + "/missing"));
    EXPECT_FALSE(PFFileExists(""));
}

TEST(SystemFiles, StandardErrorGetsTheBytesAsGiven) {
    testing::internal::CaptureStderr();
    PFWriteStandardError("no newline");
    // The length is given because a plain literal would end at the zero byte. Together the two
    // writes make 10 + 3 = 13 bytes, with no newline added between or after them.
    PFWriteStandardError(std::string("a\0b", 3));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("no newlinea\0b", 13));
}

}  // namespace
