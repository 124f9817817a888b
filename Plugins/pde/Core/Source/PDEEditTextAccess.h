// Small accessors of edit texts and pop-ups that the panes share: Pascal
// texts, integer values, display widths and the pop-up's menu.
#pragma once

#include "PDECoreTypes.h"
#include "PDETextInfo.h"
#include "UI/UIToolkit.h"

// A Pascal string: a length byte, then at most 255 bytes of text.
typedef unsigned char Str255[256];

// The field's text as a Pascal string of at most 255 bytes of UTF-8, cut at a
// character boundary; -50 for a missing argument.
OSStatus GetEditTextText(ControlRef control, Str255 outText);
// Sets the field's text from a Pascal string (UTF-8); -50 for no control.
OSStatus SetEditTextText(ControlRef control, const unsigned char* text, Boolean redraw);
// The integer value of the field's text; 0 when it cannot be read.
SInt32 GetEditTextIntValue(ControlRef control);
// The pop-up's menu (borrowed); the control-data error.
OSStatus GetPopupButtonMenuRef(ControlRef popup, MenuRef* outMenu);

// The display width of the field's text less that of its selection (what
// stays when typing replaces the selection); 0 when the text cannot be read.
SInt32 MyGetEditTextByteSize(ControlRef control);
// The code point of the field's first character; 0 for an empty text.
UniChar32 MyGetEditTextUInt32CodeAtIndex(ControlRef control);
