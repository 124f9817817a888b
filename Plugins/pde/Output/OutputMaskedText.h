// Secrets in the Output summaries: one "*" per character.  A character is a
// composed character as the core's text rules count them (a base with its
// combining marks, a surrogate pair, an emoji sequence: one each), so a row
// is as long as the text looks, whatever its UTF-16 length or byte count.
#pragma once

#include "CF/CFBase.h"

// The number of composed characters of text; 0 for none or "".  Text that
// cannot be broken into composed characters counts one per UTF-16 unit
// from where the breaking failed.
CFIndex OutputComposedCharacterCount(const CFStringRef& text);

// A new string of one "*" per composed character of text ("" for none or
// an empty text).
CFStringRef OutputCopyMaskedText(const CFStringRef& text);

// The summary value of a secret: its masked text, or noSetting when the
// text is none or empty.
CFStringRef OutputCopyMaskedSummaryValue(const CFStringRef& text, const CFStringRef& noSetting);
