// Controls: kinds, values, states through the embedding tree, bounds, data
// tags, properties, drawing, and pop-up menus.
#include "UI/UIInternal.h"

#include <algorithm>
#include <cstring>

using namespace uiimpl;

namespace {
// Both kinds keep their words in text rather than title, so the plain text tags of SetControlData
// and GetControlData accept either.
bool IsTextKind(OSType k) { return k == kControlKindEditUnicodeText || k == kControlKindStaticText; }

// Lifts the maximum to the minimum first, because std::clamp is undefined when the low bound lies
// above the high one. A range of 1 to 0 with value 0 becomes 1 to 1 with value 1.
void Clamp(ControlRef c) {
    if (c->maximum < c->minimum) c->maximum = c->minimum;
    c->value = std::clamp(c->value, c->minimum, c->maximum);
}

// The radio buttons of a group, in embedding order.
std::vector<ControlRef> Radios(ControlRef group) {
    // The position in this list plus one is the group's value, so other kinds embedded in the
    // group are skipped and take no number.
    std::vector<ControlRef> r;
    for (ControlRef k : group->children)
        if (k->kind == kControlKindRadioButton) r.push_back(k);
    return r;
}

// Writes the group's value out to its buttons: with three buttons and a value of 2 they become 0,
// 1, 0. A value of 0, or one past the last button, turns them all off. The values are set
// directly, since SetControl32BitValue would send a button that is turned on back to the group.
void SyncGroup(ControlRef group) {
    std::vector<ControlRef> radios = Radios(group);
    for (size_t i = 0; i < radios.size(); ++i) radios[i]->value = SInt32(i + 1) == group->value ? 1 : 0;
}

void SendEnabledChanged(ControlRef c) {
    if (LiveControl(c)) SendSimple(c, kEventClassControl, kEventControlEnabledStateChanged, 0);
}

// Checks the window and both pointers before NewControl, so a failure creates nothing and leaves
// *out unwritten. The create functions therefore touch *out only after a zero result.
OSStatus Make(WindowRef w, const Rect* r, OSType kind, ControlRef* out) {
    if (!LiveWindow(w) || !r || !out) return kUIParamErr;
    ControlRef c = NewControl(w, kind, *r);
    // Menu items count from 1. The Clamp below closes the empty range of 1 to 0, so a popup
    // without a menu reads 1 to 1 with value 1 until NoteMenuChanged takes the maximum from the
    // items.
    if (kind == kControlKindPopupButton) c->minimum = 1, c->value = 1, c->maximum = 0;
    // A group starts without buttons; EmbedControl sets the maximum anew as each radio button
    // comes in.
    if (kind == kControlKindRadioGroup) c->maximum = 0;
    if (kind == kControlKindCheckBox || kind == kControlKindRadioButton) c->maximum = 1;
    if (kind == kControlKindTabs) c->minimum = 1, c->value = 1;
    if (kind == kControlKindPopupButton) Clamp(c);
    *out = c;
    return kUINoErr;
}
}  // namespace

OSStatus UICreateControl(WindowRef window, const Rect* bounds, OSType kind, ControlRef* out) {
    return Make(window, bounds, kind, out);
}

// The unnamed UInt32 argument has no effect.
OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32, ControlRef* out) {
    return Make(window, bounds, kControlKindUserPane, out);
}

OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindPushButton, out);
    if (!err) (*out)->title = title;
    return err;
}

OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, const CFStringRef& title, SInt32 value, bool,
                               ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindCheckBox, out);
    // Goes through SetControl32BitValue so that the maximum of 1 set in Make caps the value: 5 is
    // stored as 1.
    if (!err) (*out)->title = title, SetControl32BitValue(*out, value);
    return err;
}

OSStatus CreateRadioGroupControl(WindowRef window, const Rect* bounds, ControlRef* out) {
    return Make(window, bounds, kControlKindRadioGroup, out);
}

OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, SInt32 value, bool,
                                  ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindRadioButton, out);
    // Any value but 0 is stored as 1. EmbedControl reads it when the button joins a radio group,
    // to decide whether the button becomes the group's choice.
    if (!err) (*out)->title = title, (*out)->value = value ? 1 : 0;
    return err;
}

OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, const CFStringRef& text,
                                 const ControlFontStyleRec* style, ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindStaticText, out);
    if (!err) {
        (*out)->text = CFStringGetUTF16(text);
        // Without a style the control keeps the font record it was made with.
        if (style) (*out)->font = *style;
    }
    return err;
}

OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, const CFStringRef& text, bool isPassword,
                                      const ControlFontStyleRec* style, ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindEditUnicodeText, out);
    // The selection starts empty at the end of the text, where SetControlData also leaves it after
    // replacing the text.
    if (!err) {
        (*out)->text = CFStringGetUTF16(text);
        (*out)->password = isPassword;
        (*out)->selStart = (*out)->selEnd = (*out)->text.size();
        if (style) (*out)->font = *style;
    }
    return err;
}

OSStatus CreatePopupButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, MenuID menuID, bool,
                                  SInt16, SInt16, UInt32, ControlRef* out) {
    OSStatus err = Make(window, bounds, kControlKindPopupButton, out);
    if (err) return err;
    (*out)->title = title;
    // With menu ID 0 the popup has no menu until one is set. Otherwise it gets a new, empty menu,
    // attached through SetControlPopupMenuHandle so that the links in both directions are made.
    if (menuID != 0) {
        MenuRef m = nullptr;
        CreateNewMenu(menuID, 0, &m);
        SetControlPopupMenuHandle(*out, m);
    }
    return kUINoErr;
}

bool UIIsValidControl(ControlRef control) { return LiveControl(control); }

OSStatus SetControlID(ControlRef c, const ControlID* id) {
    if (!LiveControl(c) || !id) return kUIParamErr;
    // GetControlByID finds controls through an index keyed by cid, so assigning cid here without a
    // change of treeVersion would leave that index stale.
    SetControlIDOf(c, *id);
    return kUINoErr;
}

OSStatus GetControlID(ControlRef c, ControlID* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->cid;
    return kUINoErr;
}

OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* out) {
    // Cleared before the checks, so a failed lookup leaves null and not an old reference.
    if (out) *out = nullptr;
    if (!LiveWindow(window) || !id || !out) return kUIParamErr;
    // The first match in tree order (a control before what it embeds), from
    // the window's index, made again by one walk of the tree after it changed.
    auto keyOf = [](const ControlID& cid) { return (uint64_t(cid.signature) << 32) | uint32_t(cid.id); };
    // The key holds the signature in the high 32 bits and the id in the low 32: signature 1 with
    // id 2 gives 0x100000002. The cast to unsigned keeps the sign bits of a negative id out of the
    // signature. When IDs repeat, try_emplace keeps the control met first; plain assignment would
    // leave the last.
    if (window->indexVersion != window->treeVersion) {
        window->controlIndex.clear();
        ForEachDescendant(window->root.get(),
                          [&](ControlRef k) { window->controlIndex.try_emplace(keyOf(k->cid), k); });
        // Recorded once the walk is done, so later lookups use the index as it is until the tree's
        // version moves on.
        window->indexVersion = window->treeVersion;
    }
    auto it = window->controlIndex.find(keyOf(*id));
    if (it == window->controlIndex.end()) return errUnknownControl;
    *out = it->second;
    return kUINoErr;
}

OSStatus GetControlKind(ControlRef c, ControlKind* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = ControlKind{kControlKindSignatureApple, c->kind};
    return kUINoErr;
}

// A control that is no longer live answers 0 or null here, where GetControlKind returns an error.
OSType UIGetControlKind(ControlRef c) { return LiveControl(c) ? c->kind : 0; }
WindowRef GetControlOwner(ControlRef c) { return LiveControl(c) ? c->window : nullptr; }

SInt32 GetControl32BitValue(ControlRef c) {
    if (!LiveControl(c)) return 0;
    // Text kinds answer 0 even if a value was stored; their content is read with GetControlData.
    if (c->kind == kControlKindEditUnicodeText || c->kind == kControlKindStaticText) return 0;
    return c->value;
}

// In a radio group the group's value decides, so turning a button on becomes setting the group to
// the button's position. For the second of three buttons the group is set to 2, and SyncGroup then
// turns the other two off.
void SetControl32BitValue(ControlRef c, SInt32 v) {
    if (!LiveControl(c)) return;
    if (c->kind == kControlKindRadioButton && c->parent && c->parent->kind == kControlKindRadioGroup) {
        if (v) {
            std::vector<ControlRef> radios = Radios(c->parent);
            auto it = std::find(radios.begin(), radios.end(), c);
            // Calls itself only once more: the parent is a radio group, not a radio button, and so
            // takes the path below.
            SetControl32BitValue(c->parent, SInt32(it - radios.begin()) + 1);
        } else {
            c->value = 0;
        }
        return;
    }
    c->value = v;
    Clamp(c);
    // Runs after Clamp, so the buttons follow the value stored and not the one asked for: 9 in a
    // group of three turns on the third button.
    if (c->kind == kControlKindRadioGroup) SyncGroup(c);
}

SInt32 GetControl32BitMinimum(ControlRef c) { return LiveControl(c) ? c->minimum : 0; }
SInt32 GetControl32BitMaximum(ControlRef c) { return LiveControl(c) ? c->maximum : 0; }

// Raising the minimum past the maximum takes the maximum along. A range of 0 to 3 given a minimum
// of 5 becomes 5 to 5, and Clamp moves the value to 5.
void SetControl32BitMinimum(ControlRef c, SInt32 v) {
    if (!LiveControl(c)) return;
    c->minimum = v;
    if (c->maximum < v) c->maximum = v;
    Clamp(c);
}

void SetControl32BitMaximum(ControlRef c, SInt32 v) {
    if (!LiveControl(c)) return;
    c->maximum = v;
    // The minimum gives way here, or Clamp would lift the new maximum back up. A range of 1 to 4
    // given a maximum of 0 becomes 0 to 0, where it would otherwise end as 1 to 1.
    if (c->minimum > v) c->minimum = v;
    Clamp(c);
    // Clamp may have lowered the value, which moves the choice to another button.
    if (c->kind == kControlKindRadioGroup) SyncGroup(c);
}

OSStatus EnableControl(ControlRef c) {
    if (!LiveControl(c)) return kUIParamErr;
    // The event goes out only on a real change, and after the flag is set, so a handler that asks
    // UIControlOwnEnabled sees the new state. Enabling an enabled control sends nothing.
    if (!c->enabled) c->enabled = true, SendEnabledChanged(c);
    return kUINoErr;
}
OSStatus DisableControl(ControlRef c) {
    if (!LiveControl(c)) return kUIParamErr;
    if (c->enabled) c->enabled = false, SendEnabledChanged(c);
    return kUINoErr;
}
OSStatus ActivateControl(ControlRef c) {
    if (!LiveControl(c)) return kUIParamErr;
    // Only the control's own flag changes and, unlike in EnableControl, no event is sent.
    c->active = true;
    return kUINoErr;
}
OSStatus DeactivateControl(ControlRef c) {
    if (!LiveControl(c)) return kUIParamErr;
    c->active = false;
    return kUINoErr;
}
OSStatus ShowControl(ControlRef c) { return SetControlVisibility(c, true, true); }
OSStatus HideControl(ControlRef c) { return SetControlVisibility(c, false, true); }
// Only the control's own flag changes. What it holds keeps its flags and is hidden through the
// walk in IsControlVisible, so showing the container again brings back just what was visible in
// it. The last argument has no effect.
OSStatus SetControlVisibility(ControlRef c, bool visible, bool) {
    if (!LiveControl(c)) return kUIParamErr;
    c->visible = visible;
    // The walk goes up from the focused control, so it catches a focus deep inside the hidden
    // container as well as one on the control itself.
    if (!visible && c->window->focus) {
        // A hidden control cannot keep the focus.
        for (ControlRef k = c->window->focus; k; k = k->parent)
            if (k == c) {
                ClearKeyboardFocus(c->window);
                break;
            }
    }
    return kUINoErr;
}

// The effective state: the control and each one above it must be enabled. Disabling a container
// thus disables what it holds without touching those flags.
bool IsControlEnabled(ControlRef c) {
    if (!LiveControl(c)) return false;
    for (ControlRef k = c; k; k = k->parent)
        if (!k->enabled) return false;
    return true;
}
bool IsControlActive(ControlRef c) {
    if (!LiveControl(c)) return false;
    for (ControlRef k = c; k; k = k->parent)
        if (!k->active) return false;
    // Even with every flag set, a control is active only while its window is the front one.
    return FrontWindow() == c->window;
}
bool IsControlVisible(ControlRef c) {
    if (!LiveControl(c)) return false;
    for (ControlRef k = c; k; k = k->parent)
        if (!k->visible) return false;
    return true;
}
// These three give the control's own flag and leave out its ancestors. An enabled control in a
// disabled container answers true here and false from IsControlEnabled.
bool UIControlOwnEnabled(ControlRef c) { return LiveControl(c) && c->enabled; }
bool UIControlOwnVisible(ControlRef c) { return LiveControl(c) && c->visible; }
bool UIControlOwnActive(ControlRef c) { return LiveControl(c) && c->active; }

OSStatus GetControlBounds(ControlRef c, Rect* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->bounds;
    return kUINoErr;
}

OSStatus SetControlBounds(ControlRef c, const Rect* r) {
    if (!LiveControl(c) || !r) return kUIParamErr;
    // Only this rectangle changes; embedded controls stay where they are, unlike in MoveControl.
    c->bounds = *r;
    return kUINoErr;
}

OSStatus MoveControl(ControlRef c, SInt16 h, SInt16 v) {
    if (!LiveControl(c)) return kUIParamErr;
    // Bounds are not relative to the container, so what the control holds must be shifted by the
    // same amount. Moving a control from left 10 to left 30 shifts by 20, and a child at left 15
    // goes to 35.
    SInt16 dh = SInt16(h - c->bounds.left), dv = SInt16(v - c->bounds.top);
    auto shift = [&](ControlRef k) {
        k->bounds.left += dh, k->bounds.right += dh;
        k->bounds.top += dv, k->bounds.bottom += dv;
    };
    shift(c);
    ForEachDescendant(c, shift);
    return kUINoErr;
}

OSStatus SizeControl(ControlRef c, SInt16 width, SInt16 height) {
    if (!LiveControl(c)) return kUIParamErr;
    // Left and top stay put: left 10 with a width of 50 gives right 60. Embedded controls are not
    // resized.
    c->bounds.right = SInt16(c->bounds.left + width);
    c->bounds.bottom = SInt16(c->bounds.top + height);
    return kUINoErr;
}

OSStatus EmbedControl(ControlRef c, ControlRef container) {
    if (!LiveControl(c) || !LiveControl(container) || c->kind == kControlKindRoot) return kUIParamErr;
    // Climbs from the container towards the root. Were the control found above its new container,
    // the parent links would form a ring, and walks such as the one in IsControlEnabled would
    // never end.
    for (ControlRef k = container; k; k = k->parent)
        if (k == c) return kUIParamErr;  // no control holds itself
    // Kept because the move below overwrites c->window, while the former window must still be told
    // that its tree changed.
    WindowRef formerWindow = c->window;
    if (c->window != container->window) {
        // Moving between windows: the control and what it holds change owner.
        WindowRef from = c->window, to = container->window;
        // The whole subtree is listed before anything moves. A window owns its controls through
        // its controls list, so each owning pointer is handed over; the objects stay where they
        // are in memory, and the parent and child links inside the subtree remain valid.
        std::vector<ControlRef> moving{c};
        ForEachDescendant(c, [&](ControlRef k) { moving.push_back(k); });
        for (ControlRef k : moving) {
            auto it = std::find_if(from->controls.begin(), from->controls.end(),
                                   [k](auto& p) { return p.get() == k; });
            if (it == from->controls.end()) continue;
            to->controls.push_back(std::move(*it));
            from->controls.erase(it);
            // The old window must not go on pointing at a control it no longer owns.
            if (from->focus == k) from->focus = nullptr;
            if (from->defaultButton == k) from->defaultButton = nullptr;
            if (from->cancelButton == k) from->cancelButton = nullptr;
            k->window = to;
            // The event target has its own window reference, which has to agree with the
            // control's.
            k->target.window = to;
        }
    }
    // Taken out of the old list before joining the new one, so a control is in one children list
    // at a time. Embedding it again in the same container moves it to the end.
    if (c->parent) {
        auto& sib = c->parent->children;
        sib.erase(std::remove(sib.begin(), sib.end(), c), sib.end());
    }
    c->parent = container;
    container->children.push_back(c);
    // Without these notes GetControlByID could answer from an index built before the move, in the
    // new window or the former one.
    NoteControlTreeChanged(container->window);
    if (formerWindow != container->window) NoteControlTreeChanged(formerWindow);
    if (c->kind == kControlKindRadioButton && container->kind == kControlKindRadioGroup) {
        // The button was appended last, so its position equals the new count. A checked button
        // joining two others gives maximum 3 and value 3, and SyncGroup turns the earlier choice
        // off. An unchecked newcomer leaves the choice alone.
        container->maximum = SInt32(Radios(container).size());
        if (c->value) container->value = container->maximum;
        Clamp(container);
        SyncGroup(container);
    }
    return kUINoErr;
}

OSStatus CountSubControls(ControlRef c, UInt16* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = UInt16(c->children.size());
    return kUINoErr;
}

OSStatus GetIndexedSubControl(ControlRef c, UInt16 index, ControlRef* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    // Indexes run from 1 to the number of children, in embedding order, so 0 is refused.
    if (index < 1 || index > c->children.size()) return errUnknownControl;
    *out = c->children[index - 1];
    return kUINoErr;
}

OSStatus GetSuperControl(ControlRef c, ControlRef* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->parent;
    // A control without a parent gives null in *out together with the error.
    return c->parent ? kUINoErr : errUnknownControl;
}

OSStatus SetControlTitleWithCFString(ControlRef c, const CFStringRef& title) {
    if (!LiveControl(c)) return kUIParamErr;
    // The copy keeps the title fixed if the caller passed a mutable string and changes it later. A
    // null title becomes the empty string.
    c->title = title ? CFStringCreateCopy(title) : CFSTR("");
    return kUINoErr;
}

OSStatus CopyControlTitleAsCFString(ControlRef c, CFStringRef* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = CFStringCreateCopy(c->title ? c->title : CFSTR(""));
    return kUINoErr;
}

void SetControlReference(ControlRef c, SRefCon data) {
    if (LiveControl(c)) c->reference = data;
}
SRefCon GetControlReference(ControlRef c) { return LiveControl(c) ? c->reference : 0; }

OSStatus SetControlCommandID(ControlRef c, UInt32 command) {
    if (!LiveControl(c)) return kUIParamErr;
    c->command = command;
    return kUINoErr;
}
OSStatus GetControlCommandID(ControlRef c, UInt32* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->command;
    return kUINoErr;
}

void HiliteControl(ControlRef c, ControlPartCode part) {
    if (LiveControl(c)) c->hilite = part;
}
ControlPartCode UIGetControlHilite(ControlRef c) { return LiveControl(c) ? c->hilite : 0; }

OSStatus SetControlFontStyle(ControlRef c, const ControlFontStyleRec* style) {
    if (!LiveControl(c) || !style) return kUIParamErr;
    c->font = *style;
    return kUINoErr;
}
OSStatus GetControlFontStyle(ControlRef c, ControlFontStyleRec* out) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->font;
    return kUINoErr;
}

// Drawing is an event sent to the control's target, with the context as a parameter for handlers
// to record into. The context lives on this function's stack, so a handler must not keep the
// pointer after it returns.
void Draw1Control(ControlRef c) {
    if (!LiveControl(c)) return;
    ++c->drawCount;
    OpaqueCGContext context;
    CGContextRef ctx = &context;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlDraw, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof(c), &c);
    SetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, sizeof(ctx), &ctx);
    SendEventToEventTarget(e, &c->target);
    ReleaseEvent(e);
    // A draw handler may dispose of the control, so it is checked again before the recorded
    // drawing is stored in it.
    if (LiveControl(c)) {
        c->lastDrawing = context.ops;
        c->lastDrawn = std::move(context.drawn);
    }
}

UInt32 UIGetControlDrawCount(ControlRef c) { return LiveControl(c) ? c->drawCount : 0; }

namespace uiimpl {
// Gives up the control's hold on its icon or image, then clears the record so that the same
// reference is not released twice.
void ReleaseContent(ControlRef c) {
    if (c->content.contentType == kControlContentIconRef) ReleaseIconRef(c->content.iconRef);
    if (c->content.contentType == kControlContentCGImageRef) CGImageRelease(c->content.imageRef);
    c->content = ControlButtonContentInfo{0, nullptr, nullptr};
}

OSStatus StandardControlDraw(ControlRef c, EventRef e) {
    CGContextRef ctx = nullptr;
    GetEventParameter(e, kEventParamCGContextRef, typeCGContextRef, nullptr, sizeof(ctx), nullptr, &ctx);
    // An event without a context leaves no record but still succeeds.
    if (ctx) ctx->ops.push_back("standard " + FourCCString(c->kind));
    return kUINoErr;
}
}  // namespace uiimpl

void SetControlAction(ControlRef c, ControlActionUPP action) {
    if (LiveControl(c)) c->action = action;
}
ControlActionUPP GetControlAction(ControlRef c) { return LiveControl(c) ? c->action : nullptr; }

OSStatus SetControlProperty(ControlRef c, OSType creator, OSType tag, UInt32 size, const void* data) {
    // Null data is accepted only with size 0. That stores an empty property, which
    // GetControlProperty finds, unlike a removed one. An earlier value under the same creator and
    // tag is replaced whole.
    if (!LiveControl(c) || (size && !data)) return kUIParamErr;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    c->properties[{creator, tag}] = std::vector<uint8_t>(p, p + size);
    return kUINoErr;
}

OSStatus GetControlProperty(ControlRef c, OSType creator, OSType tag, UInt32 bufferSize, UInt32* actualSize,
                            void* buffer) {
    if (!LiveControl(c)) return kUIParamErr;
    auto it = c->properties.find({creator, tag});
    if (it == c->properties.end()) return errControlPropertyNotFound;
    // Written before the buffer check, so a caller with too small a buffer still learns the size:
    // a property of 12 bytes asked for with 8 reports 12, returns an error and copies nothing.
    if (actualSize) *actualSize = UInt32(it->second.size());
    if (buffer) {
        if (bufferSize < it->second.size()) return kUIParamErr;
        std::memcpy(buffer, it->second.data(), it->second.size());
    }
    return kUINoErr;
}

OSStatus GetControlPropertySize(ControlRef c, OSType creator, OSType tag, UInt32* out) {
    // With a null buffer the copy and its size check are skipped, so the buffer size of 0 causes
    // no error.
    return GetControlProperty(c, creator, tag, 0, out, nullptr);
}

OSStatus RemoveControlProperty(ControlRef c, OSType creator, OSType tag) {
    if (!LiveControl(c)) return kUIParamErr;
    return c->properties.erase({creator, tag}) ? kUINoErr : errControlPropertyNotFound;
}

// ---------------------------------------------------------------- data tags

namespace {
// Reports the size first and, with a null buffer, stops there with success, which is how
// GetControlDataSize asks. A buffer that is given must hold the whole value, as nothing is copied
// in part.
template <class T>
OSStatus Put(const T& v, size_t bufferSize, void* buffer, size_t* actual) {
    if (actual) *actual = sizeof(T);
    if (!buffer) return kUINoErr;
    if (bufferSize < sizeof(T)) return kUIParamErr;
    std::memcpy(buffer, &v, sizeof(T));
    return kUINoErr;
}

// The size must match exactly, larger ones included. On false *out is left unset, so callers
// return before using it. Copying bytes means data need not be aligned for T.
template <class T>
bool Take(size_t size, const void* data, T* out) {
    if (size != sizeof(T) || !data) return false;
    std::memcpy(out, data, sizeof(T));
    return true;
}

// The text as UTF-8, cut at 255 bytes, the same limit SetControlData puts on the bytes it takes
// under the plain text tag.
std::string PlainText(const std::u16string& s) {
    std::string t = CFStringUTF8(CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size()));
    if (t.size() > 255) t.resize(255);
    return t;
}
}  // namespace

OSStatus SetControlData(ControlRef c, ControlPartCode, OSType tag, size_t size, const void* data) {
    if (!LiveControl(c)) return kUIParamErr;
    OSType k = c->kind;
    bool edit = k == kControlKindEditUnicodeText;
    // Here data points to a CFStringRef, so size is that of the reference and not of the text. A
    // null string is refused and the old text stays. The password tag works for edit fields only.
    if ((tag == kControlEditTextCFStringTag && IsTextKind(k)) || (tag == kControlEditTextPasswordCFStringTag && edit)) {
        if (size != sizeof(CFStringRef) || !data) return kUIParamErr;
        const CFStringRef& s = *static_cast<const CFStringRef*>(data);
        if (!s) return kUIParamErr;
        c->text = CFStringGetUTF16(s);
        // The old offsets may lie past the end of the new text, so the selection collapses to its
        // end.
        c->selStart = c->selEnd = c->text.size();
        return kUINoErr;
    }
    if (tag == kControlEditTextTextTag && IsTextKind(k)) {
        // This tag takes the bytes themselves, with their count in size and no closing zero
        // needed. They are read as UTF-8, and those after the first 255 are dropped: of 300 bytes,
        // 255 are used.
        if (size && !data) return kUIParamErr;
        CFStringRef s = CFStringCreateWithBytes(data, std::min<size_t>(size, 255), kCFStringEncodingUTF8);
        if (!s) return kUIParamErr;
        c->text = CFStringGetUTF16(s);
        c->selStart = c->selEnd = c->text.size();
        return kUINoErr;
    }
    // Every control that is not an edit field returns from within this block, so the tags after it
    // can count on an edit field.
    if (!edit) {
        if (tag == kControlIconContentTag && (k == kControlKindIcon || k == kControlKindPictureControl ||
                                              k == kControlKindBevelButton || k == kControlKindPicture)) {
            ControlButtonContentInfo info;
            if (!Take(size, data, &info)) return kUIParamErr;
            // Checked before anything changes, so a refused icon leaves the old content in place.
            if (info.contentType == kControlContentIconRef && !UIIsValidIconRef(info.iconRef)) return kUIParamErr;
            // The control holds what it shows.
            if (info.contentType == kControlContentIconRef) AcquireIconRef(info.iconRef);
            if (info.contentType == kControlContentCGImageRef) CGImageRetain(info.imageRef);
            // The new content is taken hold of before the old is let go. In the other order,
            // setting the same icon again could free it in between.
            ReleaseContent(c);
            c->content = info;
            return kUINoErr;
        }
        if ((tag == kControlPopupButtonMenuHandleTag || tag == kControlPopupButtonOwnedMenuRefTag) &&
            k == kControlKindPopupButton) {
            MenuRef m;
            if (!Take(size, data, &m)) return kUIParamErr;
            // Both menu tags do the same, and the menu being replaced is disposed of.
            return SetControlPopupMenuHandle(c, m);
        }
        return errDataNotSupported;
    }
    if (tag == kControlEditTextSelectionTag) {
        ControlEditTextSelectionRec sel;
        if (!Take(size, data, &sel)) return kUIParamErr;
        // A negative start means the beginning and a negative end means the end of the text;
        // larger offsets are cut to the length. In a text of 5, -1 and -1 select 0 to 5, 3 and 100
        // select 3 to 5, and 4 and 2 are swapped to 2 to 4.
        size_t n = c->text.size();
        size_t a = sel.selStart < 0 ? 0 : std::min<size_t>(size_t(sel.selStart), n);
        size_t b = sel.selEnd < 0 ? n : std::min<size_t>(size_t(sel.selEnd), n);
        if (b < a) std::swap(a, b);
        c->selStart = a, c->selEnd = b;
        return kUINoErr;
    }
    if (tag == kControlEditTextSingleLineTag) {
        Boolean v;
        if (!Take(size, data, &v)) return kUIParamErr;
        c->singleLine = v;
        return kUINoErr;
    }
    if (tag == kControlEditTextKeyScriptBehaviorTag) {
        SInt32 v;
        if (!Take(size, data, &v)) return kUIParamErr;
        c->keyScript = v;
        return kUINoErr;
    }
    if (tag == kControlEditUnicodeTextPostUpdateProcTag) {
        EditUnicodePostUpdateProcPtr p;
        if (!Take(size, data, &p)) return kUIParamErr;
        c->postUpdate = p;
        return kUINoErr;
    }
    if (tag == kControlEditTextValidationProcTag) {
        ControlEditTextValidationProcPtr p;
        if (!Take(size, data, &p)) return kUIParamErr;
        c->validation = p;
        return kUINoErr;
    }
    if (tag == kControlEditTextInsertCFStringRefTag) {
        if (size != sizeof(CFStringRef) || !data) return kUIParamErr;
        const CFStringRef& s = *static_cast<const CFStringRef*>(data);
        if (!s) return kUIParamErr;
        // Unlike the tags that replace the whole text, this one leaves both text and selection to
        // InsertEditText.
        InsertEditText(c, CFStringGetUTF16(s), true);
        return kUINoErr;
    }
    return errDataNotSupported;
}

// Answers the tags SetControlData takes, under the same conditions on kind. A null buffer asks for
// the size alone.
OSStatus GetControlData(ControlRef c, ControlPartCode, OSType tag, size_t bufferSize, void* buffer,
                        size_t* actualSize) {
    if (!LiveControl(c)) return kUIParamErr;
    OSType k = c->kind;
    bool edit = k == kControlKindEditUnicodeText;
    // Assigns a new string through the buffer, which must therefore point to a real CFStringRef
    // and not to raw bytes.
    auto putString = [&](const std::u16string& s) -> OSStatus {
        if (actualSize) *actualSize = sizeof(CFStringRef);
        if (!buffer) return kUINoErr;
        if (bufferSize < sizeof(CFStringRef)) return kUIParamErr;
        *static_cast<CFStringRef*>(buffer) = CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size());
        return kUINoErr;
    };
    if ((tag == kControlEditTextCFStringTag && IsTextKind(k)) || (tag == kControlEditTextPasswordCFStringTag && edit))
        return putString(c->text);
    if (tag == kControlEditTextTextTag && IsTextKind(k)) {
        std::string t = PlainText(c->text);
        // Reports the full size even when the buffer is shorter, which is no error here: 40 bytes
        // of text with room for 16 copy 16 and report 40. No closing zero is added.
        if (actualSize) *actualSize = t.size();
        if (!buffer) return kUINoErr;
        std::memcpy(buffer, t.data(), std::min(bufferSize, t.size()));
        return kUINoErr;
    }
    if (!edit) {
        if (tag == kControlIconContentTag && (k == kControlKindIcon || k == kControlKindPictureControl ||
                                              k == kControlKindBevelButton || k == kControlKindPicture))
            return Put(c->content, bufferSize, buffer, actualSize);
        if ((tag == kControlPopupButtonMenuHandleTag || tag == kControlPopupButtonOwnedMenuRefTag) &&
            k == kControlKindPopupButton)
            return Put(c->menu, bufferSize, buffer, actualSize);
        return errDataNotSupported;
    }
    if (tag == kControlEditTextSelectionTag) {
        // The record holds 16-bit offsets, so larger ones read as 32767. Without the cap they
        // could wrap to negative numbers, which SetControlData takes to mean the beginning or the
        // end.
        ControlEditTextSelectionRec sel{SInt16(std::min<size_t>(c->selStart, 0x7fff)),
                                        SInt16(std::min<size_t>(c->selEnd, 0x7fff))};
        return Put(sel, bufferSize, buffer, actualSize);
    }
    if (tag == kControlEditTextSingleLineTag) return Put(Boolean(c->singleLine), bufferSize, buffer, actualSize);
    if (tag == kControlEditTextKeyScriptBehaviorTag) return Put(c->keyScript, bufferSize, buffer, actualSize);
    if (tag == kControlEditUnicodeTextPostUpdateProcTag) return Put(c->postUpdate, bufferSize, buffer, actualSize);
    if (tag == kControlEditTextValidationProcTag) return Put(c->validation, bufferSize, buffer, actualSize);
    if (tag == kControlEditTextInsertCFStringRefTag) {
        // Brings the offsets into order and within the text, as substr throws when its start lies
        // past the end. In a text of 5, a selection of 2 to 9 yields the three units from 2 to 5.
        size_t a = std::min(c->selStart, c->text.size()), b = std::min(std::max(c->selEnd, a), c->text.size());
        return putString(c->text.substr(a, b - a));
    }
    return errDataNotSupported;
}

OSStatus GetControlDataSize(ControlRef c, ControlPartCode part, OSType tag, size_t* outSize) {
    if (!outSize) return kUIParamErr;
    // Asking with a null buffer means that each tag GetControlData answers has its size here too,
    // with no second list of tags to maintain.
    return GetControlData(c, part, tag, 0, nullptr, outSize);
}

OSStatus GetBestControlRect(ControlRef c, Rect* out, SInt16* outBaseLine) {
    if (!LiveControl(c) || !out) return kUIParamErr;
    *out = c->bounds;
    int width = c->bounds.right - c->bounds.left;
    // Font 0 is used unless the style's flags say that its font field counts.
    SInt16 font = (c->font.flags & kControlUseFontMask) ? c->font.font : 0;
    if (c->kind == kControlKindStaticText || c->kind == kControlKindEditUnicodeText) {
        // Text keeps the width it has, and only the height follows from the lines needed at that
        // width.
        out->bottom = SInt16(out->top + UITextBestHeight(c->text, font, width));
    } else if (c->kind == kControlKindPushButton || c->kind == kControlKindCheckBox ||
               c->kind == kControlKindRadioButton) {
        // These kinds are fitted to their title on one line. A title 40 wide with a unit width of
        // 8 gives 56, and a line height of 16 gives a height of 20. Other kinds keep their present
        // bounds.
        std::u16string t = CFStringGetUTF16(c->title);
        out->right = SInt16(out->left + UITextWidth(t, font) + 2 * UITextUnitWidth(font));
        out->bottom = SInt16(out->top + UITextLineHeight(font) + 4);
    }
    // A quarter of the line height, negated: 16 gives -4.
    if (outBaseLine) *outBaseLine = SInt16(-(UITextLineHeight(font) / 4));
    return kUINoErr;
}

// ---------------------------------------------------------------- menus

OSStatus CreateNewMenu(MenuID id, UInt32, MenuRef* out) {
    // The caller releases the new menu with DisposeMenu, unless it is attached to a popup, which
    // disposes of it when another menu takes its place.
    if (!out) return kUIParamErr;
    *out = new OpaqueMenuRef;
    (*out)->id = id;
    return kUINoErr;
}

void DisposeMenu(MenuRef menu) {
    if (!menu) return;
    // Clears the popup's pointer before the delete, so the control is not left with a freed menu.
    // The owner is touched only if it is still live and still shows this menu.
    if (LiveControl(menu->owner) && menu->owner->menu == menu) menu->owner->menu = nullptr;
    delete menu;
}

MenuID GetMenuID(MenuRef m) { return m ? m->id : 0; }
UInt16 CountMenuItems(MenuRef m) { return m ? UInt16(m->items.size()) : 0; }

namespace uiimpl {
void NoteMenuChanged(MenuRef m) {
    // Keeps the popup's range in step with its items; a menu without an owner needs nothing. Going
    // from 5 items to 3 with value 5 gives maximum 3 and value 3. An empty menu leaves the maximum
    // at the minimum.
    if (m && LiveControl(m->owner) && m->owner->menu == m) {
        m->owner->maximum = SInt32(m->items.size());
        if (m->owner->maximum < m->owner->minimum) m->owner->maximum = m->owner->minimum;
        Clamp(m->owner);
    }
}
}  // namespace uiimpl

OSStatus AppendMenuItemTextWithCFString(MenuRef m, const CFStringRef& text, UInt32 attributes, MenuCommand command,
                                        MenuItemIndex* outIndex) {
    if (!m) return kUIParamErr;
    UIMenuItem item;
    item.text = text ? CFStringCreateCopy(text) : CFSTR("");
    item.attributes = attributes;
    item.command = command;
    // The enabled state is kept apart from the attributes, so it can change later while they stay
    // as given. Separators start disabled too.
    item.enabled = !(attributes & kMenuItemAttrDisabled) && !(attributes & kMenuItemAttrSeparator);
    m->items.push_back(item);
    // Items count from 1, so the new count is also the index of the item just added.
    if (outIndex) *outIndex = MenuItemIndex(m->items.size());
    NoteMenuChanged(m);
    return kUINoErr;
}

OSStatus DeleteMenuItems(MenuRef m, MenuItemIndex first, UInt32 count) {
    if (!m || first < 1) return kUIParamErr;
    // Both ends are cut to the list. Of 5 items, first 4 with count 10 removes items 4 and 5; a
    // first past the end removes nothing and still succeeds.
    size_t a = std::min<size_t>(first - 1, m->items.size());
    size_t b = std::min<size_t>(a + count, m->items.size());
    m->items.erase(m->items.begin() + long(a), m->items.begin() + long(b));
    NoteMenuChanged(m);
    return kUINoErr;
}

OSStatus CopyMenuItemTextAsCFString(MenuRef m, MenuItemIndex item, CFStringRef* out) {
    if (!m || !out || item < 1 || item > m->items.size()) return kUIParamErr;
    *out = CFStringCreateCopy(m->items[item - 1].text);
    return kUINoErr;
}

void EnableMenuItem(MenuRef m, MenuItemIndex item) {
    if (!m) return;
    // Item 0 means the menu as a whole and has its own flag, so enabling the menu again leaves
    // items that were disabled one by one as they are. An index past the end is ignored.
    if (item == 0) m->enabled = true;
    else if (item <= m->items.size()) m->items[item - 1].enabled = true;
}

void DisableMenuItem(MenuRef m, MenuItemIndex item) {
    if (!m) return;
    if (item == 0) m->enabled = false;
    else if (item <= m->items.size()) m->items[item - 1].enabled = false;
}

bool IsMenuItemEnabled(MenuRef m, MenuItemIndex item) {
    if (!m) return false;
    if (item == 0) return m->enabled;
    if (item > m->items.size()) return false;
    // An item counts as enabled only while its menu is enabled too.
    return m->enabled && m->items[item - 1].enabled;
}

OSStatus GetMenuItemAttributes(MenuRef m, MenuItemIndex item, UInt32* out) {
    if (!m || !out || item < 1 || item > m->items.size()) return kUIParamErr;
    // The stored attributes keep the disabled bit given at creation, while enabled follows later
    // calls. The bit is therefore dropped and worked out anew: an item appended as disabled and
    // then enabled reads without it.
    const UIMenuItem& it = m->items[item - 1];
    *out = (it.attributes & ~UInt32(kMenuItemAttrDisabled)) | (it.enabled ? 0u : UInt32(kMenuItemAttrDisabled));
    return kUINoErr;
}

OSStatus SetControlPopupMenuHandle(ControlRef c, MenuRef menu) {
    if (!LiveControl(c) || c->kind != kControlKindPopupButton) return kUIParamErr;
    // Must return here, since the steps below would dispose of this very menu and then attach it.
    if (c->menu == menu) return kUINoErr;
    if (c->menu) {
        // With the owner cleared, DisposeMenu does not reach back into this control. Pointers a
        // caller still holds to the old menu are invalid from here on.
        c->menu->owner = nullptr;
        DisposeMenu(c->menu);
    }
    c->menu = menu;
    if (menu) {
        // A menu has one owner, so a popup that showed it before is left without a menu.
        if (LiveControl(menu->owner) && menu->owner != c) menu->owner->menu = nullptr;
        menu->owner = c;
        // Comes last because NoteMenuChanged acts only when the menu and the control already point
        // at each other.
        NoteMenuChanged(menu);
    }
    return kUINoErr;
}

MenuRef GetControlPopupMenuHandle(ControlRef c) { return LiveControl(c) ? c->menu : nullptr; }
