/*
 * Turns script values into platform objects, compares the two, walks nested containers by key path
 * and writes objects out as an indented tree or as typed JSON. The tree and JSON writers are both
 * recursive, carry the depth along and cut off at the same limit, and they share the helpers that
 * print reals, dates and data. LookupPath and StorePath step through a path one part at a time and
 * build their messages from the parts already passed. Nothing here keeps state between calls.
 */
#include "Values.h"

#include "Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace pdehost {

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the platform's epoch.
constexpr double kUnixToAbsolute = 978307200.0;

// std::to_chars gives the shortest text that reads back as the same double, so 0.1 stays "0.1".
// 2.0 comes out as "2" and gets ".0", 1e30 is already marked by its "e", and infinities and NaN
// keep their names without a suffix.
std::string formatReal(double d) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
    if (ec != std::errc()) return "?";
    std::string s(buf, p);
    // Keep a real recognisable as one ("2" would read as an integer).
    if (std::isfinite(d) && s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

// The input counts seconds from 2001, so 0 prints as 2001-01-01T00:00:00Z. Rounding is downwards,
// also before the epoch: -0.5 becomes 2000-12-31T23:59:59Z.
std::string formatDate(double absolute) {
    double unixSeconds = std::floor(absolute + kUnixToAbsolute);
    // Checked before the cast, because converting a double that is not finite or does not fit into
    // time_t is undefined. Such a date is printed as its raw number of seconds instead.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 1e15) return formatReal(absolute);
    time_t t = time_t(unixSeconds);
    struct tm tm {};
    if (!gmtime_r(&t, &tm)) return formatReal(absolute);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The tolerance is relative to the larger of the two: 1000 and 1000.0005 are close, 1000 and
// 1000.01 are not. Against 0 it shrinks with the other value, so 0 matches nothing but 0. The
// equality test comes first because subtracting two equal infinities gives NaN.
bool close(double a, double b) { return a == b || std::fabs(a - b) <= 1e-6 * std::max(std::fabs(a), std::fabs(b)); }

std::string scalarText(const CFTypeRef& v) {
    switch (CFGetTypeID(v)) {
    case kCFStringTypeID: return QuoteText(CFAsString(v)->text);
    case kCFNumberTypeID: {
        CFNumberRef n = CFAsNumber(v);
        return n->isReal() ? formatReal(n->asDouble()) : std::to_string(n->asInt64());
    }
    case kCFBooleanTypeID: return CFAsBoolean(v)->value ? "true" : "false";
    case kCFDataTypeID: return "<" + hex(CFAsData(v)->bytes) + ">";
    case kCFDateTypeID: return formatDate(CFAsDate(v)->time);
    case kCFUUIDTypeID: return CFUUIDToString(CFAsUUID(v));
    case kCFURLTypeID: return QuoteText(CFURLGetString(CFAsURL(v)));
    default: return "?";
    }
}

std::string typeNote(const CFTypeRef& v) {
    if (CFGetTypeID(v) == kCFDataTypeID) return "(data, " + std::to_string(CFAsData(v)->bytes.size()) + " bytes)";
    return "(" + ValueTypeName(v) + ")";
}

// How a key is written in the readable output: bare when that is unambiguous.
std::string keyText(const std::string& key) {
    // An empty key would be invisible and starts as not plain, so it is written as "". Bytes above
    // 0x7F do not force quotes, which leaves accented letters bare.
    bool plain = !key.empty();
    for (unsigned char c : key)
        if (c <= ' ' || c == '"' || c == '=' || c == '\\' || c == 0x7F) plain = false;
    return plain ? key : QuoteText(key);
}

// Deeper containers than this are not walked (the property-list reader
// refuses them too), so printing never runs out of stack.
constexpr int kMaxValueDepth = 512;

const char* const kTooDeep = "nested deeper than 512 levels; not shown";

// Appends the entry to out, ending in a newline, and calls itself with an indent two wider for
// what a container holds. Array items get their index as the label, such as [0], while dictionary
// keys go through keyText first.
void formatValue(std::string& out, const std::string& label, const CFTypeRef& v, int indent, int depth = 0) {
    std::string pad(size_t(indent), ' ');
    // Depth starts at 0, so containers at depths 0 to 511 are opened and one at 512 is replaced by
    // a note. A scalar at depth 512 is still printed, since it leads to no further call.
    if ((CFAsDictionary(v) || CFAsArray(v)) && depth >= kMaxValueDepth) {
        out += pad + label + " = (" + kTooDeep + ")  " + typeNote(v) + "\n";
        return;
    }
    if (CFDictionaryRef d = CFAsDictionary(v)) {
        if (d->items.empty()) {
            out += pad + label + " = {}  (dictionary)\n";
            return;
        }
        out += pad + label + " = {  (dictionary)\n";
        for (const auto& [k, item] : d->items) formatValue(out, keyText(k), item, indent + 2, depth + 1);
        out += pad + "}\n";
        return;
    }
    if (CFArrayRef a = CFAsArray(v)) {
        if (a->items.empty()) {
            out += pad + label + " = []  (array)\n";
            return;
        }
        out += pad + label + " = [  (array, " + std::to_string(a->items.size()) + " items)\n";
        for (size_t i = 0; i < a->items.size(); ++i) formatValue(out, "[" + std::to_string(i) + "]", a->items[i], indent + 2, depth + 1);
        out += pad + "]\n";
        return;
    }
    if (!v) {
        out += pad + label + " = none\n";
        return;
    }
    out += pad + label + " = " + scalarText(v) + " " + typeNote(v) + "\n";
}

// Accepts digits alone, so a sign or a blank makes it fail. The limit of nine digits keeps the
// value at 999999999 or less, which fits an unsigned long of 32 bits, so std::stoul cannot throw
// here.
bool parseIndex(const std::string& s, size_t* out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    *out = size_t(std::stoul(s));
    return true;
}

// Names the place a walk has reached, for messages: with the parts A, B and C and a count of 2 it
// gives "A/B". A count of 0 gives an empty text.
std::string partsUpTo(const KeyPath& key, size_t count) {
    std::string out;
    for (size_t i = 0; i < count && i < key.parts.size(); ++i) {
        if (i) out += "/";
        out += key.parts[i];
    }
    return out;
}

}  // namespace

std::string QuoteText(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // Without the unsigned cast, a UTF-8 byte such as 0xC3 could be negative as a char and
        // pass for a control character. Bytes from 0x80 up are copied as they are; 0x07 becomes
        // \x07.
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    return out + "\"";
}

CFTypeRef MakeValue(const ScriptValue& v) {
    switch (v.kind) {
    case ValueKind::String: return CFSTR(v.text);
    case ValueKind::Integer: return CFNumberCreateInt(v.integer);
    case ValueKind::Real: return CFNumberCreateReal(v.real);
    case ValueKind::Boolean: return CFBooleanCreate(v.boolean);
    case ValueKind::Rect: {
        CFMutableArrayRef a = CFArrayCreateMutable();
        // The order of the script's rectangle is kept, and ValueMatches compares the same four
        // positions by index.
        for (double d : v.rect) CFArrayAppendValue(a, CFNumberCreateReal(d));
        return a;
    }
    case ValueKind::Any: return nullptr;
    }
    return nullptr;
}

// An integer 3 does not match a real 3.0, nor the other way round. Even an "any" value needs an
// object to be there, which is why the test for none comes before the switch.
bool ValueMatches(const ScriptValue& expected, const CFTypeRef& found) {
    if (!found) return false;
    switch (expected.kind) {
    case ValueKind::Any: return true;
    case ValueKind::String: {
        CFStringRef s = CFAsString(found);
        return s && s->text == expected.text;
    }
    case ValueKind::Integer: {
        CFNumberRef n = CFAsNumber(found);
        return n && !n->isReal() && n->asInt64() == expected.integer;
    }
    case ValueKind::Real: {
        CFNumberRef n = CFAsNumber(found);
        return n && n->isReal() && close(n->asDouble(), expected.real);
    }
    case ValueKind::Boolean: {
        CFBooleanRef b = CFAsBoolean(found);
        return b && b->value == expected.boolean;
    }
    case ValueKind::Rect: {
        CFArrayRef a = CFAsArray(found);
        if (!a || a->items.size() != 4) return false;
        for (size_t i = 0; i < 4; ++i) {
            // Inside a rectangle just the number counts, not its kind: an element stored as the
            // integer 10 matches an expected 10.0.
            CFNumberRef n = CFAsNumber(a->items[i]);
            if (!n || !close(n->asDouble(), expected.rect[i])) return false;
        }
        return true;
    }
    }
    return false;
}

std::string ValueTypeName(const CFTypeRef& v) {
    switch (CFGetTypeID(v)) {
    case kCFStringTypeID: return "string";
    case kCFNumberTypeID: return CFAsNumber(v)->isReal() ? "real" : "integer";
    case kCFBooleanTypeID: return "boolean";
    case kCFDictionaryTypeID: return "dictionary";
    case kCFArrayTypeID: return "array";
    case kCFDataTypeID: return "data";
    case kCFDateTypeID: return "date";
    case kCFUUIDTypeID: return "uuid";
    case kCFURLTypeID: return "url";
    default: return v ? "unknown" : "none";
    }
}

std::string DescribeValue(const CFTypeRef& v) {
    if (!v) return "nothing";
    if (CFDictionaryRef d = CFAsDictionary(v)) {
        size_t n = d->items.size();
        return "{ " + std::to_string(n) + (n == 1 ? " key" : " keys") + " } (dictionary)";
    }
    if (CFArrayRef a = CFAsArray(v)) {
        size_t n = a->items.size();
        return "[ " + std::to_string(n) + (n == 1 ? " item" : " items") + " ] (array)";
    }
    return scalarText(v) + " " + typeNote(v);
}

std::string FormatEntry(const std::string& key, const CFTypeRef& v, int indent) {
    std::string out;
    formatValue(out, keyText(key), v, indent);
    return out;
}

std::string FormatTree(const CFDictionaryRef& d, int indent) {
    std::string out;
    // No dictionary gives an empty text, while a dictionary without keys gives a line saying so;
    // the caller can tell the two apart.
    if (!d) return out;
    if (d->items.empty()) return std::string(size_t(indent), ' ') + "(empty)\n";
    for (const auto& [k, item] : d->items) formatValue(out, keyText(k), item, indent);
    return out;
}

namespace {
// Declared ahead so that the public function can start the recursion at depth 0 without showing
// the depth to callers.
std::string valueToJson(const CFTypeRef& v, int depth);
}

std::string ValueToJson(const CFTypeRef& v) { return valueToJson(v, 0); }

namespace {
// Each level wraps its own value, so a dictionary with the real 2 under A becomes
// {"type":"dictionary","value":{"A":{"type":"real","value":2.0}}}. No object at all is a bare null
// without the wrapper.
std::string valueToJson(const CFTypeRef& v, int depth) {
    if (!v) return "null";
    std::string type = ValueTypeName(v);
    if ((CFAsDictionary(v) || CFAsArray(v)) && depth >= kMaxValueDepth)
        return "{\"type\":" + JsonQuote(type) + ",\"value\":null,\"error\":" + JsonQuote(kTooDeep) + "}";
    std::string value;
    switch (CFGetTypeID(v)) {
    case kCFStringTypeID: value = JsonQuote(CFAsString(v)->text); break;
    case kCFNumberTypeID: {
        CFNumberRef n = CFAsNumber(v);
        if (!n->isReal())
            value = std::to_string(n->asInt64());
        else if (std::isfinite(n->asDouble()))
            value = formatReal(n->asDouble());
        else
            value = JsonQuote(formatReal(n->asDouble()));  // JSON has no inf or nan
        break;
    }
    case kCFBooleanTypeID: value = CFAsBoolean(v)->value ? "true" : "false"; break;
    case kCFDictionaryTypeID: {
        value = "{";
        bool first = true;
        for (const auto& [k, item] : CFAsDictionary(v)->items) {
            if (!first) value += ",";
            first = false;
            value += JsonQuote(k) + ":" + valueToJson(item, depth + 1);
        }
        value += "}";
        break;
    }
    case kCFArrayTypeID: {
        value = "[";
        bool first = true;
        for (const CFTypeRef& item : CFAsArray(v)->items) {
            if (!first) value += ",";
            first = false;
            value += valueToJson(item, depth + 1);
        }
        value += "]";
        break;
    }
    case kCFDataTypeID: value = JsonQuote(hex(CFAsData(v)->bytes)); break;
    case kCFDateTypeID: value = JsonQuote(formatDate(CFAsDate(v)->time)); break;
    case kCFUUIDTypeID: value = JsonQuote(CFUUIDToString(CFAsUUID(v))); break;
    case kCFURLTypeID: value = JsonQuote(CFURLGetString(CFAsURL(v))); break;
    default: value = "null"; break;
    }
    return "{\"type\":" + JsonQuote(type) + ",\"value\":" + value + "}";
}
}  // namespace

// With an array of three under Sizes, the path Sizes/1 passes the dictionary first and then takes
// the second item. A path without parts answers the root itself. The caller may pass a null why
// when it needs no explanation.
CFTypeRef LookupPath(const CFDictionaryRef& root, const KeyPath& key, std::string* why) {
    CFTypeRef here = root;
    for (size_t i = 0; i < key.parts.size(); ++i) {
        const std::string& part = key.parts[i];
        if (CFDictionaryRef d = CFAsDictionary(here)) {
            CFTypeRef next = CFDictionaryGetValue(d, part);
            if (!next) {
                // At the first part there is no path behind it to name, so the message is shorter.
                if (why) *why = i == 0 ? "no such key" : "no key " + QuoteText(part) + " in " + partsUpTo(key, i);
                return nullptr;
            }
            here = next;
            continue;
        }
        if (CFArrayRef a = CFAsArray(here)) {
            size_t index = 0;
            if (!parseIndex(part, &index) || index >= a->items.size()) {
                if (why)
                    *why = partsUpTo(key, i) + " is an array of " + std::to_string(a->items.size()) +
                           " items; " + QuoteText(part) + " is not an index in it";
                return nullptr;
            }
            here = a->items[index];
            continue;
        }
        // Reached when parts are left over but the value found so far can hold nothing, for
        // instance a string in the middle of the path.
        if (why) *why = partsUpTo(key, i) + " is " + DescribeValue(here) + ", not a dictionary";
        return nullptr;
    }
    return here;
}

// Walks all parts but the last, then sets the last one in the dictionary reached, replacing what
// was there. Unlike LookupPath it does not go through arrays. Once one part is missing, the rest
// are missing too in the new dictionary, so the failure below can only come before anything was
// made and leaves the root unchanged.
bool StorePath(const CFMutableDictionaryRef& root, const KeyPath& key, const CFTypeRef& value, std::string* error) {
    if (!root || key.parts.empty()) {
        if (error) *error = "nothing to store into";
        return false;
    }
    CFMutableDictionaryRef here = root;
    for (size_t i = 0; i + 1 < key.parts.size(); ++i) {
        CFTypeRef next = CFDictionaryGetValue(here, key.parts[i]);
        if (!next) {
            CFMutableDictionaryRef made = CFDictionaryCreateMutable();
            CFDictionarySetValue(here, key.parts[i], made);
            here = made;
            continue;
        }
        CFDictionaryRef d = CFAsDictionary(next);
        if (!d) {
            if (error) *error = partsUpTo(key, i + 1) + " is " + DescribeValue(next) + ", not a dictionary";
            return false;
        }
        // The walk goes on in the dictionary that is already there, so its other keys stay.
        here = d;
    }
    CFDictionarySetValue(here, key.parts.back(), value);
    return true;
}

}  // namespace pdehost
