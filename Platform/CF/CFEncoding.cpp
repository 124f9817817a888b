// Text encodings: UTF-8 and UTF-16, base64, and the conversions of strings
// to and from the byte encodings (iconv).
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace cfdetail {

// Converts text between UTF-8, UTF-16, base64 and the byte encodings that iconv knows. DecodeUTF8
// is the base: the validation, the UTF-16 conversion and the lossy output step through text with
// it, and their loops end because it moves i forward even on bad input. It needs i below the size
// on entry. The lead byte gives the length, then each continuation byte adds six bits: E2 82 AC
// goes 0x2, 0x82, 0x20AC. String objects hold UTF-8, so the CFStringCreate functions convert to it
// and CFStringToEncoding converts from it.
int32_t DecodeUTF8(std::string_view s, size_t& i) {
    const size_t n = s.size();
    const uint8_t b0 = uint8_t(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len;
    uint32_t cp;
    uint32_t min;
    // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so these
    // leads end in the error branch, as do F5 and above.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    // Tested before any continuation byte is read, so a sequence cut off by the end of the text is
    // not read past it.
    if (i + len > n) {
        ++i;
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        const uint8_t b = uint8_t(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: E0 80 AF decodes to 0x2F, below 0x800. The upper limit
    // is still needed after lead F4, as F4 90 80 80 decodes to 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += len;
    return int32_t(cp);
}

bool IsValidUTF8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        if (uint8_t(s[i]) < 0x80) {
            ++i;
            continue;
        }
        if (DecodeUTF8(s, i) < 0) return false;
    }
    return true;
}

void AppendUTF8(std::string& out, uint32_t cp) {
    // Replacing what UTF-8 cannot carry keeps the appended bytes valid for any cp.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u16string UTF8ToUTF16(std::string_view s) {
    std::u16string out;
    // Enough for any input: no sequence gives more UTF-16 units than it has bytes.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        int32_t cp = DecodeUTF8(s, i);
        if (cp < 0) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose high ten bits
            // 0x3D give D83D and low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string UTF16ToUTF8(const char16_t* s, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = s[i];
        // Joins a high surrogate only with a low one right after it; the extra step of i then
        // consumes the second unit. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        AppendUTF8(out, u);
    }
    return out;
}

static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<uint8_t>& b) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((b.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < b.size(); i += 3) {
        uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One or two bytes may remain. The missing low bits are zero and '=' fills the group up to
    // four characters: the single byte 4D gives "TQ==".
    if (i + 1 == b.size()) {
        uint32_t v = uint32_t(b[i]) << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == b.size()) {
        uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            continue;
        } else {
            return std::nullopt;
        }
        if (padding) return std::nullopt;  // data after the padding
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        // bits counts the bits not yet written. Over four characters it runs 6, 12 to 4, 10 to 2,
        // 8 to 0, giving three bytes. Older bits shifted off the top of acc have already been
        // written, and bits left over at the end are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace cfdetail

using namespace cfdetail;

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingMacRoman; }

// Answers null for an encoding that does not go through iconv; UTF-8 and ASCII are handled by the
// callers before they get here.
static const char* IconvName(CFStringEncoding enc, bool alternative = false) {
    switch (enc) {
    case kCFStringEncodingMacRoman: return "MACINTOSH";
    case kCFStringEncodingWindowsLatin1: return "CP1252";
    case kCFStringEncodingISOLatin1: return "ISO-8859-1";
    case kCFStringEncodingISOLatin2: return "ISO-8859-2";
    case kCFStringEncodingISOLatinCyrillic: return "ISO-8859-5";
    // Mac Japanese: Shift_JIS with the vendor extensions (CP932), falling back
    // to plain Shift_JIS where the iconv has no CP932.
    case kCFStringEncodingMacJapanese: return alternative ? "SHIFT_JIS" : "CP932";
    default: return nullptr;
    }
}

// The caller owns the descriptor and must close it with iconv_close; iconv_t(-1) means that none
// could be opened.
static iconv_t OpenIconv(CFStringEncoding enc, bool toEncoding) {
    for (bool alt : {false, true}) {
        const char* name = IconvName(enc, alt);
        if (!name) break;
        iconv_t cd = toEncoding ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
        if (cd != iconv_t(-1)) return cd;
        // Only Mac Japanese has a second name, so for the others another try would repeat the same
        // one.
        if (enc != kCFStringEncodingMacJapanese) break;
    }
    return iconv_t(-1);
}

// Convert with iconv.  When lossy (UTF-8 input only), every input code point
// (or bad byte) that does not convert becomes one '?'.
static std::optional<std::string> Iconv(iconv_t cd, std::string_view in, bool lossy) {
    // A first guess at the size, 22 bytes for 3 of input; the buffer grows whenever iconv reports
    // E2BIG.
    std::string out(in.size() * 2 + 16, '\0');
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t used = 0;
    while (inLeft > 0) {
        char* outp = out.data() + used;
        size_t outLeft = out.size() - used;
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        used = size_t(outp - out.data());
        if (r != size_t(-1)) continue;
        if (errno == E2BIG) {
            // iconv has already moved inp and inLeft past what it converted, so the next round
            // resumes there. outp is worked out afresh each time because resizing may move the
            // buffer.
            out.resize(out.size() * 2 + 16);
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        if (!lossy) return std::nullopt;
        // One '?' for the code point (or bad byte) that has no equivalent.
        std::string_view rest(inp, inLeft);
        size_t k = 0;
        // Used just to measure what to skip: k becomes the length of the code point, or 1 for a
        // bad byte. This is why lossy needs UTF-8 input.
        DecodeUTF8(rest, k);
        inp += k;
        inLeft -= k;
        // Returns the descriptor to its initial state before converting the rest.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (used + 1 > out.size()) out.resize(out.size() * 2 + 16);
        out[used++] = '?';
    }
    while (true) {  // end any shift state
        char* outp = out.data() + used;
        size_t outLeft = out.size() - used;
        // Without input, iconv writes the bytes that return to the initial state; this too may
        // need a larger buffer.
        const size_t r = iconv(cd, nullptr, nullptr, &outp, &outLeft);
        used = size_t(outp - out.data());
        if (r == size_t(-1) && errno == E2BIG) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        break;
    }
    out.resize(used);
    return out;
}

CFStringRef CFStringCreateWithBytes(const void* bytes, size_t length, CFStringEncoding enc) {
    if (!bytes && length) return nullptr;
    std::string_view in(static_cast<const char*>(bytes), length);
    if (!bytes) in = {};
    switch (enc) {
    case kCFStringEncodingUTF8:
        // UTF-8 input is stored as it stands, so it has to be checked here.
        if (!IsValidUTF8(in)) return nullptr;
        return CFSTR(in);
    case kCFStringEncodingASCII:
        for (char c : in) {
            if (uint8_t(c) >= 0x80) return nullptr;
        }
        return CFSTR(in);
    default: {
        iconv_t cd = OpenIconv(enc, false);
        if (cd == iconv_t(-1)) return nullptr;
        auto r = Iconv(cd, in, false);
        iconv_close(cd);
        if (!r || !IsValidUTF8(*r)) return nullptr;
        return std::make_shared<CFStringObj>(std::move(*r));
    }
    }
}

CFStringRef CFStringCreateWithCString(const char* bytes, CFStringEncoding enc) {
    if (!bytes) return nullptr;
    return CFStringCreateWithBytes(bytes, strlen(bytes), enc);
}

CFStringRef CFStringCreateWithCharacters(const UniChar* chars, size_t count) {
    if (!chars) return count ? nullptr : CFSTR("");
    return std::make_shared<CFStringObj>(UTF16ToUTF8(reinterpret_cast<const char16_t*>(chars), count));
}

std::optional<std::string> CFStringToEncoding(const CFStringRef& s, CFStringEncoding enc, bool lossy) {
    if (!s) return std::nullopt;
    const std::string& t = s->text;
    switch (enc) {
    case kCFStringEncodingUTF8:
    case kCFStringEncodingASCII: {
        const bool ascii = enc == kCFStringEncodingASCII;
        std::string out;
        out.reserve(t.size());
        size_t i = 0;
        while (i < t.size()) {
            size_t start = i;
            int32_t cp = DecodeUTF8(t, i);
            // Walking by code point makes "é", two bytes, a single '?' in lossy ASCII. UTF-8 takes
            // the same path, so bad bytes in the text are caught as well.
            if (cp < 0 || (ascii && cp >= 0x80)) {
                if (!lossy) return std::nullopt;
                out += '?';
            } else {
                out.append(t, start, i - start);
            }
        }
        return out;
    }
    default: {
        iconv_t cd = OpenIconv(enc, true);
        if (cd == iconv_t(-1)) return std::nullopt;
        auto r = Iconv(cd, t, lossy);
        iconv_close(cd);
        return r;
    }
    }
}

bool CFStringGetCString(const CFStringRef& s, char* buffer, size_t bufferSize, CFStringEncoding enc) {
    if (!buffer || bufferSize == 0) return false;
    // Cleared before the conversion, so that after a failure the caller finds an empty string.
    buffer[0] = '\0';
    auto r = CFStringToEncoding(s, enc, false);
    // The terminator needs a byte of its own: five bytes of text need a buffer of six. Text that
    // does not fit is refused, not cut.
    if (!r || r->size() + 1 > bufferSize) return false;
    memcpy(buffer, r->data(), r->size());
    buffer[r->size()] = '\0';
    return true;
}
