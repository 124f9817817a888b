/*
 * Creates one temporary directory per process on first request, points both environment variables
 * into it, and numbers the input files written there. Writing a file asks for the root itself, so
 * either call may come first.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct Root {
    std::string path;
    Root() {
        char pattern[] = "/tmp/pde-fuzz-XXXXXX";
        // mkdtemp fills in the X characters in place, so the pattern has to be a writable array.
        if (::mkdtemp(pattern)) path = pattern;
        ::setenv("PDE_SYSTEM_ROOT", path.c_str(), 1);
        ::setenv("PDE_USER_HOME", (path + "/home").c_str(), 1);
        std::error_code ec;
        std::filesystem::create_directories(path + "/home", ec);
    }
    ~Root() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& FuzzRoot() {
    static Root root;
    return root.path;
}

std::string FuzzWriteFile(const uint8_t* data, size_t size, const std::string& suffix) {
    static unsigned long counter = 0;
    // The count rises before use: the first file is input-1 plus the suffix.
    const std::string path = FuzzRoot() + "/input-" + std::to_string(++counter) + suffix;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));
    return path;
}

std::string FuzzSourcePath(const std::string& relative) { return std::string(PDE_SOURCE_DIR) + "/" + relative; }
