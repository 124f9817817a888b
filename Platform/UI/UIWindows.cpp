// Windows, their order, focus, default and cancel buttons, screens and the
// deferred disposal of windows and controls.
#include "UI/UIInternal.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {
std::vector<WindowRef> gWindows;  // live windows, frontmost first
std::unordered_set<const OpaqueControlRef*> gLiveControls;
std::vector<WindowRef> gDeferredWindows;
std::vector<std::unique_ptr<OpaqueControlRef>> gDeferredControls;
struct OpaqueScreenImpl {
} gMainScreen;

bool HasTitleBar(WindowClass c) { return c != kPlainWindowClass; }

void SendWindowEvent(WindowRef w, UInt32 kind) {
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassWindow, kind, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeWindowRef, sizeof(w), &w);
    SendEventToEventTarget(e, &w->target);
    ReleaseEvent(e);
}

void Unregister(ControlRef c) { gLiveControls.erase(c); }
}  // namespace

namespace uiimpl {
bool LiveWindow(WindowRef w) {
    return w && std::find(gWindows.begin(), gWindows.end(), w) != gWindows.end() && !w->disposed;
}
bool LiveControl(ControlRef c) { return c && gLiveControls.count(c) && !c->disposed; }

void ForEachDescendant(ControlRef c, const std::function<void(ControlRef)>& f) {
    for (ControlRef k : std::vector<ControlRef>(c->children)) {
        f(k);
        ForEachDescendant(k, f);
    }
}

OpaqueControlRef* NewControl(WindowRef w, OSType kind, const Rect& bounds) {
    auto c = std::make_unique<OpaqueControlRef>();
    c->kind = kind;
    c->bounds = bounds;
    c->window = w;
    c->target.kind = OpaqueEventTargetRef::Control;
    c->target.control = c.get();
    c->target.window = w;
    OpaqueControlRef* raw = c.get();
    gLiveControls.insert(raw);
    if (kind == kControlKindRoot) {
        w->root = std::move(c);
    } else {
        w->controls.push_back(std::move(c));
        raw->parent = w->root.get();
        w->root->children.push_back(raw);
    }
    NoteControlTreeChanged(w);
    return raw;
}

void NoteControlTreeChanged(WindowRef w) {
    if (w) ++w->treeVersion;
}

void SetControlIDOf(ControlRef c, const ControlID& id) {
    c->cid = id;
    NoteControlTreeChanged(c->window);
}

void DeferFree(WindowRef w) { gDeferredWindows.push_back(w); }
void DeferFree(std::unique_ptr<OpaqueControlRef> c) { gDeferredControls.push_back(std::move(c)); }

void FreeDeferred() {
    std::vector<WindowRef> ws;
    ws.swap(gDeferredWindows);
    for (WindowRef w : ws) {
        for (auto& c : w->controls) {
            DisposeMenu(c->menu);
            c->menu = nullptr;
            ReleaseContent(c.get());
        }
        delete w;
    }
    for (auto& c : gDeferredControls) {
        DisposeMenu(c->menu);
        c->menu = nullptr;
        ReleaseContent(c.get());
    }
    gDeferredControls.clear();
}
}  // namespace uiimpl

using namespace uiimpl;

OSStatus CreateNewWindow(WindowClass windowClass, UInt32, const Rect* contentBounds, WindowRef* outWindow) {
    if (!contentBounds || !outWindow) return kUIParamErr;
    auto* w = new OpaqueWindowPtr;
    w->windowClass = windowClass;
    w->content = *contentBounds;
    w->target.kind = OpaqueEventTargetRef::Window;
    w->target.window = w;
    NewControl(w, kControlKindRoot,
               Rect{0, 0, SInt16(contentBounds->bottom - contentBounds->top),
                    SInt16(contentBounds->right - contentBounds->left)});
    gWindows.push_back(w);  // new windows start hidden, behind the others
    *outWindow = w;
    return kUINoErr;
}

void DisposeWindow(WindowRef window) {
    if (!LiveWindow(window)) return;
    window->visible = false;
    window->disposed = true;
    gWindows.erase(std::find(gWindows.begin(), gWindows.end(), window));
    DetachTarget(&window->target);
    Unregister(window->root.get());
    DetachTarget(&window->root->target);
    for (auto& c : window->controls) {
        c->disposed = true;
        Unregister(c.get());
        DetachTarget(&c->target);
    }
    DeferFree(window);
    if (UIDispatchDepth() == 0) FreeDeferred();
}

bool IsValidWindowPtr(WindowRef window) { return LiveWindow(window); }

WindowClass GetWindowClass(WindowRef window) { return LiveWindow(window) ? window->windowClass : WindowClass(0); }

OSStatus HIWindowChangeClass(WindowRef window, WindowClass newClass) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    // The content stays where it is; the structure follows the class.
    window->windowClass = newClass;
    return kUINoErr;
}

OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* outBounds) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outBounds) return kUIParamErr;
    *outBounds = window->content;
    if (region == kWindowStructureRgn && HasTitleBar(window->windowClass)) outBounds->top -= kUITitleBarHeight;
    return kUINoErr;
}

OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect* bounds) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!bounds) return kUIParamErr;
    window->content = *bounds;
    if (region == kWindowStructureRgn && HasTitleBar(window->windowClass)) window->content.top += kUITitleBarHeight;
    window->root->bounds = Rect{0, 0, SInt16(window->content.bottom - window->content.top),
                                SInt16(window->content.right - window->content.left)};
    return kUINoErr;
}

OSStatus MoveWindowStructure(WindowRef window, SInt16 h, SInt16 v) {
    Rect s;
    OSStatus err = GetWindowBounds(window, kWindowStructureRgn, &s);
    if (err) return err;
    SInt16 dh = SInt16(h - s.left), dv = SInt16(v - s.top);
    window->content.left += dh, window->content.right += dh;
    window->content.top += dv, window->content.bottom += dv;
    return kUINoErr;
}

void MoveWindow(WindowRef window, SInt16 h, SInt16 v, bool) {
    if (!LiveWindow(window)) return;
    SInt16 width = SInt16(window->content.right - window->content.left);
    SInt16 height = SInt16(window->content.bottom - window->content.top);
    window->content = Rect{v, h, SInt16(v + height), SInt16(h + width)};
}

void SizeWindow(WindowRef window, SInt16 width, SInt16 height, bool) {
    if (!LiveWindow(window)) return;
    window->content.right = SInt16(window->content.left + width);
    window->content.bottom = SInt16(window->content.top + height);
    window->root->bounds = Rect{0, 0, height, width};
}

OSStatus GetWindowPortBounds(WindowRef window, Rect* outBounds) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outBounds) return kUIParamErr;
    *outBounds = Rect{0, 0, SInt16(window->content.bottom - window->content.top),
                      SInt16(window->content.right - window->content.left)};
    return kUINoErr;
}

void ShowWindow(WindowRef window) {
    if (!LiveWindow(window) || window->visible) return;
    window->visible = true;
    SendWindowEvent(window, kEventWindowShown);
}

void HideWindow(WindowRef window) {
    if (!LiveWindow(window) || !window->visible) return;
    SendWindowEvent(window, kEventWindowHiding);
    if (!LiveWindow(window)) return;
    window->visible = false;
    SendWindowEvent(window, kEventWindowHidden);
}

bool IsWindowVisible(WindowRef window) { return LiveWindow(window) && window->visible; }

void BringToFront(WindowRef window) {
    if (!LiveWindow(window)) return;
    gWindows.erase(std::find(gWindows.begin(), gWindows.end(), window));
    gWindows.insert(gWindows.begin(), window);
}

void SelectWindow(WindowRef window) {
    if (!LiveWindow(window)) return;
    BringToFront(window);
    SendWindowEvent(window, kEventWindowActivated);
}

WindowRef FrontWindow() {
    for (WindowRef w : gWindows)
        if (w->visible) return w;
    return nullptr;
}

WindowRef FrontNonFloatingWindow() {
    for (WindowRef w : gWindows)
        if (w->visible && w->windowClass != kFloatingWindowClass) return w;
    return nullptr;
}

std::vector<WindowRef> UICopyWindowList() { return gWindows; }

OSStatus SetWindowTitleWithCFString(WindowRef window, const CFStringRef& title) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    window->title = title ? CFStringCreateCopy(title) : CFSTR("");
    return kUINoErr;
}

OSStatus CopyWindowTitleAsCFString(WindowRef window, CFStringRef* outTitle) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outTitle) return kUIParamErr;
    *outTitle = CFStringCreateCopy(window->title ? window->title : CFSTR(""));
    return kUINoErr;
}

void SetWRefCon(WindowRef window, SRefCon refCon) {
    if (LiveWindow(window)) window->refCon = refCon;
}
SRefCon GetWRefCon(WindowRef window) { return LiveWindow(window) ? window->refCon : 0; }

std::string UIGetWindowName(WindowRef window) { return LiveWindow(window) ? window->name : std::string(); }
void UISetWindowName(WindowRef window, const std::string& name) {
    if (LiveWindow(window)) window->name = name;
}

OSStatus GetRootControl(WindowRef window, ControlRef* outControl) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outControl) return kUIParamErr;
    *outControl = window->root.get();
    return kUINoErr;
}

OSStatus SetWindowDefaultButton(WindowRef window, ControlRef button) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    window->defaultButton = button;
    return kUINoErr;
}
OSStatus SetWindowCancelButton(WindowRef window, ControlRef button) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    window->cancelButton = button;
    return kUINoErr;
}
OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* outButton) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outButton) return kUIParamErr;
    *outButton = LiveControl(window->defaultButton) ? window->defaultButton : nullptr;
    return kUINoErr;
}
OSStatus GetWindowCancelButton(WindowRef window, ControlRef* outButton) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outButton) return kUIParamErr;
    *outButton = LiveControl(window->cancelButton) ? window->cancelButton : nullptr;
    return kUINoErr;
}

namespace {
bool Focusable(ControlRef c) {
    OSType k = c->kind;
    return IsControlVisible(c) && IsControlEnabled(c) &&
           (k == kControlKindEditUnicodeText || k == kControlKindDataBrowser || k == kControlKindPushButton ||
            k == kControlKindCheckBox || k == kControlKindRadioButton || k == kControlKindPopupButton);
}

void FocusOrder(ControlRef c, std::vector<ControlRef>* out) {
    for (ControlRef k : c->children) {
        if (Focusable(k)) out->push_back(k);
        FocusOrder(k, out);
    }
}
}  // namespace

OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlPartCode part) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!LiveControl(control) || control->window != window) return kUIParamErr;
    ControlRef target = control;
    if (part == kControlFocusNextPart || part == kControlFocusPrevPart) {
        std::vector<ControlRef> order;
        FocusOrder(window->root.get(), &order);
        if (order.empty()) return errNoKeyboardFocus;
        auto it = std::find(order.begin(), order.end(), window->focus);
        if (it == order.end()) {
            target = part == kControlFocusNextPart ? order.front() : order.back();
        } else if (part == kControlFocusNextPart) {
            target = (it + 1 == order.end()) ? order.front() : *(it + 1);
        } else {
            target = (it == order.begin()) ? order.back() : *(it - 1);
        }
        part = target->kind == kControlKindEditUnicodeText ? kControlEditTextPart : kControlButtonPart;
    }
    ControlRef loser = window->focus;
    if (loser == target) return kUINoErr;
    window->focus = nullptr;
    if (LiveControl(loser)) SendSimple(loser, kEventClassControl, kEventControlSetFocusPart, kControlFocusNoPart);
    if (!LiveWindow(window) || !LiveControl(target)) return kUINoErr;
    window->focus = target;
    if (target->kind == kControlKindEditUnicodeText) {
        target->selStart = 0;
        target->selEnd = target->text.size();
    }
    SendSimple(target, kEventClassControl, kEventControlSetFocusPart, part);
    return kUINoErr;
}

OSStatus GetKeyboardFocus(WindowRef window, ControlRef* outControl) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (!outControl) return kUIParamErr;
    *outControl = LiveControl(window->focus) ? window->focus : nullptr;
    return kUINoErr;
}

OSStatus ClearKeyboardFocus(WindowRef window) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    ControlRef loser = window->focus;
    window->focus = nullptr;
    if (LiveControl(loser)) SendSimple(loser, kEventClassControl, kEventControlSetFocusPart, kControlFocusNoPart);
    return kUINoErr;
}

GDHandle GetMainDevice() { return reinterpret_cast<GDHandle>(&gMainScreen); }

OSStatus GetScreenBounds(GDHandle screen, Rect* outBounds) {
    if (!screen || !outBounds) return kUIParamErr;
    *outBounds = Rect{0, 0, kUIMainScreenHeight, kUIMainScreenWidth};
    return kUINoErr;
}

OSStatus GetWindowGreatestAreaDevice(WindowRef window, WindowRegionCode, GDHandle* outScreen, Rect* outBounds) {
    if (!LiveWindow(window)) return errInvalidWindowRef;
    if (outScreen) *outScreen = GetMainDevice();
    if (outBounds) GetScreenBounds(GetMainDevice(), outBounds);
    return kUINoErr;
}

OSStatus GetAvailableWindowPositioningBounds(GDHandle screen, Rect* outBounds) {
    OSStatus err = GetScreenBounds(screen, outBounds);
    if (err == kUINoErr) outBounds->top = kUIMenuBarHeight;
    return err;
}

// ---------------------------------------------------------------- disposal of controls

void DisposeControl(ControlRef control) {
    if (!LiveControl(control) || control->kind == kControlKindRoot) return;
    WindowRef w = control->window;
    std::vector<ControlRef> doomed{control};
    ForEachDescendant(control, [&](ControlRef k) { doomed.push_back(k); });
    if (control->parent) {
        auto& sib = control->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), control), sib.end());
    }
    NoteControlTreeChanged(w);
    for (ControlRef c : doomed) {
        c->disposed = true;
        Unregister(c);
        DetachTarget(&c->target);
        if (w->focus == c) w->focus = nullptr;
        if (w->defaultButton == c) w->defaultButton = nullptr;
        if (w->cancelButton == c) w->cancelButton = nullptr;
        auto it = std::find_if(w->controls.begin(), w->controls.end(), [c](auto& p) { return p.get() == c; });
        if (it != w->controls.end()) {
            DeferFree(std::move(*it));
            w->controls.erase(it);
        }
    }
    if (UIDispatchDepth() == 0) FreeDeferred();
}
