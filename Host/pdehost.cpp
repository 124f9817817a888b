// pdehost: the print dialog stand-in.  Installs the driver into a system
// root, loads the print-dialog extension bundles and drives their panes
// through a script, interactively, or through the demo.

#include "Bundles.h"
#include "CommandLine.h"
#include "Host.h"
#include "Json.h"
#include "Script.h"
#include "SystemRoot.h"
#include "TerminalInput.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#ifndef PDE_DRIVER_DIR
#define PDE_DRIVER_DIR ""
#endif

using namespace pdehost;

namespace {

enum ExitCode { kPassed = 0, kFailed = 1, kSetUpFailed = 2 };

// An interrupt (or a termination request) ends the run between two actions,
// so the panes are terminated and the temporary root is removed as usual.
// A second one is not caught.
volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) { gInterrupted = 1; }

void catchInterrupts() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // no SA_RESTART: a waiting read returns
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

bool readAll(std::istream& in, std::string* text) {
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return !in.bad();
}

// Reports every bundle: a line of names for those that loaded, a warning for
// each that did not.  Answers false when any failed.
bool reportLoading(const BundleSet& bundles, Output& out) {
    bool allLoaded = true;
    std::string names;
    for (const LoadedBundle& b : bundles.bundles()) {
        JsonObject o;
        o.add("line", 0);
        o.add("action", "load");
        o.add("pane", b.pane);
        o.addBool("loaded", b.iface != nullptr);
        if (b.iface) {
            o.add("identifier", b.identifier);
            o.add("factory", b.factoryID);
            names += (names.empty() ? "" : ", ") + b.pane;
        } else {
            o.add("error", b.error);
            out.warning("bundle " + b.pane + " did not load: " + b.error);
            allLoaded = false;
        }
        out.object(o);
    }
    int loaded = 0;
    for (const LoadedBundle& b : bundles.bundles()) loaded += b.iface ? 1 : 0;
    out.text("loaded " + std::to_string(loaded) + " of " + std::to_string(bundles.bundles().size()) + " bundles" +
             (names.empty() ? "" : ": " + names));
    if (bundles.bundles().empty()) {
        out.warning("no bundles found");
        allLoaded = false;
    }
    return allLoaded;
}

// A person at the terminal: line editing and history, the prompt naming the
// window that waits (no prompt in JSON mode, so every line stays an object).
bool interactive(Host& host, const HostOptions& options) {
    TerminalInput input(&gInterrupted);
    const bool ok = host.runInteractive([&](const std::string& prompt) { return input.next(options.json ? "" : prompt); });
    return ok && !gInterrupted;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = "pdehost";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLineParse cl = ParseCommandLine(args, PDE_DRIVER_DIR);
    if (!cl.error.empty()) {
        std::cerr << program << ": " << cl.error << "\n(see " << program << " --help)\n";
        return kSetUpFailed;
    }
    const HostOptions& options = cl.options;
    if (options.help) {
        std::cout << UsageText(program, PDE_DRIVER_DIR);
        return kPassed;
    }

    // The script first, so a script that does not read never touches the disk.
    enum class Mode { Script, Interactive, Demo } mode;
    std::string scriptText;
    if (!options.scriptPath.empty()) {
        mode = Mode::Script;
        if (options.scriptPath == "-") {
            readAll(std::cin, &scriptText);
        } else {
            std::ifstream in(options.scriptPath, std::ios::binary);
            if (!in || !readAll(in, &scriptText)) {
                std::cerr << program << ": cannot read the script " << options.scriptPath << "\n";
                return kSetUpFailed;
            }
        }
    } else if (::isatty(STDIN_FILENO)) {
        mode = Mode::Interactive;
    } else {
        mode = Mode::Demo;
        scriptText = kDemoScript;
    }
    ParsedScript script;
    if (mode != Mode::Interactive) {
        script = ParseScript(scriptText);
        if (!script.errors.empty()) {
            for (const ScriptError& e : script.errors) std::cerr << "line " << e.line << ": " << e.message << "\n";
            std::cerr << program << ": the script was not run (" << script.errors.size()
                      << (script.errors.size() == 1 ? " line does" : " lines do") << " not read)\n";
            return kFailed;
        }
    }

    Output out(options.json, std::cout, std::cerr);
    SystemRoot root;
    std::string error;
    if (!root.prepare(options, &error)) {
        out.warning(error);
        std::string note;
        root.finish(&note);
        return kSetUpFailed;
    }
    bool ok = true;
    {
        BundleSet bundles;
        if (!bundles.load(root.pluginPath(), options.panes, &error)) {
            out.warning(error);
            return kSetUpFailed;
        }
        if (!reportLoading(bundles, out)) ok = false;
        Host host(options, root, bundles, out);
        if (!host.start(&error)) {
            out.warning(error);
            return kSetUpFailed;
        }
        catchInterrupts();
        bool passed =
            mode == Mode::Interactive ? interactive(host, options) : host.runScript(script.actions, true, &gInterrupted);
        if (!passed) ok = false;
        host.shutdown();
    }
    std::string note;
    root.finish(&note);
    if (!note.empty()) out.warning(note);
    return ok ? kPassed : kFailed;
}
