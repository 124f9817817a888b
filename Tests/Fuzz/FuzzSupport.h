// What the fuzz targets share: a private system root, files made from the
// input, and the project's own fixtures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The process's own temporary system root (PDE_SYSTEM_ROOT points at it),
// made at the first call and removed at exit.
const std::string& FuzzRoot();

// A new file under the root holding the bytes; its name ends in suffix.
// Each call makes another name, so nothing read earlier is taken for it.
std::string FuzzWriteFile(const uint8_t* data, size_t size, const std::string& suffix);

// A file of the source tree ("Resources/Driver/Plist/PDECipherKeys.plist").
std::string FuzzSourcePath(const std::string& relative);

// Stops the run as a finding when a property of the input's handling fails.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) __builtin_trap(); \
    } while (0)
