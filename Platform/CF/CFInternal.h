// Helpers shared by the CF implementation files (not part of the API).
#pragma once

#include "CF/CFBase.h"

#include <cstdint>
#include <locale.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfdetail {

// Decode one UTF-8 sequence at s[i] strictly (no overlongs, no surrogates,
// nothing above U+10FFFF).  Answers the code point and advances i past it, or
// answers -1 and advances i by one byte.
int32_t DecodeUTF8(std::string_view s, size_t& i);
bool IsValidUTF8(std::string_view s);
void AppendUTF8(std::string& out, uint32_t cp);
// UTF-8 -> UTF-16 (bad bytes become U+FFFD) and back (lone surrogates become U+FFFD).
std::u16string UTF8ToUTF16(std::string_view s);
std::string UTF16ToUTF8(const char16_t* s, size_t n);

// The value of a hexadecimal digit (either case); -1 for any other character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The C locale object (locale_t(0) if it could not be made).
locale_t CLocale();

// strtod in the C locale whatever the process locale is.  *end (when given)
// is set to the number of bytes consumed (0: no number).
double StrtodC(const char* s, size_t* consumed);

// The shortest text that reads back as exactly d ("1", "0.1", "1e+300").
std::string ShortestDouble(double d);

std::string Base64Encode(const std::vector<uint8_t>& bytes);
// Whitespace is ignored; none for any other character that is not base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

// ISO 8601 "2026-12-26T10:00:00Z" <-> absolute time (whole seconds written,
// floor; fractional seconds accepted when read).
std::string FormatISO8601(CFAbsoluteTime t);
std::optional<CFAbsoluteTime> ParseISO8601(std::string_view text);

}  // namespace cfdetail
