// CoreFoundation-style values: the objects, their types and bridging,
// numbers, booleans and UUIDs (see CFBase.h).  Strings, encodings,
// formatting, containers, URLs and time have files of their own.
#include "CF/CFBase.h"

#include "CF/CFInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

// ================================================================ objects

bool CFStringObj::equals(const CFObject& o) const {
    // The type test comes first because the static_cast is valid only for a string object. The
    // text is compared byte for byte, so case and differing Unicode forms of one character count
    // as different.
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
    // Exactly one side is real from here on, so i takes the integer and d the real, whichever side
    // each came from.
    const int64_t i = isReal() ? std::get<int64_t>(n.value) : std::get<int64_t>(value);
    const double d = isReal() ? std::get<double>(value) : std::get<double>(n.value);
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    // The lower bound is allowed and the upper one is not: -2^63 fits in int64_t, while 2^63 is
    // one past its maximum. Without this test the cast below would be undefined for such values.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    // The comparison is made in integers because widening i to double can round: 9007199254740993
    // would become 9007199254740992.0 and wrongly equal that real.
    return int64_t(d) == i;
}
CFTypeRef CFNumberObj::deepCopy() const {
    return isReal() ? std::make_shared<CFNumberObj>(std::get<double>(value))
                    : std::make_shared<CFNumberObj>(std::get<int64_t>(value));
}
int64_t CFNumberObj::asInt64() const {
    if (!isReal()) return std::get<int64_t>(value);
    const double d = std::get<double>(value);
    // NaN needs its own test, since it fails both range comparisons below and would reach the
    // cast, which is undefined for it.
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

// A function-local static is built on first use, so CFBooleanCreate and deepCopy work even when
// another file's static initialiser calls them before the two constants below are set.
static const CFBooleanRef& TrueConstant() {
    static const CFBooleanRef t = std::make_shared<CFBooleanObj>(true);
    return t;
}
static const CFBooleanRef& FalseConstant() {
    static const CFBooleanRef f = std::make_shared<CFBooleanObj>(false);
    return f;
}
// These handles share the objects that CFBooleanCreate answers, so comparing handles works too.
// Static initialisers in other files may run before this line and would then see an empty handle.
const CFBooleanRef kCFBooleanTrue = TrueConstant();
const CFBooleanRef kCFBooleanFalse = FalseConstant();

// Booleans are shared constants: a copy is the constant itself.
CFTypeRef CFBooleanObj::deepCopy() const { return value ? TrueConstant() : FalseConstant(); }

bool CFDictionaryObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFDictionaryTypeID) return false;
    const auto& d = static_cast<const CFDictionaryObj&>(o);
    if (&d == this) return true;
    if (d.items.size() != items.size()) return false;
    // Both maps are sorted by key and have the same size here, so walking them in step compares
    // every entry without lookups; the first differing key settles it.
    auto a = items.begin();
    auto b = d.items.begin();
    for (; a != items.end(); ++a, ++b) {
        if (a->first != b->first || !CFEqual(a->second, b->second)) return false;
    }
    return true;
}
CFTypeRef CFDictionaryObj::deepCopy() const {
    auto d = std::make_shared<CFDictionaryObj>();
    // An empty handle stays empty instead of being dereferenced, and the key is kept, so the copy
    // has the same count as the original.
    for (const auto& [k, v] : items) d->items.emplace(k, v ? v->deepCopy() : CFTypeRef());
    return d;
}

bool CFArrayObj::equals(const CFObject& o) const {
    if (o.typeID() != kCFArrayTypeID) return false;
    const auto& a = static_cast<const CFArrayObj&>(o);
    if (&a == this) return true;
    if (a.items.size() != items.size()) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        // Elements are compared by position and through CFEqual, so [1, 2.0] equals [1.0, 2] but
        // not [2, 1].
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
    // The directory flag matters only for file URLs: two file URLs for /tmp/a that differ in it
    // are unequal, while for other URLs it is ignored.
    return u.isFile == isFile && u.text == text && (!isFile || u.isDirectory == isDirectory);
}
CFTypeRef CFURLObj::deepCopy() const { return std::make_shared<CFURLObj>(text, isFile, isDirectory); }

// ================================================================ generic

CFTypeID CFGetTypeID(const CFTypeRef& v) { return v ? v->typeID() : kCFTypeIDNone; }

bool CFEqual(const CFTypeRef& a, const CFTypeRef& b) {
    // Matches the same object and also two empty handles, so the next line rejects only the case
    // where one side is empty.
    if (a == b) return true;
    if (!a || !b) return false;
    return a->typeID() == b->typeID() && a->equals(*b);
}

// The type ID check is what makes the unchecked cast valid, so each ID passed in must belong to
// class T. The result shares ownership with v and copies nothing: a change made through it is seen
// by every other holder.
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
    // Allocated once and never deleted, so bridging calls made from static destructors at exit
    // still find a live mutex.
    static std::mutex* m = new std::mutex;
    return *m;
}

CFObject* CFBridgeRetainObject(const CFTypeRef& v) {
    if (!v) return nullptr;
    std::lock_guard<std::mutex> lock(BridgeMutex());
    // Only the step from 0 to 1 stores the self-reference that keeps the object alive; further
    // retains just count. Two retains give a count of 2 and one selfHold_.
    if (v->external_++ == 0) v->selfHold_ = v;
    return v.get();
}

CFTypeRef CFBridgeReleaseObject(CFObject* p) {
    if (!p) return nullptr;
    // Taken before selfHold_ is cleared, this handle keeps the object from being destroyed in the
    // middle of its own release and while the mutex is held. After one retain and no other owners,
    // the release brings the count from 1 to 0 and the returned handle is the last owner.
    CFTypeRef handle;
    {
        std::lock_guard<std::mutex> lock(BridgeMutex());
        // The count is read through the raw pointer, so p must still point to a live object even
        // on this path.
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
    // The external count is left alone, so a borrow needs no matching release. The new handle
    // shares ownership for as long as it lives, but p must be alive at the call.
    return p->weak_from_this().lock();
}

// ================================================================ numbers

CFNumberRef CFNumberCreateInt(int64_t v) { return std::make_shared<CFNumberObj>(v); }
CFNumberRef CFNumberCreateReal(double v) { return std::make_shared<CFNumberObj>(v); }

// Goes through asInt64, so a real is truncated and saturated to 64 bits before it is clamped to T.
// Reading 70000.9 as SInt16 gives 70000, then 32767. Clamping still answers true; false means only
// that v is not a number, and then out is left untouched.
template <class T>
static bool GetClamped(const CFTypeRef& v, T* out) {
    auto n = CFAsNumber(v);
    if (!n) return false;
    const int64_t x = n->asInt64();
    // A null out is allowed and turns the call into a plain test for a number.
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
    // Nothing is converted: the number 1 and the string "true" both answer false.
    return x && x->value;
}

// ================================================================ UUIDs

CFUUIDRef CFUUIDCreateFromBytes(const CFUUIDBytes& b) { return std::make_shared<CFUUIDObj>(b); }

CFUUIDRef CFUUIDCreateFromString(std::string_view s) {
    // 32 hexadecimal digits plus 4 hyphens. The fixed length also keeps the s[i + 1] read below in
    // bounds, the last pair being at 34 and 35.
    if (s.size() != 36) return nullptr;
    CFUUIDBytes b{};
    size_t k = 0;
    for (size_t i = 0; i < 36;) {
        // Every group has an even number of digits, so i lands exactly on each hyphen position and
        // a pair never straddles one. Exactly 16 bytes are therefore written.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s[i] != '-') return nullptr;
            ++i;
            continue;
        }
        const int hi = cfdetail::HexDigitValue(s[i]), lo = cfdetail::HexDigitValue(s[i + 1]);
        if (hi < 0 || lo < 0) return nullptr;
        // The first digit is the high half: "A9" gives 10 * 16 + 9 = 169.
        b.byte[k++] = uint8_t(hi * 16 + lo);
        i += 2;
    }
    return std::make_shared<CFUUIDObj>(b);
}

std::string CFUUIDToString(const CFUUIDRef& u) {
    if (!u) return {};
    // The text takes 36 characters and a NUL, 37 bytes in all.
    char buf[40];
    const uint8_t* b = u->bytes.byte;
    snprintf(buf, sizeof buf, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
             b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return buf;
}

// None answers sixteen zero bytes, the same as a UUID that is really all zero; callers that need
// the difference must test the handle.
CFUUIDBytes CFUUIDGetUUIDBytes(const CFUUIDRef& u) { return u ? u->bytes : CFUUIDBytes{}; }

bool CFUUIDBytesEqual(const CFUUIDBytes& a, const CFUUIDBytes& b) { return memcmp(a.byte, b.byte, 16) == 0; }

CFUUIDRef IUnknownUUID() {
    // Zeroed first, so only the two bytes that are not zero need setting. Each call makes a new
    // object, so compare the result with CFEqual or by bytes, not by handle.
    CFUUIDBytes b{};
    b.byte[8] = 0xC0;
    b.byte[15] = 0x46;
    return CFUUIDCreateFromBytes(b);
}
