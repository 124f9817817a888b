#include "PDEControlEventBridge.h"

#include "PDEControlToolkit.h"
#include "PDEEditTextAccess.h"
#include "PDEPageNumList.h"

#include <algorithm>
#include <new>
#include <set>
#include <vector>

namespace {

constexpr UniChar kKeyDelete = 127;
constexpr UniChar kKeyBackspace = 8;
constexpr UniChar kYenSign = 0x00A5;
constexpr size_t kMaxKeyTextBytes = 16;
constexpr SInt16 kScriptJapanese = 1;
constexpr SInt16 kLanguageJapanese = 11;

// Edit-text handler data still alive: a change callback may dispose the
// handlers (closing the dialog) while a step of the handler is running.
std::set<const EtxControlData*>& LiveEtx() {
    static std::set<const EtxControlData*> live;
    return live;
}
bool IsLive(const EtxControlData* d) { return d && LiveEtx().count(d) != 0; }

EventRef NewBridgeEvent(UInt32 kind, ControlRef control) {
    EventRef e = nullptr;
    if (CreateEvent(nullptr, kPDEBridgeEventClass, kind, 0, 0, &e) != 0 || !e) return nullptr;
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof(control), &control);
    return e;
}

// Sends a bridge event of that kind to the control; -9874 when it could
// not be made.
OSStatus SendBridgeEvent(UInt32 kind, ControlRef control, EventRef keyEvent) {
    EventRef e = NewBridgeEvent(kind, control);
    if (!e) return kPDEEventNotHandled;
    if (keyEvent) SetEventParameter(e, kPDEBridgeParamEvent, typeEventRef, sizeof(keyEvent), &keyEvent);
    OSStatus r = kPDEEventNotHandled;
    if (EventTargetRef target = GetControlEventTarget(control)) r = SendEventToEventTarget(e, target);
    ReleaseEvent(e);
    return r;
}

// The Unicode text of a text-input event, at most maxBytes bytes.
std::vector<UniChar> EventText(EventRef event, size_t maxBytes) {
    size_t size = 0;
    if (!event || GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &size,
                                    nullptr) != 0)
        return {};
    size = std::min(size, maxBytes) / 2;
    std::vector<UniChar> text(size);
    if (size == 0) return text;
    size_t got = 0;
    GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, size * 2, &got, text.data());
    return text;
}

SInt16 InsertionPoint(ControlRef control) {
    SInt16 start = 0, end = 0;
    if (GetEditTextSelection(control, &start, &end) != 0) return 0;
    return start;
}

// The width limit: MaxLength, one more for a signed field when its text (or
// what comes in) begins with '-'.
SInt32 WidthLimit(const EtxControlData* d, bool minusComing) {
    SInt32 limit = d->textInfo.MaxLength;
    if (d->textInfo.TextType == kTextTypeSInDigit &&
        (minusComing || MyGetEditTextUInt32CodeAtIndex(d->control) == UniChar32('-')))
        ++limit;
    return limit;
}

// Reports a change to the record's owner.  The handler data may be gone
// when this returns.
void Report(EtxControlData* d, EventRef event) {
    d->changed = false;
    PDEControlChangedRelay relay = d->relay;
    PDEControlData* record = d->record;
    ControlRef control = d->control;
    if (relay) relay(control, event, record);
}

// 'OsHp' 1 for an edit text: 0 refuses the key.
OSStatus KeyFilter(EtxControlData* d, EventRef bridge) {
    EventRef keyEvent = nullptr;
    GetEventParameter(bridge, kPDEBridgeParamEvent, typeEventRef, nullptr, sizeof(keyEvent), nullptr, &keyEvent);
    std::vector<UniChar> text = EventText(keyEvent, kMaxKeyTextBytes);
    if (text.empty()) return kPDEEventNotHandled;
    const CFIndex units = CFIndex(text.size());
    UniChar32 code = UCFindComposedCharAtIndex(text.data(), units, 0, nullptr);
    if (code == 0) code = text[0];
    const TextInfo* rule = &d->textInfo;
    const SInt16 type = rule->TextType;
    ControlRef control = d->control;
    if (UnicodeIsControl(code)) {
        if (code == kKeyDelete || code == kKeyBackspace) d->changed = true;
    } else {
        bool refuse = false;
        if (type == kTextTypeChapter || type == kTextTypePageNum || type == kTextTypePageNum2) {
            CFStringRef current;
            CopyEditTextCFString(control, &current);
            refuse = !PageNumKeyFilterEx(code, rule, current ? current : CFSTR(""), InsertionPoint(control));
        } else if (type == kTextTypeSInDigit) {
            refuse = !UnicodeKeyFilterWithTextInfo(code, rule) || (code == '-' && InsertionPoint(control) != 0);
        } else if (units == 1) {
            refuse = !UnicodeKeyFilterWithTextInfo(code, rule);
        } else {
            refuse = !MyCheckUniCharString(text.data(), units, rule, nullptr);
        }
        if (refuse) return kPDENoErr;
        SInt32 limit = WidthLimit(d, code == '-');
        if (limit > 0 && MyGetEditTextByteSize(control) + MyGetUnicodeTextByteSize(text.data(), units) > limit)
            return kPDENoErr;
        d->changed = true;
    }
    d->pendingLength = SInt32(text.size() * 2);
    return kPDEEventNotHandled;
}

OSStatus InlineInput(EtxControlData* d, EventHandlerCallRef next, EventRef event) {
    SInt32 fixed = 0;
    GetEventParameter(event, kEventParamTextInputSendFixLen, typeLongInteger, nullptr, sizeof fixed, nullptr, &fixed);
    if (fixed == 0) return kPDEEventNotHandled;
    ScriptLanguageRecord sl{0, 0};
    GetEventParameter(event, kEventParamTextInputSendSLRec, typeIntlWritingCode, nullptr, sizeof sl, nullptr, &sl);
    std::vector<UniChar> text = EventText(event, kMaxKeyTextBytes);
    if (d->inlineCount == 0 && sl.fScript == kScriptJapanese && sl.fLanguage == kLanguageJapanese && !text.empty() &&
        text[0] == kYenSign) {
        // The Japanese input method sends the yen key as inline input:
        // treat it as a typed key.
        OSStatus r = EtxHandleUnicodeForKeyEvent(d, next, event);
        if (IsLive(d)) {
            d->pendingLength = 0;
            d->inputScript = 0;
            ++d->inlineCount;
        }
        return r;
    }
    d->pendingLength = std::max<SInt32>(fixed, 0);
    d->inputScript = sl.fScript;
    ++d->inlineCount;
    return kPDEEventNotHandled;
}

void EnabledStateChanged(ControlRef control) {
    bool enabled = IsControlEnabled(control);
    ControlFontStyleRec style{};
    GetControlFontStyle(control, &style);
    style.flags = SInt16(style.flags | kControlUseForeColorMask);
    RGBColor colour{0, 0, 0};
    if (GetThemeTextColor(enabled ? kThemeTextColorDialogActive : kThemeTextColorDialogInactive, 32, true,
                          &colour) != 0) {
        colour = enabled ? RGBColor{0, 0, 0} : RGBColor{0x8080, 0x8080, 0x8080};
    }
    style.foreColor = colour;
    SetControlFontStyle(control, &style);
}

}  // namespace

// ---------------------------------------------------------------- buttons

OSStatus BtnControlPrepareControl(BtnControlData* data, ControlRef control, OSType kind, PDEControlChangedRelay relay,
                                  PDEControlData* record) {
    if (!data) return kPDEParamErr;
    data->control = control;
    data->kind = kind;
    data->relay = relay;
    data->record = record;
    if (kind == kControlKindLittleArrows) {
        data->actionUPP = BtnLittleArrowAction;
        SetControlAction(control, data->actionUPP);
        SetControlProperty(control, kPDEBridgePropertyCreator, kPDEBridgePropertyTag, sizeof(data), &data);
        return kPDENoErr;
    }
    static constexpr EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
    data->handler = ScopedEventHandler(GetControlEventTarget(control), BtnControlMainEvent, kHit, data);
    return kPDENoErr;
}

void BtnControlDisposeControl(BtnControlData* data) {
    if (!data) return;
    data->handler.reset();
    if (data->actionUPP && UIIsValidControl(data->control)) {
        if (GetControlAction(data->control) == data->actionUPP) SetControlAction(data->control, nullptr);
        RemoveControlProperty(data->control, kPDEBridgePropertyCreator, kPDEBridgePropertyTag);
    }
    data->actionUPP = nullptr;
}

void BtnControlDeleteData(BtnControlData* data) {
    if (!data) return;
    if (data->control) BtnControlDisposeControl(data);
    delete data;
}

OSStatus BtnControlMainEvent(EventHandlerCallRef, EventRef event, void* userData) {
    auto* data = static_cast<BtnControlData*>(userData);
    if (!data || GetEventClass(event) != kEventClassControl || GetEventKind(event) != kEventControlHit)
        return kPDEEventNotHandled;
    ControlRef control = nullptr;
    if (GetEventParameter(event, kEventParamDirectObject, typeControlRef, nullptr, sizeof control, nullptr,
                          &control) == 0 &&
        control && data->relay)
        data->relay(control, event, data->record);
    return kPDEEventNotHandled;
}

void BtnLittleArrowAction(ControlRef control, ControlPartCode part) {
    BtnControlData* data = nullptr;
    UInt32 size = 0;
    if (GetControlProperty(control, kPDEBridgePropertyCreator, kPDEBridgePropertyTag, sizeof(data), &size, &data) !=
            0 ||
        size != sizeof(data) || !data)
        return;
    SInt32 value = GetControl32BitValue(control);
    SetControl32BitValue(control, part == kControlUpButtonPart ? value + 1 : value - 1);
    EventRef e = NewBridgeEvent(kPDEBridgeKeyFilter, control);
    if (!e) return;
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof(part), &part);
    if (data->relay) data->relay(control, e, data->record);
    ReleaseEvent(e);
}

// ---------------------------------------------------------------- edit texts

Boolean EtxControlCreateData(EtxControlData** outData, const TextInfo* rule) {
    if (!outData) return false;
    auto* d = new (std::nothrow) EtxControlData;
    *outData = d;
    if (!d) return false;
    if (rule) CopyTextInfo(rule, &d->textInfo);
    LiveEtx().insert(d);
    return true;
}

OSStatus EtxControlPrepareControl(EtxControlData* data, ControlRef control, SInt32, PDEControlChangedRelay relay,
                                  PDEControlData* record) {
    if (!data) return kPDEParamErr;
    data->control = control;
    data->relay = relay;
    data->record = record;
    SetEditTextSingleLine(control, true);
    SInt16 type = data->textInfo.TextType;
    if (type >= kTextTypeDigit && type <= kTextTypePageNum2)
        SetEditTextKeyScriptBehavior(control, kControlKeyScriptBehaviorRequireRoman);
    static const EventTypeSpec kEventTypes[] = {
        {kEventClassKeyboard, kEventRawKeyDown},
        {kEventClassKeyboard, kEventRawKeyRepeat},
        {kEventClassCommand, kEventCommandProcess},
        {kEventClassControl, kEventControlSetFocusPart},
        {kEventClassTextInput, kEventTextInputUpdateActiveInputArea},
        {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent},
        {kEventClassControl, kEventControlEnabledStateChanged},
        {kPDEBridgeEventClass, kPDEBridgeKeyFilter},
        {kPDEBridgeEventClass, kPDEBridgeKeyInserted},
        {kPDEBridgeEventClass, kPDEBridgePasted},
        {kPDEBridgeEventClass, kPDEBridgeInlineCommitted},
    };
    data->handler = ScopedEventHandler(GetControlEventTarget(control), EtxControlMainEvent, kEventTypes, data);
    data->postUpdateProc = EtxControlUnicodePostUpdate;
    data->validationProc = EtxControlTextValidaton;
    SetEditTextUnicodePostUpdateProc(control, data->postUpdateProc);
    SetEditTextValidationProc(control, data->validationProc);
    return kPDENoErr;
}

void EtxControlDisposeControl(EtxControlData* data) {
    if (!data) return;
    data->handler.reset();
    if (UIIsValidControl(data->control)) {
        if (data->postUpdateProc) SetEditTextUnicodePostUpdateProc(data->control, nullptr);
        if (data->validationProc) SetEditTextValidationProc(data->control, nullptr);
    }
    data->postUpdateProc = nullptr;
    data->validationProc = nullptr;
}

void EtxControlDeleteData(EtxControlData* data) {
    if (!data) return;
    if (data->control) EtxControlDisposeControl(data);
    ClearTextInfo(&data->textInfo);
    LiveEtx().erase(data);
    delete data;
}

OSStatus EtxHandleUnicodeForKeyEvent(EtxControlData* data, EventHandlerCallRef next, EventRef event) {
    ControlRef control = data->control;
    OSStatus filter = SendBridgeEvent(kPDEBridgeKeyFilter, control, event);
    if (filter == kPDENoErr) return kPDENoErr;  // refused: nothing is inserted
    CallNextEventHandler(next, event);
    if (UIIsValidControl(control)) SendBridgeEvent(kPDEBridgeKeyInserted, control, event);
    return kPDENoErr;
}

OSStatus EtxHandleHICommandPaste(EtxControlData* d) {
    ScrapRef scrap = nullptr;
    long size = 0;
    if (GetCurrentScrap(&scrap) != 0 || GetScrapFlavorSize(scrap, kScrapFlavorTypeUnicode, &size) != 0 || size <= 0)
        return kPDEEventNotHandled;
    std::vector<UniChar> text(size_t(size) / 2);
    long got = long(text.size() * 2);
    if (text.empty() || GetScrapFlavorData(scrap, kScrapFlavorTypeUnicode, &got, text.data()) != 0)
        return kPDEEventNotHandled;
    text.resize(std::min(text.size(), size_t(std::max<long>(got, 0)) / 2));
    if (text.empty()) return kPDEEventNotHandled;
    ControlRef control = d->control;
    const bool minus = text[0] == '-';
    const SInt32 limit = WidthLimit(d, minus);
    if (d->textInfo.MaxLength > 0 &&
        MyGetEditTextByteSize(control) + MyGetUnicodeTextByteSize(text.data(), CFIndex(text.size())) > limit) {
        d->pasteLength = 0;
        return kPDENoErr;
    }
    if (d->textInfo.TextType == kTextTypeSInDigit && minus &&
        (InsertionPoint(control) != 0 || MyGetEditTextUInt32CodeAtIndex(control) == UniChar32('-'))) {
        d->pasteLength = 0;
        return kPDENoErr;
    }
    d->pasteLength = SInt32(text.size() * 2);
    return kPDEEventNotHandled;
}

Boolean EtxControlValidateText(EtxControlData* d, CFIndex count) {
    ControlRef control = d->control;
    SInt16 point = InsertionPoint(control);
    CFIndex k = std::min<CFIndex>(count, point);
    if (k <= 0) return false;
    SetEditTextSelection(control, SInt16(point - k), point);
    CFStringRef inserted;
    if (CopyEditTextCurSelCFString(control, &inserted) != 0 || !inserted) {
        SetEditTextSelection(control, point, point);
        return false;
    }
    SInt32 allowed = -1;
    if (d->textInfo.MaxLength > 0) {
        SInt32 limit = WidthLimit(d, false);
        allowed = std::max<SInt32>(0, limit - MyGetEditTextByteSize(control));
    }
    bool changed = MyValidateCFString(&inserted, &d->textInfo, allowed);
    SInt16 end = point;
    if (changed) {
        ReplaceEditTextCurSelCFString(control, inserted ? inserted : CFSTR(""), true);
        end = SInt16(point - k + CFStringGetLength(inserted));
    }
    SetEditTextSelection(control, end, end);
    return changed;
}

void EtxControlTextValidaton(ControlRef control) { SendBridgeEvent(kPDEBridgePasted, control, nullptr); }

Boolean EtxControlUnicodePostUpdate(const std::u16string&, UniCharArrayOffset, UniCharArrayOffset, void* control) {
    SendBridgeEvent(kPDEBridgeInlineCommitted, static_cast<ControlRef>(control), nullptr);
    return true;
}

OSStatus EtxControlMainEvent(EventHandlerCallRef next, EventRef event, void* userData) {
    auto* d = static_cast<EtxControlData*>(userData);
    if (!IsLive(d)) return kPDEEventNotHandled;
    const UInt32 cls = GetEventClass(event), kind = GetEventKind(event);
    if (cls == kEventClassTextInput && kind == kEventTextInputUnicodeForKeyEvent)
        return EtxHandleUnicodeForKeyEvent(d, next, event);
    if (cls == kEventClassTextInput && kind == kEventTextInputUpdateActiveInputArea)
        return InlineInput(d, next, event);
    if (cls == kPDEBridgeEventClass) {
        switch (kind) {
        case kPDEBridgeKeyFilter: return KeyFilter(d, event);
        case kPDEBridgeKeyInserted:
            if (d->pendingLength == 0) {
                if (d->changed) Report(d, event);
            } else {
                CFIndex units = d->pendingLength / 2;
                d->pendingLength = 0;
                d->inputScript = 0;
                d->inlineCount = 0;
                EtxControlValidateText(d, units);
                Report(d, event);
            }
            return kPDENoErr;
        case kPDEBridgePasted:
            if (d->pasteLength != 0) {
                CFIndex units = d->pasteLength / 2;
                d->pasteLength = 0;
                EtxControlValidateText(d, units);
                Report(d, event);
            }
            return kPDENoErr;
        case kPDEBridgeInlineCommitted:
            if (d->pendingLength != 0) {
                CFIndex units = d->pendingLength / 2;
                d->pendingLength = 0;
                d->inputScript = 0;
                d->inlineCount = 0;
                EtxControlValidateText(d, units);
                Report(d, event);
            }
            return kPDENoErr;
        default: return kPDEEventNotHandled;
        }
    }
    if (cls == kEventClassCommand && kind == kEventCommandProcess) {
        if (UIGetEventCommand(event) == kHICommandPaste) return EtxHandleHICommandPaste(d);
        return kPDEEventNotHandled;
    }
    if (cls == kEventClassKeyboard && (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat)) {
        char ch = 0;
        UInt32 modifiers = 0;
        GetEventParameter(event, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &ch);
        GetEventParameter(event, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof modifiers, nullptr, &modifiers);
        if (ch == 'v' && (modifiers & cmdKey)) return EtxHandleHICommandPaste(d);
        return kPDEEventNotHandled;
    }
    if (cls == kEventClassControl && kind == kEventControlSetFocusPart) {
        d->changed = false;
        return kPDEEventNotHandled;
    }
    if (cls == kEventClassControl && kind == kEventControlEnabledStateChanged) {
        EnabledStateChanged(d->control);
        return kPDEEventNotHandled;
    }
    return kPDEEventNotHandled;
}

// ---------------------------------------------------------------- list controls

OSStatus DBSendItemDataEventCallback(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                     DataBrowserItemDataRef itemData, Boolean setValue) {
    EventRef e = nullptr;
    if (CreateEvent(nullptr, kPDEBridgeEventClass, kPDEBridgeItemData, 0, 0, &e) != 0 || !e) return kPDENoErr;
    PDEDBItemDataRecord record{browser, item, property, itemData, setValue};
    SetEventParameter(e, kEventParamControlRef, typeControlRef, sizeof(browser), &browser);
    SetEventParameter(e, kEventParamDirectObject, kPDEBridgeTypeItemData, sizeof(record), &record);
    OSStatus answer = kPDENoErr;
    if (EventTargetRef target = GetControlEventTarget(browser)) {
        SendEventToEventTarget(e, target);
        GetEventParameter(e, kPDEBridgeParamAnswer, typeSInt32, nullptr, sizeof answer, nullptr, &answer);
    }
    ReleaseEvent(e);
    return answer;
}

void DBSendNotificationEventCallback(ControlRef browser, DataBrowserItemID item, DataBrowserItemNotification message) {
    EventRef e = nullptr;
    if (CreateEvent(nullptr, kPDEBridgeEventClass, kPDEBridgeNotification, 0, 0, &e) != 0 || !e) return;
    PDEDBNotificationRecord record{browser, item, message};
    SetEventParameter(e, kEventParamControlRef, typeControlRef, sizeof(browser), &browser);
    SetEventParameter(e, kEventParamDirectObject, kPDEBridgeTypeNotification, sizeof(record), &record);
    if (EventTargetRef target = GetControlEventTarget(browser)) SendEventToEventTarget(e, target);
    ReleaseEvent(e);
}
