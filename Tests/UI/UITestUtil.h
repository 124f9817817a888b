// Helpers for the toolkit's tests: windows that clean up after themselves
// and handlers that log what reaches them.
#pragma once

#include "UI/UIDriver.h"
#include "UI/UIToolkit.h"

#include <functional>
#include <string>
#include <vector>

// Disposes of its window at the end of the scope, unless the test has already done so.
struct ScopedWindow {
    WindowRef w = nullptr;
    // Rect runs top, left, bottom, right, so the default window is 300 high and 400 wide.
    explicit ScopedWindow(WindowClass cls = kDocumentWindowClass, Rect bounds = Rect{100, 100, 400, 500}) {
        CreateNewWindow(cls, 0, &bounds, &w);
    }
    ~ScopedWindow() {
        if (IsValidWindowPtr(w)) DisposeWindow(w);
    }
    operator WindowRef() const { return w; }
};

inline std::string Code(UInt32 c) { return FourCCString(c); }

// One logging handler: appends "<name> <class>/<kind>" and answers what
// `answer` says (default: pass on).
struct Recorder {
    // Not owned: the vector must outlive the recorder, since Proc appends to it.
    std::vector<std::string>* log;
    std::string name;
    std::function<OSStatus(EventHandlerCallRef, EventRef)> answer;
    EventHandlerRef ref = nullptr;

    Recorder(std::vector<std::string>* l, std::string n,
             std::function<OSStatus(EventHandlerCallRef, EventRef)> a = {})
        : log(l), name(std::move(n)), answer(std::move(a)) {}
    // The installed handler holds this object's address, and a copy would remove the same handler
    // a second time.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    static OSStatus Proc(EventHandlerCallRef next, EventRef e, void* data) {
        auto* r = static_cast<Recorder*>(data);
        std::string entry = r->name + " " + Code(GetEventClass(e)) + "/" + std::to_string(GetEventKind(e));
        // Command events get the command code as a third word, because class and kind alone do not
        // tell two commands apart.
        if (GetEventClass(e) == kEventClassCommand) entry += " " + Code(UIGetEventCommand(e));
        r->log->push_back(entry);
        return r->answer ? r->answer(next, e) : eventNotHandledErr;
    }
    void install(EventTargetRef target, std::vector<EventTypeSpec> types) {
        static EventHandlerUPP upp = NewEventHandlerUPP(Proc);
        // Install once per recorder: ref has room for one handler, and that is the one the
        // destructor removes.
        InstallEventHandler(target, upp, UInt32(types.size()), types.data(), this, &ref);
    }
    ~Recorder() {
        if (ref) RemoveEventHandler(ref);
    }
};

// Widens byte by byte, so it suits ASCII and Latin-1 but not UTF-8 sequences. The uint8_t step
// prevents sign extension where char is signed: 0xE9 gives U+00E9, not U+FFE9.
inline std::u16string U(const char* s) {
    std::u16string out;
    for (; *s; ++s) out.push_back(char16_t(uint8_t(*s)));
    return out;
}

// "(none)" marks a control that refuses the tag, which keeps it apart from a field whose text is
// empty.
inline std::string Text(ControlRef c) {
    CFStringRef s;
    if (GetControlData(c, 0, kControlEditTextCFStringTag, sizeof s, &s, nullptr) != 0) return "(none)";
    return CFStringUTF8(s);
}
