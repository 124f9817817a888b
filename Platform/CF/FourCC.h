// Four-character codes: OSType values written as four characters, the first
// in the high byte ('OVCo' is 0x4F56436F).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using OSType = uint32_t;

// The code of a four-character literal: FourCC("OVCo").
constexpr OSType FourCC(const char (&s)[5]) {
    return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) | (OSType(uint8_t(s[2])) << 8) |
           OSType(uint8_t(s[3]));
}

// The code of a text of exactly four bytes; none for any other length.
constexpr std::optional<OSType> FourCCFromText(std::string_view s) {
    if (s.size() != 4) return std::nullopt;
    return (OSType(uint8_t(s[0])) << 24) | (OSType(uint8_t(s[1])) << 16) | (OSType(uint8_t(s[2])) << 8) |
           OSType(uint8_t(s[3]));
}

// Whether each of the code's four bytes is printable ASCII.
constexpr bool FourCCIsPrintable(OSType code) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (code >> shift) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// The code's four characters ("OVCo"); a byte that is not printable ASCII
// shows as '?'.
inline std::string FourCCString(OSType code) {
    std::string s(4, '?');
    for (int i = 0; i < 4; ++i) {
        const char c = char((code >> (24 - 8 * i)) & 0xFF);
        if (c >= 0x20 && c <= 0x7E) s[size_t(i)] = c;
    }
    return s;
}
