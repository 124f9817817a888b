// CoreFoundation-style values: see CFBase.h.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <locale.h>
#include <mutex>
#include <stdlib.h>

// ================================================================ helpers

namespace cfdetail {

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
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        int32_t cp = DecodeUTF8(s, i);
        if (cp < 0) cp = 0xFFFD;
        if (cp >= 0x10000) {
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

locale_t CLocale() {
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

double StrtodC(const char* s, size_t* consumed) {
    char* end = nullptr;
    double d;
    if (locale_t loc = CLocale()) {
        d = strtod_l(s, &end, loc);
    } else {
        // No locale object: fall back to from_chars, which never uses the locale.
        const char* p = s;
        while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
        const char* q = p;
        if (*q == '+') ++q;
        const char* last = q + strlen(q);
        auto r = std::from_chars(q, last, d);
        if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) {
            end = const_cast<char*>(r.ptr);
            if (r.ec != std::errc()) d = 0;
        } else {
            end = const_cast<char*>(s);
            d = 0;
        }
    }
    if (consumed) *consumed = size_t(end - s);
    return d;
}

std::string ShortestDouble(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    if (r.ec != std::errc()) {
        snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }
    return std::string(buf, r.ptr);
}

static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(const std::vector<uint8_t>& b) {
    std::string out;
    out.reserve((b.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < b.size(); i += 3) {
        uint32_t v = (uint32_t(b[i]) << 16) | (uint32_t(b[i + 1]) << 8) | b[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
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
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((acc >> bits) & 0xFF));
        }
    }
    return out;
}

static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

static void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

static constexpr int64_t kUnixTo2001 = 978307200;

std::string FormatISO8601(CFAbsoluteTime t) {
    double f = std::floor(t);
    if (!std::isfinite(f)) f = 0;
    f = std::clamp(f, -1e15, 1e15);
    const int64_t unix = int64_t(f) + kUnixTo2001;
    int64_t days = unix / 86400;
    int64_t rem = unix % 86400;
    if (rem < 0) rem += 86400, --days;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days, y, m, d);
    char buf[64];
    snprintf(buf, sizeof buf, "%s%04lld-%02u-%02uT%02d:%02d:%02dZ", y < 0 ? "-" : "", (long long)(y < 0 ? -y : y), m,
             d, int(rem / 3600), int(rem / 60 % 60), int(rem % 60));
    return buf;
}

std::optional<CFAbsoluteTime> ParseISO8601(std::string_view s) {
    while (!s.empty() && isspace((unsigned char)s.front())) s.remove_prefix(1);
    while (!s.empty() && isspace((unsigned char)s.back())) s.remove_suffix(1);
    size_t i = 0;
    auto num = [&](size_t digits, int64_t& out) {
        if (i + digits > s.size()) return false;
        out = 0;
        for (size_t k = 0; k < digits; ++k) {
            char c = s[i + k];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        i += digits;
        return true;
    };
    auto lit = [&](char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int64_t Y = 0, M, D, h = 0, mi = 0, sec = 0;
    // The year: four digits, or more (and a sign) for years far away.
    const bool negativeYear = lit('-');
    if (!negativeYear) lit('+');
    {
        const size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - from < 12) Y = Y * 10 + (s[i++] - '0');
        if (i - from < 4) return std::nullopt;
        if (negativeYear) Y = -Y;
    }
    if (!lit('-') || !num(2, M) || !lit('-') || !num(2, D)) return std::nullopt;
    double frac = 0;
    if (lit('T')) {
        if (!num(2, h) || !lit(':') || !num(2, mi) || !lit(':') || !num(2, sec)) return std::nullopt;
        if (lit('.')) {
            double scale = 0.1;
            size_t start = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                frac += (s[i] - '0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start) return std::nullopt;
        }
    }
    lit('Z');
    if (i != s.size()) return std::nullopt;
    static const unsigned mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (M < 1 || M > 12 || D < 1) return std::nullopt;
    unsigned maxDay = mdays[M - 1];
    if (M == 2 && ((Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0)) maxDay = 29;
    if (D > maxDay || h > 23 || mi > 59 || sec > 60) return std::nullopt;
    const int64_t days = DaysFromCivil(Y, unsigned(M), unsigned(D));
    const int64_t unix = days * 86400 + h * 3600 + mi * 60 + sec;
    return double(unix - kUnixTo2001) + frac;
}

}  // namespace cfdetail

using namespace cfdetail;

// ================================================================ objects

bool CFStringObj::equals(const CFObject& o) const {
    return o.typeID() == kCFStringTypeID && static_cast<const CFStringObj&>(o).text == text;
}
CFTypeRef CFStringObj::deepCopy() const { return std::make_shared<CFStringObj>(text); }

// Numbers compare by value: the integer 1 equals the real 1.0 (as CoreFoundation
// does); a real equals an integer only when it is exactly that integer.  Two
// NaNs are equal, so a copy always equals its original.
bool CFNumberObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFNumberTypeID) return false;
    const auto& n = static_cast<const CFNumberObj&>(o);
    if (!isReal() && !n.isReal()) return std::get<int64_t>(value) == std::get<int64_t>(n.value);
    if (isReal() && n.isReal()) {
        const double a = std::get<double>(value), b = std::get<double>(n.value);
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    const int64_t i = isReal() ? std::get<int64_t>(n.value) : std::get<int64_t>(value);
    const double d = isReal() ? std::get<double>(value) : std::get<double>(n.value);
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    return int64_t(d) == i;
}
CFTypeRef CFNumberObj::deepCopy() const {
    return isReal() ? std::make_shared<CFNumberObj>(std::get<double>(value))
                    : std::make_shared<CFNumberObj>(std::get<int64_t>(value));
}
int64_t CFNumberObj::asInt64() const {
    if (!isReal()) return std::get<int64_t>(value);
    const double d = std::get<double>(value);
    if (std::isnan(d)) return 0;
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    return int64_t(d);
}
double CFNumberObj::asDouble() const {
    return isReal() ? std::get<double>(value) : double(std::get<int64_t>(value));
}

bool CFBooleanObj::equals(const CFObject& o) const {
    return o.typeID() == kCFBooleanTypeID && static_cast<const CFBooleanObj&>(o).value == value;
}

static const CFBooleanRef& TrueConstant() {
    static const CFBooleanRef t = std::make_shared<CFBooleanObj>(true);
    return t;
}
static const CFBooleanRef& FalseConstant() {
    static const CFBooleanRef f = std::make_shared<CFBooleanObj>(false);
    return f;
}
const CFBooleanRef kCFBooleanTrue = TrueConstant();
const CFBooleanRef kCFBooleanFalse = FalseConstant();

// Booleans are shared constants: a copy is the constant itself.
CFTypeRef CFBooleanObj::deepCopy() const { return value ? TrueConstant() : FalseConstant(); }

bool CFDictionaryObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFDictionaryTypeID) return false;
    const auto& d = static_cast<const CFDictionaryObj&>(o);
    if (&d == this) return true;
    if (d.items.size() != items.size()) return false;
    auto a = items.begin();
    auto b = d.items.begin();
    for (; a != items.end(); ++a, ++b) {
        if (a->first != b->first || !CFEqual(a->second, b->second)) return false;
    }
    return true;
}
CFTypeRef CFDictionaryObj::deepCopy() const {
    auto d = std::make_shared<CFDictionaryObj>();
    for (const auto& [k, v] : items) d->items.emplace(k, v ? v->deepCopy() : CFTypeRef());
    return d;
}

bool CFArrayObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFArrayTypeID) return false;
    const auto& a = static_cast<const CFArrayObj&>(o);
    if (&a == this) return true;
    if (a.items.size() != items.size()) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!CFEqual(items[i], a.items[i])) return false;
    }
    return true;
}
CFTypeRef CFArrayObj::deepCopy() const {
    auto a = std::make_shared<CFArrayObj>();
    a->items.reserve(items.size());
    for (const auto& v : items) a->items.push_back(v ? v->deepCopy() : CFTypeRef());
    return a;
}

bool CFDataObj::equals(const CFObject& o) const {
    return o.typeID() == kCFDataTypeID && static_cast<const CFDataObj&>(o).bytes == bytes;
}
CFTypeRef CFDataObj::deepCopy() const { return std::make_shared<CFDataObj>(bytes); }

bool CFDateObj::equals(const CFObject& o) const {
    return o.typeID() == kCFDateTypeID && static_cast<const CFDateObj&>(o).time == time;
}
CFTypeRef CFDateObj::deepCopy() const { return std::make_shared<CFDateObj>(time); }

bool CFUUIDObj::equals(const CFObject& o) const {
    return o.typeID() == kCFUUIDTypeID && CFUUIDBytesEqual(static_cast<const CFUUIDObj&>(o).bytes, bytes);
}
CFTypeRef CFUUIDObj::deepCopy() const { return std::make_shared<CFUUIDObj>(bytes); }

bool CFURLObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFURLTypeID) return false;
    const auto& u = static_cast<const CFURLObj&>(o);
    return u.isFile == isFile && u.text == text && (!isFile || u.isDirectory == isDirectory);
}
CFTypeRef CFURLObj::deepCopy() const { return std::make_shared<CFURLObj>(text, isFile, isDirectory); }

// ================================================================ generic

CFTypeID CFGetTypeID(const CFTypeRef& v) { return v ? v->typeID() : kCFTypeIDNone; }

bool CFEqual(const CFTypeRef& a, const CFTypeRef& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->typeID() == b->typeID() && a->equals(*b);
}

template <class T>
static std::shared_ptr<T> As(const CFTypeRef& v, CFTypeID id) {
    if (!v || v->typeID() != id) return nullptr;
    return std::static_pointer_cast<T>(v);
}
CFStringRef CFAsString(const CFTypeRef& v) { return As<CFStringObj>(v, kCFStringTypeID); }
CFNumberRef CFAsNumber(const CFTypeRef& v) { return As<CFNumberObj>(v, kCFNumberTypeID); }
CFBooleanRef CFAsBoolean(const CFTypeRef& v) { return As<CFBooleanObj>(v, kCFBooleanTypeID); }
CFDictionaryRef CFAsDictionary(const CFTypeRef& v) { return As<CFDictionaryObj>(v, kCFDictionaryTypeID); }
CFArrayRef CFAsArray(const CFTypeRef& v) { return As<CFArrayObj>(v, kCFArrayTypeID); }
CFDataRef CFAsData(const CFTypeRef& v) { return As<CFDataObj>(v, kCFDataTypeID); }
CFDateRef CFAsDate(const CFTypeRef& v) { return As<CFDateObj>(v, kCFDateTypeID); }
CFUUIDRef CFAsUUID(const CFTypeRef& v) { return As<CFUUIDObj>(v, kCFUUIDTypeID); }
CFURLRef CFAsURL(const CFTypeRef& v) { return As<CFURLObj>(v, kCFURLTypeID); }

// ================================================================ bridging

static std::mutex& BridgeMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

CFObject* CFBridgeRetainObject(const CFTypeRef& v) {
    if (!v) return nullptr;
    std::lock_guard<std::mutex> lock(BridgeMutex());
    if (v->external_++ == 0) v->selfHold_ = v;
    return v.get();
}

CFTypeRef CFBridgeReleaseObject(CFObject* p) {
    if (!p) return nullptr;
    CFTypeRef handle;
    {
        std::lock_guard<std::mutex> lock(BridgeMutex());
        if (p->external_ <= 0) {
            // Over-release: nothing of ours keeps it; hand back what still does.
            return p->weak_from_this().lock();
        }
        handle = p->selfHold_ ? p->selfHold_ : p->weak_from_this().lock();
        if (--p->external_ == 0) p->selfHold_.reset();
    }
    return handle;
}

CFTypeRef CFBridgeBorrow(CFObject* p) {
    if (!p) return nullptr;
    return p->weak_from_this().lock();
}

// ================================================================ strings

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingMacRoman; }

CFStringRef CFSTR(std::string_view utf8) { return std::make_shared<CFStringObj>(std::string(utf8)); }

static const char* IconvName(CFStringEncoding enc, bool alternative = false) {
    switch (enc) {
    case kCFStringEncodingMacRoman: return "MACINTOSH";
    case kCFStringEncodingWindowsLatin1: return "CP1252";
    case kCFStringEncodingISOLatin1: return "ISO-8859-1";
    // Mac Japanese: Shift_JIS with the vendor extensions (CP932), falling back
    // to plain Shift_JIS where the iconv has no CP932.
    case kCFStringEncodingMacJapanese: return alternative ? "SHIFT_JIS" : "CP932";
    default: return nullptr;
    }
}

static iconv_t OpenIconv(CFStringEncoding enc, bool toEncoding) {
    for (bool alt : {false, true}) {
        const char* name = IconvName(enc, alt);
        if (!name) break;
        iconv_t cd = toEncoding ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
        if (cd != iconv_t(-1)) return cd;
        if (enc != kCFStringEncodingMacJapanese) break;
    }
    return iconv_t(-1);
}

// Convert with iconv.  When lossy (UTF-8 input only), every input code point
// (or bad byte) that does not convert becomes one '?'.
static std::optional<std::string> Iconv(iconv_t cd, std::string_view in, bool lossy) {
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
            out.resize(out.size() * 2 + 16);
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) return std::nullopt;
        if (!lossy) return std::nullopt;
        // One '?' for the code point (or bad byte) that has no equivalent.
        std::string_view rest(inp, inLeft);
        size_t k = 0;
        DecodeUTF8(rest, k);
        inp += k;
        inLeft -= k;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (used + 1 > out.size()) out.resize(out.size() * 2 + 16);
        out[used++] = '?';
    }
    while (true) {  // end any shift state
        char* outp = out.data() + used;
        size_t outLeft = out.size() - used;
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

CFStringRef CFStringCreateCopy(const CFStringRef& s) { return s ? CFSTR(s->text) : nullptr; }
CFMutableStringRef CFStringCreateMutableCopy(const CFStringRef& s) { return CFSTR(s ? s->text : std::string()); }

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
    buffer[0] = '\0';
    auto r = CFStringToEncoding(s, enc, false);
    if (!r || r->size() + 1 > bufferSize) return false;
    memcpy(buffer, r->data(), r->size());
    buffer[r->size()] = '\0';
    return true;
}

const std::string& CFStringUTF8(const CFStringRef& s) {
    static const std::string empty;
    return s ? s->text : empty;
}

static bool IsASCII(std::string_view s) {
    for (char c : s) {
        if (uint8_t(c) >= 0x80) return false;
    }
    return true;
}

CFIndex CFStringGetLength(const CFStringRef& s) {
    if (!s) return 0;
    if (IsASCII(s->text)) return CFIndex(s->text.size());
    return CFIndex(UTF8ToUTF16(s->text).size());
}

UniChar CFStringGetCharacterAtIndex(const CFStringRef& s, CFIndex i) {
    if (!s || i < 0) return 0;
    if (IsASCII(s->text)) return size_t(i) < s->text.size() ? UniChar(uint8_t(s->text[size_t(i)])) : 0;
    std::u16string u = UTF8ToUTF16(s->text);
    return size_t(i) < u.size() ? UniChar(u[size_t(i)]) : 0;
}

std::u16string CFStringGetUTF16(const CFStringRef& s) { return s ? UTF8ToUTF16(s->text) : std::u16string(); }

static inline unsigned char FoldASCII(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

static int CompareBytes(std::string_view a, std::string_view b, bool fold) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (fold) x = FoldASCII(x), y = FoldASCII(y);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

// UTF-8 byte order is code-point order.  A none string compares as "".
CFComparisonResult CFStringCompare(const CFStringRef& a, const CFStringRef& b, uint32_t options) {
    const int r = CompareBytes(CFStringUTF8(a), CFStringUTF8(b), (options & kCFCompareCaseInsensitive) != 0);
    return r < 0 ? kCFCompareLessThan : r > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo;
}

bool CFStringHasPrefix(const CFStringRef& s, const CFStringRef& prefix, bool caseInsensitive) {
    if (!s || !prefix) return false;
    const std::string& t = s->text;
    const std::string& p = prefix->text;
    if (p.size() > t.size()) return false;
    return CompareBytes(std::string_view(t).substr(0, p.size()), p, caseInsensitive) == 0;
}

bool CFStringHasSuffix(const CFStringRef& s, const CFStringRef& suffix) {
    if (!s || !suffix) return false;
    const std::string& t = s->text;
    const std::string& p = suffix->text;
    return p.size() <= t.size() && t.compare(t.size() - p.size(), p.size(), p) == 0;
}

bool CFStringEqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareBytes(a, b, true) == 0;
}

void CFStringAppend(const CFMutableStringRef& s, const CFStringRef& tail) {
    if (s && tail) s->text.append(std::string(tail->text));
}
void CFStringAppendUTF8(const CFMutableStringRef& s, std::string_view tail) {
    if (s) s->text.append(std::string(tail));
}
void CFStringReplaceAll(const CFMutableStringRef& s, const CFStringRef& with) {
    if (s) s->text = with ? std::string(with->text) : std::string();
}

static inline bool IsSpaceC(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

SInt32 CFStringGetIntValue(const CFStringRef& s) {
    if (!s) return 0;
    const std::string& t = s->text;
    size_t i = 0;
    while (i < t.size() && IsSpaceC(t[i])) ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
    int64_t v = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        v = v * 10 + (t[i++] - '0');
        if (v > int64_t(INT32_MAX) + 1) v = int64_t(INT32_MAX) + 1;  // saturate
    }
    if (neg) v = -v;
    return SInt32(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

double CFStringGetDoubleValue(const CFStringRef& s) {
    if (!s) return 0;
    const std::string& t = s->text;
    // Take only a decimal number ([sign] digits [. digits] [e [sign] digits])
    // so neither hexadecimal nor "inf"/"nan" spellings are read.
    size_t i = 0;
    while (i < t.size() && IsSpaceC(t[i])) ++i;
    const size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && isdigit((unsigned char)t[i])) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isdigit((unsigned char)t[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && isdigit((unsigned char)t[j])) {
            while (j < t.size() && isdigit((unsigned char)t[j])) ++j;
            i = j;
        }
    }
    std::string number = t.substr(start, i - start);
    return StrtodC(number.c_str(), nullptr);
}

// ================================================================ formatting

namespace {

struct Conversion {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    int width = -1;
    int precision = -1;
    std::string length;
    char conv = 0;
};

constexpr int kMaxWidth = 4096;

std::string Pad(std::string text, const Conversion& sp) {
    if (sp.width > 0 && text.size() < size_t(sp.width)) {
        const std::string fill(size_t(sp.width) - text.size(), ' ');
        text = sp.minus ? text + fill : fill + text;
    }
    return text;
}

// Cut to at most n bytes without splitting a UTF-8 sequence.
std::string CutUTF8(const std::string& s, int n) {
    if (n < 0 || size_t(n) >= s.size()) return s;
    size_t cut = size_t(n);
    while (cut > 0 && (uint8_t(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

std::string Flags(const Conversion& sp, bool numeric) {
    std::string f = "%";
    if (sp.minus) f += '-';
    if (sp.plus && numeric) f += '+';
    if (sp.space && numeric) f += ' ';
    if (sp.hash && numeric) f += '#';
    if (sp.zero && numeric) f += '0';
    if (sp.width > 0) f += std::to_string(sp.width);
    if (sp.precision >= 0) f += "." + std::to_string(sp.precision);
    return f;
}

// snprintf in the C locale (a '.' decimal point whatever the process locale).
template <class T>
std::string Snprintf(const std::string& fmt, T value) {
    struct CLocaleScope {
        locale_t saved = locale_t(0);
        CLocaleScope() {
            if (locale_t c = CLocale()) saved = uselocale(c);
        }
        ~CLocaleScope() {
            if (saved) uselocale(saved);
        }
    } scope;
    char small[128];
    int n = snprintf(small, sizeof small, fmt.c_str(), value);
    if (n < 0) return {};
    if (size_t(n) < sizeof small) return std::string(small, size_t(n));
    std::string big(size_t(n) + 1, '\0');
    snprintf(big.data(), big.size(), fmt.c_str(), value);
    big.resize(size_t(n));
    return big;
}

// An integer view of an argument: plain integers and CFNumbers.
struct IntValue {
    bool isUnsigned = false;
    int64_t s = 0;
    uint64_t u = 0;
};

std::optional<IntValue> IntOf(const CFFormatArg* a) {
    if (!a) return std::nullopt;
    IntValue r;
    if (auto p = std::get_if<int64_t>(&a->v)) {
        r.s = *p;
        return r;
    }
    if (auto p = std::get_if<uint64_t>(&a->v)) {
        r.isUnsigned = true;
        r.u = *p;
        return r;
    }
    if (auto p = std::get_if<CFTypeRef>(&a->v)) {
        if (auto n = CFAsNumber(*p)) {
            r.s = n->asInt64();
            return r;
        }
    }
    return std::nullopt;
}

std::optional<double> RealOf(const CFFormatArg* a) {
    if (!a) return std::nullopt;
    if (auto p = std::get_if<double>(&a->v)) return *p;
    if (auto p = std::get_if<CFTypeRef>(&a->v)) {
        if (auto n = CFAsNumber(*p)) return n->asDouble();
    }
    return std::nullopt;
}

std::string FormatSigned(const Conversion& sp, IntValue v) {
    if (v.isUnsigned && sp.length != "hh" && sp.length != "h") return Snprintf(Flags(sp, true) + "llu", (unsigned long long)v.u);
    long long x = v.isUnsigned ? (long long)v.u : v.s;
    if (sp.length == "hh") x = (signed char)x;
    else if (sp.length == "h") x = (short)x;
    return Snprintf(Flags(sp, true) + "lld", x);
}

std::string FormatUnsigned(const Conversion& sp, IntValue v) {
    unsigned long long x;
    if (v.isUnsigned) {
        x = v.u;
    } else if (v.s < 0 && v.s >= INT32_MIN && sp.length.empty()) {
        x = (uint32_t)(int32_t)v.s;  // as C prints a negative int
    } else {
        x = (unsigned long long)v.s;
    }
    if (sp.length == "hh") x = (unsigned char)x;
    else if (sp.length == "h") x = (unsigned short)x;
    return Snprintf(Flags(sp, true) + "ll" + sp.conv, x);
}

std::string Describe(const CFFormatArg& a) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) return std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) return ShortestDouble(x);
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, CFTypeRef>) return CFCopyDescription(x);
            else return std::string();
        },
        a.v);
}

}  // namespace

std::string CFFormatVector(std::string_view fmt, const std::vector<CFFormatArg>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    size_t next = 0;  // the next sequential argument
    const size_t n = fmt.size();
    auto take = [&](std::optional<size_t> at = std::nullopt) -> const CFFormatArg* {
        size_t idx = at ? *at : next;
        next = idx + 1;
        return idx < args.size() ? &args[idx] : nullptr;
    };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < n) {
        const char c = fmt[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        ++i;
        if (i >= n) break;  // a lone '%' at the end
        if (fmt[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Positional argument: "%2$@".
        std::optional<size_t> position;
        {
            size_t j = i, v = 0;
            while (j < n && isDigit(fmt[j]) && v < 100000) v = v * 10 + size_t(fmt[j++] - '0');
            if (j > i && j < n && fmt[j] == '$' && v > 0) {
                position = v - 1;
                i = j + 1;
            }
        }
        Conversion sp;
        for (; i < n; ++i) {
            const char f = fmt[i];
            if (f == '-') sp.minus = true;
            else if (f == '+') sp.plus = true;
            else if (f == ' ') sp.space = true;
            else if (f == '#') sp.hash = true;
            else if (f == '0') sp.zero = true;
            else if (f == '\'') continue;  // grouping: ignored
            else break;
        }
        bool bad = false;  // a '*' argument that is not an integer
        if (i < n && fmt[i] == '*') {
            ++i;
            auto w = IntOf(take());
            if (!w) {
                bad = true;
            } else {
                long long wv = w->isUnsigned ? (long long)std::min<uint64_t>(w->u, kMaxWidth) : w->s;
                if (wv < 0) sp.minus = true, wv = -std::max<long long>(wv, -kMaxWidth);
                sp.width = int(std::min<long long>(wv, kMaxWidth));
            }
        } else {
            int w = -1;
            while (i < n && isDigit(fmt[i])) w = std::min((w < 0 ? 0 : w) * 10 + (fmt[i++] - '0'), kMaxWidth);
            sp.width = w;
        }
        if (i < n && fmt[i] == '.') {
            ++i;
            if (i < n && fmt[i] == '*') {
                ++i;
                auto p = IntOf(take());
                if (!p) {
                    bad = true;
                } else {
                    long long pv = p->isUnsigned ? (long long)std::min<uint64_t>(p->u, kMaxWidth) : p->s;
                    sp.precision = pv < 0 ? -1 : int(std::min<long long>(pv, kMaxWidth));
                }
            } else {
                int p = 0;
                while (i < n && isDigit(fmt[i])) p = std::min(p * 10 + (fmt[i++] - '0'), kMaxWidth);
                sp.precision = p;
            }
        }
        while (i < n && strchr("hlLqjzt", fmt[i])) sp.length += fmt[i++];
        if (i >= n) break;  // an unfinished specifier produces nothing
        sp.conv = fmt[i++];

        const bool takesArg = strchr("diouxXcCsSfFeEgGaA@pn", sp.conv) != nullptr;
        if (!takesArg) {
            // Unknown conversion: nothing, no argument; skip the rest of a
            // multi-byte character.
            while (i < n && (uint8_t(fmt[i]) & 0xC0) == 0x80) ++i;
            continue;
        }
        const CFFormatArg* arg = take(position);
        if (bad || !arg) continue;

        switch (sp.conv) {
        case 'd':
        case 'i':
            if (auto v = IntOf(arg)) out += FormatSigned(sp, *v);
            break;
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            if (auto v = IntOf(arg)) out += FormatUnsigned(sp, *v);
            break;
        case 'c':
        case 'C':
            if (auto v = IntOf(arg)) {
                const uint64_t cp = v->isUnsigned ? v->u : uint64_t(v->s);
                std::string ch;
                if (cp > 0 && cp <= 0x10FFFF) AppendUTF8(ch, uint32_t(cp));
                out += Pad(ch, sp);
            }
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (auto d = RealOf(arg)) out += Snprintf(Flags(sp, true) + sp.conv, *d);
            break;
        case 's':
        case 'S':
            if (auto p = std::get_if<std::string>(&arg->v)) {
                out += Pad(CutUTF8(*p, sp.precision), sp);
            } else if (auto o = std::get_if<CFTypeRef>(&arg->v)) {
                if (!*o) out += Pad("(null)", sp);
                else if (auto str = CFAsString(*o)) out += Pad(CutUTF8(str->text, sp.precision), sp);
            }
            break;
        case '@':
            out += Pad(CutUTF8(Describe(*arg), sp.precision), sp);
            break;
        case 'p':
            if (auto o = std::get_if<CFTypeRef>(&arg->v)) out += Pad(Snprintf("%p", static_cast<const void*>(o->get())), sp);
            break;
        default:  // 'n': never written
            break;
        }
    }
    return out;
}

static bool IsPlainWord(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!(isalnum((unsigned char)c) || strchr("_.$/:-", c) || uint8_t(c) >= 0x80)) return false;
    }
    return true;
}

static std::string Quoted(const std::string& s) {
    if (IsPlainWord(s)) return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\', q += c;
        else if (c == '\n') q += "\\n";
        else if (c == '\t') q += "\\t";
        else q += c;
    }
    return q + "\"";
}

static std::string Description(const CFTypeRef& v, int depth) {
    if (!v) return "(null)";
    if (depth > 64) return "...";
    switch (v->typeID()) {
    case kCFStringTypeID: return static_cast<const CFStringObj&>(*v).text;
    case kCFNumberTypeID: {
        const auto& n = static_cast<const CFNumberObj&>(*v);
        return n.isReal() ? ShortestDouble(n.asDouble()) : std::to_string(n.asInt64());
    }
    case kCFBooleanTypeID: return static_cast<const CFBooleanObj&>(*v).value ? "true" : "false";
    case kCFDictionaryTypeID: {
        std::string s = "{";
        for (const auto& [k, e] : static_cast<const CFDictionaryObj&>(*v).items) {
            s += Quoted(k) + " = ";
            s += (CFGetTypeID(e) == kCFStringTypeID) ? Quoted(CFAsString(e)->text) : Description(e, depth + 1);
            s += "; ";
        }
        if (s.size() > 1) s.pop_back();
        return s + "}";
    }
    case kCFArrayTypeID: {
        std::string s = "(";
        bool first = true;
        for (const auto& e : static_cast<const CFArrayObj&>(*v).items) {
            if (!first) s += ", ";
            first = false;
            s += (CFGetTypeID(e) == kCFStringTypeID) ? Quoted(CFAsString(e)->text) : Description(e, depth + 1);
        }
        return s + ")";
    }
    case kCFDataTypeID: {
        std::string s = "<";
        const auto& b = static_cast<const CFDataObj&>(*v).bytes;
        char hex[4];
        for (size_t i = 0; i < b.size(); ++i) {
            if (i && i % 4 == 0) s += ' ';
            snprintf(hex, sizeof hex, "%02x", b[i]);
            s += hex;
        }
        return s + ">";
    }
    case kCFDateTypeID: {
        std::string iso = FormatISO8601(static_cast<const CFDateObj&>(*v).time);  // YYYY-MM-DDTHH:MM:SSZ
        const size_t t = iso.find('T');
        if (t != std::string::npos) iso[t] = ' ';
        if (!iso.empty() && iso.back() == 'Z') iso.pop_back();
        return iso + " +0000";
    }
    case kCFUUIDTypeID: return CFUUIDToString(std::static_pointer_cast<CFUUIDObj>(v));
    case kCFURLTypeID: return CFURLGetString(std::static_pointer_cast<CFURLObj>(v));
    default: return "<unknown>";
    }
}

std::string CFCopyDescription(const CFTypeRef& v) { return Description(v, 0); }

// ================================================================ numbers

CFNumberRef CFNumberCreateInt(int64_t v) { return std::make_shared<CFNumberObj>(v); }
CFNumberRef CFNumberCreateReal(double v) { return std::make_shared<CFNumberObj>(v); }

template <class T>
static bool GetClamped(const CFTypeRef& v, T* out) {
    auto n = CFAsNumber(v);
    if (!n) return false;
    const int64_t x = n->asInt64();
    if (out) {
        *out = T(std::clamp<int64_t>(x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }
    return true;
}
bool CFNumberGetSInt16(const CFTypeRef& n, SInt16* out) { return GetClamped(n, out); }
bool CFNumberGetSInt32(const CFTypeRef& n, SInt32* out) { return GetClamped(n, out); }
bool CFNumberGetSInt64(const CFTypeRef& n, SInt64* out) { return GetClamped(n, out); }
bool CFNumberGetDouble(const CFTypeRef& v, double* out) {
    auto n = CFAsNumber(v);
    if (!n) return false;
    if (out) *out = n->asDouble();
    return true;
}

CFBooleanRef CFBooleanCreate(bool v) { return v ? TrueConstant() : FalseConstant(); }
bool CFBooleanGetValue(const CFTypeRef& b) {
    auto x = CFAsBoolean(b);
    return x && x->value;
}

// ================================================================ containers

CFMutableDictionaryRef CFDictionaryCreateMutable() { return std::make_shared<CFDictionaryObj>(); }

// Copies of none are new empty containers.
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(const CFDictionaryRef& d) {
    auto c = std::make_shared<CFDictionaryObj>();
    if (d) c->items = d->items;
    return c;
}
CFMutableDictionaryRef CFDictionaryCreateDeepCopy(const CFDictionaryRef& d) {
    if (!d) return std::make_shared<CFDictionaryObj>();
    return std::static_pointer_cast<CFDictionaryObj>(d->deepCopy());
}
CFTypeRef CFDictionaryGetValue(const CFDictionaryRef& d, std::string_view key) {
    if (!d) return nullptr;
    auto it = d->items.find(std::string(key));
    return it == d->items.end() ? nullptr : it->second;
}
bool CFDictionaryContainsKey(const CFDictionaryRef& d, std::string_view key) {
    return d && d->items.count(std::string(key)) != 0;
}
// Setting none removes the key: a dictionary never holds none.
void CFDictionarySetValue(const CFMutableDictionaryRef& d, std::string_view key, const CFTypeRef& v) {
    if (!d) return;
    if (!v) {
        d->items.erase(std::string(key));
        return;
    }
    d->items[std::string(key)] = v;
}
void CFDictionaryRemoveValue(const CFMutableDictionaryRef& d, std::string_view key) {
    if (d) d->items.erase(std::string(key));
}
CFIndex CFDictionaryGetCount(const CFDictionaryRef& d) { return d ? CFIndex(d->items.size()) : 0; }
std::vector<std::string> CFDictionaryCopyKeys(const CFDictionaryRef& d) {
    std::vector<std::string> keys;
    if (!d) return keys;
    keys.reserve(d->items.size());
    for (const auto& kv : d->items) keys.push_back(kv.first);
    return keys;
}

CFMutableArrayRef CFArrayCreateMutable() { return std::make_shared<CFArrayObj>(); }
CFMutableArrayRef CFArrayCreateMutableCopy(const CFArrayRef& a) {
    auto c = std::make_shared<CFArrayObj>();
    if (a) c->items = a->items;
    return c;
}
CFIndex CFArrayGetCount(const CFArrayRef& a) { return a ? CFIndex(a->items.size()) : 0; }
CFTypeRef CFArrayGetValueAtIndex(const CFArrayRef& a, CFIndex i) {
    if (!a || i < 0 || size_t(i) >= a->items.size()) return nullptr;
    return a->items[size_t(i)];
}
// Arrays never hold none; indexes outside the range change nothing.
void CFArrayAppendValue(const CFMutableArrayRef& a, const CFTypeRef& v) {
    if (a && v) a->items.push_back(v);
}
void CFArrayInsertValueAtIndex(const CFMutableArrayRef& a, CFIndex i, const CFTypeRef& v) {
    if (!a || !v || i < 0 || size_t(i) > a->items.size()) return;
    a->items.insert(a->items.begin() + i, v);
}
void CFArrayRemoveValueAtIndex(const CFMutableArrayRef& a, CFIndex i) {
    if (!a || i < 0 || size_t(i) >= a->items.size()) return;
    a->items.erase(a->items.begin() + i);
}
void CFArraySetValueAtIndex(const CFMutableArrayRef& a, CFIndex i, const CFTypeRef& v) {
    if (!a || !v || i < 0 || size_t(i) > a->items.size()) return;
    if (size_t(i) == a->items.size()) a->items.push_back(v);
    else a->items[size_t(i)] = v;
}
void CFArrayExchangeValuesAtIndices(const CFMutableArrayRef& a, CFIndex i, CFIndex j) {
    if (!a || i < 0 || j < 0 || size_t(i) >= a->items.size() || size_t(j) >= a->items.size()) return;
    std::swap(a->items[size_t(i)], a->items[size_t(j)]);
}
void CFArrayRemoveAllValues(const CFMutableArrayRef& a) {
    if (a) a->items.clear();
}
bool CFArrayContainsValue(const CFArrayRef& a, const CFTypeRef& v) {
    if (!a) return false;
    for (const auto& e : a->items) {
        if (CFEqual(e, v)) return true;
    }
    return false;
}

CFDataRef CFDataCreate(const void* bytes, size_t length) {
    if (!bytes && length) return nullptr;
    const auto* p = static_cast<const uint8_t*>(bytes);
    return std::make_shared<CFDataObj>(p ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>());
}
CFMutableDataRef CFDataCreateMutable() { return std::make_shared<CFDataObj>(); }
void CFDataAppendBytes(const CFMutableDataRef& d, const void* bytes, size_t length) {
    if (!d || !bytes || !length) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    d->bytes.insert(d->bytes.end(), p, p + length);
}

// ================================================================ UUIDs

CFUUIDRef CFUUIDCreateFromBytes(const CFUUIDBytes& b) { return std::make_shared<CFUUIDObj>(b); }

CFUUIDRef CFUUIDCreateFromString(std::string_view s) {
    if (s.size() != 36) return nullptr;
    CFUUIDBytes b{};
    size_t k = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s[i] != '-') return nullptr;
            ++i;
            continue;
        }
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        const int hi = hex(s[i]), lo = hex(s[i + 1]);
        if (hi < 0 || lo < 0) return nullptr;
        b.byte[k++] = uint8_t(hi * 16 + lo);
        i += 2;
    }
    return std::make_shared<CFUUIDObj>(b);
}

std::string CFUUIDToString(const CFUUIDRef& u) {
    if (!u) return {};
    char buf[40];
    const uint8_t* b = u->bytes.byte;
    snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
             b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return buf;
}

CFUUIDBytes CFUUIDGetUUIDBytes(const CFUUIDRef& u) { return u ? u->bytes : CFUUIDBytes{}; }

bool CFUUIDBytesEqual(const CFUUIDBytes& a, const CFUUIDBytes& b) { return memcmp(a.byte, b.byte, 16) == 0; }

CFUUIDRef IUnknownUUID() {
    CFUUIDBytes b{};
    b.byte[8] = 0xC0;
    b.byte[15] = 0x46;
    return CFUUIDCreateFromBytes(b);
}

// ================================================================ URLs

namespace {

std::string PercentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
            out += char(hex(s[i + 1]) * 16 + hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string PercentEncodePath(std::string_view s) {
    std::string out;
    static const char* ok = "-._~!$&'()*+,;=:@/";
    for (char c : s) {
        const uint8_t b = uint8_t(c);
        if (isalnum(b) && b < 0x80) out += c;
        else if (b < 0x80 && b && strchr(ok, c)) out += c;
        else {
            char buf[4];
            snprintf(buf, sizeof buf, "%%%02X", b);
            out += buf;
        }
    }
    return out;
}

// "/a//b/" -> "/a/b"; "/" stays.
std::string TidyPath(std::string_view p) {
    std::string out;
    for (char c : p) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

// Remove "." and ".." segments (RFC 3986 5.2.4 for absolute paths).
std::string RemoveDots(const std::string& path) {
    const bool absolute = !path.empty() && path[0] == '/';
    const bool trailing = !path.empty() && (path.back() == '/' || path.ends_with("/.") || path.ends_with("/..") ||
                                            path == "." || path == "..");
    std::vector<std::string> segs;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string seg = path.substr(i, j - i);
        if (seg == "..") {
            if (!segs.empty() && segs.back() != "..") segs.pop_back();
            else if (!absolute) segs.push_back(seg);
        } else if (!seg.empty() && seg != ".") {
            segs.push_back(seg);
        }
        i = j + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < segs.size(); ++k) {
        if (k) out += '/';
        out += segs[k];
    }
    if (trailing && !segs.empty()) out += '/';
    return out;
}

bool SplitScheme(std::string_view s, std::string_view* scheme, std::string_view* rest) {
    if (s.empty() || !isalpha((unsigned char)s[0])) return false;
    for (size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ':') {
            *scheme = s.substr(0, i);
            *rest = s.substr(i + 1);
            return true;
        }
        if (!(isalnum((unsigned char)c) || c == '+' || c == '-' || c == '.')) return false;
    }
    return false;
}

struct URLParts {
    std::string scheme, authority, path, tail;  // tail: "?query#fragment" as written
    bool hasAuthority = false;
};

URLParts SplitURL(std::string_view s) {
    URLParts p;
    std::string_view scheme, rest = s;
    if (SplitScheme(s, &scheme, &rest)) p.scheme = std::string(scheme);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t end = rest.find_first_of("/?#");
        p.authority = std::string(rest.substr(0, end));
        p.hasAuthority = true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    const size_t q = rest.find_first_of("?#");
    p.path = std::string(rest.substr(0, q));
    if (q != std::string_view::npos) p.tail = std::string(rest.substr(q));
    return p;
}

std::string JoinURL(const URLParts& p) {
    std::string s;
    if (!p.scheme.empty()) s += p.scheme + ":";
    if (p.hasAuthority) s += "//" + p.authority;
    return s + p.path + p.tail;
}

bool IsFileScheme(std::string_view s) {
    std::string_view scheme, rest;
    return SplitScheme(s, &scheme, &rest) && CFStringEqualsIgnoringCase(scheme, "file");
}

// The POSIX path of a "file:" URL text; none when it names another host.
std::optional<std::string> FileURLPath(std::string_view text, bool* isDir) {
    URLParts p = SplitURL(text);
    if (p.hasAuthority && !p.authority.empty() && !CFStringEqualsIgnoringCase(p.authority, "localhost"))
        return std::nullopt;
    std::string path = PercentDecode(p.path);
    if (path.empty()) path = "/";
    if (isDir) *isDir = path.back() == '/';
    return TidyPath(path);
}

}  // namespace

CFURLRef CFURLCreateWithFileSystemPath(std::string_view posixPath, bool isDirectory) {
    if (posixPath.empty()) return nullptr;
    return std::make_shared<CFURLObj>(TidyPath(posixPath), true, isDirectory);
}

CFURLRef CFURLCreateWithString(std::string_view text, const CFURLRef& base) {
    for (char c : text) {
        if (uint8_t(c) <= 0x20 || c == 0x7F) return nullptr;  // not a URL string
    }
    std::string_view scheme, rest;
    if (SplitScheme(text, &scheme, &rest)) {
        if (IsFileScheme(text)) {
            bool dir = false;
            auto path = FileURLPath(text, &dir);
            if (!path) return std::make_shared<CFURLObj>(std::string(text), false, false);
            return std::make_shared<CFURLObj>(*path, true, dir);
        }
        return std::make_shared<CFURLObj>(std::string(text), false, false);
    }
    if (!base) {
        if (text.empty()) return nullptr;
        return std::make_shared<CFURLObj>(std::string(text), false, false);
    }
    // Relative to a base.
    if (base->isFile) {
        URLParts ref = SplitURL(text);
        std::string rel = PercentDecode(ref.path);
        if (rel.empty()) return std::make_shared<CFURLObj>(base->text, true, base->isDirectory);
        std::string joined;
        if (rel[0] == '/') {
            joined = rel;
        } else {
            std::string dir = base->text;
            if (!base->isDirectory) {
                const size_t slash = dir.rfind('/');
                dir = slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
            }
            if (!dir.empty() && dir.back() != '/') dir += '/';
            joined = dir + rel;
        }
        std::string path = RemoveDots(joined);
        const bool dir = !path.empty() && path.back() == '/';
        if (path.empty()) path = ".";
        return std::make_shared<CFURLObj>(TidyPath(path), true, dir);
    }
    URLParts b = SplitURL(base->text);
    URLParts r = SplitURL(text);
    URLParts t;
    t.scheme = b.scheme;
    if (text.starts_with("//")) {
        t.hasAuthority = true;
        t.authority = r.authority;
        t.path = RemoveDots(r.path);
        t.tail = r.tail;
    } else {
        t.hasAuthority = b.hasAuthority;
        t.authority = b.authority;
        if (r.path.empty()) {
            t.path = b.path;
            if (!r.tail.empty() && r.tail[0] == '#') {
                const size_t hash = b.tail.find('#');
                t.tail = b.tail.substr(0, hash) + r.tail;
            } else {
                t.tail = r.tail.empty() ? b.tail.substr(0, b.tail.find('#')) : r.tail;
            }
        } else {
            if (r.path[0] == '/') {
                t.path = RemoveDots(r.path);
            } else {
                std::string dir;
                if (b.hasAuthority && b.path.empty()) dir = "/";
                else dir = b.path.substr(0, b.path.rfind('/') == std::string::npos ? 0 : b.path.rfind('/') + 1);
                t.path = RemoveDots(dir + r.path);
            }
            t.tail = r.tail;
        }
    }
    return std::make_shared<CFURLObj>(JoinURL(t), false, false);
}

std::optional<std::string> CFURLGetFileSystemPath(const CFURLRef& u, size_t maxLength) {
    if (!u) return std::nullopt;
    std::optional<std::string> path;
    if (u->isFile) path = u->text;
    else if (IsFileScheme(u->text)) path = FileURLPath(u->text, nullptr);
    if (!path || path->size() > maxLength) return std::nullopt;
    return path;
}

std::string CFURLGetString(const CFURLRef& u) {
    if (!u) return {};
    if (!u->isFile) return u->text;
    std::string s = PercentEncodePath(u->text);
    if (u->isDirectory && (s.empty() || s.back() != '/')) s += '/';
    return (!u->text.empty() && u->text[0] == '/') ? "file://" + s : s;
}

std::string CFURLCopyLastPathComponent(const CFURLRef& u) {
    if (!u) return {};
    std::string path = u->isFile ? u->text : PercentDecode(SplitURL(u->text).path);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") return path;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CFURLCopyScheme(const CFURLRef& u) {
    if (!u) return {};
    if (u->isFile) return "file";
    std::string_view scheme, rest;
    return SplitScheme(u->text, &scheme, &rest) ? std::string(scheme) : std::string();
}

std::string CFURLCopyNetLocation(const CFURLRef& u) {
    if (!u || u->isFile) return {};
    URLParts p = SplitURL(u->text);
    return p.hasAuthority ? p.authority : std::string();
}

std::string CFURLCopyHostName(const CFURLRef& u) {
    std::string host = CFURLCopyNetLocation(u);
    const size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        return close == std::string::npos ? host.substr(1) : host.substr(1, close - 1);
    }
    const size_t colon = host.find(':');
    if (colon != std::string::npos) host.erase(colon);
    return PercentDecode(host);
}

// ================================================================ time

static std::mutex& ClockMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}
static std::optional<CFAbsoluteTime>& VirtualClock() {
    static std::optional<CFAbsoluteTime>* t = new std::optional<CFAbsoluteTime>;
    return *t;
}

CFAbsoluteTime CFAbsoluteTimeGetCurrent() {
    {
        std::lock_guard<std::mutex> lock(ClockMutex());
        if (VirtualClock()) return *VirtualClock();
    }
    using namespace std::chrono;
    const double unix = duration<double>(system_clock::now().time_since_epoch()).count();
    return unix - double(kUnixTo2001);
}

void CFSetVirtualClock(std::optional<CFAbsoluteTime> t) {
    std::lock_guard<std::mutex> lock(ClockMutex());
    VirtualClock() = t;
}

uint64_t CFAbsoluteTimeToSeconds1904(CFAbsoluteTime t) {
    // 1904-01-01 to 2001-01-01: 97 years with 24 leap days.
    constexpr double kOffset = 3061152000.0;
    const double s = std::floor(t + kOffset);
    if (std::isnan(s) || s <= 0) return 0;
    if (s >= 18446744073709551615.0) return std::numeric_limits<uint64_t>::max();
    return uint64_t(s);
}
