// A person's session with the real Output bundle, line by line: the dialogs
// and alerts a line opens take the next typed lines, the prompt names the
// window that waits, mistakes leave it waiting, and the end of input cancels
// it back to where it opened.  (The terminal itself is driven through a
// pseudo-terminal by interactive_session.py.)

#include "HostHarness.h"

#include "UI/UIToolkit.h"

#include <deque>

namespace pdehost {
namespace {

// pdehost with the Output pane over a fresh system root, fed typed lines.
struct Session : HostHarness {
    std::deque<std::string> typed;     // what the person types next
    std::vector<std::string> prompts;  // each prompt shown
    int readsAfterEnd = 0;

    Session() : HostHarness({"Output"}) {}

    // Runs the typed lines, then the end of input.
    bool run(std::vector<std::string> lines) {
        typed.assign(lines.begin(), lines.end());
        return host->runInteractive([this](const std::string& prompt) -> std::optional<std::string> {
            prompts.push_back(prompt);
            if (typed.empty()) {
                ++readsAfterEnd;
                return std::nullopt;
            }
            std::string line = typed.front();
            typed.pop_front();
            return line;
        });
    }
    // One more action after the session, as a script line.
    bool check(const std::string& line) { return HostHarness::run(line, 99); }
    std::string dump(const std::string& what) {
        out.str("");
        check("dump " + what);
        return out.str();
    }
};

const std::string kTop = "pdehost> ";
const std::string kSecure = "pdehost [Secure1M]> ";

TEST(Interactive, MistakesInsideADialogLeaveItWaiting) {
    Session s;
    const bool ok = s.run({
        "open Output",
        "choose 1002 \"Secure Print\"",  // opens the dialog: the next lines go to it
        "clikc 4201",                    // does not read
        "click 9999",                    // fails
        "terminate",                     // refused while the dialog waits
        "",                              // blank: read again
        "help type",
        "dump window",
        "summary",
        "expect control 4002 text \"\"",
        "type 4002 1234",
        "type 4004 abc",
        "key return",  // OK: the dialog ends, back at the print window
        "quit",
    });
    EXPECT_FALSE(ok);  // the mistakes count
    const std::vector<std::string> prompts = {kTop,    kTop,    kSecure, kSecure, kSecure, kSecure, kSecure, kSecure,
                                              kSecure, kSecure, kSecure, kSecure, kSecure, kTop};
    EXPECT_EQ(s.prompts, prompts);
    EXPECT_EQ(s.readsAfterEnd, 0);
    const std::string err = s.err.str();
    EXPECT_NE(err.find("line 3: unknown action \"clikc\""), std::string::npos) << err;
    EXPECT_NE(err.find("line 4: no control 9999 in Secure1M"), std::string::npos) << err;
    EXPECT_NE(err.find("line 5: terminate cannot run while Secure1M waits"), std::string::npos) << err;
    const std::string out = s.out.str();
    EXPECT_NE(out.find("type ID TEXT [in WINDOW]"), std::string::npos);
    EXPECT_NE(out.find("window \"Secure1M\""), std::string::npos);
    EXPECT_NE(out.find("Output: GetSummaryText -> 0"), std::string::npos);
    // What was typed is in force, enciphered.
    EXPECT_TRUE(s.check("expect model OutputMethod Secure"));
    EXPECT_FALSE(s.check("expect model SecureName 1234"));
    EXPECT_EQ(UIModalDepth(), 0);
}

TEST(Interactive, EndOfInputInsideADialogCancelsItToWhereItOpened) {
    Session s;
    ASSERT_TRUE(s.run({"open Output"}));
    s.prompts.clear();
    s.readsAfterEnd = 0;
    const std::string before = s.dump("model");
    EXPECT_FALSE(s.run({"choose 1002 \"Secure Print\"", "type 4002 1234", "check 4005 on"}));
    EXPECT_EQ(s.prompts, (std::vector<std::string>{kTop, kSecure, kSecure, kSecure}));
    // The end of input is asked for once: the dialog and the run end with it.
    EXPECT_EQ(s.readsAfterEnd, 1);
    EXPECT_NE(s.err.str().find("line 1: no input left while Secure1M waits"), std::string::npos) << s.err.str();
    EXPECT_EQ(UIModalDepth(), 0);
    EXPECT_EQ(s.dump("model"), before);
    EXPECT_TRUE(s.check("expect control 1002 item \"Normal Print\""));
    EXPECT_TRUE(s.check("expect missing prefs SecureName"));
}

TEST(Interactive, AnAlertInsideADialogTakesTheNextLineThenTheDialogDoes) {
    Session s;
    EXPECT_TRUE(s.run({
        "open Output",
        "choose 1002 \"Secure Print\"",
        "key return",  // no ID: an alert over the dialog
        "dump window",
        "alert 1",
        "click 4202",  // Cancel
    }));
    EXPECT_EQ(s.prompts, (std::vector<std::string>{kTop, kTop, kSecure, "pdehost [alert]> ", "pdehost [alert]> ",
                                                   kSecure, kTop}));
    EXPECT_NE(s.out.str().find("alert: \"Enter a value for"), std::string::npos) << s.out.str();
    EXPECT_TRUE(s.check("expect control 1002 item \"Normal Print\""));
}

}  // namespace
}  // namespace pdehost
