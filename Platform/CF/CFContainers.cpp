// Dictionaries, arrays and data.
#include "CF/CFBase.h"

#include <algorithm>

// Creates, reads and edits dictionaries, arrays and data, each a shared pointer to an object that
// wraps a standard container. The functions given a container test it for null first: reads then
// answer null, zero, false or an empty list, and edits do nothing. Elements are shared pointers
// too, so a plain copy duplicates the container but shares what it holds, while the deep copy is
// left to the object itself. The setters refuse null elements, so code that walks the items can
// count on real objects.
CFMutableDictionaryRef CFDictionaryCreateMutable() { return std::make_shared<CFDictionaryObj>(); }

// Copies of none are new empty containers.
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(const CFDictionaryRef& d) {
    auto c = std::make_shared<CFDictionaryObj>();
    if (d) c->items = d->items;
    return c;
}
CFMutableDictionaryRef CFDictionaryCreateDeepCopy(const CFDictionaryRef& d) {
    if (!d) return std::make_shared<CFDictionaryObj>();
    // The cast is unchecked: it relies on a dictionary's deepCopy answering a dictionary object.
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
    // The keys are copied out, so a caller can edit the dictionary while walking the list.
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
    // An index equal to the count is valid here: with 3 items, 3 inserts at the end and 4 is
    // ignored.
    if (!a || !v || i < 0 || size_t(i) > a->items.size()) return;
    a->items.insert(a->items.begin() + i, v);
}
void CFArrayRemoveValueAtIndex(const CFMutableArrayRef& a, CFIndex i) {
    if (!a || i < 0 || size_t(i) >= a->items.size()) return;
    a->items.erase(a->items.begin() + i);
}
void CFArraySetValueAtIndex(const CFMutableArrayRef& a, CFIndex i, const CFTypeRef& v) {
    if (!a || !v || i < 0 || size_t(i) > a->items.size()) return;
    // Setting at the count grows the array by one, so an empty array can be filled at 0, 1, 2 in
    // turn, but no gap can arise.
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
    // Null with length zero makes empty data; null with any other length is refused.
    if (!bytes && length) return nullptr;
    const auto* p = static_cast<const uint8_t*>(bytes);
    return std::make_shared<CFDataObj>(p ? std::vector<uint8_t>(p, p + length) : std::vector<uint8_t>());
}
CFMutableDataRef CFDataCreateMutable() { return std::make_shared<CFDataObj>(); }
void CFDataAppendBytes(const CFMutableDataRef& d, const void* bytes, size_t length) {
    if (!d || !bytes || !length) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    // The source must not lie inside d's own bytes, since the insertion may move them.
    d->bytes.insert(d->bytes.end(), p, p + length);
}
