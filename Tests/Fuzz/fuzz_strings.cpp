// ".strings" tables: any bytes are read into a dictionary of strings, each
// key and value valid UTF-8.
#include "CF/CFBase.h"
#include "CF/PropertyList.h"
#include "FuzzSupport.h"

namespace {
bool ValidUTF8(const std::string& s) {
    return CFStringCreateWithBytes(s.data(), s.size(), kCFStringEncodingUTF8) != nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFDictionaryRef table = CFStringsTableParse(std::string(reinterpret_cast<const char*>(data), size));
    if (!table) return 0;
    for (const auto& [key, value] : table->items) {
        FUZZ_CHECK(ValidUTF8(key));
        CFStringRef text = CFAsString(value);
        FUZZ_CHECK(text);
        FUZZ_CHECK(ValidUTF8(text->text));
    }
    return 0;
}
