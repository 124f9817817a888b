// How the Stamp dialogs keep values that are no PPD choices: the start
// numbers, stored encoded and loaded only within their limits, and the
// do-not-show flags of the per-user file.
#pragma once

#include "CF/CFBase.h"
#include "Print/PrintSession.h"

#include <string_view>

// ---------------------------------------------------------------- start numbers

// The stored form of a start number's text: "%d" of its integer value (0 for
// a text that is no number) through the core's encoder under its key; none
// for an empty text, which is not stored.
CFStringRef StampCreateStoredStartNumber(const CFStringRef& key, const CFStringRef& text, PMPrintSession session);
// The text a stored start number decodes to: "" for a stored text that is
// not upper-case hexadecimal of an even length, or that does not decode.
CFStringRef StampCreateDecodedStartNumber(const CFStringRef& key, const CFStringRef& stored, PMPrintSession session);
// What a start number loads as: the decoded text when its integer value lies
// within minimum..maximum (a record without "MinValue" and "MaxValue" has
// 0..0), else the default text.
CFStringRef StampStartNumberForLoad(const CFStringRef& decoded, SInt32 minimum, SInt32 maximum,
                                    const CFStringRef& defaultText);

// ---------------------------------------------------------------- do-not-show flags

// A dialog's do-not-show state.  When the per-user file holds the flag key,
// only a CFBoolean true is on (the string "True" is not); otherwise the
// pane group's [group][flag]["Default"]: a number is on when not 0, a
// boolean is its value; anything else is off.
bool StampLoadDontShow(const CFDictionaryRef& userFile, const CFDictionaryRef& paneGroup, std::string_view group,
                       std::string_view flagKey);
// The same over the session's per-user file and pane group.
Boolean LoadDontShowArgument(const CFStringRef& group, const CFStringRef& flagKey, PMPrintSession session);
