// Text that comes from the printer or the settings file in byte-limited
// fields: cut to a limit without splitting a UTF-8 character, and printer
// text cleaned of control characters before it reaches menus, files or
// ticket keys.
#pragma once

#include "CF/CFBase.h"

#include <string>
#include <string_view>

// The bytes up to the first zero byte, at most maxBytes of them, less an
// incomplete UTF-8 sequence at the end (bytes that are no UTF-8 elsewhere
// stay; the caller decides about those).
std::string TonalCutText(std::string_view bytes, size_t maxBytes);
// The text of a printer value as a string without control characters
// (U+0000 to U+001F, U+007F, U+0080 to U+009F); none when the bytes are no
// UTF-8.
CFStringRef TonalCreatePrinterString(std::string_view bytes);
