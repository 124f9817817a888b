// CoreFoundation-style values for the print-dialog stand-in.
//
// Every value is a reference-counted handle (std::shared_ptr) to one object of
// a small class hierarchy.  Containers hold handles, so a dictionary that is
// lent out and changed in place is the very dictionary its owner sees.
// Strings are UTF-8 inside.  Dictionaries are keyed by string and iterate in
// sorted (byte-wise) key order, which is also the order property lists are
// written in.
#pragma once

#include "CF/FourCC.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using SInt8 = int8_t;
using UInt8 = uint8_t;
using SInt16 = int16_t;
using UInt16 = uint16_t;
using SInt32 = int32_t;
using UInt32 = uint32_t;
using SInt64 = int64_t;
using UInt64 = uint64_t;
using CFIndex = long;
using Boolean = bool;
using OSStatus = int32_t;
using OSErr = int16_t;
using UniChar = uint16_t;
using CFTypeID = unsigned long;
using CFAbsoluteTime = double;  // seconds since 2001-01-01 00:00:00 UTC

enum : CFTypeID {
    kCFTypeIDNone = 0,
    kCFStringTypeID = 1,
    kCFNumberTypeID,
    kCFBooleanTypeID,
    kCFDictionaryTypeID,
    kCFArrayTypeID,
    kCFDataTypeID,
    kCFDateTypeID,
    kCFUUIDTypeID,
    kCFURLTypeID,
};

// The base object.  Bridging to raw pointers (for the C plug-in ABI) keeps an
// explicit external retain count; see CFBridgeRetain / CFBridgeRelease.
class CFObject : public std::enable_shared_from_this<CFObject> {
public:
    virtual ~CFObject() = default;
    virtual CFTypeID typeID() const = 0;
    virtual bool equals(const CFObject& other) const = 0;
    // A deep copy; containers copy their elements too.
    virtual std::shared_ptr<CFObject> deepCopy() const = 0;

    // External (C ABI) retains.
    int externalRetainCount() const { return external_; }

private:
    friend CFObject* CFBridgeRetainObject(const std::shared_ptr<CFObject>&);
    friend std::shared_ptr<CFObject> CFBridgeReleaseObject(CFObject*);
    int external_ = 0;
    std::shared_ptr<CFObject> selfHold_;
};

using CFTypeRef = std::shared_ptr<CFObject>;

class CFStringObj;
class CFNumberObj;
class CFBooleanObj;
class CFDictionaryObj;
class CFArrayObj;
class CFDataObj;
class CFDateObj;
class CFUUIDObj;
class CFURLObj;

using CFStringRef = std::shared_ptr<CFStringObj>;
using CFMutableStringRef = CFStringRef;
using CFNumberRef = std::shared_ptr<CFNumberObj>;
using CFBooleanRef = std::shared_ptr<CFBooleanObj>;
using CFDictionaryRef = std::shared_ptr<CFDictionaryObj>;
using CFMutableDictionaryRef = CFDictionaryRef;
using CFArrayRef = std::shared_ptr<CFArrayObj>;
using CFMutableArrayRef = CFArrayRef;
using CFDataRef = std::shared_ptr<CFDataObj>;
using CFMutableDataRef = CFDataRef;
using CFDateRef = std::shared_ptr<CFDateObj>;
using CFUUIDRef = std::shared_ptr<CFUUIDObj>;
using CFURLRef = std::shared_ptr<CFURLObj>;

// ---------------------------------------------------------------- strings

class CFStringObj final : public CFObject {
public:
    explicit CFStringObj(std::string utf8 = {}) : text(std::move(utf8)) {}
    CFTypeID typeID() const override { return kCFStringTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    std::string text;  // UTF-8
};

// ---------------------------------------------------------------- numbers

class CFNumberObj final : public CFObject {
public:
    explicit CFNumberObj(int64_t v) : value(v) {}
    explicit CFNumberObj(double v) : value(v) {}
    CFTypeID typeID() const override { return kCFNumberTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    bool isReal() const { return std::holds_alternative<double>(value); }
    int64_t asInt64() const;   // reals truncate towards zero (saturating)
    double asDouble() const;
    std::variant<int64_t, double> value;
};

class CFBooleanObj final : public CFObject {
public:
    explicit CFBooleanObj(bool v) : value(v) {}
    CFTypeID typeID() const override { return kCFBooleanTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    const bool value;
};

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

// ---------------------------------------------------------------- containers

class CFDictionaryObj final : public CFObject {
public:
    CFTypeID typeID() const override { return kCFDictionaryTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    std::map<std::string, CFTypeRef> items;  // sorted by key
};

class CFArrayObj final : public CFObject {
public:
    CFTypeID typeID() const override { return kCFArrayTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    std::vector<CFTypeRef> items;
};

class CFDataObj final : public CFObject {
public:
    CFDataObj() = default;
    explicit CFDataObj(std::vector<uint8_t> b) : bytes(std::move(b)) {}
    CFTypeID typeID() const override { return kCFDataTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    std::vector<uint8_t> bytes;
};

class CFDateObj final : public CFObject {
public:
    explicit CFDateObj(CFAbsoluteTime t) : time(t) {}
    CFTypeID typeID() const override { return kCFDateTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    CFAbsoluteTime time;
};

struct CFUUIDBytes {
    uint8_t byte[16];
};

class CFUUIDObj final : public CFObject {
public:
    explicit CFUUIDObj(const CFUUIDBytes& b) : bytes(b) {}
    CFTypeID typeID() const override { return kCFUUIDTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    CFUUIDBytes bytes;
};

class CFURLObj final : public CFObject {
public:
    // A file URL keeps its POSIX path; any other URL keeps its full text.
    CFURLObj(std::string s, bool file, bool dir) : text(std::move(s)), isFile(file), isDirectory(dir) {}
    CFTypeID typeID() const override { return kCFURLTypeID; }
    bool equals(const CFObject& other) const override;
    CFTypeRef deepCopy() const override;
    std::string text;
    bool isFile;
    bool isDirectory;
};

// ---------------------------------------------------------------- generic

CFTypeID CFGetTypeID(const CFTypeRef& v);
// Same type and equal value (none equals only none).  Numbers compare by
// value: the integer 1 equals the real 1.0; two NaNs are equal.
bool CFEqual(const CFTypeRef& a, const CFTypeRef& b);
// Typed views: none when the value is of another type.
CFStringRef CFAsString(const CFTypeRef& v);
CFNumberRef CFAsNumber(const CFTypeRef& v);
CFBooleanRef CFAsBoolean(const CFTypeRef& v);
CFDictionaryRef CFAsDictionary(const CFTypeRef& v);
CFArrayRef CFAsArray(const CFTypeRef& v);
CFDataRef CFAsData(const CFTypeRef& v);
CFDateRef CFAsDate(const CFTypeRef& v);
CFUUIDRef CFAsUUID(const CFTypeRef& v);
CFURLRef CFAsURL(const CFTypeRef& v);

// Raw-pointer bridging for the plug-in C ABI.  BridgeRetain hands out a raw
// pointer that keeps the object alive until the matching BridgeRelease, which
// answers the handle again.  BridgeBorrow makes a handle from a raw pointer
// someone else keeps alive.
CFObject* CFBridgeRetainObject(const CFTypeRef& v);
CFTypeRef CFBridgeReleaseObject(CFObject* p);
CFTypeRef CFBridgeBorrow(CFObject* p);

// ---------------------------------------------------------------- strings API

enum CFStringEncoding : uint32_t {
    kCFStringEncodingMacRoman = 0,
    kCFStringEncodingWindowsLatin1 = 0x0500,
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingISOLatin2 = 0x0202,
    kCFStringEncodingISOLatinCyrillic = 0x0205,  // ISO 8859-5
    kCFStringEncodingMacJapanese = 1,
    kCFStringEncodingASCII = 0x0600,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingInvalidId = 0xffffffffU,
};

// The encoding that diagnostics are written in ("system encoding"); text that
// has no equivalent there is written with '?'.
CFStringEncoding CFStringGetSystemEncoding();

CFStringRef CFSTR(std::string_view utf8);  // a new string handle
CFStringRef CFStringCreateWithCString(const char* bytes, CFStringEncoding enc = kCFStringEncodingUTF8);
// From bytes in an encoding: none when they do not decode (UTF-8 is validated).
CFStringRef CFStringCreateWithBytes(const void* bytes, size_t length, CFStringEncoding enc);
CFStringRef CFStringCreateWithCharacters(const UniChar* chars, size_t count);
CFStringRef CFStringCreateCopy(const CFStringRef& s);
CFMutableStringRef CFStringCreateMutableCopy(const CFStringRef& s);

// Bounded conversion: fails (answers false, buffer left as an empty string)
// when the text plus its NUL does not fit in bufferSize bytes or does not
// convert to the encoding; no partial copy is made.
bool CFStringGetCString(const CFStringRef& s, char* buffer, size_t bufferSize, CFStringEncoding enc);
// Whole conversion; none when a character has no equivalent (unless lossy,
// which puts '?' in its place).
std::optional<std::string> CFStringToEncoding(const CFStringRef& s, CFStringEncoding enc, bool lossy = false);
const std::string& CFStringUTF8(const CFStringRef& s);  // "" for none

// UTF-16 view.
CFIndex CFStringGetLength(const CFStringRef& s);
UniChar CFStringGetCharacterAtIndex(const CFStringRef& s, CFIndex i);
std::u16string CFStringGetUTF16(const CFStringRef& s);

enum CFComparisonResult { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };
enum : uint32_t { kCFCompareCaseInsensitive = 1 };
CFComparisonResult CFStringCompare(const CFStringRef& a, const CFStringRef& b, uint32_t options);
bool CFStringHasPrefix(const CFStringRef& s, const CFStringRef& prefix, bool caseInsensitive = false);
bool CFStringHasSuffix(const CFStringRef& s, const CFStringRef& suffix);
// Byte-wise ASCII case folding (the platform folds only ASCII for keywords).
bool CFStringEqualsIgnoringCase(std::string_view a, std::string_view b);

void CFStringAppend(const CFMutableStringRef& s, const CFStringRef& tail);
void CFStringAppendUTF8(const CFMutableStringRef& s, std::string_view tail);
void CFStringReplaceAll(const CFMutableStringRef& s, const CFStringRef& with);

// Leading integer ("12abc" -> 12, junk -> 0), and a real read in the C locale.
SInt32 CFStringGetIntValue(const CFStringRef& s);
double CFStringGetDoubleValue(const CFStringRef& s);

// ---------------------------------------------------------------- formatting

// One formatting argument.  Formatting is type-checked at run time: a
// specifier that does not fit the argument given (or a missing argument)
// produces nothing for that specifier instead of reading garbage.  The
// mismatched argument is still used up, so later specifiers keep their own.
//   %d %i %u %x %X %o %c: integers, or a CFNumber (reals truncate);
//   %f %e %g %a: reals, or a CFNumber (an integer argument is a mismatch);
//   %s: a string (or a CFString); %@: anything (CFCopyDescription, a
//   string's text, an integer's digits); %.*s and %*d: the star takes an
//   integer first; %n writes nothing; "%2$@" picks an argument by position.
// Numbers are written in the C locale whatever the process locale is.
struct CFFormatArg {
    std::variant<int64_t, uint64_t, double, std::string, CFTypeRef, std::monostate> v;
    CFFormatArg(int x) : v(int64_t(x)) {}
    CFFormatArg(long x) : v(int64_t(x)) {}
    CFFormatArg(long long x) : v(int64_t(x)) {}
    CFFormatArg(unsigned x) : v(uint64_t(x)) {}
    CFFormatArg(unsigned long x) : v(uint64_t(x)) {}
    CFFormatArg(unsigned long long x) : v(uint64_t(x)) {}
    CFFormatArg(short x) : v(int64_t(x)) {}
    CFFormatArg(unsigned short x) : v(uint64_t(x)) {}
    CFFormatArg(double x) : v(x) {}
    CFFormatArg(const char* s) : v(std::string(s ? s : "(null)")) {}
    CFFormatArg(const std::string& s) : v(s) {}
    CFFormatArg(std::string_view s) : v(std::string(s)) {}
    template <class T>
    CFFormatArg(const std::shared_ptr<T>& o) : v(CFTypeRef(o)) {}
    CFFormatArg(std::nullptr_t) : v(CFTypeRef()) {}
};

std::string CFFormatVector(std::string_view format, const std::vector<CFFormatArg>& args);

template <class... Args>
std::string CFFormat(std::string_view format, Args&&... args) {
    return CFFormatVector(format, std::vector<CFFormatArg>{CFFormatArg(std::forward<Args>(args))...});
}
template <class... Args>
CFStringRef CFStringCreateWithFormat(std::string_view format, Args&&... args) {
    return CFSTR(CFFormat(format, std::forward<Args>(args)...));
}
// The text "%@" shows for a value: a string's text, a number's digits,
// "true"/"false", and a readable description of anything else.
std::string CFCopyDescription(const CFTypeRef& v);

// ---------------------------------------------------------------- numbers API

CFNumberRef CFNumberCreateInt(int64_t v);
CFNumberRef CFNumberCreateReal(double v);
// Read a number into another width; false when there is no number.  Integer
// reads of reals truncate; out-of-range values are clamped.
bool CFNumberGetSInt16(const CFTypeRef& n, SInt16* out);
bool CFNumberGetSInt32(const CFTypeRef& n, SInt32* out);
bool CFNumberGetSInt64(const CFTypeRef& n, SInt64* out);
bool CFNumberGetDouble(const CFTypeRef& n, double* out);
CFBooleanRef CFBooleanCreate(bool v);  // answers the shared constant
bool CFBooleanGetValue(const CFTypeRef& b);  // false for anything but true

// ---------------------------------------------------------------- containers API

// Containers never hold none: setting none removes the key, appending none
// does nothing; indexes outside the range change nothing (setting at the
// count appends).  Copies of none are new empty containers.
CFMutableDictionaryRef CFDictionaryCreateMutable();
// Shallow mutable copy: the new dictionary holds the same element handles.
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(const CFDictionaryRef& d);
// Deep copy: nested containers are copied too.
CFMutableDictionaryRef CFDictionaryCreateDeepCopy(const CFDictionaryRef& d);
CFTypeRef CFDictionaryGetValue(const CFDictionaryRef& d, std::string_view key);
bool CFDictionaryContainsKey(const CFDictionaryRef& d, std::string_view key);
void CFDictionarySetValue(const CFMutableDictionaryRef& d, std::string_view key, const CFTypeRef& v);
void CFDictionaryRemoveValue(const CFMutableDictionaryRef& d, std::string_view key);
CFIndex CFDictionaryGetCount(const CFDictionaryRef& d);
std::vector<std::string> CFDictionaryCopyKeys(const CFDictionaryRef& d);

CFMutableArrayRef CFArrayCreateMutable();
CFMutableArrayRef CFArrayCreateMutableCopy(const CFArrayRef& a);
CFIndex CFArrayGetCount(const CFArrayRef& a);
CFTypeRef CFArrayGetValueAtIndex(const CFArrayRef& a, CFIndex i);  // none outside the range
void CFArrayAppendValue(const CFMutableArrayRef& a, const CFTypeRef& v);
void CFArrayInsertValueAtIndex(const CFMutableArrayRef& a, CFIndex i, const CFTypeRef& v);
void CFArrayRemoveValueAtIndex(const CFMutableArrayRef& a, CFIndex i);
void CFArraySetValueAtIndex(const CFMutableArrayRef& a, CFIndex i, const CFTypeRef& v);
void CFArrayExchangeValuesAtIndices(const CFMutableArrayRef& a, CFIndex i, CFIndex j);
void CFArrayRemoveAllValues(const CFMutableArrayRef& a);
bool CFArrayContainsValue(const CFArrayRef& a, const CFTypeRef& v);

CFDataRef CFDataCreate(const void* bytes, size_t length);
CFMutableDataRef CFDataCreateMutable();
void CFDataAppendBytes(const CFMutableDataRef& d, const void* bytes, size_t length);

// ---------------------------------------------------------------- UUIDs

CFUUIDRef CFUUIDCreateFromBytes(const CFUUIDBytes& b);
// "A996FD7E-B738-11D3-8519-0050E4603277" form, case-insensitive; none when malformed.
CFUUIDRef CFUUIDCreateFromString(std::string_view s);
std::string CFUUIDToString(const CFUUIDRef& u);  // upper-case canonical form
CFUUIDBytes CFUUIDGetUUIDBytes(const CFUUIDRef& u);
bool CFUUIDBytesEqual(const CFUUIDBytes& a, const CFUUIDBytes& b);
// The IUnknown interface identifier 00000000-0000-0000-C000-000000000046.
CFUUIDRef IUnknownUUID();

// ---------------------------------------------------------------- URLs

CFURLRef CFURLCreateWithFileSystemPath(std::string_view posixPath, bool isDirectory);
CFURLRef CFURLCreateWithString(std::string_view text, const CFURLRef& base = nullptr);
// The POSIX path of a file URL (or of a "file://" URL); none otherwise or when
// longer than maxLength bytes.
std::optional<std::string> CFURLGetFileSystemPath(const CFURLRef& u, size_t maxLength = 1023);
std::string CFURLGetString(const CFURLRef& u);
std::string CFURLCopyLastPathComponent(const CFURLRef& u);
std::string CFURLCopyScheme(const CFURLRef& u);
std::string CFURLCopyHostName(const CFURLRef& u);
std::string CFURLCopyNetLocation(const CFURLRef& u);  // "host:port" as written
// Each "%XY" escape (two hexadecimal digits) as its byte; everything else,
// a '%' without two digits after it too, as it stands.  The bytes need not
// be UTF-8.
std::string CFURLDecodePercentEscapes(std::string_view text);

// ---------------------------------------------------------------- time

// The current absolute time; tests may fix it (see SetVirtualClock).
CFAbsoluteTime CFAbsoluteTimeGetCurrent();
// Seconds since 1 January 1904, as the platform's classic clock counts them.
// Kept in 64 bits so dates past 2040 stay ordered.
uint64_t CFAbsoluteTimeToSeconds1904(CFAbsoluteTime t);
// Fix the clock at t (tests); nullopt returns to the real clock.
void CFSetVirtualClock(std::optional<CFAbsoluteTime> t);
