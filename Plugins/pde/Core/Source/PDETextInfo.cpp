/*
 * Reads the rules for a text field from a dictionary and applies them to UTF-16 text: which
 * characters are allowed and how wide the text may be. A TextInfo record holds the rules and owns
 * its two character lists. Checking, validating and measuring walk the text by composed character
 * through ComposedCharWalker, and judge each one by its first code point alone. The check
 * functions stop at the first refused character, while the validate functions remove refused ones
 * and cut at the width limit. The CFString versions work on a UTF-16 copy handed to the array
 * versions.
 */
#include "PDETextInfo.h"

#include "CFHelpers.h"
#include "PDEEastAsianWidthTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

// The position in this table is the stored TextType, so the order must match the kTextType
// constants that UnicodeKeyFilter switches on.
const char* const kTextTypeTable[kTextTypeCount] = {
    "default", "digit", "xdigit",  "alpha", "alnum",    "csym",     "graph",
    "print",   "ascii", "chapter", "pagenum", "pagenum2", "sindigit",
};

namespace {

// A character-boundary walker over one UTF-16 text (ICU's extended grapheme
// clusters).  A walker that could not be made reports !ok().
class ComposedCharWalker {
public:
    ComposedCharWalker(const UniChar* text, CFIndex length) : text_(text), length_(length) {
        // ICU takes 32-bit lengths, so longer text is refused here instead of being cut by the
        // cast below. breaker_ then stays null and endOf() answers -1.
        if (!text || length <= 0 || length > INT32_MAX) return;
        UErrorCode status = U_ZERO_ERROR;
        static_assert(sizeof(UChar) == sizeof(UniChar));
        // The iterator refers to the caller's text without copying it, so the text must outlive
        // the walker and stay unchanged while it is in use.
        breaker_ = ubrk_open(UBRK_CHARACTER, "", reinterpret_cast<const UChar*>(text), int32_t(length), &status);
        if (U_FAILURE(status)) {
            if (breaker_) ubrk_close(breaker_);
            breaker_ = nullptr;
        }
    }
    ~ComposedCharWalker() {
        if (breaker_) ubrk_close(breaker_);
    }
    ComposedCharWalker(const ComposedCharWalker&) = delete;
    ComposedCharWalker& operator=(const ComposedCharWalker&) = delete;

    bool ok() const { return breaker_ != nullptr; }

    // The end of the composed character that starts at index, or -1 when the
    // search fails or does not advance.
    CFIndex endOf(CFIndex index) const {
        if (!breaker_ || index < 0 || index >= length_) return -1;
        // Searches strictly after index: for e followed by U+0301, index 0 gives 2.
        int32_t end = ubrk_following(breaker_, int32_t(index));
        if (end == UBRK_DONE || end <= index || end > length_) return -1;
        return end;
    }

    // The code point at index (a well-formed surrogate pair combined).
    UniChar32 codeAt(CFIndex index) const {
        UniChar32 c = text_[index];
        if (c >= 0xD800 && c <= 0xDBFF && index + 1 < length_) {
            UniChar32 low = text_[index + 1];
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is
            // returned as it is.
            if (low >= 0xDC00 && low <= 0xDFFF) return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
        return c;
    }

private:
    const UniChar* text_;
    CFIndex length_;
    UBreakIterator* breaker_ = nullptr;
};

SInt32 WidthOf(UniChar32 code) { return IsFullWidthUnicodeChar(code) ? 2 : 1; }

// List entries are single UTF-16 units, so a code point above 0xFFFF never matches.
bool InList(UniChar32 code, SInt32 count, const UniChar* list) {
    if (!list) return false;
    for (SInt32 i = 0; i < count; ++i)
        if (list[i] == code) return true;
    return false;
}

bool InRange(UniChar32 c, UniChar32 lo, UniChar32 hi) { return c >= lo && c <= hi; }

SInt16 ReadLength(const CFDictionaryRef& dict, std::string_view key) {
    CFTypeRef value = CFDictionaryGetValueWithType(dict, key, kCFTypeAny);
    SInt16 result = 0;
    if (CFAsNumber(value)) {
        CFNumberGetSInt16(value, &result);
    } else if (CFStringRef s = CFAsString(value)) {
        // Clamped before narrowing so that it cannot wrap: "40000" gives 32767, not a negative
        // number.
        result = SInt16(std::clamp<SInt32>(CFStringGetIntValue(s), INT16_MIN, INT16_MAX));
    }
    return result;
}

// The character codes of a "Permitted" or "Forbidden" array; nothing for an
// empty or absent array or when memory runs out.
void ReadCharacterList(const CFDictionaryRef& dict, std::string_view key, SInt32* count, UniChar** list) {
    *count = 0;
    *list = nullptr;
    CFArrayRef array = CFAsArray(CFDictionaryGetValueWithType(dict, key, kCFTypeArray));
    CFIndex n = CFArrayGetCount(array);
    if (n <= 0 || n > INT32_MAX) return;
    UniChar* chars = new (std::nothrow) UniChar[size_t(n)];
    if (!chars) return;
    for (CFIndex i = 0; i < n; ++i) {
        CFTypeRef element = CFArrayGetValueAtIndex(array, i);
        // An element that is neither a number nor a string stays 0 and still takes its place, so
        // the count equals the array's. Both 65 and "65" give 'A'.
        UniChar c = 0;
        if (CFNumberRef number = CFAsNumber(element))
            c = UniChar(number->asInt64());
        else if (CFStringRef s = CFAsString(element))
            c = UniChar(CFStringGetIntValue(s));
        chars[i] = c;
    }
    *count = SInt32(n);
    *list = chars;
}

UniChar* CopyList(const UniChar* list, SInt32 count) {
    if (!list || count <= 0) return nullptr;
    UniChar* copy = new (std::nothrow) UniChar[size_t(count)];
    if (copy) std::memcpy(copy, list, sizeof(UniChar) * size_t(count));
    return copy;
}

}  // namespace

// ------------------------------------------------------------------ records

TextInfo* CreateTextInfoWithDictionary(const CFDictionaryRef& dict) {
    TextInfo* info = new (std::nothrow) TextInfo;
    if (info) InitTextInfoWithDictionary(info, dict);
    return info;
}

OSStatus InitTextInfoWithDictionary(TextInfo* info, const CFDictionaryRef& dict) {
    if (!info) return -50;
    // Frees the lists the record holds, so its pointers must be null or owned, never
    // uninitialised. An unknown or missing TextType leaves the value set here.
    ClearTextInfo(info);
    if (CFStringRef type = CFAsString(CFDictionaryGetValueWithType(dict, "TextType", kCFTypeString))) {
        for (SInt16 i = 0; i < kTextTypeCount; ++i) {
            if (type->text == kTextTypeTable[i]) {
                info->TextType = i;
                break;
            }
        }
    }
    info->MinLength = ReadLength(dict, "MinLength");
    info->MaxLength = ReadLength(dict, "MaxLength");
    info->MaxPageCount = ReadLength(dict, "MaxPageCount");
    ReadCharacterList(dict, "Permitted", &info->PermittedCount, &info->Permitted);
    ReadCharacterList(dict, "Forbidden", &info->ForbiddenCount, &info->Forbidden);
    return 0;
}

OSStatus CopyTextInfo(const TextInfo* source, TextInfo* destination) {
    if (!source || !destination) return 0;
    destination->TextType = source->TextType;
    destination->MinLength = source->MinLength;
    destination->MaxLength = source->MaxLength;
    destination->MaxPageCount = source->MaxPageCount;
    // Each record needs lists of its own, since ClearTextInfo deletes them. If memory runs out,
    // the pointer is null and the count becomes 0, so the two agree.
    destination->Permitted = CopyList(source->Permitted, source->PermittedCount);
    destination->PermittedCount = destination->Permitted ? source->PermittedCount : 0;
    destination->Forbidden = CopyList(source->Forbidden, source->ForbiddenCount);
    destination->ForbiddenCount = destination->Forbidden ? source->ForbiddenCount : 0;
    return 0;
}

OSStatus ClearTextInfo(TextInfo* info) {
    if (!info) return 0;
    // Resetting the record after the deletes leaves no stale pointers, so clearing it twice is
    // harmless.
    delete[] info->Permitted;
    delete[] info->Forbidden;
    *info = TextInfo{};
    return 0;
}

OSStatus DeleteTextInfo(TextInfo* info) {
    if (!info) return 0;
    ClearTextInfo(info);
    delete info;
    return 0;
}

// ------------------------------------------------------------------ characters

bool UnicodeKeyFilter(UniChar32 c, SInt16 textType, SInt32 permittedCount, const UniChar* permitted,
                      SInt32 forbiddenCount, const UniChar* forbidden) {
    // The lists outrank the type, and Permitted outranks Forbidden: with type digit and '.'
    // permitted, '.' passes, and so does a code that is in both lists.
    if (InList(c, permittedCount, permitted)) return true;
    if (InList(c, forbiddenCount, forbidden)) return false;
    const bool digit = InRange(c, '0', '9');
    const bool upper = InRange(c, 'A', 'Z');
    const bool lower = InRange(c, 'a', 'z');
    switch (textType) {
    case kTextTypeDigit: return digit;
    case kTextTypeXDigit: return digit || InRange(c, 'A', 'F');
    case kTextTypeAlpha: return upper || lower;
    case kTextTypeAlnum: return digit || upper || lower;
    case kTextTypeCSym: return c == '_' || upper || lower;
    case kTextTypeGraph: return InRange(c, 0x21, 0x7E) || c == 0xA5;
    case kTextTypePrint: return InRange(c, 0x20, 0x7E) || c == 0xA5;
    case kTextTypeASCII: return c <= 0x7E || c == 0xA5;
    case kTextTypeChapter:
    case kTextTypePageNum:
    case kTextTypePageNum2: return digit || c == ',' || c == '-';
    case kTextTypeSInDigit: return digit || c == '-';
    default: return true;  // "default", and any value no file gives
    }
}

bool UnicodeKeyFilterWithTextInfo(UniChar32 code, const TextInfo* info) {
    if (!info) return true;
    return UnicodeKeyFilter(code, info->TextType, info->PermittedCount, info->Permitted, info->ForbiddenCount,
                            info->Forbidden);
}

bool UnicodeIsControl(UniChar32 code) { return code < 0x20 || code == 0x7F; }

bool IsFullWidthUnicodeChar(UniChar32 code) {
    // The search needs the ranges sorted and without overlap. It finds the one range that could
    // hold the code, and the test on first rejects a code lying in the gap before it.
    const PDECodePointRange* begin = kPDEFullWidthRanges;
    const PDECodePointRange* end = kPDEFullWidthRanges + kPDEFullWidthRangeCount;
    // The first range that ends at or after the code point.
    const PDECodePointRange* r =
        std::lower_bound(begin, end, code, [](const PDECodePointRange& range, UniChar32 c) { return range.last < c; });
    return r != end && r->first <= code;
}

// ------------------------------------------------------------------ composed characters and width

UniChar32 UCFindComposedCharAtIndex(const UniChar* text, CFIndex length, CFIndex index, CFIndex* next) {
    ComposedCharWalker walker(text, length);
    CFIndex end = walker.endOf(index);
    // A result of 0 stands for failure and for a real U+0000 alike; next is written only on
    // success, which tells them apart.
    if (end < 0) return 0;
    if (next) *next = end;
    return walker.codeAt(index);
}

SInt32 UCGetEastAsianTextWidth(const UniChar* text, CFIndex length) {
    ComposedCharWalker walker(text, length);
    if (!walker.ok()) return 0;
    SInt32 width = 0;
    for (CFIndex i = 0; i < length;) {
        CFIndex end = walker.endOf(i);
        if (end < 0) break;
        // Combining marks add nothing, since only the first code point is measured. One full-width
        // character and one other make 2 + 1 = 3.
        width += WidthOf(walker.codeAt(i));
        i = end;
    }
    return width;
}

SInt32 MyGetUnicodeTextByteSize(const UniChar* text, CFIndex length) { return UCGetEastAsianTextWidth(text, length); }

SInt32 CFStringGetEastAsianWidth(const CFStringRef& text) {
    std::u16string units = CFStringGetUTF16(text);
    if (units.empty()) return 0;
    return UCGetEastAsianTextWidth(reinterpret_cast<const UniChar*>(units.data()), CFIndex(units.size()));
}

SInt32 MyGetCFStringTextByteSize(const CFStringRef& text) { return CFStringGetEastAsianWidth(text); }

// ------------------------------------------------------------------ checks and validation

bool MyCheckUniCharString(const UniChar* text, CFIndex length, const TextInfo* info, UniChar32* code) {
    // code is left untouched here; past this point a false result sets it to the refused
    // character, or to 0 when the walk fails.
    if (!text || length <= 0) return false;
    ComposedCharWalker walker(text, length);
    if (!walker.ok()) {
        if (code) *code = 0;
        return false;
    }
    for (CFIndex i = 0; i < length;) {
        CFIndex end = walker.endOf(i);
        if (end < 0) {
            if (code) *code = 0;
            return false;
        }
        UniChar32 c = walker.codeAt(i);
        if (!UnicodeKeyFilterWithTextInfo(c, info)) {
            if (code) *code = c;
            return false;
        }
        i = end;
    }
    return true;
}

bool MyCheckCFString(const CFStringRef& text, const TextInfo* info, UniChar32* code) {
    std::u16string units = CFStringGetUTF16(text);
    if (units.empty()) {
        if (code) *code = 0;
        return false;
    }
    return MyCheckUniCharString(reinterpret_cast<const UniChar*>(units.data()), CFIndex(units.size()), info, code);
}

// Answers true only when the text was changed. A maxWidth of 0 empties it, a negative one sets no
// limit, and a positive one caps the total width of the kept characters; refused characters use up
// none of it.
bool MyValidateUniCharString(UniChar* text, CFIndex* length, const TextInfo* info, SInt32 maxWidth) {
    if (!text || !length || *length <= 0) return false;
    if (maxWidth == 0) {
        *length = 0;
        return true;
    }
    const CFIndex original = *length;
    ComposedCharWalker walker(text, original);
    if (!walker.ok()) return false;  // nothing can be judged: leave the text as it was
    // Collected apart from text because the walker still reads it. Reserving the full size up
    // front means the later inserts need no allocation, so only this place can run out of memory.
    std::vector<UniChar> kept;
    try {
        kept.reserve(size_t(original));
    } catch (const std::bad_alloc&) {
        return false;
    }
    SInt32 width = 0;
    for (CFIndex i = 0; i < original;) {
        CFIndex end = walker.endOf(i);
        if (end < 0) break;
        UniChar32 c = walker.codeAt(i);
        if (UnicodeKeyFilterWithTextInfo(c, info)) {
            width += WidthOf(c);
            // Stops instead of skipping, so a narrower character further on is not pulled forward:
            // with a limit of 3, two full-width characters and then A keep only the first.
            if (maxWidth > 0 && width > maxWidth) break;
            kept.insert(kept.end(), text + i, text + end);
        }
        i = end;
    }
    // kept holds pieces of the text in their order, so equal length means nothing was removed.
    if (CFIndex(kept.size()) == original) return false;
    std::copy(kept.begin(), kept.end(), text);
    *length = CFIndex(kept.size());
    return true;
}

bool MyValidateCFString(CFStringRef* text, const TextInfo* info, SInt32 maxWidth) {
    if (!text || CFStringIsEmpty(*text)) return false;
    std::u16string units = CFStringGetUTF16(*text);
    CFIndex length = CFIndex(units.size());
    if (!MyValidateUniCharString(reinterpret_cast<UniChar*>(units.data()), &length, info, maxWidth)) return false;
    // *text is replaced only once the new string exists, so a failure leaves the caller's string
    // alone.
    CFStringRef changed = CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(units.data()), size_t(length));
    if (!changed) return false;
    *text = changed;
    return true;
}

// ------------------------------------------------------------------ strings

CFStringRef UCCreateCFStringFrom32BitCode(UniChar32 code) {
    // U+0000 becomes an empty string, while a code beyond the Unicode range gives null.
    if (code == 0) return CFSTR("");
    if (code > 0x10FFFF) return nullptr;
    UniChar units[2];
    size_t count = 1;
    if (code >= 0x10000) {
        // U+1F600 less 0x10000 is 0xF600: the upper bits, 0x3D, give D83D and the low ten, 0x200,
        // give DE00.
        units[0] = UniChar(0xD800 + ((code - 0x10000) >> 10));
        units[1] = UniChar(0xDC00 + ((code - 0x10000) & 0x3FF));
        count = 2;
    } else {
        units[0] = UniChar(code);
    }
    return CFStringCreateWithCharacters(units, count);
}

CFStringRef MyCopyCFStringWithIndent(const CFStringRef& text, SInt32 indent, bool colon) {
    if (CFStringIsEmpty(text)) return nullptr;
    // A negative indent counts as none. Indent 2 with a colon puts two spaces before the text and
    // a colon after it.
    std::string spaces(indent > 0 ? size_t(indent) : 0, ' ');
    return CFStringCreateWithFormat(colon ? "%s%@:" : "%s%@", spaces, text);
}
