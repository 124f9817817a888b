#include "TonalPrinterText.h"

namespace {

// The length of the sequence a lead byte begins; 0 for a continuation byte
// or a byte that begins none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string TonalCutText(std::string_view bytes, size_t maxBytes) {
    const size_t zero = bytes.find('\0');
    if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    if (bytes.size() > maxBytes) bytes = bytes.substr(0, maxBytes);
    // Look back over the continuation bytes at the end for their lead byte;
    // a sequence it begins that does not fit is dropped whole.
    size_t at = bytes.size();
    size_t back = 0;
    while (at > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(bytes[at - 1]))) {
        --at;
        ++back;
    }
    if (at > 0) {
        const size_t need = SequenceLength(static_cast<unsigned char>(bytes[at - 1]));
        if (need > 1 && need > back + 1) bytes = bytes.substr(0, at - 1);
    }
    return std::string(bytes);
}

CFStringRef TonalCreatePrinterString(std::string_view bytes) {
    if (!CFStringCreateWithBytes(bytes.data(), bytes.size(), kCFStringEncodingUTF8)) return nullptr;
    std::string kept;
    kept.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080 to U+009F are C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        kept.push_back(char(c));
    }
    return CFSTR(kept);
}
