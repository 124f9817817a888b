#include "DVGTScreenDictionary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

using namespace DVGTMiddleServer;

constexpr int kMaxControls = 100;
constexpr int kMaxSelections = 20;
constexpr int kMaxLinkButtons = 3;

enum class Text { UTF8, ASCII };

// ---------------------------------------------------------------- writing

void PutNumber(const CFMutableDictionaryRef& d, const char* key, int64_t value) {
    CFDictionarySetValue(d, key, CFNumberCreateInt(int64_t(SInt32(value))));
}

template <size_t N>
void PutText(const CFMutableDictionaryRef& d, const char* key, const char (&field)[N]) {
    CFDictionarySetValue(d, key, CFSTR(std::string(field, strnlen(field, N))));
}

// A date or time text as its number: "07" is 7, "+09" is 9, "-05" is -5.
template <size_t N>
void PutTextAsNumber(const CFMutableDictionaryRef& d, const char* key, const char (&field)[N]) {
    PutNumber(d, key, std::strtol(std::string(field, strnlen(field, N)).c_str(), nullptr, 10));
}

CFMutableDictionaryRef PutDictionary(const CFMutableDictionaryRef& parent, const char* key) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    CFDictionarySetValue(parent, key, d);
    return d;
}

int Count(int declared, int room) { return std::clamp(declared, 0, room); }

void PutSelectionList(const CFMutableDictionaryRef& parent, const SelectionList& list) {
    CFMutableDictionaryRef d = PutDictionary(parent, "selectionList");
    PutNumber(d, "arraySize", list.ArraySize);
    CFMutableArrayRef entries = CFArrayCreateMutable();
    for (int i = 0; i < Count(list.ArraySize, kMaxSelections); ++i) {
        CFMutableDictionaryRef e = CFDictionaryCreateMutable();
        PutText(e, "id", list.Selection[i].Id);
        PutText(e, "name", list.Selection[i].Name);
        CFArrayAppendValue(entries, e);
    }
    CFDictionarySetValue(d, "selection", entries);
}

void PutStringSelection(const CFMutableDictionaryRef& parent, const char* key, const StringSelectionControl& c) {
    CFMutableDictionaryRef d = PutDictionary(parent, key);
    PutText(d, "value", c.Value);
    PutNumber(d, "listType", c.ListType);
    CFMutableDictionaryRef button = PutDictionary(d, "listButton");
    PutText(button, "id", c.ListButton.Id);
    PutText(button, "name", c.ListButton.Name);
    PutNumber(d, "keyBoardType", c.KeyBoardType);
    PutNumber(d, "min", c.Min);
    PutNumber(d, "max", c.Max);
}

CFMutableDictionaryRef ControlToDictionary(const Control& c) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    PutNumber(d, "name", c.Name);
    PutText(d, "customName", c.CustomName);
    PutText(d, "message", c.Message);
    PutText(d, "id", c.Id);
    PutNumber(d, "usageType", c.UsageType);
    PutNumber(d, "editType", c.EditType);
    PutNumber(d, "type", c.Type);
    switch (c.Type) {
    case kMSControlString: {
        CFMutableDictionaryRef k = PutDictionary(d, "stringControl");
        PutText(k, "value", c.StringControl.Value);
        PutNumber(k, "displayType", c.StringControl.DisplayType);
        PutNumber(k, "keyBoardType", c.StringControl.KeyBoardType);
        PutNumber(k, "min", c.StringControl.Min);
        PutNumber(k, "max", c.StringControl.Max);
        break;
    }
    case kMSControlNumeric: {
        CFMutableDictionaryRef k = PutDictionary(d, "numericControl");
        PutNumber(k, "value", c.NumericControl.Value);
        PutNumber(k, "displayType", c.NumericControl.DisplayType);
        PutNumber(k, "min", c.NumericControl.Min);
        PutNumber(k, "max", c.NumericControl.Max);
        break;
    }
    case kMSControlToggle: {
        CFMutableDictionaryRef k = PutDictionary(d, "toggleControl");
        CFDictionarySetValue(k, "value", CFBooleanCreate(c.ToggleControl.Value));
        PutText(k, "trueButtonName", c.ToggleControl.TrueButtonName);
        PutText(k, "falseButtonName", c.ToggleControl.FalseButtonName);
        break;
    }
    case kMSControlDateAndTime: {
        const DateAndTimeControl& t = c.DateAndTimeControl;
        CFMutableDictionaryRef k = PutDictionary(d, "dateAndTimeControl");
        CFMutableDictionaryRef v = PutDictionary(k, "value");
        PutNumber(v, "year", t.Value.Year);
        PutTextAsNumber(v, "month", t.Value.Month);
        PutTextAsNumber(v, "day", t.Value.Day);
        PutTextAsNumber(v, "hour", t.Value.Hour);
        PutTextAsNumber(v, "minute", t.Value.Minute);
        CFMutableDictionaryRef zone = PutDictionary(v, "timeZone");
        PutTextAsNumber(zone, "hour", t.Value.TimeZone.Hour);
        PutTextAsNumber(zone, "minute", t.Value.TimeZone.Minute);
        PutNumber(k, "displayType", t.DisplayType);
        PutNumber(k, "defaultType", t.DefaultType);
        break;
    }
    case kMSControlText:
        PutText(PutDictionary(d, "textControl"), "value", c.TextControl.Value);
        break;
    case kMSControlStaticSelection: {
        CFMutableDictionaryRef k = PutDictionary(d, "staticSelectionControl");
        PutText(k, "value", c.StaticSelectionControl.Value);
        PutNumber(k, "listType", c.StaticSelectionControl.ListType);
        PutSelectionList(k, c.StaticSelectionControl.SelectionList);
        break;
    }
    case kMSControlStringSelection:
        PutStringSelection(d, "stringSelectionControl", c.StringSelectionControl);
        break;
    case kMSControlSearchString:
        PutStringSelection(d, "searchStringControl", c.SearchStringControl);
        break;
    default:
        break;  // the common keys only
    }
    return d;
}

void PutScreen(const CFMutableDictionaryRef& parent, const Screen& s) {
    CFMutableDictionaryRef d = PutDictionary(parent, "screen");
    PutText(d, "id", s.Id);
    PutText(d, "message", s.Message);
    PutNumber(d, "type", s.Type);
    CFMutableDictionaryRef links = PutDictionary(d, "linkButtonList");
    PutNumber(links, "arraySize", s.LinkButtonList.ArraySize);
    CFMutableArrayRef buttons = CFArrayCreateMutable();
    for (int i = 0; i < Count(s.LinkButtonList.ArraySize, kMaxLinkButtons); ++i) {
        const LinkButton& b = s.LinkButtonList.LinkButton[i];
        CFMutableDictionaryRef e = CFDictionaryCreateMutable();
        PutText(e, "id", b.Id);
        PutText(e, "name", b.Name);
        PutNumber(e, "entry", b.Entry);
        CFArrayAppendValue(buttons, e);
    }
    CFDictionarySetValue(links, "linkButton", buttons);
    CFMutableDictionaryRef auth = PutDictionary(d, "authentication");
    PutText(auth, "title", s.Authentication.Title);
    CFMutableDictionaryRef ext = PutDictionary(auth, "extensionSetting");
    PutText(ext, "id", s.Authentication.ExtensionSetting.Id);
    PutNumber(ext, "type", s.Authentication.ExtensionSetting.Type);
    PutText(ext, "name", s.Authentication.ExtensionSetting.Name);
}

// ---------------------------------------------------------------- reading

CFDictionaryRef GetDictionary(const CFDictionaryRef& d, const char* key) {
    return d ? CFAsDictionary(CFDictionaryGetValue(d, key)) : nullptr;
}

CFArrayRef GetArray(const CFDictionaryRef& d, const char* key) {
    return d ? CFAsArray(CFDictionaryGetValue(d, key)) : nullptr;
}

// A number into a field of its own width (as a C conversion narrows it).
template <class Field>
void GetNumber(const CFDictionaryRef& d, const char* key, Field* field) {
    SInt32 value;
    if (d && CFNumberGetSInt32(CFDictionaryGetValue(d, key), &value)) *field = Field(value);
}

template <size_t N>
void GetText(const CFDictionaryRef& d, const char* key, char (&field)[N], Text kind = Text::UTF8) {
    CFStringRef s = d ? CFAsString(CFDictionaryGetValue(d, key)) : nullptr;
    if (!s) return;
    const std::string& text = s->text;
    if (text.size() >= N || text.find('\0') != std::string::npos) return;
    if (kind == Text::ASCII && std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; }))
        return;
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = 0;
}

// A date or time number back into its text, in decimal ("%d").
template <size_t N>
void GetNumberAsText(const CFDictionaryRef& d, const char* key, char (&field)[N]) {
    SInt32 value;
    if (d && CFNumberGetSInt32(CFDictionaryGetValue(d, key), &value)) std::snprintf(field, N, "%d", int(value));
}

void GetSelectionList(const CFDictionaryRef& parent, SelectionList* list) {
    CFDictionaryRef d = GetDictionary(parent, "selectionList");
    GetNumber(d, "arraySize", &list->ArraySize);
    CFArrayRef entries = GetArray(d, "selection");
    for (int i = 0; i < Count(list->ArraySize, kMaxSelections); ++i) {
        CFDictionaryRef e = entries ? CFAsDictionary(CFArrayGetValueAtIndex(entries, i)) : nullptr;
        GetText(e, "id", list->Selection[i].Id, Text::ASCII);
        GetText(e, "name", list->Selection[i].Name);
    }
}

void GetStringSelection(const CFDictionaryRef& parent, const char* key, StringSelectionControl* c) {
    CFDictionaryRef d = GetDictionary(parent, key);
    GetText(d, "value", c->Value);
    GetNumber(d, "listType", &c->ListType);
    CFDictionaryRef button = GetDictionary(d, "listButton");
    GetText(button, "id", c->ListButton.Id, Text::ASCII);
    GetText(button, "name", c->ListButton.Name);
    GetNumber(d, "keyBoardType", &c->KeyBoardType);
    GetNumber(d, "min", &c->Min);
    GetNumber(d, "max", &c->Max);
}

void ControlFromDictionary(const CFDictionaryRef& d, Control* c) {
    GetNumber(d, "name", &c->Name);
    GetText(d, "customName", c->CustomName);
    GetText(d, "message", c->Message);
    GetText(d, "id", c->Id, Text::ASCII);
    GetNumber(d, "usageType", &c->UsageType);
    GetNumber(d, "editType", &c->EditType);
    GetNumber(d, "type", &c->Type);
    switch (c->Type) {
    case kMSControlString: {
        CFDictionaryRef k = GetDictionary(d, "stringControl");
        GetText(k, "value", c->StringControl.Value);
        GetNumber(k, "displayType", &c->StringControl.DisplayType);
        GetNumber(k, "keyBoardType", &c->StringControl.KeyBoardType);
        GetNumber(k, "min", &c->StringControl.Min);
        GetNumber(k, "max", &c->StringControl.Max);
        break;
    }
    case kMSControlNumeric: {
        CFDictionaryRef k = GetDictionary(d, "numericControl");
        GetNumber(k, "value", &c->NumericControl.Value);
        GetNumber(k, "displayType", &c->NumericControl.DisplayType);
        GetNumber(k, "inputType", &c->NumericControl.InputType);
        GetNumber(k, "min", &c->NumericControl.Min);
        GetNumber(k, "max", &c->NumericControl.Max);
        break;
    }
    case kMSControlToggle: {
        CFDictionaryRef k = GetDictionary(d, "toggleControl");
        c->ToggleControl.Value = k && CFBooleanGetValue(CFDictionaryGetValue(k, "value"));
        GetText(k, "trueButtonName", c->ToggleControl.TrueButtonName);
        GetText(k, "falseButtonName", c->ToggleControl.FalseButtonName);
        break;
    }
    case kMSControlDateAndTime: {
        DateAndTimeControl& t = c->DateAndTimeControl;
        CFDictionaryRef k = GetDictionary(d, "dateAndTimeControl");
        CFDictionaryRef v = GetDictionary(k, "value");
        GetNumber(v, "year", &t.Value.Year);
        GetNumberAsText(v, "month", t.Value.Month);
        GetNumberAsText(v, "day", t.Value.Day);
        GetNumberAsText(v, "hour", t.Value.Hour);
        GetNumberAsText(v, "minute", t.Value.Minute);
        CFDictionaryRef zone = GetDictionary(v, "timeZone");
        GetNumberAsText(zone, "hour", t.Value.TimeZone.Hour);
        GetNumberAsText(zone, "minute", t.Value.TimeZone.Minute);
        GetNumber(k, "displayType", &t.DisplayType);
        GetNumber(k, "defaultType", &t.DefaultType);
        break;
    }
    case kMSControlText:
        GetText(GetDictionary(d, "textControl"), "value", c->TextControl.Value);
        break;
    case kMSControlStaticSelection: {
        CFDictionaryRef k = GetDictionary(d, "staticSelectionControl");
        GetText(k, "value", c->StaticSelectionControl.Value, Text::ASCII);
        GetNumber(k, "listType", &c->StaticSelectionControl.ListType);
        GetSelectionList(k, &c->StaticSelectionControl.SelectionList);
        break;
    }
    case kMSControlStringSelection:
        GetStringSelection(d, "stringSelectionControl", &c->StringSelectionControl);
        break;
    case kMSControlSearchString:
        GetStringSelection(d, "searchStringControl", &c->SearchStringControl);
        break;
    default:
        break;
    }
}

void GetScreen(const CFDictionaryRef& parent, Screen* s) {
    CFDictionaryRef d = GetDictionary(parent, "screen");
    GetText(d, "id", s->Id, Text::ASCII);
    GetText(d, "message", s->Message);
    GetNumber(d, "type", &s->Type);
    CFDictionaryRef links = GetDictionary(d, "linkButtonList");
    GetNumber(links, "arraySize", &s->LinkButtonList.ArraySize);
    CFArrayRef buttons = GetArray(links, "linkButton");
    for (int i = 0; i < Count(s->LinkButtonList.ArraySize, kMaxLinkButtons); ++i) {
        CFDictionaryRef e = buttons ? CFAsDictionary(CFArrayGetValueAtIndex(buttons, i)) : nullptr;
        LinkButton& b = s->LinkButtonList.LinkButton[i];
        GetText(e, "id", b.Id, Text::ASCII);
        GetText(e, "name", b.Name);
        GetNumber(e, "entry", &b.Entry);
    }
    CFDictionaryRef auth = GetDictionary(d, "authentication");
    GetText(auth, "title", s->Authentication.Title);
    CFDictionaryRef ext = GetDictionary(auth, "extensionSetting");
    GetText(ext, "id", s->Authentication.ExtensionSetting.Id, Text::ASCII);
    GetNumber(ext, "type", &s->Authentication.ExtensionSetting.Type);
    GetText(ext, "name", s->Authentication.ExtensionSetting.Name);
}

}  // namespace

SInt32 MyDVGTConvertDataToDict(const MiddleServerSetting* record, CFDictionaryRef* dict) {
    if (!record || !dict) return -1;
    CFMutableDictionaryRef top = CFDictionaryCreateMutable();
    PutText(top, "language", record->Language);
    CFMutableDictionaryRef list = PutDictionary(top, "controlList");
    PutNumber(list, "arraySize", record->ControlList.ArraySize);
    CFMutableArrayRef controls = CFArrayCreateMutable();
    for (int i = 0; i < Count(record->ControlList.ArraySize, kMaxControls); ++i)
        CFArrayAppendValue(controls, ControlToDictionary(record->ControlList.Control[i]));
    CFDictionarySetValue(list, "control", controls);
    PutScreen(top, record->Screen);
    *dict = top;
    return 0;
}

SInt32 MyDVGTConvertDataFromDict(const CFDictionaryRef& dict, MiddleServerSetting* record) {
    if (!dict || !record) return -1;
    GetText(dict, "language", record->Language, Text::ASCII);
    CFDictionaryRef list = GetDictionary(dict, "controlList");
    GetNumber(list, "arraySize", &record->ControlList.ArraySize);
    CFArrayRef controls = GetArray(list, "control");
    for (int i = 0; i < Count(record->ControlList.ArraySize, kMaxControls); ++i) {
        CFDictionaryRef c = controls ? CFAsDictionary(CFArrayGetValueAtIndex(controls, i)) : nullptr;
        if (c) ControlFromDictionary(c, &record->ControlList.Control[i]);
    }
    GetScreen(dict, &record->Screen);
    return 0;
}
