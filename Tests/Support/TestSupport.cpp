/*
 * Gives a test its own file system: a temporary folder is created, published to the code under
 * test through PDE_SYSTEM_ROOT, and deleted again at the end of the scope. Both scope classes save
 * a variable before changing it and restore it with the same helper, so an unset variable comes
 * back unset. The environment belongs to the whole process, so nested scopes must end in reverse
 * order of their making. Set-up and file helpers turn failures into exceptions, while the
 * destructors ignore errors.
 */
#include "TestSupport.h"

#include "System/System.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace pdetest {

namespace {

// Keeps an unset variable (nullopt) apart from one set to an empty string, which restoring depends
// on.
std::optional<std::string> environment(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

void setOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

void makeFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + path + ": " + ec.message());
}

}  // namespace

TempRoot::TempRoot() {
    std::string base = environment("TMPDIR").value_or("");
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/pde-root-XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs a writable buffer with its own
    // terminating NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("cannot make a temporary folder in " + base + ": " + std::strerror(errno));
    root_ = buffer.data();
    login_ = PFLoginName();
    if (login_.empty()) login_ = "nobody";

    // Must be read before the calls below change both variables, or the old values would be lost.
    savedRoot_ = environment("PDE_SYSTEM_ROOT");
    savedHome_ = environment("PDE_USER_HOME");
    ::setenv("PDE_SYSTEM_ROOT", root_.c_str(), 1);
    ::unsetenv("PDE_USER_HOME");
    PFSetSystemRoot("");  // let the environment decide again

    // A constructor that throws gets no destructor call, so the catch block removes the tree and
    // restores both variables itself.
    try {
        makeFolders(userPrefs());
        makeFolders(adminPrefs());
        makeFolders(root_ + "/etc/cups/ppd");
    } catch (...) {
        std::error_code ec;
        fs::remove_all(root_, ec);
        setOrUnset("PDE_SYSTEM_ROOT", savedRoot_);
        setOrUnset("PDE_USER_HOME", savedHome_);
        throw;
    }
}

TempRoot::~TempRoot() {
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable first.
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // A separate code, because a failure stored in ec would end the loop and leave later
        // folders read-only. Symbolic links are skipped since a permission change follows them,
        // possibly out of the tree.
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    // The walk visits only what lies below the root, so the root needs its own change.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
    setOrUnset("PDE_SYSTEM_ROOT", savedRoot_);
    setOrUnset("PDE_USER_HOME", savedHome_);
}

std::string TempRoot::home() const { return root_ + "/Users/" + login_; }
std::string TempRoot::userPrefs() const { return home() + "/Library/Preferences"; }
std::string TempRoot::adminPrefs() const { return root_ + "/Library/Preferences"; }
std::string TempRoot::driver() const { return root_ + "/Library/Printers/QUORVEL/Q7R-3"; }
std::string TempRoot::queuePPD(const std::string& name) const { return root_ + "/etc/cups/ppd/" + name + ".ppd"; }

void TempRoot::seedDriver() const {
    const std::string from = PDE_DRIVER_DIR;
    std::error_code ec;
    if (!fs::is_directory(from, ec))
        throw std::runtime_error("the built driver folder " + from + " is missing (build the bundles first)");
    makeFolders(driver());
    fs::copy(from, driver(), fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy " + from + " to " + driver() + ": " + ec.message());
}

std::string TempRoot::addQueue(const std::string& name, const std::string& ppdPath) const {
    const std::string to = queuePPD(name);
    std::error_code ec;
    // copy_file makes no folders; it relies on the etc/cups/ppd folder laid down by the
    // constructor.
    fs::copy_file(ppdPath, to, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::runtime_error("cannot copy the PPD " + ppdPath + " to " + to + ": " + ec.message());
    return to;
}

ScopedEnv::ScopedEnv(const char* name, const std::optional<std::string>& value)
    : name_(name), saved_(environment(name)) {
    setOrUnset(name, value);
}

ScopedEnv::~ScopedEnv() { setOrUnset(name_.c_str(), saved_); }

std::string FixturePath(const std::string& relative) {
    return std::string(PDE_SOURCE_DIR) + "/Tests/Fixtures/" + relative;
}

std::string ReadFile(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some platforms, so it is refused first. A
    // missing path answers false here and fails at the open below.
    if (fs::is_directory(path, ec)) throw std::runtime_error(path + " is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only the input stream is tested: copying an empty file sets the fail bit of the output
    // stream, and such a file must still read as "".
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) makeFolders(parent.string());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + path);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so an error such as a full disk may show only in the
    // test after it.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace pdetest
