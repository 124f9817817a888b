/*
 * Converts the text of edit controls between CFStrings and the forms the panes use: Pascal
 * strings, integers, display widths and code points. The readers fetch the current text through
 * CopyEditTextCFString and convert it, while the setter builds a CFString and hands it to
 * SetEditTextCFString. Nothing is kept between calls, so each one sees the control as it is at
 * that moment.
 */
#include "PDEEditTextAccess.h"

#include "PDEControlToolkit.h"

#include <algorithm>
#include <cstring>

OSStatus GetEditTextText(ControlRef control, Str255 outText) {
    if (!control || !outText) return kPDEParamErr;
    outText[0] = 0;
    CFStringRef text;
    OSStatus err = CopyEditTextCFString(control, &text);
    if (err != kPDENoErr) return err;
    const std::string& utf8 = CFStringUTF8(text);
    // The length byte counts to 255 at most, so longer text is cut. With a two-byte character at
    // offsets 254 and 255, n starts at 255, on its second byte, and steps back to 254, which drops
    // the character whole.
    size_t n = std::min<size_t>(utf8.size(), 255);
    // Never end inside a character.
    while (n > 0 && n < utf8.size() && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(outText + 1, utf8.data(), n);
    outText[0] = static_cast<unsigned char>(n);
    return kPDENoErr;
}

OSStatus SetEditTextText(ControlRef control, const unsigned char* text, Boolean redraw) {
    if (!control) return kPDEParamErr;
    size_t n = text ? text[0] : 0;
    CFStringRef s;
    if (n > 0) {
        s = CFStringCreateWithBytes(text + 1, n, kCFStringEncodingUTF8);
        // Bytes that are not valid UTF-8 are read as ISO Latin-1 instead, where every byte value
        // maps to a character.
        if (!s) s = CFStringCreateWithBytes(text + 1, n, kCFStringEncodingISOLatin1);
    }
    if (!s) s = CFSTR("");
    return SetEditTextCFString(control, s, redraw);
}

SInt32 GetEditTextIntValue(ControlRef control) {
    CFStringRef text;
    if (CopyEditTextCFString(control, &text) != kPDENoErr || !text) return 0;
    return CFStringGetIntValue(text);
}

OSStatus GetPopupButtonMenuRef(ControlRef popup, MenuRef* outMenu) {
    if (!popup || !outMenu) return kPDEParamErr;
    *outMenu = nullptr;
    return GetControlData(popup, 0, kControlPopupButtonMenuHandleTag, sizeof(MenuRef), outMenu, nullptr);
}

SInt32 MyGetEditTextByteSize(ControlRef control) {
    CFStringRef text;
    if (CopyEditTextCFString(control, &text) != kPDENoErr || !text) return 0;
    SInt32 width = MyGetCFStringTextByteSize(text);
    CFStringRef selected;
    if (CopyEditTextCurSelCFString(control, &selected) == kPDENoErr && selected)
        width -= MyGetCFStringTextByteSize(selected);
    // A text width of 10 with a selection of 4 gives 6; the floor keeps the result from going
    // negative.
    return std::max<SInt32>(width, 0);
}

UniChar32 MyGetEditTextUInt32CodeAtIndex(ControlRef control) {
    CFStringRef text;
    if (CopyEditTextCFString(control, &text) != kPDENoErr || CFStringGetLength(text) == 0) return 0;
    std::u16string units = CFStringGetUTF16(text);
    return UCFindComposedCharAtIndex(reinterpret_cast<const UniChar*>(units.data()), CFIndex(units.size()), 0,
                                     nullptr);
}
