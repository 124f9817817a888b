// Platform values seen from the host: script values made into objects,
// compared with them, looked up by key path, and written out as readable
// text or typed JSON.
#pragma once

#include "CF/CFBase.h"
#include "Script.h"

#include <string>

namespace pdehost {

// The object a script value stands for: a string, an integer or real
// number, a boolean, or a rectangle as an array of four reals (top, left,
// bottom, right).  An "any:" value has no object (none).
CFTypeRef MakeValue(const ScriptValue& v);

// Whether the object is what the script expects: the same type and value
// (reals and rectangles within a millionth of their size).
bool ValueMatches(const ScriptValue& expected, const CFTypeRef& found);

// "string", "integer", "real", "boolean", "dictionary", "array", "data",
// "date", "uuid", "url"; "none" for no object.
std::string ValueTypeName(const CFTypeRef& v);

// One line about a value, for messages: "\"True\" (string)", "3 (integer)",
// "{ 2 keys } (dictionary)".
std::string DescribeValue(const CFTypeRef& v);

// The value as an indented tree, one entry a line, each line starting with
// `indent` spaces:  Key = "text" (string)  /  Key = {  (dictionary) ... }.
std::string FormatTree(const CFDictionaryRef& d, int indent);
std::string FormatEntry(const std::string& key, const CFTypeRef& v, int indent);

// Typed JSON: {"type":"string","value":"True"}; dictionaries and arrays hold
// typed values ({"type":"dictionary","value":{"Key":{...}}}).  A container
// nested more than 512 levels deep is written with a null value and an
// "error" member instead of its contents (FormatTree says the same in words).
std::string ValueToJson(const CFTypeRef& v);

// Follows a key path through dictionaries (and arrays, by index).  None when
// a part is missing; *why says which part and what was found there.
CFTypeRef LookupPath(const CFDictionaryRef& root, const KeyPath& key, std::string* why);

// Stores a value at a key path, making the dictionaries along the way that
// are missing; false (with *error) when a part on the way is not a
// dictionary.
bool StorePath(const CFMutableDictionaryRef& root, const KeyPath& key, const CFTypeRef& value, std::string* error);

// A quoted, escaped string for the readable output.
std::string QuoteText(std::string_view text);

}  // namespace pdehost
