#include "CFHelpers.h"

namespace {
CFTypeID TypeForCode(SInt32 code) {
    switch (code) {
        case kCFTypeDictionary: return kCFDictionaryTypeID;
        case kCFTypeArray: return kCFArrayTypeID;
        case kCFTypeString: return kCFStringTypeID;
        case kCFTypeURL: return kCFURLTypeID;
        case kCFTypeNumber: return kCFNumberTypeID;
        case kCFTypeBoolean: return kCFBooleanTypeID;
        default: return kCFTypeIDNone;
    }
}

bool HasRequiredType(const CFTypeRef& value, SInt32 code) {
    if (!value) return false;
    CFTypeID wanted = TypeForCode(code);
    return wanted == kCFTypeIDNone || CFGetTypeID(value) == wanted;
}
}  // namespace

bool CFTypeIsValid(const CFTypeRef& value, CFTypeID typeID) { return value && CFGetTypeID(value) == typeID; }

bool CFStringIsEmpty(const CFStringRef& s) { return !s || s->text.empty(); }

bool CFStringEqualTo(const CFStringRef& a, const CFStringRef& b, bool caseSensitive) {
    if (!a || !b) return false;
    return CFStringCompare(a, b, caseSensitive ? 0u : uint32_t(kCFCompareCaseInsensitive)) == kCFCompareEqualTo;
}

CFStringRef CFStringCreateWithIntValue(SInt32 value) { return CFStringCreateWithFormat("%d", int(value)); }

CFTypeRef CFDictionaryGetValueWithType(const CFTypeRef& dict, std::string_view key, SInt32 typeCode) {
    CFDictionaryRef d = CFAsDictionary(dict);
    if (!d || d->items.empty()) return nullptr;
    CFTypeRef value = CFDictionaryGetValue(d, key);
    return HasRequiredType(value, typeCode) ? value : nullptr;
}

CFTypeRef CFDictionaryGetValueWithType(const CFTypeRef& dict, const CFStringRef& key, SInt32 typeCode) {
    if (!key) return nullptr;
    return CFDictionaryGetValueWithType(dict, std::string_view(key->text), typeCode);
}

bool CFDictionaryGetValueIfPresentWithType(const CFTypeRef& dict, const CFStringRef& key, CFTypeRef* out,
                                           SInt32 typeCode) {
    if (!out) return false;
    *out = CFDictionaryGetValueWithType(dict, key, typeCode);
    return *out != nullptr;
}

CFTypeRef CFArrayGetValueAtIndexWithType(const CFTypeRef& array, CFIndex index, SInt32 typeCode) {
    CFArrayRef a = CFAsArray(array);
    if (!a || index < 0 || index >= CFIndex(a->items.size())) return nullptr;
    CFTypeRef value = a->items[size_t(index)];
    return HasRequiredType(value, typeCode) ? value : nullptr;
}

SInt32 str2num(const char* text) {
    if (!text) return 0;
    bool negative = false;
    const char* p = text;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    uint32_t value = 0;  // unsigned arithmetic: wraps instead of overflowing
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + uint32_t(*p - '0');
    if (negative) value = 0u - value;
    return SInt32(value);
}
