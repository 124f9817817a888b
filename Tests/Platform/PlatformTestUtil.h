// Small helpers for the platform tests (independent of Tests/Support).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pftest {

// A fresh folder from mkdtemp, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters in place, so the template must be a writable
        // string; afterwards it holds the real path.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pftest.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        // The error_code overloads keep the destructor from throwing. Owner rights are added back
        // first, so a folder that a test made read-only can still be emptied.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the same folder while the first object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open is caught here too, since writing to an unopened stream sets its error state.
    if (!f) throw std::runtime_error("cannot write " + path);
}

// A file that can't be opened gives an empty string, just like an empty file.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::vector<std::string> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pftest
