// The driver and the text dump.
#include "UI/UIDriver.h"

#include "UI/UIDataBrowser.h"
#include "UI/UIInternal.h"

#include <sstream>

using namespace uiimpl;

// The lookup's status is dropped: c starts as null, so a call that writes nothing gives the caller
// none.
ControlRef UIFindControl(WindowRef window, OSType signature, SInt32 id) {
    ControlID cid{signature, id};
    ControlRef c = nullptr;
    GetControlByID(window, &cid, &c);
    return c;
}

namespace {
// Builds the click with the control, the part and the click count as parameters. The caller owns
// the event and must release it. The control goes in as the bytes of its pointer, so the event
// does not keep it alive.
EventRef ClickEvent(ControlRef c, ControlPartCode part, UInt32 count) {
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlClick, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof(c), &c);
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof(part), &part);
    SetEventParameter(e, kEventParamClickCount, typeUInt32, sizeof(count), &count);
    return e;
}

// The part a click takes when its caller gave 0. Kinds not named here, a slider or a push button
// for example, count as a plain button part.
ControlPartCode DefaultPart(ControlRef c) {
    switch (c->kind) {
    case kControlKindCheckBox: return kControlCheckBoxPart;
    case kControlKindRadioButton: return kControlRadioButtonPart;
    case kControlKindPopupButton: return kControlMenuPart;
    case kControlKindEditUnicodeText: return kControlEditTextPart;
    case kControlKindLittleArrows: return kControlUpButtonPart;
    default: return kControlButtonPart;
    }
}

// The liveness test comes first, because the other two are asked about a control that may already
// be gone.
bool Clickable(ControlRef c) { return LiveControl(c) && IsControlVisible(c) && IsControlEnabled(c); }

// The click, then (unless swallowed) the change and the hit.
OSStatus Click(ControlRef c, ControlPartCode part, UInt32 count, const std::function<void()>& change) {
    // Tested here as well as in the callers, since a radio button's click arrives with its group
    // as c, and the group has not been tested yet.
    if (!Clickable(c)) return kUIParamErr;
    if (part == 0) part = DefaultPart(c);
    EventRef e = ClickEvent(c, part, count);
    // With no handler taking it, the standard handling answers a click with eventNotHandledErr,
    // which lets the change below go on. Only a result of 0 stops it; another error from a handler
    // does not.
    OSStatus r = SendEventToEventTarget(e, &c->target);
    ReleaseEvent(e);
    // A handler may also have disposed of the control, and then neither the change nor the hit may
    // touch it. Both cases are reported as success, because the click itself was delivered.
    if (r == kUINoErr || !LiveControl(c)) return kUINoErr;  // swallowed
    // The change runs between the two events, so click handlers see the old value and hit handlers
    // the new one.
    change();
    // The change can run the control's action, which may dispose of the control; SendSimple needs
    // a live one.
    if (!LiveControl(c)) return kUINoErr;
    SendSimple(c, kEventClassControl, kEventControlHit, part);
    return kUINoErr;
}
}  // namespace

OSStatus UIClickControl(ControlRef c, ControlPartCode part, UInt32 count) {
    if (!Clickable(c)) return kUIParamErr;
    if (c->kind == kControlKindRadioButton && c->parent && c->parent->kind == kControlKindRadioGroup) {
        // A radio group takes the clicks of its buttons: the click and the
        // hit go to the group, whose value becomes the button's index.
        ControlRef group = c->parent;
        // Counts radio buttons from 1 and passes over other children. For a group holding a label,
        // A and B, a click on B skips the label, counts A to reach 2 and stops at B, so the
        // group's value becomes 2.
        SInt32 index = 1;
        for (ControlRef k : group->children) {
            if (k == c) break;
            if (k->kind == kControlKindRadioButton) ++index;
        }
        // The button was found clickable above; Click tests the group for itself, so a disabled
        // group refuses the click too.
        return Click(group, kControlRadioButtonPart, count, [group, index] { SetControl32BitValue(group, index); });
    }
    // The part is settled here rather than left to Click, because the change below needs the same
    // part that the events carry.
    ControlPartCode p = part ? part : DefaultPart(c);
    // The change is chosen by the control's kind and runs only if the click was not swallowed.
    // Kinds without a case, such as push buttons, change nothing and just get the hit.
    return Click(c, p, count, [c, p] {
        switch (c->kind) {
        case kControlKindCheckBox: SetControl32BitValue(c, c->value ? 0 : 1); break;
        case kControlKindRadioButton: SetControl32BitValue(c, 1); break;
        case kControlKindTabs:
            // As a click on the tab: its value, then its action with the part.
            SetControl32BitValue(c, p);
            if (c->action) c->action(c, p);
            break;
        case kControlKindLittleArrows:
            if (c->action) c->action(c, p);
            break;
        case kControlKindEditUnicodeText:
            // A field that already has the focus is left alone, so a click in it does not set the
            // focus again.
            if (c->window->focus != c) SetKeyboardFocus(c->window, c, kControlEditTextPart);
            break;
        default: break;
        }
    });
}

OSStatus UIChooseMenuItem(ControlRef popup, MenuItemIndex item) {
    // The item is checked before any event goes out, so a refused choice leaves no trace. Items
    // count from 1, and the item's number is what becomes the pop-up's value.
    if (!Clickable(popup) || !popup->menu || !IsMenuItemEnabled(popup->menu, item)) return kUIParamErr;
    return Click(popup, kControlMenuPart, 1, [popup, item] { SetControl32BitValue(popup, item); });
}

OSStatus UIMoveSlider(ControlRef slider, SInt32 value) {
    // Both ends of the range are accepted: with minimum 0 and maximum 10, the values 0 and 10 pass
    // while -1 and 11 are refused before any event.
    if (!Clickable(slider) || slider->kind != kControlKindSlider || value < slider->minimum ||
        value > slider->maximum)
        return kUIParamErr;
    return Click(slider, kControlIndicatorPart, 1, [slider, value] { SetControl32BitValue(slider, value); });
}

// A press is a hold with no repeats: one key down, then one key up.
OSStatus UIPressKey(WindowRef w, UniChar ch, UInt32 modifiers) { return UIHoldKey(w, ch, 0, modifiers); }

OSStatus UIHoldKey(WindowRef w, UniChar ch, int repeats, UInt32 modifiers) {
    if (!LiveWindow(w)) return errInvalidWindowRef;
    // The focus is looked up afresh for each event, because handling one can move it. After a Tab
    // that moves the focus, the key up goes to the newly focused control.
    auto send = [&](UInt32 kind) -> OSStatus {
        EventRef e = nullptr;
        CreateEvent(nullptr, kEventClassKeyboard, kind, 0, 0, &e);
        // The one-byte code carries ASCII only: a character of 128 or more, such as U+00E9,
        // becomes '?' here, while the Unicode parameter below keeps the real character. The
        // standard key handling picks its special keys by this byte and takes typed text from the
        // other.
        char mac = ch < 128 ? char(ch) : '?';
        SetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, 1, &mac);
        SetEventParameter(e, kEventParamKeyUnicodes, typeUnicodeText, sizeof(ch), &ch);
        SetEventParameter(e, kEventParamKeyModifiers, typeUInt32, sizeof(modifiers), &modifiers);
        ControlRef focus = LiveControl(w->focus) ? w->focus : nullptr;
        OSStatus r = SendEventToEventTarget(e, focus ? &focus->target : &w->target);
        ReleaseEvent(e);
        return r;
    };
    OSStatus r = send(kEventRawKeyDown);
    // A handler may close the window on any of these events, so it is tested again before each
    // further one. The result returned is that of the key down alone.
    for (int i = 0; i < repeats && LiveWindow(w); ++i) send(kEventRawKeyRepeat);
    if (LiveWindow(w)) send(kEventRawKeyUp);
    return r;
}

OSStatus UIInlineInput(WindowRef w, const std::u16string& text, SInt16 script, SInt16 language) {
    if (!LiveWindow(w)) return errInvalidWindowRef;
    ControlRef focus = LiveControl(w->focus) ? w->focus : nullptr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUpdateActiveInputArea, 0, 0, &e);
    SetEventParameter(e, kEventParamTextInputSendText, typeUnicodeText, text.size() * 2, text.data());
    // The fixed length is in bytes, two for each UTF-16 unit: "abc" gives 6. The standard
    // edit-text handling halves it again to find how many units to insert.
    SInt32 fix = SInt32(text.size() * 2);
    SetEventParameter(e, kEventParamTextInputSendFixLen, typeLongInteger, sizeof fix, &fix);
    ScriptLanguageRecord sl{script, language};
    SetEventParameter(e, kEventParamTextInputSendSLRec, typeIntlWritingCode, sizeof sl, &sl);
    OSStatus r = SendEventToEventTarget(e, focus ? &focus->target : &w->target);
    ReleaseEvent(e);
    return r;
}

// Each UTF-16 unit is its own key press, so a character outside the basic plane arrives as two.
// Only a closed window ends the typing early; a key that nothing handled does not.
OSStatus UITypeText(WindowRef w, const std::u16string& text) {
    for (char16_t ch : text) {
        OSStatus r = UIPressKey(w, UniChar(ch));
        if (r == errInvalidWindowRef) return r;
    }
    return kUINoErr;
}

// The command goes out with no attributes and no menu, and the result is whatever the handler
// chain answers.
OSStatus UISendCommand(WindowRef w, UInt32 command) {
    if (!LiveWindow(w)) return errInvalidWindowRef;
    HICommand hc{0, command, {nullptr, 0}};
    ControlRef focus = LiveControl(w->focus) ? w->focus : nullptr;
    return ProcessHICommandToTarget(hc, focus ? &focus->target : &w->target);
}

OSStatus UIHoldLittleArrows(ControlRef c, ControlPartCode part, int steps) {
    if (!Clickable(c) || c->kind != kControlKindLittleArrows) return kUIParamErr;
    // However many steps there are, one click comes before them and one hit after. A count of 0
    // calls no action but still sends both events.
    return Click(c, part, 1, [c, part, steps] {
        // The action may dispose of the control, so it is tested before each step.
        for (int i = 0; i < steps && LiveControl(c); ++i)
            if (c->action) c->action(c, part);
    });
}

bool UIAnswerAlert(WindowRef alert, SInt16 item) {
    if (!UIIsAlertWindow(alert)) return false;
    // Items count from 1 and the list from 0. An entry may be null when the alert lacks that
    // button, and then the click is refused.
    if (item < 1 || size_t(item) > alert->alertItems.size() || !alert->alertItems[size_t(item - 1)]) return false;
    const Rect& r = alert->alertItems[size_t(item - 1)]->bounds;
    // The click lands in the middle of the button, with the vertical coordinate first: bounds
    // 10,20,30,80 give the point 20,50. The alert then finds the item from the point, as it would
    // for a mouse.
    EventRecord e{mouseDown, 0, TickCount(), Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)},
                  0};
    return UIAlertHandleEvent(alert, e);
}

bool UIAlertKey(WindowRef alert, UniChar ch, UInt32 modifiers) {
    // The event carries just the low byte of the character.
    EventRecord e{keyDown, UInt32(ch & 0xff), TickCount(), Point{0, 0}, UInt16(modifiers)};
    return UIAlertHandleEvent(alert, e);
}

bool UIAlertActivate(WindowRef alert) {
    // The message field has 32 bits, so it holds the low half of a 64-bit window pointer. The last
    // field, 1, goes in as the modifiers.
    EventRecord e{activateEvt, UInt32(reinterpret_cast<uintptr_t>(alert) & 0xffffffffu), TickCount(), Point{0, 0}, 1};
    return UIAlertHandleEvent(alert, e);
}

WindowRef UIFrontAlert() {
    // The first match wins, so this gives the frontmost alert as long as the window list runs from
    // front to back.
    for (WindowRef w : UICopyWindowList())
        if (w->isAlert && w->alertRunning && w->visible) return w;
    return nullptr;
}

// ---------------------------------------------------------------- dump

namespace {
// Puts text in quotes on a single line of the dump. Quotes and backslashes get a backslash before
// them and a line feed becomes the two characters \n, so a title with a line feed cannot split its
// control's line.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        if (ch == '\n') out += "\\n";
        else out += ch;
    }
    return out + "\"";
}

// The order is top, left, bottom, right, not x and y first.
std::string RectText(const Rect& r) {
    std::ostringstream o;
    o << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    return o.str();
}

std::string U8(const std::u16string& s) {
    return CFStringUTF8(CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(s.data()), s.size()));
}

// Any class without a case reads as "document".
std::string ClassName(WindowClass c) {
    switch (c) {
    case kAlertWindowClass: return "alert";
    case kMovableAlertWindowClass: return "movable-alert";
    case kModalWindowClass: return "modal";
    case kMovableModalWindowClass: return "movable-modal";
    case kFloatingWindowClass: return "floating";
    case kPlainWindowClass: return "plain";
    case kSheetWindowClass: return "sheet";
    default: return "document";
    }
}

// Writes one line for the control, then its menu items or list rows, then its children one level
// deeper. Fields at their usual setting are mostly left out, so an absent word such as "focus" or
// "command" means there is none.
void DumpControl(std::ostringstream& o, ControlRef c, int depth) {
    o << std::string(size_t(depth) * 2, ' ') << FourCCString(c->kind);
    if (c->cid.signature || c->cid.id) o << " " << FourCCString(c->cid.signature) << "/" << c->cid.id;
    bool text = c->kind == kControlKindEditUnicodeText || c->kind == kControlKindStaticText;
    if (!text) o << " value=" << GetControl32BitValue(c) << " min=" << c->minimum << " max=" << c->maximum;
    // "latent" marks a control whose own flag is set while the effective state is off, as for an
    // enabled control inside a disabled parent. "off" means its own flag is clear as well.
    auto state = [](bool own, bool eff) { return std::string(eff ? "on" : own ? "latent" : "off"); };
    o << " enabled=" << state(c->enabled, IsControlEnabled(c)) << " visible=" << state(c->visible, IsControlVisible(c));
    if (!c->active) o << " active=off";
    o << " bounds=" << RectText(c->bounds);
    if (c->title && !c->title->text.empty()) o << " title=" << Quote(c->title->text);
    if (text) {
        // A password shows one star for each composed character, while "sel" below counts UTF-16
        // units, so the two can differ for characters that take several units.
        std::string shown = c->password ? std::string(UITextComposedCharacters(c->text).size(), '*') : U8(c->text);
        o << " text=" << Quote(shown);
        if (c->kind == kControlKindEditUnicodeText) o << " sel=" << c->selStart << "," << c->selEnd;
    }
    if (c->font.flags & kControlUseFontMask) o << " font=" << c->font.font;
    if (c->command) o << " command=" << Quote(FourCCString(c->command));
    if (c->window->defaultButton == c) o << " default";
    if (c->window->cancelButton == c) o << " cancel";
    if (c->window->focus == c) o << " focus";
    if (c->content.contentType == kControlContentIconRef) o << " icon=" << Quote(UIGetIconPath(c->content.iconRef));
    else if (c->content.contentType == kControlContentCGImageRef)
        o << " image=" << CGImageGetWidth(c->content.imageRef) << "x" << CGImageGetHeight(c->content.imageRef);
    if (c->drawCount) o << " draws=" << c->drawCount;
    if (!c->lastDrawing.empty()) {
        o << " drawing=[";
        for (size_t i = 0; i < c->lastDrawing.size(); ++i) o << (i ? "; " : "") << c->lastDrawing[i];
        o << "]";
    }
    o << "\n";
    if (c->menu) {
        for (size_t i = 0; i < c->menu->items.size(); ++i) {
            const UIMenuItem& it = c->menu->items[i];
            o << std::string(size_t(depth) * 2 + 2, ' ') << "item " << i + 1 << " " << Quote(CFStringUTF8(it.text));
            if (it.attributes & kMenuItemAttrSeparator) o << " separator";
            if (!IsMenuItemEnabled(c->menu, MenuItemIndex(i + 1))) o << " disabled";
            // The value of a control with a menu is the chosen item's number, counted from 1; a
            // value of 0 marks no item.
            if (SInt32(i + 1) == c->value) o << " chosen";
            o << "\n";
        }
    }
    // The rows are read through the list's item-data callback, so a dump runs client code for each
    // list. The indent puts them where the control's children would stand.
    if (c->kind == kControlKindDataBrowser) o << UIDumpDataBrowser(c, depth * 2 + 2);
    for (ControlRef k : c->children) DumpControl(o, k, depth + 1);
}
}  // namespace

std::string UIDumpWindow(WindowRef w) {
    if (!LiveWindow(w)) return "(no window)\n";
    std::ostringstream o;
    o << "window " << Quote(w->name) << " title=" << Quote(CFStringUTF8(w->title)) << " class=" << ClassName(w->windowClass)
      << " bounds=" << RectText(w->content) << (w->visible ? " shown" : " hidden");
    if (FrontWindow() == w) o << " front";
    if (w->refCon) o << " refcon=" << Quote(FourCCString(OSType(w->refCon)));
    o << "\n";
    if (w->isAlert) {
        o << "  alert type=" << w->alert.type << " message=" << Quote(w->alert.message)
          << " explanation=" << Quote(w->alert.explanation) << " default=" << w->alert.defaultButton
          << " cancel=" << w->alert.cancelButton << "\n";
    }
    // The root control gets no line of its own; its children start at depth 1, two spaces in.
    for (ControlRef k : w->root->children) DumpControl(o, k, 1);
    return o.str();
}
