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

// Replaces whatever is at `target` (a file, a link, a folder) by a link to
// `source`.
bool linkTo(const fs::path& source, const fs::path& target, std::string* error) {
    std::error_code ec;
    fs::remove_all(target, ec);  // a link goes, never what it points to
    fs::create_symlink(source, target, ec);
    if (ec) {
        *error = "cannot link " + target.string() + " to " + source.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Lays the driver folder `from` down at `to`, with as few entries as keep
// every path the bundles see the same and the build's own folder out of a
// run's reach:
//   Plist/            a real folder with copies of its files (the
//                     customisation a run may replace)
//   PDEs/<bundle>/    real folders (a bundle is known by its real folder),
//                     each entry in them a link
//   anything else     one link (pictures, icons, the PPD), which nothing in
//                     a run writes: the platform saves preference files and
//                     the trust store only, both outside the driver folder
bool seedDriver(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path source = it->path();
        const fs::path target = fs::path(to) / source.filename();
        const bool folder = it->is_directory(ec) && !it->is_symlink(ec);
        if (folder && source.filename() == "Plist") {
            if (fs::is_symlink(fs::symlink_status(target, ec))) fs::remove(target, ec);
            if (!makeFolders(target.string(), error)) return false;
            for (fs::directory_iterator f(source, ec); !ec && f != fs::directory_iterator(); f.increment(ec)) {
                const fs::path copy = target / f->path().filename();
                fs::remove_all(copy, ec);
                fs::copy(f->path(), copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
                if (ec) {
                    *error = "cannot copy " + f->path().string() + " to " + copy.string() + ": " + ec.message();
                    return false;
                }
            }
        } else if (folder && source.filename() == "PDEs") {
            if (!makeFolders(target.string(), error)) return false;
            for (fs::directory_iterator b(source, ec); !ec && b != fs::directory_iterator(); b.increment(ec)) {
                const fs::path bundle = target / b->path().filename();
                if (!b->is_directory(ec)) {
                    if (!linkTo(b->path(), bundle, error)) return false;
                    continue;
                }
                if (!makeFolders(bundle.string(), error)) return false;
                for (fs::directory_iterator e(b->path(), ec); !ec && e != fs::directory_iterator(); e.increment(ec))
                    if (!linkTo(e->path(), bundle / e->path().filename(), error)) return false;
            }
        } else if (!linkTo(source, target, error)) {
            return false;
        }
        if (ec) break;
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
