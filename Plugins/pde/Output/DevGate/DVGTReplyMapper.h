// Table-driven mapping of DevGate replies into the fixed records.
//
// Each record type has a table; a row names an XML element, where its value
// goes in the record, how it is converted and, for a nested element, the
// table of the nested record.
#pragma once

#include "DVGTXmlTree.h"
#include "DevGateTypes.h"

#include <cstddef>

enum : SInt32 {
    kDVGTTypeNone = 0,
    kDVGTTypeString = 1,   // char[size], NUL-terminated
    kDVGTTypeSkip = 2,
    kDVGTTypeUInt8 = 3,    // strtoul, base 0
    kDVGTTypeSInt16 = 4,   // decimal
    kDVGTTypeUInt16 = 5,   // strtoul, base 0
    kDVGTTypeSInt32 = 6,   // decimal
    kDVGTTypeUInt32 = 7,   // strtoul, base 0
    kDVGTTypeDouble = 8,
    kDVGTTypeFloat = 9,
    kDVGTTypeBoolean = 10, // exactly "true"
    kDVGTTypeRecord = 11,  // children mapped with the sub-table
};

struct DVGTXmlToStruct {
    const char* tag;
    SInt32 offset;
    SInt32 size;      // of one element of the field
    SInt32 maxCount;  // array elements, -1 for a single field
    SInt32 type;
    const DVGTXmlToStruct* subTable;
    const SInt32* subCount;
};

struct DVGTResTableRow {
    const char* resElement;
    SInt32 requestItem;  // -1: none
    SInt32 recordSize;
    const DVGTXmlToStruct* table;
    const SInt32* count;
};

extern const DVGTResTableRow resTable[];
extern const SInt32 resTableCount;

inline constexpr const char* kDVGTResGetAuthCapability = "m:AppResGetAuthCapability";
inline constexpr const char* kDVGTResGetMiddleServerSetting = "m:AppResGetMiddleServerSetting";
inline constexpr const char* kDVGTResGetPrinterEncryptionSetting = "m:AppResGetPrinterEncryptionSetting";

// Text longer than this (in UTF-8 bytes, with its NUL) counts as empty.
inline constexpr size_t kDVGTMaxElementText = 1024;

// 0, -50 (a missing argument), -1 (not XML), -2 (no such element), or the
// last mapping result.  `record` must be the record of the row that the reply
// element and request item select (its size is the row's record size).
SInt32 GetStructFromRes(const void* bytes, size_t length, const char* resElement, SInt32 requestItem, void* record);

SInt32 GetStructFromResRecursive(const DVGTXmlTree& element, const DVGTXmlToStruct* table, SInt32 rows, UInt8* base);

// Stores the element's value into `field` (of `size` bytes) by type: 0, or -1
// for a missing tree.
SInt32 getXmlTagValueFromTree(const DVGTXmlTree& element, SInt32 type, void* field, SInt32 size);

// Cuts `text` to at most `maxBytes` bytes without splitting a UTF-8 character.
size_t DVGTUTF8PrefixLength(const char* text, size_t length, size_t maxBytes);
