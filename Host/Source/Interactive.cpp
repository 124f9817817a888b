// A person at the prompt: one typed line at a time, also while a sub-dialog,
// an alert or the file chooser waits for its input.
#include "Host.h"

namespace pdehost {

namespace {

// The prompt: "pdehost> ", or with the name of the window that waits, as
// `in WINDOW` names it ("pdehost [Secure1M]> ", "pdehost [alert]> ").
std::string PromptFor(WindowRef waiting) {
    if (!waiting) return "pdehost> ";
    std::string name = UIGetWindowName(waiting);
    if (name.empty()) name = UIIsAlertWindow(waiting) ? "alert" : UIDescribeWindow(waiting);
    return "pdehost [" + name + "]> ";
}

}  // namespace

bool Host::runInteractive(const LineSource& next) {
    bool ok = true;
    bool ended = false;
    int number = 0;
    // Reads lines until one holds an action and runs it: true once one ran
    // (passed or failed), false at the end of input.  Blank lines are
    // skipped; a line that does not read is reported and the next is read.
    auto takeOne = [&](WindowRef waiting) {
        while (!ended) {
            std::optional<std::string> line = next(PromptFor(waiting));
            if (!line) break;
            LineParse p = ParseScriptLine(*line, ++number);
            if (!p.action) {
                if (!p.empty) {
                    out_.failure(number, p.error);
                    ok = false;
                }
                continue;
            }
            if (!run(*p.action)) ok = false;
            return true;
        }
        ended = true;
        return false;
    };
    // A waiting window takes the next typed line, as a script's next line
    // feeds it; a failing action leaves it waiting.  The end of input (and
    // quit) ends the waiting loop as a script that runs out does.
    UISetInputSource([&](WindowRef waiting) {
        noteWaiting(waiting);
        return !quit_ && takeOne(waiting);
    });
    out_.text("Type \"help\" for the actions, \"quit\" (or end of input) to leave.");
    while (!quit_ && takeOne(nullptr)) {
    }
    UISetInputSource(nullptr);
    out_.prompt("\n");
    return ok;
}

}  // namespace pdehost
