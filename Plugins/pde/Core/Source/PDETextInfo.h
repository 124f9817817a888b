// Text rules of the free-text fields: which characters a field takes, its
// lengths in display width (a composed character whose first code point is
// full-width counts 2, any other 1), the page limit of a page list, and the
// explicitly permitted and forbidden characters.  The rules come from the
// "TextInfo" dictionary of the field's item in PDECustomize.plist.
#pragma once

#include "CF/CFBase.h"

using UniChar32 = UInt32;  // one Unicode code point

// Text types: the word in "TextType" (matched exactly) and its value.
enum : SInt16 {
    kTextTypeDefault = 0,   // "default": every character
    kTextTypeDigit = 1,     // "digit": 0-9
    kTextTypeXDigit = 2,    // "xdigit": 0-9, A-F (upper case only)
    kTextTypeAlpha = 3,     // "alpha": A-Z, a-z
    kTextTypeAlnum = 4,     // "alnum": 0-9, A-Z, a-z
    kTextTypeCSym = 5,      // "csym": _, A-Z, a-z
    kTextTypeGraph = 6,     // "graph": U+0021-U+007E, U+00A5
    kTextTypePrint = 7,     // "print": U+0020-U+007E, U+00A5
    kTextTypeASCII = 8,     // "ascii": U+0000-U+007E, U+00A5
    kTextTypeChapter = 9,   // "chapter": 0-9 , -  (MaxPageCount applies)
    kTextTypePageNum = 10,  // "pagenum": 0-9 , -
    kTextTypePageNum2 = 11, // "pagenum2": 0-9 , -
    kTextTypeSInDigit = 12, // "sindigit": 0-9 -  (a signed integer)
    kTextTypeCount = 13,
};

struct TextInfo {
    SInt16 TextType = 0;
    SInt16 MinLength = 0;     // width units
    SInt16 MaxLength = 0;     // width units
    SInt16 MaxPageCount = 0;  // most pages a page list may name
    SInt32 PermittedCount = 0;
    UniChar* Permitted = nullptr;  // owned, PermittedCount values
    SInt32 ForbiddenCount = 0;
    UniChar* Forbidden = nullptr;  // owned, ForbiddenCount values
};

// The words of "TextType", indexed by value.
extern const char* const kTextTypeTable[kTextTypeCount];

// A new record read from a "TextInfo" dictionary; none when memory runs out.
// Free it with DeleteTextInfo.
TextInfo* CreateTextInfoWithDictionary(const CFDictionaryRef& dict);
// Clears the record, then fills it from the dictionary; 0.
OSStatus InitTextInfoWithDictionary(TextInfo* info, const CFDictionaryRef& dict);
// Copies the lengths, type and counts; the destination gets its own lists.
// The destination's old lists are not freed (clear it first).  0.
OSStatus CopyTextInfo(const TextInfo* source, TextInfo* destination);
// Frees both lists and zeroes the record; 0.
OSStatus ClearTextInfo(TextInfo* info);
// Clears and frees a record made by CreateTextInfoWithDictionary; 0.
OSStatus DeleteTextInfo(TextInfo* info);

// Whether a code point may be typed: permitted list, then forbidden list,
// then the text type's class.
bool UnicodeKeyFilter(UniChar32 code, SInt16 textType, SInt32 permittedCount, const UniChar* permitted,
                      SInt32 forbiddenCount, const UniChar* forbidden);
// The same with a record's fields (a missing record takes every character).
bool UnicodeKeyFilterWithTextInfo(UniChar32 code, const TextInfo* info);
// True below U+0020 and for U+007F.
bool UnicodeIsControl(UniChar32 code);
// East Asian Width F, W or A of Unicode 4.1 (the euro sign excepted), and
// the ranges the rules add (private use, planes 2, 3, 15 and 16 ...).
bool IsFullWidthUnicodeChar(UniChar32 code);

// The code point that starts at index (a surrogate pair gives the
// supplementary code point); *next receives where the composed character
// that starts there ends.  0 when the text cannot be broken into composed
// characters or index is outside it.
UniChar32 UCFindComposedCharAtIndex(const UniChar* text, CFIndex length, CFIndex index, CFIndex* next);
// Display width of a text, composed character by composed character.
SInt32 UCGetEastAsianTextWidth(const UniChar* text, CFIndex length);
SInt32 MyGetUnicodeTextByteSize(const UniChar* text, CFIndex length);
SInt32 CFStringGetEastAsianWidth(const CFStringRef& text);
SInt32 MyGetCFStringTextByteSize(const CFStringRef& text);

// True when every composed character passes the key filter (judged on its
// first code point); false at the first that fails, with its code point in
// *code.  False for an empty text (*code untouched).
bool MyCheckUniCharString(const UniChar* text, CFIndex length, const TextInfo* info, UniChar32* code);
// The same for a string; an empty string answers false with *code 0.
bool MyCheckCFString(const CFStringRef& text, const TextInfo* info, UniChar32* code);

// Drops the composed characters the key filter rejects and cuts the text
// where its width would exceed maxWidth (0: empty the text; negative: no
// limit).  The kept UTF-16 units are written back in place and *length
// updated.  True when the text was changed.
bool MyValidateUniCharString(UniChar* text, CFIndex* length, const TextInfo* info, SInt32 maxWidth);
// The same for a string: when changed, *text is replaced by a new string.
bool MyValidateCFString(CFStringRef* text, const TextInfo* info, SInt32 maxWidth);

// A new string of one code point (a surrogate pair above U+FFFF); the empty
// string for 0; none for a value beyond U+10FFFF.
CFStringRef UCCreateCFStringFrom32BitCode(UniChar32 code);
// indent spaces (none when not positive), the text, and ":" when colon is
// set; none for an empty text.  Used for summary lines.
CFStringRef MyCopyCFStringWithIndent(const CFStringRef& text, SInt32 indent, bool colon);
