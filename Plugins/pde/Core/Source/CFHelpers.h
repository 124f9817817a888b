// Typed reads from dictionaries and arrays, string tests and small number
// helpers used throughout the core and the panes.
#pragma once

#include "CF/CFBase.h"

enum : SInt32 {
    kCFTypeAny = 0,
    kCFTypeDictionary = 1,
    kCFTypeArray = 2,
    kCFTypeString = 3,
    kCFTypeURL = 4,
    kCFTypeNumber = 5,
    kCFTypeBoolean = 6,
};

bool CFTypeIsValid(const CFTypeRef& value, CFTypeID typeID);
bool CFStringIsEmpty(const CFStringRef& s);
bool CFStringEqualTo(const CFStringRef& a, const CFStringRef& b, bool caseSensitive);
CFStringRef CFStringCreateWithIntValue(SInt32 value);
CFTypeRef CFDictionaryGetValueWithType(const CFTypeRef& dict, const CFStringRef& key, SInt32 typeCode);
CFTypeRef CFDictionaryGetValueWithType(const CFTypeRef& dict, std::string_view key, SInt32 typeCode);
bool CFDictionaryGetValueIfPresentWithType(const CFTypeRef& dict, const CFStringRef& key, CFTypeRef* out,
                                           SInt32 typeCode);
CFTypeRef CFArrayGetValueAtIndexWithType(const CFTypeRef& array, CFIndex index, SInt32 typeCode);
// The integer reader of the constraint file: an optional leading '-', then
// digits up to the first other byte; no digit gives 0; wraps like SInt32.
SInt32 str2num(const char* text);
