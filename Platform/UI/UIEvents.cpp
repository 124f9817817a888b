// Events, handler chains and the standard handlers at their ends.
#include "UI/UIInternal.h"

#include <algorithm>
#include <cstring>

namespace {
// The outermost target: its handlers come last in each chain, after those of the controls and the
// window.
OpaqueEventTargetRef gApplication;
// How many sends are under way, one inside another. Deferred freeing waits until this is back to
// 0.
int gDepth = 0;

// The state of one send, kept on the stack of SendEventToEventTarget. Handlers get its address as
// their call reference, so that reference means nothing once the send has returned. The chain
// shares ownership of the records, so one removed during the send still exists until the send
// ends.
struct Dispatch {
    EventRef event;
    EventTargetRef innermost;
    std::vector<std::shared_ptr<UIHandlerRecord>> chain;
    size_t next = 0;  // the next handler to call
};

// Class and kind must both match. A handler installed with no types matches nothing.
bool Wants(const UIHandlerRecord& h, EventRef e) {
    for (const EventTypeSpec& t : h.types)
        if (t.eventClass == e->eventClass && t.eventKind == e->eventKind) return true;
    return false;
}

// Calls handlers from d->next on until one answers something other than eventNotHandledErr. The
// position is shared with CallNextEventHandler: if A of A, B, C calls the next handler, the inner
// run goes on with B, C and the standard handling. Should A then answer eventNotHandledErr, the
// outer loop finds nothing left and calls none of them twice.
OSStatus RunFrom(Dispatch* d) {
    while (d->next < d->chain.size()) {
        // The position moves on before the call, so a handler that asks for the next one does not
        // get itself.
        std::shared_ptr<UIHandlerRecord> h = d->chain[d->next++];
        // The chain was gathered before the first call, so a handler removed since then is still
        // in it and must be passed over.
        if (h->removed) continue;
        OSStatus r = h->proc(reinterpret_cast<EventHandlerCallRef>(d), d->event, h->userData);
        if (r != eventNotHandledErr) return r;
    }
    // Past the last handler: the standard handling, once.
    if (d->next == d->chain.size()) {
        // Moves the position past the end before the standard handling runs. With three handlers
        // it goes from 3 to 4, and a later run from the same send fails the test above.
        ++d->next;
        return uiimpl::StandardHandler(d->innermost, d->event);
    }
    return eventNotHandledErr;
}
}  // namespace

// Just a holder for the procedure. InstallEventHandler copies the procedure out of it, so it may
// be disposed of while the handler stays installed.
EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc) {
    auto* upp = new OpaqueEventHandlerUPP;
    upp->proc = proc;
    return upp;
}

void DisposeEventHandlerUPP(EventHandlerUPP upp) { delete upp; }

// The allocator, time and attributes are ignored. The caller owns the new event and gives it up
// with ReleaseEvent.
OSStatus CreateEvent(void*, UInt32 eventClass, UInt32 eventKind, double, UInt32, EventRef* outEvent) {
    if (!outEvent) return kUIParamErr;
    auto* e = new OpaqueEventRef;
    e->eventClass = eventClass;
    e->eventKind = eventKind;
    *outEvent = e;
    return kUINoErr;
}

// Passes null through, so it can be used on an event parameter that may be empty.
EventRef RetainEvent(EventRef event) {
    if (event) ++event->refCount;
    return event;
}

void ReleaseEvent(EventRef event) {
    if (!event || --event->refCount > 0) return;
    // An event held as a parameter was retained when it was set, and that reference goes with its
    // holder. Parameters of other types hold no event, and releasing null does nothing.
    for (auto& [name, p] : event->params) ReleaseEvent(p.event);
    delete event;
}

UInt32 GetEventClass(EventRef event) { return event ? event->eventClass : 0; }
UInt32 GetEventKind(EventRef event) { return event ? event->eventKind : 0; }

// Stores a value in one of three ways: a string as a string reference, an event as a retained
// reference, anything else as a copy of its bytes. Bytes that happen to be a pointer, such as a
// control's, keep nothing alive.
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, size_t size, const void* data) {
    // Null data is accepted with size 0, which stores an empty value.
    if (!event || (!data && size)) return kUIParamErr;
    UIEventParam p;
    p.type = type;
    if (type == typeCFStringRef) {
        if (size != sizeof(CFStringRef)) return kUIParamErr;
        p.cf = *static_cast<const CFStringRef*>(data);
    } else if (type == typeEventRef) {
        if (size != sizeof(EventRef)) return kUIParamErr;
        p.event = RetainEvent(*static_cast<const EventRef*>(data));
    } else {
        p.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    }
    // An old value's event is released only after the new one was retained above, so setting the
    // same event again cannot free it in between.
    auto it = event->params.find(name);
    if (it != event->params.end()) ReleaseEvent(it->second.event);
    event->params[name] = std::move(p);
    return kUINoErr;
}

// With data null this reports just the type and size, which lets a caller ask for the length, make
// room and call again. On failure data is left untouched, so callers that ignore the status set a
// default first.
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, size_t bufferSize, size_t* outActualSize, void* data) {
    if (!event) return kUIParamErr;
    auto it = event->params.find(name);
    if (it == event->params.end()) return eventParameterNotFoundErr;
    const UIEventParam& p = it->second;
    // A parameter of another type is reported like a missing one, unless the caller asks for the
    // wild card.
    if (desiredType != typeWildCard && desiredType != p.type) return eventParameterNotFoundErr;
    if (outActualType) *outActualType = p.type;
    if (p.type == typeCFStringRef) {
        if (outActualSize) *outActualSize = sizeof(CFStringRef);
        if (data) {
            if (bufferSize < sizeof(CFStringRef)) return kUIParamErr;
            *static_cast<CFStringRef*>(data) = CFAsString(p.cf);
        }
        return kUINoErr;
    }
    if (p.type == typeEventRef) {
        if (outActualSize) *outActualSize = sizeof(EventRef);
        // The event handed out is borrowed, with no reference added: a caller that keeps it beyond
        // the life of the holding event must retain it.
        if (data) {
            if (bufferSize < sizeof(EventRef)) return kUIParamErr;
            *static_cast<EventRef*>(data) = p.event;
        }
        return kUINoErr;
    }
    if (outActualSize) *outActualSize = p.bytes.size();
    if (data) {
        // A short buffer is an error only if the caller did not ask for the size. Otherwise it is
        // filled and the full size reported: 20 stored bytes read into 16 copy 16 and report 20,
        // so the caller must limit its own count.
        if (bufferSize < p.bytes.size() && !outActualSize) return kUIParamErr;
        std::memcpy(data, p.bytes.data(), std::min(bufferSize, p.bytes.size()));
    }
    return kUINoErr;
}

// Gives 0 when the event is null or its direct object is not a command.
UInt32 UIGetEventCommand(EventRef event) {
    HICommand command{};
    if (GetEventParameter(event, kEventParamDirectObject, typeHICommand, nullptr, sizeof command, nullptr,
                          &command) != kUINoErr)
        return 0;
    return command.commandID;
}

// Gives null for a control that is gone; sending to a null target or installing on one is refused
// with kUIParamErr.
EventTargetRef GetControlEventTarget(ControlRef control) {
    return uiimpl::LiveControl(control) ? &control->target : nullptr;
}

EventTargetRef GetWindowEventTarget(WindowRef window) {
    return uiimpl::LiveWindow(window) ? &window->target : nullptr;
}

EventTargetRef GetApplicationEventTarget() { return &gApplication; }

// The record is shared by the target's list and the returned reference, so either can go first.
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, UInt32 numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef) {
    if (!target || !handler || !handler->proc || (numTypes && !list)) return kUIParamErr;
    auto rec = std::make_shared<UIHandlerRecord>();
    rec->target = target;
    rec->proc = handler->proc;
    rec->userData = userData;
    rec->types.assign(list, list + numTypes);
    rec->ref = new OpaqueEventHandlerRef{rec};
    // A new handler goes to the front, so on one target the last installed is called first and can
    // swallow an event before the older ones see it.
    target->handlers.insert(target->handlers.begin(), rec);
    if (outRef) *outRef = rec->ref;
    return kUINoErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler) {
    if (!handler || !handler->record) return kUIParamErr;
    // This copy keeps the record alive while the list and the reference, its other owners here,
    // let go of it.
    std::shared_ptr<UIHandlerRecord> rec = handler->record;
    // The mark is for sends already under way, whose chains still hold the record; erasing it from
    // the list affects only later sends.
    rec->removed = true;
    // The target is null if it went away first, and then there is no list to clean.
    if (rec->target) {
        auto& hs = rec->target->handlers;
        hs.erase(std::remove(hs.begin(), hs.end(), rec), hs.end());
    }
    rec->ref = nullptr;
    // The reference ends here and must not be used again, not even to remove it a second time.
    delete handler;
    return kUINoErr;
}

// Handlers still installed on a target that goes away are dropped with it;
// their references stay valid until removed.
namespace uiimpl {
void DetachTarget(EventTargetRef t) {
    for (auto& h : t->handlers) {
        // The mark stops sends under way from calling the handler. Clearing the target keeps a
        // later RemoveEventHandler from reaching into an object that no longer exists.
        h->removed = true;
        h->target = nullptr;
    }
    t->handlers.clear();
}
}  // namespace uiimpl

// Gathers the handlers that want the event, from the target outwards, then runs them with the
// standard handling at the end. For a button inside a group the order is button, group, any
// further parents, window, application.
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target) {
    if (!event || !target) return kUIParamErr;
    Dispatch d;
    d.event = event;
    d.innermost = target;
    std::vector<EventTargetRef> targets;
    if (target->kind == OpaqueEventTargetRef::Control) {
        for (ControlRef c = target->control; c; c = c->parent) targets.push_back(&c->target);
        WindowRef w = target->control->window;
        if (w) targets.push_back(&w->target);
        targets.push_back(&gApplication);
    } else if (target->kind == OpaqueEventTargetRef::Window) {
        targets.push_back(target);
        targets.push_back(&gApplication);
    } else {
        targets.push_back(&gApplication);
    }
    // The whole chain is fixed before the first handler runs. One installed by a handler during
    // this send gets later events but not this one, and a control moved or removed meanwhile does
    // not upset the walk.
    for (EventTargetRef t : targets)
        for (const auto& h : t->handlers)
            if (!h->removed && Wants(*h, event)) d.chain.push_back(h);
    // Holds the event for the whole send, even if a handler releases the reference its sender had.
    RetainEvent(event);
    ++gDepth;
    OSStatus r = RunFrom(&d);
    --gDepth;
    ReleaseEvent(event);
    // Only the outermost send frees what was put off, because the sends around an inner one still
    // point to their targets and may return into them.
    if (gDepth == 0) uiimpl::FreeDeferred();
    return r;
}

// The event argument is ignored: the run goes on with the event of the send that the reference
// belongs to.
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef) {
    if (!callRef) return kUIParamErr;
    return RunFrom(reinterpret_cast<Dispatch*>(callRef));
}

int UIDispatchDepth() { return gDepth; }

// Wraps the command as the direct object of a process event, the place UIGetEventCommand reads it
// from.
OSStatus ProcessHICommandToTarget(const HICommand& command, EventTargetRef target) {
    if (!target) return kUIParamErr;
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassCommand, kEventCommandProcess, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeHICommand, sizeof(command), &command);
    OSStatus r = SendEventToEventTarget(e, target);
    ReleaseEvent(e);
    return r;
}

namespace uiimpl {

// Sends an event that needs only the control and a part. The control must be live, since its
// target is used without a test.
OSStatus SendSimple(ControlRef c, UInt32 cls, UInt32 kind, ControlPartCode part) {
    EventRef e = nullptr;
    CreateEvent(nullptr, cls, kind, 0, 0, &e);
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof(c), &c);
    SetEventParameter(e, kEventParamControlPart, typeControlPartCode, sizeof(part), &part);
    OSStatus r = SendEventToEventTarget(e, &c->target);
    ReleaseEvent(e);
    return r;
}

namespace {
ControlRef EventControl(EventRef e) {
    ControlRef c = nullptr;
    GetEventParameter(e, kEventParamDirectObject, typeControlRef, nullptr, sizeof(c), nullptr, &c);
    return c;
}

// Gives 0 if the event has no character. The unsigned result keeps codes above 127 from turning
// negative in comparisons.
uint8_t KeyChar(EventRef e) {
    char ch = 0;
    GetEventParameter(e, kEventParamKeyMacCharCodes, typeChar, nullptr, 1, nullptr, &ch);
    return uint8_t(ch);
}

UInt32 KeyModifiers(EventRef e) {
    UInt32 m = 0;
    GetEventParameter(e, kEventParamKeyModifiers, typeUInt32, nullptr, sizeof(m), nullptr, &m);
    return m;
}

// Also used on a window's default and cancel buttons, which may be absent; the liveness test
// answers false for none.
bool Pressable(ControlRef c) { return LiveControl(c) && IsControlVisible(c) && IsControlEnabled(c); }

// A key's press of a button: the hit (no click event), after the value
// change a click would make.
void KeyPress(ControlRef c) {
    OSType k = c->kind;
    if (k == kControlKindCheckBox) SetControl32BitValue(c, c->value ? 0 : 1);
    if (k == kControlKindRadioButton) SetControl32BitValue(c, 1);
    ControlPartCode part = k == kControlKindCheckBox ? kControlCheckBoxPart
                           : k == kControlKindRadioButton ? kControlRadioButtonPart
                                                          : kControlButtonPart;
    SendSimple(c, kEventClassControl, kEventControlHit, part);
}

// Decides what a key does, in order: text for a focused edit text, command-key shortcuts, the
// default button, the cancel button, Space on a focused button, then Tab. The first case that fits
// ends it.
OSStatus StandardRawKey(WindowRef w, ControlRef focus, EventRef event) {
    uint8_t ch = KeyChar(event);
    UInt32 mods = KeyModifiers(event);
    // Return (13), Enter (3), Escape (27) and Tab (9) are kept out of the text, so they still work
    // the window's buttons and move the focus while a field has it. Command keys are kept out for
    // the shortcuts below.
    if (focus && LiveControl(focus) && focus->kind == kControlKindEditUnicodeText && !(mods & cmdKey) && ch != 13 &&
        ch != 3 && ch != 27 && ch != 9) {
        // The key becomes text input for the focused field.
        std::u16string text;
        size_t n = 0;
        UniChar buf[8];
        // n comes back in bytes and tells the full length even when buf was too small, hence the
        // halving and the limit of 8 units.
        if (GetEventParameter(event, kEventParamKeyUnicodes, typeUnicodeText, nullptr, sizeof(buf), &n, buf) == 0)
            text.assign(buf, buf + std::min<size_t>(n / 2, 8));
        else
            text.push_back(UniChar(ch));
        EventRef ti = nullptr;
        CreateEvent(nullptr, kEventClassTextInput, kEventTextInputUnicodeForKeyEvent, 0, 0, &ti);
        SetEventParameter(ti, kEventParamTextInputSendText, typeUnicodeText, text.size() * 2, text.data());
        // The key event travels inside the text event, so a handler of the text can still look up
        // the key and its modifiers.
        SetEventParameter(ti, kEventParamTextInputSendKeyboardEvent, typeEventRef, sizeof(event), &event);
        // This is a new send with its own chain, from the field outwards. If no handler takes it,
        // StandardEditText at its end changes the text.
        OSStatus r = SendEventToEventTarget(ti, &focus->target);
        ReleaseEvent(ti);
        return r;
    }
    if (!w) return eventNotHandledErr;
    if (mods & cmdKey) {
        // Command-period works as Escape does. It is tested before the editing shortcuts, so it
        // works in a focused field too.
        if (ch == '.' && Pressable(w->cancelButton)) {
            KeyPress(w->cancelButton);
            return kUINoErr;
        }
        if (focus && LiveControl(focus) && focus->kind == kControlKindEditUnicodeText) {
            // Only lower-case letters match. The command goes to the field first, so its handlers
            // can take it before the standard editing does.
            UInt32 cmd = ch == 'v' ? kHICommandPaste : ch == 'x' ? kHICommandCut : ch == 'c' ? kHICommandCopy : 0;
            if (cmd) {
                HICommand hc{0, cmd, {nullptr, 0}};
                return ProcessHICommandToTarget(hc, &focus->target);
            }
        }
        // A command key ends here, so Command-Return, for one, does not press the default button.
        return eventNotHandledErr;
    }
    if ((ch == 13 || ch == 3) && Pressable(w->defaultButton)) {
        KeyPress(w->defaultButton);
        return kUINoErr;
    }
    if (ch == 27 && Pressable(w->cancelButton)) {
        KeyPress(w->cancelButton);
        return kUINoErr;
    }
    // Space reaches this point only when the focus is not an edit text, which would have taken it
    // as text above.
    if (ch == 32 && focus && Pressable(focus) &&
        (focus->kind == kControlKindPushButton || focus->kind == kControlKindCheckBox ||
         focus->kind == kControlKindRadioButton || focus->kind == kControlKindRoundButton ||
         focus->kind == kControlKindBevelButton)) {
        KeyPress(focus);
        return kUINoErr;
    }
    // Tab moves on and Shift-Tab moves back. Without a focused control the search starts from the
    // root.
    if (ch == 9) {
        SetKeyboardFocus(w, focus ? focus : w->root.get(), (mods & shiftKey) ? kControlFocusPrevPart
                                                                              : kControlFocusNextPart);
        return kUINoErr;
    }
    return eventNotHandledErr;
}
}  // namespace

// Runs after the whole chain has declined, or when a handler calls on to it. It is given the
// target the event was sent to, so it acts for that control or window and not for the parents.
OSStatus StandardHandler(EventTargetRef innermost, EventRef event) {
    UInt32 cls = event->eventClass, kind = event->eventKind;
    ControlRef c = innermost->kind == OpaqueEventTargetRef::Control ? innermost->control : nullptr;
    WindowRef w = c ? c->window : innermost->window;
    // A handler in the chain may have disposed of the control.
    if (c && !LiveControl(c)) return eventNotHandledErr;
    if (cls == kEventClassControl && kind == kEventControlHit && c) {
        // An unhandled hit on a control with a command sends the command to
        // its window.
        if (c->command && w && LiveWindow(w)) {
            HICommand hc{0, c->command, {nullptr, 0}};
            // The command starts at the window, so handlers on the control and its parents do not
            // see it. Its result becomes the answer to the hit.
            return ProcessHICommandToTarget(hc, &w->target);
        }
        return eventNotHandledErr;
    }
    if (cls == kEventClassControl && kind == kEventControlDraw && c) return StandardControlDraw(c, event);
    // Edit texts take all their text and command events here, before the key handling, which
    // concerns the window's focus instead.
    if (c && c->kind == kControlKindEditUnicodeText &&
        (cls == kEventClassTextInput || cls == kEventClassCommand))
        return StandardEditText(c, event);
    if (cls == kEventClassKeyboard && (kind == kEventRawKeyDown || kind == kEventRawKeyRepeat)) {
        // Keys follow the window's current focus, which a handler may have moved since the event
        // was sent, and not the control the event was sent to.
        ControlRef focus = w && LiveWindow(w) ? w->focus : nullptr;
        // A held key repeats its text in an edit text; it presses no button again.
        if (kind == kEventRawKeyRepeat) {
            // The keys left out are those that StandardRawKey keeps from the text; without this,
            // holding Return would press the default button at each repeat.
            uint8_t ch = KeyChar(event);
            if (!(LiveControl(focus) && focus->kind == kControlKindEditUnicodeText) || ch == 13 || ch == 3 ||
                ch == 27 || ch == 9 || (KeyModifiers(event) & cmdKey))
                return eventNotHandledErr;
        }
        return StandardRawKey(w && LiveWindow(w) ? w : nullptr, focus, event);
    }
    (void)EventControl;
    return eventNotHandledErr;
}

// The standard edit-text behaviour: typed text replaces the selection with
// the caret after it; backspace (8) and delete (127) remove the selection or
// one character; paste, cut, copy and clear go through the scrap and end in
// the validation routine.
OSStatus StandardEditText(ControlRef c, EventRef event) {
    if (event->eventClass == kEventClassTextInput && event->eventKind == kEventTextInputUnicodeForKeyEvent) {
        // The first call asks for the length in bytes, the second reads the text into a string of
        // half that many units.
        size_t n = 0;
        if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &n, nullptr) != 0)
            return eventNotHandledErr;
        std::u16string text(n / 2, u'\0');
        GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, n, &n, text.data());
        if (text.empty()) return kUINoErr;
        UniChar ch = text[0];
        // The stored selection may lie beyond a text that has since become shorter, or be
        // reversed. With 5 units, a start of 7 and an end of 3, both a and b become 5: an empty
        // selection at the end.
        size_t a = std::min(c->selStart, c->text.size()), b = std::min(std::max(c->selEnd, a), c->text.size());
        if (ch == 8 || ch == 127) {
            // With something selected, both keys remove just the selection and a and b stay as
            // they are.
            if (a == b) {
                if (ch == 8 && a > 0) {
                    a -= 1;
                    // Takes both halves of a surrogate pair. With "x" and an emoji the text has 3
                    // units and the caret is at 3: a becomes 2, finds a low half there with a high
                    // half before it, and becomes 1, so two units go.
                    if (a > 0 && (c->text[a] & 0xFC00) == 0xDC00 && (c->text[a - 1] & 0xFC00) == 0xD800) a -= 1;
                } else if (ch == 127 && b < c->text.size()) {
                    // Forwards, the high half comes first: it takes its partner along if one more
                    // unit exists.
                    b += ((c->text[b] & 0xFC00) == 0xD800 && b + 1 < c->text.size()) ? 2 : 1;
                }
            }
            // Erases nothing when backspace is pressed at the start or delete at the end, but the
            // key still counts as handled.
            c->text.erase(a, b - a);
            c->selStart = c->selEnd = a;
            return kUINoErr;
        }
        if (ch < 32 && ch != 9) return kUINoErr;  // other control keys insert nothing
        InsertEditText(c, text, true);
        return kUINoErr;
    }
    if (event->eventClass == kEventClassTextInput && event->eventKind == kEventTextInputUpdateActiveInputArea) {
        // Inline input: the committed part (the fix length, in bytes) goes in
        // at the selection, then the post-update routine runs.
        size_t n = 0;
        if (GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, 0, &n, nullptr) != 0)
            return eventNotHandledErr;
        std::u16string text(n / 2, u'\0');
        GetEventParameter(event, kEventParamTextInputSendText, typeUnicodeText, nullptr, n, &n, text.data());
        SInt32 fix = 0;
        GetEventParameter(event, kEventParamTextInputSendFixLen, typeLongInteger, nullptr, sizeof fix, nullptr, &fix);
        // A negative length counts as 0 and one longer than the text is cut to it. With "abcd" and
        // a length of 4 bytes, "ab" goes in and the rest is dropped.
        size_t units = std::min(text.size(), size_t(std::max<SInt32>(fix, 0)) / 2);
        if (units) InsertEditText(c, text.substr(0, units), true);
        return kUINoErr;
    }
    if (event->eventClass == kEventClassCommand && event->eventKind == kEventCommandProcess) {
        UInt32 cmd = UIGetEventCommand(event);
        size_t a = std::min(c->selStart, c->text.size()), b = std::min(std::max(c->selEnd, a), c->text.size());
        if (cmd == kHICommandCopy || cmd == kHICommandCut) {
            // With nothing selected, copy and cut count as handled but leave the scrap, the text
            // and the validation routine alone.
            if (a == b) return kUINoErr;
            // A password's text is not put in the scrap; cutting it still removes the selection
            // below.
            if (!c->password) UISetScrapText(CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(c->text.data()) + a, b - a));
            if (cmd == kHICommandCopy) return kUINoErr;
        }
        if (cmd == kHICommandPaste) {
            CFStringRef s = UICopyScrapText();
            if (!s) return kUINoErr;
            // The false keeps the post-update routine out of a paste, which ends in the validation
            // routine instead.
            InsertEditText(c, CFStringGetUTF16(s), false);
        } else if (cmd == kHICommandCut || cmd == kHICommandClear) {
            c->text.erase(a, b - a);
            c->selStart = c->selEnd = a;
        } else {
            // Other commands are declined before the validation routine, because the text has not
            // changed.
            return eventNotHandledErr;
        }
        if (c->validation) c->validation(c);
        return kUINoErr;
    }
    return eventNotHandledErr;
}

// Puts text in place of the selection, for typing, inline input and paste alike, and leaves the
// caret after it.
void InsertEditText(ControlRef c, const std::u16string& raw, bool callPostUpdate) {
    std::u16string s = raw;
    // A single-line field drops line ends instead of refusing the text: "a", return, line feed,
    // "b" goes in as "ab".
    if (c->singleLine)
        s.erase(std::remove_if(s.begin(), s.end(), [](char16_t ch) { return ch == u'\r' || ch == u'\n'; }), s.end());
    size_t a = std::min(c->selStart, c->text.size()), b = std::min(std::max(c->selEnd, a), c->text.size());
    // Replacing units 1 to 3 of "hello" with "XYZ" gives "hXYZlo", with the caret at 4.
    c->text.replace(a, b - a, s);
    c->selStart = c->selEnd = a + s.size();
    // The routine runs last, so it sees the text and caret already updated. It gets the range of
    // the new text, 1 to 4 in that case, after any line ends were dropped.
    if (callPostUpdate && c->postUpdate) c->postUpdate(c->text, a, a + s.size(), c);
}

}  // namespace uiimpl
