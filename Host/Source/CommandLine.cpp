/*
 * Turns the program's argument list into a HostOptions with an error text, and builds the help
 * text. ParseCommandLine walks the arguments once from left to right, leaning on small helpers
 * that check queue names and cut comma lists into trimmed items. The first bad argument ends the
 * walk with the error set, so the options are complete only while the error is empty. Defaults
 * that depend on other options are filled in after the walk, which is why the order of options on
 * the line does not matter to them. Paths are taken as plain text; whether they exist is not
 * looked at here.
 */
#include "CommandLine.h"

#include <sstream>

namespace pdehost {

namespace {

// A queue name becomes a file name (<queue>.ppd) and part of a URI, so it
// keeps to what the printing system itself accepts.
bool goodQueueName(const std::string& q, std::string* why) {
    // Stops at the first rule broken. *why is written on failure alone, and ParseCommandLine hands
    // it on unchanged as its error.
    if (q.empty()) {
        *why = "the queue name is empty";
        return false;
    }
    // size() counts bytes, not letters: 64 two-byte UTF-8 letters make 128 and are refused.
    if (q.size() > 127) {
        *why = "the queue name is longer than 127 bytes";
        return false;
    }
    // Both names would pass the character test below, since a dot is allowed inside a name such as
    // "a.b".
    if (q == "." || q == "..") {
        *why = "the queue name cannot be \".\" or \"..\"";
        return false;
    }
    for (unsigned char c : q) {
        // The loop variable is unsigned so that UTF-8 bytes from 0x80 up compare above ' ' and
        // pass; as negative signed chars they would be refused as control characters.
        if (c <= ' ' || c == 0x7F || c == '/' || c == '#' || c == '\\') {
            *why = "the queue name \"" + q + "\" holds a blank, a control character, '/', '\\' or '#'";
            return false;
        }
    }
    return true;
}

// Serves the address list of --bonjour as well. Blanks and tabs round an item are cut and an item
// made of nothing else is dropped, so " Output, ,Tray" gives "Output" and "Tray". An empty list
// gives an empty vector, which is an error for --panes but has a meaning for --bonjour.
std::vector<std::string> splitPanes(const std::string& list) {
    std::vector<std::string> out;
    std::string item;
    std::istringstream in(list);
    while (std::getline(in, item, ',')) {
        size_t a = item.find_first_not_of(" \t");
        size_t b = item.find_last_not_of(" \t");
        if (a == std::string::npos) continue;
        out.push_back(item.substr(a, b - a + 1));
    }
    return out;
}

}  // namespace

// A repeated option overwrites its earlier value, except that --bonjour adds an entry each time
// and a second script is an error.
CommandLineParse ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultDriverDir) {
    CommandLineParse r;
    HostOptions& o = r.options;
    o.driverDir = defaultDriverDir;
    bool ppdGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // "--name value" and "--name=value" both work.
        std::string name = a, inlineValue;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            // Splits at the first '=', so "--bonjour=A=B" becomes the name "--bonjour" and the
            // value "A=B". Arguments without the two dashes are not split, which keeps a script
            // path such as "a=b.txt" whole.
            size_t eq = a.find('=');
            if (eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
                hasInline = true;
            }
        }
        // Without an inline value this advances the loop's own i, so the argument consumed is not
        // parsed again as an option. That argument is taken whatever it looks like, which is what
        // makes "--script -" work.
        auto value = [&](std::string* out) {
            if (hasInline) {
                *out = inlineValue;
            } else if (i + 1 < args.size()) {
                *out = args[++i];
            } else {
                r.error = name + " needs a value";
                return false;
            }
            if (out->empty()) {
                r.error = name + " needs a value that is not empty";
                return false;
            }
            return true;
        };
        // A value given to a plain switch, as in "--json=1", is an error rather than ignored.
        auto flag = [&]() {
            if (hasInline) r.error = name + " takes no value";
            return !hasInline;
        };
        std::string v;
        if (name == "--help" || name == "-h") {
            if (!flag()) return r;
            o.help = true;
        } else if (name == "--driver") {
            if (!value(&o.driverDir)) return r;
        } else if (name == "--root") {
            if (!value(&o.rootDir)) return r;
        } else if (name == "--keep-root") {
            if (!flag()) return r;
            o.keepRoot = true;
        } else if (name == "--queue") {
            if (!value(&o.queue)) return r;
            std::string why;
            if (!goodQueueName(o.queue, &why)) {
                r.error = why;
                return r;
            }
        } else if (name == "--ppd") {
            if (!value(&o.ppdPath)) return r;
            ppdGiven = true;
        } else if (name == "--customize") {
            if (!value(&o.customizePath)) return r;
        } else if (name == "--device-uri") {
            if (!value(&o.deviceURI)) return r;
        } else if (name == "--bonjour") {
            if (!value(&v)) return r;
            const size_t eq = v.find('=');
            // eq == 0 means the name is missing ("=x"), npos that there is no '=' at all. "NAME="
            // passes and leaves an empty address list, which Host::start turns into a service that
            // never answers.
            if (eq == 0 || eq == std::string::npos) {
                r.error = "--bonjour needs NAME=ADDRESS[,ADDRESS...] or NAME= (e.g. --bonjour \"Q7R-3=127.0.0.1\")";
                return r;
            }
            o.bonjour.emplace_back(v.substr(0, eq), splitPanes(v.substr(eq + 1)));
        } else if (name == "--panes") {
            if (!value(&v)) return r;
            o.panes = splitPanes(v);
            // A value such as "," is not empty, so value() lets it through, yet it splits into
            // nothing. An empty list would then mean every bundle, the opposite of a selection.
            if (o.panes.empty()) {
                r.error = "--panes needs at least one pane name (e.g. --panes Output,Tray)";
                return r;
            }
        } else if (name == "--json") {
            if (!flag()) return r;
            o.json = true;
        } else if (name == "--script") {
            // Tested before value() runs, because value() would overwrite the path already held.
            if (!o.scriptPath.empty()) {
                r.error = "only one script can be run";
                return r;
            }
            if (!value(&o.scriptPath)) return r;
        } else if (a == "-" || a.empty() || a[0] != '-') {
            // A lone "-" has to be accepted here, before the last branch calls everything else
            // with a leading dash unknown. a.empty() is tested ahead of a[0] and lets an empty
            // argument reach its own message below.
            if (!o.scriptPath.empty()) {
                r.error = "only one script can be run (already have \"" + o.scriptPath + "\", then \"" + a + "\")";
                return r;
            }
            if (a.empty()) {
                r.error = "the script path is empty";
                return r;
            }
            o.scriptPath = a;
        } else {
            r.error = "unknown option \"" + a + "\" (see --help)";
            return r;
        }
    }
    // value() already refuses an empty --driver, so this catches an empty built-in default with no
    // --driver given.
    if (o.driverDir.empty()) {
        r.error = "no driver folder: give --driver DIR";
        return r;
    }
    if (!ppdGiven) o.ppdPath = o.driverDir + "/PPD/Q7R-3.ppd";
    if (o.deviceURI.empty()) o.deviceURI = "lpd://127.0.0.1/" + o.queue;
    return r;
}

// Apart from the driver folder, the defaults are written out as text here, so they must be changed
// together with HostOptions and the end of ParseCommandLine.
std::string UsageText(const std::string& program, const std::string& defaultDriverDir) {
    std::string t;
    t += "usage: " + program + " [options] [SCRIPT]\n";
    t += "\n";
    t += "Stands in for the print dialog: loads the driver's print-dialog extension\n";
    t += "bundles, shares one print session among their panes and drives them through\n";
    t += "a script (see docs/host-script.md).\n";
    t += "\n";
    t += "Where the script comes from:\n";
    t += "  --script FILE, or SCRIPT   run the script in FILE (\"-\": standard input)\n";
    t += "  (neither, on a terminal)   read actions interactively; type \"help\"\n";
    t += "  (neither, not a terminal)  run the demo: load every bundle, open every pane,\n";
    t += "                             sync, summary, close, terminate, release, then\n";
    t += "                             print the ticket's PPD dictionary, the model\n";
    t += "                             dictionary and the per-user preference file\n";
    t += "\n";
    t += "Options:\n";
    t += "  --driver DIR     the driver folder to install (PDEs/, Plist/, Pict/, Icons/,\n";
    t += "                   PPD/); default " + defaultDriverDir + "\n";
    t += "  --root DIR       use DIR as the system root: seed it and keep it (settings\n";
    t += "                   saved there survive to the next run)\n";
    t += "  --keep-root      keep the temporary system root at exit (its path is printed)\n";
    t += "  --queue NAME     the print queue's name; default Q7R-3\n";
    t += "  --ppd FILE       the queue's PPD; default <driver>/PPD/Q7R-3.ppd\n";
    t += "  --customize FILE use FILE as the installed Plist/PDECustomize.plist\n";
    t += "  --device-uri URI the queue's device URI; default lpd://127.0.0.1/<queue>\n";
    t += "                   (\"mdns://NAME._printer._tcp.local./\" for a Bonjour queue)\n";
    t += "  --bonjour NAME=ADDRESS[,ADDRESS...]\n";
    t += "                   let Bonjour resolve the service NAME to these addresses;\n";
    t += "                   \"NAME=\" makes a service that never answers (repeatable)\n";
    t += "  --panes A,B      load only these bundles (by pane name, e.g. Output,Tray)\n";
    t += "  --json           print every result and dump as one JSON object a line\n";
    t += "  --help           this text\n";
    t += "\n";
    t += "The system root: unless --root is given, a fresh temporary folder is made and\n";
    t += "seeded like an installed driver: the driver folder is copied to\n";
    t += "<root>/Library/Printers/QUORVEL/Q7R-3, the PPD to <root>/etc/cups/ppd/<queue>.ppd,\n";
    t += "and the Preferences folders of the user and of the system are made.  Every\n";
    t += "absolute path the bundles use resolves under it (PDE_SYSTEM_ROOT).\n";
    t += "\n";
    t += "Exit status: 0 when every action passed, 1 when an action or expectation\n";
    t += "failed (or a bundle did not load), 2 for a bad command line or set-up.\n";
    return t;
}

}  // namespace pdehost
