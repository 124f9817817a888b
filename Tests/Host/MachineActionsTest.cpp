// The host's machine set-up actions run for real: `metric` switches the
// platform's measurement system, `seed` lays down preference files with the
// contents, mode, group and folder mode a test asks for, and a root whose
// folder a script made read-only is still removed at the end.

#include "HostHarness.h"

#include "System/System.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace pdehost {
namespace {

std::string UserFile() { return PFUserHome() + "/Library/Preferences/jp.orvanta.printers.Q7R-3.Q7R-3.plist"; }

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(MachineActions, MetricSwitchesTheMeasurementSystem) {
    HostHarness h;
    ASSERT_TRUE(h.run("metric off"));
    EXPECT_FALSE(IsMetric());
    ASSERT_TRUE(h.run("metric on"));
    EXPECT_TRUE(IsMetric());
    EXPECT_NE(h.out.str().find("metric off: lengths in inches"), std::string::npos);
}

TEST(MachineActions, RegionSetsTheSystemsRegionCode) {
    HostHarness h;
    ASSERT_TRUE(h.run("region ja"));
    EXPECT_EQ(PFGetRegionCode(), 14);
    ASSERT_TRUE(h.run("region 53"));
    EXPECT_EQ(PFGetRegionCode(), 53);
    ASSERT_TRUE(h.run("region zh_CN"));
    EXPECT_EQ(PFGetRegionCode(), 52);
    ASSERT_TRUE(h.run("region default"));
    EXPECT_NE(h.out.str().find("region 53"), std::string::npos);
    ScopedEnv env("PDE_REGION", "fr");
    EXPECT_EQ(PFGetRegionCode(), 1);
}

TEST(MachineActions, SeedLaysDownContentsModeGroupAndFolderMode) {
    const fs::path scripts = fs::temp_directory_path() / ("pdehost-seed-" + std::to_string(::getpid()));
    fs::create_directories(scripts / "data");
    WriteFile((scripts / "data/prefs.plist").string(), "<plist><dict/></plist>\n");
    std::string rootPath;
    {
        HostHarness h({}, (scripts / "a.script").string());
        rootPath = h.root.path();
        // A group other than the primary one when the user has one.
        gid_t group = ::getegid();
        std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
        if (!groups.empty() && ::getgroups(int(groups.size()), groups.data()) > 0)
            for (gid_t g : groups)
                if (g != group) group = g;

        // Relative to the script's folder; mode set whatever the umask.
        const mode_t saved = ::umask(077);
        ASSERT_TRUE(h.run("seed prefs data/prefs.plist mode 2664 group " + std::to_string(group) +
                                     " folder 0555"))
            << h.err.str();
        ::umask(saved);
        EXPECT_EQ(ReadFile(UserFile()), "<plist><dict/></plist>\n");
        EXPECT_EQ(ModeOf(UserFile()), 02664u);
        struct stat st {};
        ASSERT_EQ(::stat(UserFile().c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, group);
        EXPECT_EQ(ModeOf(PFUserHome() + "/Library/Preferences"), 0555u);

        // A second seed replaces the file, a read-only one in a read-only
        // folder too; the folder keeps its mode unless one is asked.
        ASSERT_TRUE(h.run("seed prefs data/prefs.plist mode 0444")) << h.err.str();
        EXPECT_EQ(ModeOf(PFUserHome() + "/Library/Preferences"), 0555u);
        ASSERT_TRUE(h.run("seed prefs data/prefs.plist mode 0600 folder 0755")) << h.err.str();
        EXPECT_EQ(ModeOf(UserFile()), 0600u);
        EXPECT_EQ(ModeOf(PFUserHome() + "/Library/Preferences"), 0755u);
        ASSERT_TRUE(h.run("seed admin data/prefs.plist model Q5R-7 mode 0664")) << h.err.str();
        EXPECT_TRUE(fs::exists(PFResolvePath("/Library/Preferences/jp.orvanta.printers.Q5R-7.Q7R-3.plist")));
        ASSERT_TRUE(h.run("seed prefs none folder 0500")) << h.err.str();
        EXPECT_FALSE(fs::exists(UserFile()));

        // Failures name the line and the reason, and leave nothing half done.
        const struct {
            const char* line;
            const char* message;
        } failures[] = {
            {"seed prefs data/missing.plist", "line 9: cannot seed prefs: cannot read"},
            {"seed admin data/prefs.plist group no-such-group-here", "line 9: cannot seed admin: no group \"no-such-group-here\""},
        };
        for (const auto& f : failures) {
            h.err.str("");
            EXPECT_FALSE(h.run(f.line, 9));
            EXPECT_NE(h.err.str().find(f.message), std::string::npos) << h.err.str();
        }
        // The root goes at the end although its user folder is read-only.
        std::string note;
        h.root.finish(&note);
        EXPECT_EQ(note, "");
    }
    EXPECT_FALSE(fs::exists(rootPath));
    fs::remove_all(scripts);
}

TEST(MachineActions, BadLinesSayWhy) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"metric", "usage: metric on|off"},
        {"metric yes", "usage: metric on|off"},
        {"region", "usage: region CODE|LANGUAGE|default"},
        {"region ja fr", "usage: region"},
        {"seed", "seed needs prefs or admin and a file"},
        {"seed model x.plist", "seed needs prefs or admin"},
        {"seed prefs x.plist mode 0999", "the mode \"0999\" is not octal"},
        {"seed prefs x.plist mode 17777", "is not octal permission bits"},
        {"seed prefs x.plist folder rwx", "the folder mode \"rwx\" is not octal"},
        {"seed prefs x.plist mode", "\"mode\" needs a value"},
        {"seed prefs x.plist mode 600 mode 644", "\"mode\" is given twice"},
        {"seed prefs x.plist owner kim", "unknown word \"owner\""},
        {"seed prefs x.plist model ../x", "cannot be part of a file name"},
        {"seed prefs none mode 0600", "\"none\" has no file"},
    };
    for (const auto& c : cases) {
        LineParse p = ParseScriptLine(c.line, 2);
        EXPECT_FALSE(p.action) << c.line;
        EXPECT_NE(p.error.find(c.message), std::string::npos) << c.line << " -> " << p.error;
    }
    LineParse p = ParseScriptLine("seed admin \"my prefs.plist\" group staff mode 640 model Q5R-8", 2);
    ASSERT_TRUE(p.action) << p.error;
    EXPECT_EQ(p.action->seed, (SeedRequest{.store = Store::Admin, .file = "my prefs.plist", .model = "Q5R-8",
                                           .mode = 0640, .group = "staff", .folderMode = -1}));
}

}  // namespace
}  // namespace pdehost
