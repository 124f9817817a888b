// The folder every absolute path of the platform resolves under, seeded the
// way an installed driver leaves a machine.
#pragma once

#include "CommandLine.h"

#include <string>

namespace pdehost {

// Where the driver lives once installed.
inline constexpr const char* kInstalledDriverPath = "/Library/Printers/QUORVEL/Q7R-3";

class SystemRoot {
public:
    SystemRoot() = default;
    SystemRoot(const SystemRoot&) = delete;
    SystemRoot& operator=(const SystemRoot&) = delete;
    // Removes a temporary root unless it is to be kept.
    ~SystemRoot();

    // Makes the root (a fresh temporary folder unless options.rootDir names
    // one), lays the driver folder down in it (Plist/ copied, the bundles'
    // folders made with links to what they hold, everything else linked:
    // the paths stay those of an installed driver and nothing a run writes
    // reaches the driver folder itself), copies the queue's PPD, makes the
    // Preferences folders and sets PDE_SYSTEM_ROOT.  False with *error when
    // any of it fails.
    bool prepare(const HostOptions& options, std::string* error);

    // Removes the root now when it is temporary and not kept; says where a
    // kept one is.
    void finish(std::string* note);

    const std::string& path() const { return path_; }
    // <root>/Library/Printers/QUORVEL/Q7R-3 and its PDEs/.
    std::string driverPath() const { return path_ + kInstalledDriverPath; }
    std::string pluginPath() const { return driverPath() + "/PDEs"; }
    // <root>/etc/cups/ppd/<queue>.ppd
    const std::string& ppdPath() const { return ppd_; }

private:
    std::string path_;
    std::string ppd_;
    bool temporary_ = false;
    bool keep_ = false;
};

}  // namespace pdehost
