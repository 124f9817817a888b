// Shared helpers for the tests: a throw-away system root and fixture files.
#pragma once

#include <optional>
#include <string>

namespace pdetest {

// A temporary folder that stands for the whole file system while it lives.
//
// Making one sets PDE_SYSTEM_ROOT to it and unsets PDE_USER_HOME, so the
// user's home is <root>/Users/<login>; it lays down
//   <root>/Users/<login>/Library/Preferences
//   <root>/Library/Preferences
//   <root>/etc/cups/ppd
// Destroying it removes the tree and puts both variables back as they were.
// Failures to set up throw std::runtime_error (reported as a test failure).
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::string& root() const { return root_; }
    std::string home() const;        // <root>/Users/<login>
    std::string userPrefs() const;   // <home>/Library/Preferences
    std::string adminPrefs() const;  // <root>/Library/Preferences
    std::string driver() const;      // <root>/Library/Printers/QUORVEL/Q7R-3
    std::string queuePPD(const std::string& name) const;  // <root>/etc/cups/ppd/<name>.ppd

    // Copies the built driver folder (bundles and resources) to driver().
    void seedDriver() const;
    // Installs a PPD for a queue; answers the installed path.
    std::string addQueue(const std::string& name, const std::string& ppdPath) const;

private:
    std::string root_;
    std::string login_;
    std::optional<std::string> savedRoot_;
    std::optional<std::string> savedHome_;
};

// Sets (or, with nullopt, unsets) an environment variable for a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// <source tree>/Tests/Fixtures/<relative>
std::string FixturePath(const std::string& relative);

// Whole-file helpers; both throw std::runtime_error on failure.  WriteFile
// makes missing parent folders.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace pdetest

using pdetest::FixturePath;
using pdetest::ReadFile;
using pdetest::ScopedEnv;
using pdetest::TempRoot;
using pdetest::WriteFile;
