#include "PDEControlToolkit.h"

#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "System/System.h"
#include "UI/UINib.h"

namespace {
inline constexpr UInt32 kSystem103 = 0x1030;

std::u16string Text(ControlRef c) {
    CFStringRef s;
    if (CopyEditTextCFString(c, &s) != 0 || !s) return {};
    return CFStringGetUTF16(s);
}

CFStringRef Make(const std::u16string& s) {
    return CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size());
}
}  // namespace

OSStatus CopyEditTextCFString(ControlRef control, CFStringRef* outText) {
    if (!control || !outText) return kPDEParamErr;
    return GetControlData(control, 0, kControlEditTextCFStringTag, sizeof(CFStringRef), outText, nullptr);
}

OSStatus SetEditTextCFString(ControlRef control, const CFStringRef& text, Boolean redraw) {
    if (!control || !text) return kPDEParamErr;
    OSStatus err = SetControlData(control, 0, kControlEditTextCFStringTag, sizeof(CFStringRef), &text);
    if (err == kPDENoErr && redraw) Draw1Control(control);
    return err;
}

OSStatus GetEditTextSelection(ControlRef control, SInt16* outStart, SInt16* outEnd) {
    if (!control || !outStart || !outEnd) return kPDEParamErr;
    ControlEditTextSelectionRec sel{0, 0};
    OSStatus err = GetControlData(control, 0, kControlEditTextSelectionTag, sizeof(sel), &sel, nullptr);
    if (err == kPDENoErr) *outStart = sel.selStart, *outEnd = sel.selEnd;
    return err;
}

OSStatus SetEditTextSelection(ControlRef control, SInt16 start, SInt16 end) {
    if (!control) return kPDEParamErr;
    ControlEditTextSelectionRec sel{start, end};
    OSStatus err = SetControlData(control, 0, kControlEditTextSelectionTag, sizeof(sel), &sel);
    if (err == kPDENoErr) Draw1Control(control);
    return err;
}

OSStatus GetEditTextCFStringLength(ControlRef control, size_t* outSize) {
    if (!control || !outSize) return kPDEParamErr;
    return GetControlDataSize(control, 0, kControlEditTextCFStringTag, outSize);
}

OSStatus SetStaticTextCFString(ControlRef control, const CFStringRef& text, Boolean redraw) {
    if (!control || !text) return kPDEParamErr;
    OSStatus err = SetControlData(control, 0, kControlStaticTextCFStringTag, sizeof(CFStringRef), &text);
    if (err == kPDENoErr && redraw) Draw1Control(control);
    return err;
}

OSStatus SetEditTextSingleLine(ControlRef control, Boolean singleLine) {
    if (!control) return kPDEParamErr;
    return SetControlData(control, 0, kControlEditTextSingleLineTag, sizeof(singleLine), &singleLine);
}

OSStatus SetEditTextKeyScriptBehavior(ControlRef control, SInt32 behavior) {
    if (!control) return kPDEParamErr;
    return SetControlData(control, 0, kControlEditTextKeyScriptBehaviorTag, sizeof(behavior), &behavior);
}

OSStatus SetEditTextUnicodePostUpdateProc(ControlRef control, EditUnicodePostUpdateProcPtr proc) {
    if (!control) return kPDEParamErr;
    SetControlData(control, 0, kControlEditUnicodeTextPostUpdateProcTag, sizeof(proc), &proc);
    return kPDENoErr;
}

OSStatus SetEditTextValidationProc(ControlRef control, ControlEditTextValidationProcPtr proc) {
    if (!control) return kPDEParamErr;
    SetControlData(control, 0, kControlEditTextValidationProcTag, sizeof(proc), &proc);
    return kPDENoErr;
}

OSStatus CopyEditTextCurSelCFString(ControlRef control, CFStringRef* outText) {
    if (!control || !outText) return kPDEParamErr;
    if (GetSystemVersion() >= kSystem103)
        return GetControlData(control, 0, kControlEditTextInsertCFStringRefTag, sizeof(CFStringRef), outText,
                              nullptr);
    SInt16 a, b;
    OSStatus err = GetEditTextSelection(control, &a, &b);
    if (err) return err;
    std::u16string t = Text(control);
    size_t from = std::min<size_t>(size_t(std::max<SInt16>(a, 0)), t.size());
    size_t to = std::min<size_t>(size_t(std::max<SInt16>(b, a)), t.size());
    *outText = Make(t.substr(from, to - from));
    return kPDENoErr;
}

OSStatus ReplaceEditTextCurSelCFString(ControlRef control, const CFStringRef& text, Boolean redraw) {
    if (!control || !text) return kPDEParamErr;
    if (GetSystemVersion() >= kSystem103) {
        OSStatus err = SetControlData(control, 0, kControlEditTextInsertCFStringRefTag, sizeof(CFStringRef), &text);
        if (err == kPDENoErr && redraw) Draw1Control(control);
        return err;
    }
    SInt16 a, b;
    OSStatus err = GetEditTextSelection(control, &a, &b);
    if (err) return err;
    std::u16string t = Text(control);
    size_t from = std::min<size_t>(size_t(std::max<SInt16>(a, 0)), t.size());
    size_t to = std::min<size_t>(size_t(std::max<SInt16>(b, a)), t.size());
    std::u16string inserted = CFStringGetUTF16(text);
    std::u16string whole = t.substr(0, from) + inserted + t.substr(to);
    err = SetEditTextCFString(control, Make(whole), redraw);
    if (err) return err;
    SInt16 caret = SInt16(std::min<size_t>(from + inserted.size(), 0x7fff));
    ControlEditTextSelectionRec sel{caret, caret};
    return SetControlData(control, 0, kControlEditTextSelectionTag, sizeof(sel), &sel);
}

UInt32 GetSystemVersion() {
    SInt32 v = 0;
    if (Gestalt(FourCC("sysv"), &v) != noErr) return 0;
    return UInt32(v);
}

ControlRef PDEFindPaneControl(WindowRef window, SInt32 controlID) {
    if (!window || controlID == 0) return nullptr;
    ControlID id{PDECoreGetPaneCode(), controlID};
    ControlRef control = nullptr;
    if (GetControlByID(window, &id, &control) != kPDENoErr) return nullptr;
    return control;
}

OSStatus MyCreateWindowFromNib(const CFStringRef& nibName, const CFStringRef& windowName, WindowRef* outWindow) {
    if (!outWindow) return kPDEParamErr;
    *outWindow = nullptr;
    IBNibRef nib = nullptr;
    OSStatus err = CreateNibReferenceWithCFBundle(PDECoreGetBundle(), nibName, &nib);
    if (err) return err;
    err = CreateWindowFromNib(nib, windowName, outWindow);
    DisposeNibReference(nib);
    return err;
}

OSStatus EmbedControlsFromNib(const CFStringRef& nibName, const CFStringRef& windowName, ControlRef target) {
    if (!target) return kPDEParamErr;
    WindowRef window = nullptr;
    OSStatus err = MyCreateWindowFromNib(nibName, windowName, &window);
    if (err) return err;
    ControlRef root = nullptr;
    UInt16 count = 0;
    Rect where{0, 0, 0, 0};
    GetControlBounds(target, &where);
    err = GetRootControl(window, &root);
    if (err == kPDENoErr) err = CountSubControls(root, &count);
    if (err == kPDENoErr) {
        // Embedding takes each control out of the root, so the first one is
        // always the next.
        for (UInt16 i = 0; i < count; ++i) {
            ControlRef sub = nullptr;
            if (GetIndexedSubControl(root, 1, &sub) != kPDENoErr) break;
            Rect r;
            GetControlBounds(sub, &r);
            MoveControl(sub, SInt16(r.left + where.left), SInt16(r.top + where.top));
            EmbedControl(sub, target);
        }
    }
    DisposeWindow(window);
    return err;
}

void AutoAdjustWindowBounds(WindowRef window, WindowRef parent) {
    if (!window) return;
    Rect screen;
    if (parent && IsValidWindowPtr(parent)) GetWindowGreatestAreaDevice(parent, kWindowStructureRgn, nullptr, &screen);
    else GetScreenBounds(GetMainDevice(), &screen);
    Rect s;
    if (GetWindowBounds(window, kWindowStructureRgn, &s) != kPDENoErr) return;
    int width = s.right - s.left, height = s.bottom - s.top;
    int left = screen.left + ((screen.right - screen.left) - width) / 2;
    int top = screen.top + ((screen.bottom - screen.top) - height) / 2;
    top -= top / 3;
    MoveWindowStructure(window, SInt16(left), SInt16(top));
}

void OmitStaticTextWithinBounds(ControlRef control) {
    if (!control) return;
    CFStringRef text;
    if (GetControlData(control, 0, kControlStaticTextCFStringTag, sizeof(text), &text, nullptr) != kPDENoErr ||
        !text)
        return;
    Rect bounds, best;
    GetControlBounds(control, &bounds);
    int height = bounds.bottom - bounds.top;
    if (GetBestControlRect(control, &best, nullptr) != kPDENoErr || best.bottom - best.top <= height) return;
    std::vector<std::u16string> chars = UITextComposedCharacters(CFStringGetUTF16(text));
    for (size_t keep = chars.size(); keep-- > 1;) {
        std::u16string head;
        for (size_t i = 0; i < keep; ++i) head += chars[i];
        CFStringRef shortened = CFStringCreateWithFormat("%@...", Make(head));
        SetStaticTextCFString(control, shortened, false);
        GetBestControlRect(control, &best, nullptr);
        if (best.bottom - best.top <= height) break;
    }
}

namespace {
void ClearAlertWindows(WindowRef alert) {
    for (SInt32 i = 0; i < kPDEMaxContexts; ++i) {
        PDECoreContext* c = PDECoreGetContextByIndex(i);
        if (c && c->alertWindow == alert) c->alertWindow = nullptr;
    }
}

SInt16 ShowAlert(AlertType type, const CFStringRef& message, const CFStringRef& explanation, SInt16 buttonCount,
                 SInt16 defaultButton, const CFStringRef& okText, const CFStringRef& cancelText,
                 const CFStringRef& otherText, Boolean helpButton, PMPrintSession session, ModalFilterUPP filter) {
    AlertStdCFStringAlertParamRec param;
    GetStandardAlertDefaultParams(&param, kStdCFStringAlertVersionOne);
    param.movable = true;
    param.helpButton = helpButton;
    param.defaultText = (okText && !CFStringUTF8(okText).empty()) ? okText : kUIAlertDefaultText;
    if (buttonCount >= 2)
        param.cancelText = (cancelText && !CFStringUTF8(cancelText).empty()) ? cancelText : kUIAlertDefaultText;
    if (buttonCount >= 3)
        param.otherText = (otherText && !CFStringUTF8(otherText).empty()) ? otherText : kUIAlertDefaultText;
    param.defaultButton = defaultButton;
    if (buttonCount >= 2 && defaultButton != kAlertStdAlertCancelButton) param.cancelButton = kAlertStdAlertCancelButton;
    DialogRef alert = nullptr;
    if (CreateStandardAlert(type, message ? message : CFSTR(""), explanation, &param, &alert) != kPDENoErr) return 0;
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (context) context->alertWindow = GetDialogWindow(alert);
    DialogItemIndex item = 0;
    RunStandardAlert(alert, filter, &item);
    // The filters clear the field for items 1 and 2; an alert that ended
    // otherwise must not leave a disposed window behind.
    ClearAlertWindows(alert);
    return item;
}

Boolean EndWith(DialogRef dialog, DialogItemIndex item, DialogItemIndex* itemHit) {
    ControlRef button = nullptr;
    if (GetDialogItemAsControl(dialog, item, &button) == kPDENoErr) {
        HiliteControl(button, kControlButtonPart);
        UInt32 ticks;
        Delay(30, &ticks);
        HiliteControl(button, kControlNoPart);
    }
    *itemHit = item;
    ClearAlertWindows(GetDialogWindow(dialog));
    return true;
}
}  // namespace

Boolean MyAlertFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit) {
    Boolean handled = UIStandardModalFilter(dialog, event, itemHit);
    if (handled && (*itemHit == 1 || *itemHit == 2)) ClearAlertWindows(GetDialogWindow(dialog));
    return handled;
}

Boolean MyAlertFilterForActEvt(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit) {
    if (!event || !itemHit) return false;
    if (event->what == keyDown || event->what == autoKey) {
        uint8_t ch = uint8_t(event->message & 0xff);
        if (ch == 13 || ch == 3) return EndWith(dialog, 1, itemHit);
        if (ch == 27 || (ch == 46 && (event->modifiers & cmdKey))) return EndWith(dialog, 2, itemHit);
        return false;
    }
    if (event->what == activateEvt) {
        for (SInt32 i = 0; i < kPDEMaxContexts; ++i) {
            PDECoreContext* c = PDECoreGetContextByIndex(i);
            if (c && c->alertWindow == GetDialogWindow(dialog)) {
                if (PDECoreIsUserPListUpdated(c->session)) return EndWith(dialog, 2, itemHit);
                break;
            }
        }
        return false;
    }
    return false;
}

SInt16 MyShowAlertArgument(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                           SInt16 buttonCount, SInt16 defaultButton, const CFStringRef& okText,
                           const CFStringRef& cancelText, const CFStringRef& otherText, Boolean helpButton,
                           PMPrintSession session) {
    return ShowAlert(type, message, explanation, buttonCount, defaultButton, okText, cancelText, otherText,
                     helpButton, session, MyAlertFilter);
}

SInt16 MyShowAlertForActEvtArgument(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                                    SInt16 buttonCount, SInt16 defaultButton, const CFStringRef& okText,
                                    const CFStringRef& cancelText, const CFStringRef& otherText, Boolean helpButton,
                                    PMPrintSession session) {
    return ShowAlert(type, message, explanation, buttonCount, defaultButton, okText, cancelText, otherText,
                     helpButton, session, MyAlertFilterForActEvt);
}

WindowRef WaitMessageStart(WindowRef parent) {
    SetThemeCursor(kThemeWatchCursor);
    WindowRef window = nullptr;
    if (MyCreateWindowFromNib(CFSTR("Core"), CFSTR("Wait"), &window) != kPDENoErr || !window) return nullptr;
    ControlID id{kPDECoreControlSignature, 5300};
    ControlRef text = nullptr;
    if (GetControlByID(window, &id, &text) == kPDENoErr)
        SetStaticTextCFString(text, CFBundleCopyLocalizedString(PDECoreGetBundle(), "WaitMessage", "Core"), false);
    AutoAdjustWindowBounds(window, parent);
    ShowWindow(window);
    BringToFront(window);
    SelectWindow(window);
    return window;
}

void WaitMessageEnd(WindowRef window) {
    if (window) DisposeWindow(window);
    SetThemeCursor(kThemeArrowCursor);
}

CGRect MyGetControlCGRect(WindowRef window, ControlRef control) {
    Rect port{0, 0, 0, 0}, r{0, 0, 0, 0};
    GetWindowPortBounds(window, &port);
    GetControlBounds(control, &r);
    return CGRectMake(r.left, port.bottom - r.bottom, r.right - r.left, r.bottom - r.top);
}

OSStatus MyRegisterIconRefFromURL(OSType creator, OSType type, const CFURLRef& url, IconRef* outIcon) {
    if (!outIcon) return kPDEParamErr;
    *outIcon = nullptr;
    std::optional<std::string> path = CFURLGetFileSystemPath(url);
    if (!path) return kPDEParamErr;
    return RegisterIconRefFromIconFile(creator, type, *path, outIcon);
}

void MyUnregisterIconRef(OSType creator, OSType type, IconRef icon) {
    UInt16 before = 0, after = 0;
    GetIconRefOwners(icon, &before);
    UnregisterIconRef(creator, type);
    GetIconRefOwners(icon, &after);
    if (UIIsValidIconRef(icon) && after == before) ReleaseIconRef(icon);
    ReleaseIconRef(icon);
}

OSStatus PDECoreSetIconArgument(const CFStringRef& fileName, ControlRef control, OSType type,
                                PMPrintSession /*session*/) {
    CFStringRef path = CFStringCreateWithFormat("%@/%@", PDECoreCopyIconDirectoryPathString(), fileName);
    IconRef icon = nullptr;
    OSStatus result = -1;
    if (MyRegisterIconRefFromURL(PDECoreGetPaneCode(), type, CFURLCreateWithFileSystemPath(CFStringUTF8(path), false),
                                 &icon) == kPDENoErr) {
        ControlButtonContentInfo info{kControlContentIconRef, icon, nullptr};
        result = SetControlData(control, 0, kControlIconContentTag, sizeof info, &info);
        if (result == kPDENoErr) {
            ShowControl(control);
            Draw1Control(control);
        }
        MyUnregisterIconRef(PDECoreGetPaneCode(), type, icon);
    }
    ShowControl(control);
    return result;
}

OSStatus PDECoreSetIconSystemArgument(ControlRef control, OSType systemType) {
    IconRef icon = nullptr;
    OSStatus err = GetIconRef(kOnSystemDisk, kSystemIconsCreator, systemType, &icon);
    if (err) return err;
    ControlButtonContentInfo info{kControlContentIconRef, icon, nullptr};
    SetControlData(control, 0, kControlIconContentTag, sizeof info, &info);
    ReleaseIconRef(icon);
    return err;
}

CGImageRef MyCreateImageFromURL(const CFURLRef& url) {
    std::optional<std::string> path = CFURLGetFileSystemPath(url);
    return path ? UICreateImageFromFile(*path) : nullptr;
}

OSStatus MyDrawImageFileToContext(CGContextRef context, CGRect rect, const CFURLRef& url) {
    CGImageRef image = MyCreateImageFromURL(url);
    if (image) {
        CGContextDrawImage(context, rect, image);
        CGImageRelease(image);
    }
    return kPDENoErr;
}
