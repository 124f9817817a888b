// pdehost's command line: defaults that follow the driver folder, both option
// spellings, and the errors a bad command line gets.

#include "CommandLine.h"

#include <gtest/gtest.h>

namespace pdehost {
namespace {

// Given to the parser as the fallback driver folder, which lets the expected paths be written out
// in full.
constexpr const char* kBuilt = "/build/Driver";

TEST(CommandLine, DefaultsFollowTheDriverFolder) {
    CommandLineParse p = ParseCommandLine({}, kBuilt);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.driverDir, kBuilt);
    EXPECT_EQ(p.options.ppdPath, "/build/Driver/PPD/Q7R-3.ppd");
    EXPECT_EQ(p.options.queue, "Q7R-3");
    EXPECT_TRUE(p.options.scriptPath.empty());
    EXPECT_TRUE(p.options.panes.empty());

    // The PPD path follows the folder finally chosen: "/other" gives "/other" + "/PPD/Q7R-3.ppd".
    p = ParseCommandLine({"--driver", "/other"}, kBuilt);
    EXPECT_EQ(p.options.ppdPath, "/other/PPD/Q7R-3.ppd");
    // An explicit PPD wins, whichever comes first.
    p = ParseCommandLine({"--ppd", "/x.ppd", "--driver", "/other"}, kBuilt);
    EXPECT_EQ(p.options.ppdPath, "/x.ppd");
}

// An option's value comes after '=' or as the next word, and this line mixes the two; --keep-root
// and --json take none. The one word left over, run.script, becomes the script path.
TEST(CommandLine, EveryOptionInBothSpellings) {
    CommandLineParse p = ParseCommandLine({"--root=/r", "--keep-root", "--queue", "Office-2", "--customize=/c.plist",
                                           "--panes", " Output, Tray ,,Cover", "--json", "run.script"},
                                          kBuilt);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.rootDir, "/r");
    EXPECT_TRUE(p.options.keepRoot);
    EXPECT_EQ(p.options.queue, "Office-2");
    EXPECT_EQ(p.options.customizePath, "/c.plist");
    // The list is split at commas, blanks around a name are dropped and empty names skipped, so
    // the ",," adds nothing and three panes remain in the order typed.
    EXPECT_EQ(p.options.panes, (std::vector<std::string>{"Output", "Tray", "Cover"}));
    EXPECT_TRUE(p.options.json);
    EXPECT_EQ(p.options.scriptPath, "run.script");

    EXPECT_EQ(ParseCommandLine({"--script", "-"}, kBuilt).options.scriptPath, "-");
    EXPECT_TRUE(ParseCommandLine({"-h"}, kBuilt).options.help);
}

TEST(CommandLine, DeviceURIAndBonjourServices) {
    CommandLineParse p = ParseCommandLine({"--queue", "Office-2"}, kBuilt);
    // Without --device-uri the URI is built from the queue name, so another queue gives another
    // URI.
    EXPECT_EQ(p.options.deviceURI, "lpd://127.0.0.1/Office-2");
    EXPECT_TRUE(p.options.bonjour.empty());

    p = ParseCommandLine({"--device-uri=mdns://Q7R-3%20Office._printer._tcp.local./", "--bonjour",
                          "Q7R-3 Office=::1, 127.0.0.1", "--bonjour=Asleep="},
                         kBuilt);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.deviceURI, "mdns://Q7R-3%20Office._printer._tcp.local./");
    ASSERT_EQ(p.options.bonjour.size(), 2u);
    EXPECT_EQ(p.options.bonjour[0].first, "Q7R-3 Office");
    EXPECT_EQ(p.options.bonjour[0].second, (std::vector<std::string>{"::1", "127.0.0.1"}));
    EXPECT_EQ(p.options.bonjour[1].first, "Asleep");
    EXPECT_TRUE(p.options.bonjour[1].second.empty());  // never answers

    // An entry needs an '=' and a name before it; only the address list may be empty, as in
    // "Asleep=" above.
    EXPECT_NE(ParseCommandLine({"--bonjour", "127.0.0.1"}, kBuilt).error.find("NAME=ADDRESS"), std::string::npos);
    EXPECT_NE(ParseCommandLine({"--bonjour", "=127.0.0.1"}, kBuilt).error.find("NAME=ADDRESS"), std::string::npos);
    EXPECT_NE(ParseCommandLine({"--device-uri="}, kBuilt).error.find("not empty"), std::string::npos);
}

TEST(CommandLine, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // --driver with nothing after it lacks a value, while --driver= has an empty one, and the two
    // get different messages. The queue name of 128 characters is one past the limit of 127.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--driver"}, "--driver needs a value"},
        {{"--ppd="}, "not empty"},
        {{"--json=yes"}, "--json takes no value"},
        {{"--queue", "a/b"}, "'/'"},
        {{"--queue", "has space"}, "blank"},
        {{"--queue", ".."}, "\"..\""},
        {{"--queue", std::string(128, 'q')}, "longer than 127"},
        {{"--panes", " , "}, "at least one pane"},
        {{"one.script", "two.script"}, "only one script"},
        {{"--script", "a", "b"}, "only one script"},
        {{"--driver="}, "not empty"},
    };
    for (const Case& c : cases) {
        CommandLineParse p = ParseCommandLine(c.args, kBuilt);
        // front() needs at least one argument in every row, so the empty command line is tried
        // apart, after the loop. There the fallback folder is empty too, and the error names
        // --driver.
        EXPECT_NE(p.error.find(c.message), std::string::npos) << c.args.front() << " -> " << p.error;
    }
    EXPECT_NE(ParseCommandLine({}, "").error.find("--driver"), std::string::npos);
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string usage = UsageText("pdehost", kBuilt);
    for (const char* option :
         {"--driver", "--root", "--keep-root", "--queue", "--ppd", "--customize", "--panes", "--json", "--script", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_NE(usage.find(kBuilt), std::string::npos);
}

}  // namespace
}  // namespace pdehost
