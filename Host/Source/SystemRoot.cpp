#include "SystemRoot.h"

#include "System/System.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pdehost {

namespace {

std::string absolute(const std::string& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal().string();
}

bool makeFolders(const std::string& p, std::string* error) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) {
        *error = "cannot make the folder " + p + ": " + ec.message();
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = "cannot copy " + from + " to " + to + ": " + ec.message();
        return false;
    }
    return true;
}

// Gives the owner full access to every folder under path, so a folder a
// script made read-only (seed ... folder 0555) can still be emptied.
void makeRemovable(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(path, ec))) return;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) makeRemovable(it->path());
}

// Files a run may change are copied; every other file of the driver is a
// link to the driver folder's own, which nothing in a run writes (the
// platform replaces a file it saves by renaming a new one over it, which
// replaces a link and leaves its target alone).
bool copiedIntoTheRoot(const fs::path& relative) { return *relative.begin() == "Plist"; }

// Lays the driver folder `from` down at `to`: real folders, links or copies
// of its files (a file or link already there is replaced).
bool seedDriver(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path source = it->path();
        const fs::path relative = source.lexically_relative(from);
        const fs::path target = fs::path(to) / relative;
        const fs::file_status status = it->symlink_status(ec);
        if (ec) break;
        if (fs::is_directory(status)) {
            if (!makeFolders(target.string(), error)) return false;
            continue;
        }
        if (fs::is_directory(fs::symlink_status(target, ec))) fs::remove_all(target, ec);
        else fs::remove(target, ec);
        if (fs::is_symlink(status)) fs::copy_symlink(source, target, ec);
        else if (copiedIntoTheRoot(relative)) fs::copy_file(source, target, ec);
        else fs::create_symlink(source, target, ec);
        if (ec) {
            *error = "cannot lay down " + target.string() + " from " + source.string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        *error = "cannot read the driver folder " + from + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

SystemRoot::~SystemRoot() {
    std::string ignored;
    finish(&ignored);
}

bool SystemRoot::prepare(const HostOptions& options, std::string* error) {
    const std::string driver = absolute(options.driverDir);
    const std::string ppd = absolute(options.ppdPath);
    std::error_code ec;
    if (!fs::is_directory(driver, ec)) {
        *error = "the driver folder " + driver + " does not exist (build the project, or give --driver DIR)";
        return false;
    }
    if (!fs::is_directory(driver + "/PDEs", ec)) {
        *error = "the driver folder " + driver + " has no PDEs folder of bundles";
        return false;
    }
    if (!fs::is_regular_file(ppd, ec)) {
        *error = "the PPD file " + ppd + " does not exist";
        return false;
    }
    std::string customize;
    if (!options.customizePath.empty()) {
        customize = absolute(options.customizePath);
        if (!fs::is_regular_file(customize, ec)) {
            *error = "the customisation file " + customize + " does not exist";
            return false;
        }
    }

    keep_ = options.keepRoot;
    if (!options.rootDir.empty()) {
        path_ = absolute(options.rootDir);
        while (path_.size() > 1 && path_.back() == '/') path_.pop_back();
        if (path_ == "/") {
            *error = "the system root cannot be / itself";
            return false;
        }
        if (!makeFolders(path_, error)) return false;
        temporary_ = false;
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = (tmp && *tmp) ? tmp : "/tmp";
        std::vector<char> name(base.begin(), base.end());
        const std::string pattern = "/pdehost-root-XXXXXX";
        name.insert(name.end(), pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!::mkdtemp(name.data())) {
            *error = "cannot make a temporary system root under " + base;
            return false;
        }
        path_ = name.data();
        temporary_ = true;
    }

    // The driver, as the installer lays it down.  A root used again keeps
    // its preference files; the driver's files are brought up to date.
    const std::string installed = driverPath();
    if (installed == driver || (path_ + "/").rfind(driver + "/", 0) == 0) {
        *error = "the system root " + path_ + " lies inside the driver folder " + driver + "; give another --root";
        return false;
    }
    if (!makeFolders(installed, error)) return false;
    fs::remove_all(installed + "/PDEs", ec);
    if (!seedDriver(driver, installed, error)) return false;
    if (!customize.empty()) {
        if (!makeFolders(installed + "/Plist", error)) return false;
        if (!copyFile(customize, installed + "/Plist/PDECustomize.plist", error)) return false;
    }

    // The queue.
    if (!makeFolders(path_ + "/etc/cups/ppd", error)) return false;
    ppd_ = path_ + "/etc/cups/ppd/" + options.queue + ".ppd";
    if (!copyFile(ppd, ppd_, error)) return false;

    if (::setenv("PDE_SYSTEM_ROOT", path_.c_str(), 1) != 0) {
        *error = "cannot set PDE_SYSTEM_ROOT";
        return false;
    }

    // Preferences of the system and of the user (whose home follows the root).
    if (!makeFolders(path_ + "/Library/Preferences", error)) return false;
    if (PFLoginName().empty() && !std::getenv("PDE_USER_HOME")) {
        *error = "the login name of user id " + std::to_string(::getuid()) +
                 " is unknown, so the user's home in the root has no name";
        return false;
    }
    if (!makeFolders(PFUserHome() + "/Library/Preferences", error)) return false;
    return true;
}

void SystemRoot::finish(std::string* note) {
    note->clear();
    if (path_.empty()) return;
    if (temporary_ && !keep_) {
        std::error_code ec;
        makeRemovable(path_);
        fs::remove_all(path_, ec);
        if (ec) *note = "could not remove the system root " + path_ + ": " + ec.message();
    } else if (temporary_) {
        *note = "system root kept: " + path_;
    }
    path_.clear();
}

}  // namespace pdehost
