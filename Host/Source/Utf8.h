// UTF-8 as the host reads and writes it: scripts must be UTF-8, and JSON
// output replaces what is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdehost {

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), or
// 0 when the bytes there are not UTF-8: a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate or a value past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// The code point of one well-formed sequence (1 to 4 bytes, as
// Utf8SequenceLength measured it).
uint32_t DecodeUtf8Sequence(std::string_view sequence);

// Appends the code point as UTF-8; a surrogate or a value past U+10FFFF is
// written as U+FFFD.
void AppendUtf8(std::string& out, uint32_t codePoint);

// The offset of the first byte that is not part of well-formed UTF-8, or
// std::string_view::npos when the whole text is UTF-8.
size_t FirstNonUtf8Byte(std::string_view text);

}  // namespace pdehost
