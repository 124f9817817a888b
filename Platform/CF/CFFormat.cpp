// Numbers as text in the C locale, printf-style formatting of values and the
// descriptions of values.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdlib.h>

namespace cfdetail {

// Turns numbers and values into text, and text into doubles, without regard to the process locale.
// CFFormatVector reads each specifier into a Conversion, fetches its argument and passes both to a
// helper, which rebuilds a printf format to suit the type the argument really has; a missing or
// unsuitable argument adds no text. "%@" on an object and CFCopyDescription both end in
// Description, which calls itself for nested containers. The C locale object is made on first use,
// then shared and not freed.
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
        // from_chars accepts neither leading whitespace nor a plus sign, unlike strtod, so both
        // are stepped over by hand.
        const char* q = p;
        if (*q == '+') ++q;
        const char* last = q + strlen(q);
        auto r = std::from_chars(q, last, d);
        if (r.ec == std::errc() || r.ec == std::errc::result_out_of_range) {
            end = const_cast<char*>(r.ptr);
            if (r.ec != std::errc()) d = 0;
        } else {
            // No number found: end goes back to the start, so consumed is 0 even if whitespace was
            // skipped.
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
        // Seventeen significant digits are enough for any double to read back exactly, though not
        // always in the shortest form.
        snprintf(buf, sizeof buf, "%.17g", d);
        return buf;
    }
    return std::string(buf, r.ptr);
}

}  // namespace cfdetail

using namespace cfdetail;

namespace {

// One parsed specifier: "%-8.3ld" gives minus, width 8, precision 3, length "l" and conv 'd'. A
// width or precision of -1 means not given.
struct Conversion {
    bool minus = false, plus = false, space = false, hash = false, zero = false;
    int width = -1;
    int precision = -1;
    std::string length;
    char conv = 0;
};

// Caps width and precision, so a format cannot ask for endless padding. It also keeps the digit
// loops within int, as they multiply at most 4096 by ten.
constexpr int kMaxWidth = 4096;

// Width counts bytes, not characters: "é" takes two, so width 4 adds two spaces. The fill is
// always spaces, even with the '0' flag.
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
    // s[cut] is the first byte to be dropped. If it is a continuation byte, the cut falls inside a
    // sequence and moves back to its lead: "é" cut to 1 byte becomes empty.
    size_t cut = size_t(n);
    while (cut > 0 && (uint8_t(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut);
}

// Rebuilds the specifier up to the precision. Callers add the length and letter themselves,
// because these must match the C type they pass, not the length in the user's format.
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
    // uselocale affects the calling thread alone, and the destructor puts the old locale back on
    // each return path. Without a C locale object nothing is switched or restored.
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
    // snprintf answers the full length even when it had to cut. Up to 127 bytes fit in small
    // beside the terminator; longer text is printed again into a string of the exact size.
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

// Plain doubles and strings are no integers here, so "%d" with the double 1.5 prints nothing,
// while a CFNumber is read through asInt64.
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

// Plain integers are not accepted: "%f" with an int64_t prints nothing, while a CFNumber is read
// through asDouble.
std::optional<double> RealOf(const CFFormatArg* a) {
    if (!a) return std::nullopt;
    if (auto p = std::get_if<double>(&a->v)) return *p;
    if (auto p = std::get_if<CFTypeRef>(&a->v)) {
        if (auto n = CFAsNumber(*p)) return n->asDouble();
    }
    return std::nullopt;
}

std::string FormatSigned(const Conversion& sp, IntValue v) {
    // An unsigned argument stays unsigned even for "%d", so 2^63 prints as 9223372036854775808 and
    // not as a negative number.
    if (v.isUnsigned && sp.length != "hh" && sp.length != "h") return Snprintf(Flags(sp, true) + "llu", (unsigned long long)v.u);
    long long x = v.isUnsigned ? (long long)v.u : v.s;
    // The value is passed as long long, so the narrowing that "hh" and "h" ask for is done here:
    // 300 with "%hhd" gives 44.
    if (sp.length == "hh") x = (signed char)x;
    else if (sp.length == "h") x = (short)x;
    return Snprintf(Flags(sp, true) + "lld", x);
}

std::string FormatUnsigned(const Conversion& sp, IntValue v) {
    unsigned long long x;
    if (v.isUnsigned) {
        // Without a length, a negative value that fits 32 bits prints as 32 bits: -1 with "%x"
        // gives ffffffff, but with "%lx" sixteen f's.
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
    // Answers null when the arguments run out. A positional request moves next as well, so in
    // "%2$@ %@" the second specifier takes the third argument.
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
            // Looks ahead without moving i, since the digits may be a width: in "%12d" no '$'
            // follows, so they are read again below. Positions count from 1, hence v - 1, and 0 is
            // refused.
            size_t j = i, v = 0;
            while (j < n && isDigit(fmt[j]) && v < 100000) v = v * 10 + size_t(fmt[j++] - '0');
            if (j > i && j < n && fmt[j] == '$' && v > 0) {
                position = v - 1;
                i = j + 1;
            }
        }
        Conversion sp;
        // A leading zero is taken as a flag here, before the width is read: "%08d" gives zero and
        // width 8.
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
                // Parsing goes on, so the rest of the specifier is consumed and its value argument
                // is still taken; later specifiers keep their own arguments.
                bad = true;
            } else {
                long long wv = w->isUnsigned ? (long long)std::min<uint64_t>(w->u, kMaxWidth) : w->s;
                // As in C, a negative width means left alignment: -8 becomes minus with width 8.
                // Clamping before the sign change avoids overflow for the lowest long long.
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
                    // A negative precision from an argument counts as not given, as in C.
                    sp.precision = pv < 0 ? -1 : int(std::min<long long>(pv, kMaxWidth));
                }
            } else {
                // A '.' without digits means precision 0, so "%.f" prints no decimals.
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
        // Taken after any '*' arguments, which come earlier in the list, and before the test of
        // bad, so that the argument is used up either way.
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
                // Zero and values above U+10FFFF leave ch empty, yet the padding is still added.
                // Negative values become huge when unsigned and end the same way.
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
                // The precision cuts real strings but not "(null)". Objects other than strings
                // print nothing here; "%@" describes them.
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

// Decides whether a string can stand unquoted in a container's description. Bytes from 0x80 up
// pass, so accented words stay bare; an empty string does not, so it shows as a pair of quotes.
static bool IsPlainWord(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s) {
        if (!(isalnum((unsigned char)c) || strchr("_.$/:-", c) || uint8_t(c) >= 0x80)) return false;
    }
    return true;
}

// Escapes quotes, backslashes, newlines and tabs, so that the end of a quoted string can be told
// from its content.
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
    // Bounds the recursion, so a container that holds itself still gives finite text. The
    // outermost value has depth 0.
    if (depth > 64) return "...";
    // The type ID alone justifies the static casts below, so each case must name the class that
    // reports that ID.
    switch (v->typeID()) {
    // A string on its own is given raw; the container cases quote theirs, so the text a b becomes
    // ("a b") inside an array.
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
        // Each entry ends with "; ", so the last space is dropped: {a = 1;}. An empty dictionary
        // has nothing to drop and gives {}.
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
            // A space before every fourth byte but the first: five bytes 01 to 05 give <01020304
            // 05>.
            if (i && i % 4 == 0) s += ' ';
            snprintf(hex, sizeof hex, "%02x", b[i]);
            s += hex;
        }
        return s + ">";
    }
    case kCFDateTypeID: {
        std::string iso = FormatISO8601(static_cast<const CFDateObj&>(*v).time);  // YYYY-MM-DDTHH:MM:SSZ
        // Reshapes the ISO text: 2026-12-26T10:00:00Z becomes 2026-12-26 10:00:00 +0000.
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
