// UTF-8 as the host reads and writes it: scripts must be UTF-8, and JSON
// output replaces what is not.
#pragma once

#include <cstddef>
#include <string_view>

namespace pdehost {

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII), or
// 0 when the bytes there are not UTF-8: a stray continuation byte, a sequence
// cut short, an overlong form, a surrogate or a value past U+10FFFF.
size_t Utf8SequenceLength(std::string_view text, size_t i);

// The offset of the first byte that is not part of well-formed UTF-8, or
// std::string_view::npos when the whole text is UTF-8.
size_t FirstNonUtf8Byte(std::string_view text);

}  // namespace pdehost
