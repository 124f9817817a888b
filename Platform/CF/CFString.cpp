// Strings: copies, lengths in UTF-16 units, comparison, appending, numbers
// read from text.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace cfdetail;

// Holds a string as UTF-8 bytes in a CFStringObj while reporting lengths and characters in UTF-16
// units. The two agree only for ASCII text, so the length and character lookups test for ASCII
// first and otherwise convert the whole text. Comparison, prefix and suffix tests and the number
// readers work on the stored bytes directly. Functions that take a string reference accept null,
// giving null, zero, false or an empty text, or doing nothing.
CFStringRef CFSTR(std::string_view utf8) { return std::make_shared<CFStringObj>(std::string(utf8)); }

CFStringRef CFStringCreateCopy(const CFStringRef& s) { return s ? CFSTR(s->text) : nullptr; }
// A null source gives a new empty string, not null, so the result can be appended to straight
// away.
CFMutableStringRef CFStringCreateMutableCopy(const CFStringRef& s) { return CFSTR(s ? s->text : std::string()); }

// For a non-null string this is a reference to the object's own text, so it shows later appends
// and must not outlive the object.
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
    // In ASCII one byte is one unit, so no conversion is needed. Otherwise U+00E9 takes two bytes
    // but counts as 1, and U+1F600 takes four bytes and counts as 2.
    if (IsASCII(s->text)) return CFIndex(s->text.size());
    return CFIndex(UTF8ToUTF16(s->text).size());
}

UniChar CFStringGetCharacterAtIndex(const CFStringRef& s, CFIndex i) {
    if (!s || i < 0) return 0;
    if (IsASCII(s->text)) return size_t(i) < s->text.size() ? UniChar(uint8_t(s->text[size_t(i)])) : 0;
    // The conversion runs on every call with non-ASCII text; a loop over many indexes is cheaper
    // on CFStringGetUTF16. The unit returned may be one half of a surrogate pair.
    std::u16string u = UTF8ToUTF16(s->text);
    return size_t(i) < u.size() ? UniChar(u[size_t(i)]) : 0;
}

std::u16string CFStringGetUTF16(const CFStringRef& s) { return s ? UTF8ToUTF16(s->text) : std::u16string(); }

static inline unsigned char FoldASCII(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

static int CompareBytes(std::string_view a, std::string_view b, bool fold) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are compared unsigned, since a signed char would sort 0x80 and above before ASCII.
        unsigned char x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (fold) x = FoldASCII(x), y = FoldASCII(y);
        if (x != y) return x < y ? -1 : 1;
    }
    // With equal leading bytes the shorter text sorts first: "ab" comes before "abc".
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
    // The tail is copied first, so the view may point into the very text being extended, whose
    // buffer can move as it grows.
    if (s) s->text.append(std::string(tail));
}
void CFStringReplaceAll(const CFMutableStringRef& s, const CFStringRef& with) {
    if (s) s->text = with ? std::string(with->text) : std::string();
}

static inline bool IsSpaceC(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads leading spaces, one optional sign, then digits up to the first other character: " -12abc"
// gives -12, and a text without digits gives 0.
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
        // Holding v at 2147483648 keeps the next multiplication far from int64 overflow, yet still
        // lets "-2147483648" come out exactly.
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
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." and "-" give 0.
    if (digits == 0) return 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        // The exponent is taken only when a digit follows; "3em" is therefore read as 3.
        if (j < t.size() && isdigit((unsigned char)t[j])) {
            while (j < t.size() && isdigit((unsigned char)t[j])) ++j;
            i = j;
        }
    }
    std::string number = t.substr(start, i - start);
    return StrtodC(number.c_str(), nullptr);
}
