// pdehost's command line.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pdehost {

struct HostOptions {
    std::string driverDir;      // the built driver folder (PDEs/, Plist/, PPD/ ...)
    std::string rootDir;        // --root: use and seed this root, never removed
    bool keepRoot = false;      // keep the temporary root at exit
    std::string queue = "Q7R-3";
    std::string ppdPath;        // default: <driver>/PPD/Q7R-3.ppd
    std::string customizePath;  // replaces the seeded Plist/PDECustomize.plist
    std::string deviceURI;      // the queue's device URI; default lpd://127.0.0.1/<queue>
    // Bonjour services the platform's resolver answers: name -> addresses
    // (none: the service never answers).
    std::vector<std::pair<std::string, std::vector<std::string>>> bonjour;
    std::vector<std::string> panes;  // empty: every bundle found
    bool json = false;
    std::string scriptPath;     // "-": standard input
    bool help = false;
};

struct CommandLineParse {
    HostOptions options;
    std::string error;  // empty when the command line is good
};

// Reads the arguments after the program name.  defaultDriverDir is the
// built driver folder the program was compiled against.
CommandLineParse ParseCommandLine(const std::vector<std::string>& args, const std::string& defaultDriverDir);

std::string UsageText(const std::string& program, const std::string& defaultDriverDir);

}  // namespace pdehost
