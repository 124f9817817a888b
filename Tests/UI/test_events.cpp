/*
 * Drives the toolbox with simulated clicks, keys and text input and checks which handlers ran, in
 * which order, and what state the controls had at that moment. The usual path is to build a
 * window, install a Recorder on one or more event targets, send input through a UI call and
 * compare the log. A log entry holds the recorder's name, the event class and kind, and for
 * commands the command code. An answer function given to a Recorder decides by its result whether
 * the event travels on. Logs and other captured variables are declared before the recorders that
 * write to them, so they outlive them.
 */
#include "UITestUtil.h"

#include <gtest/gtest.h>

namespace {
// In the logs these read cntl/1 for the hit, cmds/1 for the command and cntl/13 for the click. The
// order of this list does not set the order of delivery: the click stands last here and arrives
// first.
const std::vector<EventTypeSpec> kHitAndCommand = {{kEventClassControl, kEventControlHit},
                                                   {kEventClassCommand, kEventCommandProcess},
                                                   {kEventClassControl, kEventControlClick}};

// A shown window with a push button inside a group box, which gives an event three targets to pass
// before the application. The window member is constructed before the constructor body runs, so
// the controls can be created in it.
struct Tree {
    ScopedWindow window;
    ControlRef group = nullptr, button = nullptr;
    Tree() {
        // Rect fields run top, left, bottom, right: the button spans 20 to 40 down and 20 to 100
        // across, inside the group's 10 to 200 and 10 to 300.
        Rect g{10, 10, 200, 300}, b{20, 20, 40, 100};
        UICreateControl(window, &g, kControlKindGroupBox, &group);
        CreatePushButtonControl(window, &b, CFSTR("Go"), &button);
        // This puts the group between the button and the window in the handler chain, which the
        // expected order of the first test depends on.
        EmbedControl(button, group);
        // The code is four characters long, two of them trailing spaces, so the expected command
        // entries end in two spaces as well.
        SetControlCommandID(button, FourCC("go  "));
        ShowWindow(window);
    }
};
}  // namespace

TEST(Events, TravelControlEmbedderWindowApplicationNewestFirst) {
    Tree t;
    std::vector<std::string> log;
    // These recorders get no answer function and let each event pass, so one click is seen along
    // the whole chain.
    Recorder app{&log, "app"}, win{&log, "window"}, group{&log, "group"}, older{&log, "button-old"},
        newer{&log, "button-new"};
    app.install(GetApplicationEventTarget(), kHitAndCommand);
    win.install(GetWindowEventTarget(t.window), kHitAndCommand);
    group.install(GetControlEventTarget(t.group), kHitAndCommand);
    // Both button recorders sit on the same target. Their order of installation is what the test
    // is about: the one installed last has to be logged first.
    older.install(GetControlEventTarget(t.button), kHitAndCommand);
    newer.install(GetControlEventTarget(t.button), kHitAndCommand);

    ASSERT_EQ(UIClickControl(t.button), 0);
    // Click, then hit, both along the whole chain; the unhandled hit sends
    // the button's command to the window.
    std::vector<std::string> expected = {
        "button-new cntl/13", "button-old cntl/13", "group cntl/13", "window cntl/13", "app cntl/13",
        "button-new cntl/1",  "button-old cntl/1",  "group cntl/1",  "window cntl/1",  "app cntl/1",
        "window cmds/1 go  ", "app cmds/1 go  "};
    // The command shows up at the window and the application but not at the button or the group,
    // although their recorders listen for it too.
    EXPECT_EQ(log, expected);
}

// Sends a bare hit event to the button instead of clicking it, so no click entry appears in these
// logs. The window's recorder shows how far the event got, and its command entry shows whether the
// standard handler ran.
TEST(Events, AnsweringStopsAndCallNextGoesOn) {
    const struct {
        const char* name;
        std::function<OSStatus(EventHandlerCallRef, EventRef)> answer;
        std::vector<std::string> expected;
    } cases[] = {
        {"consumed", [](EventHandlerCallRef, EventRef) { return OSStatus(0); }, {"button cntl/1"}},
        {"error also stops", [](EventHandlerCallRef, EventRef) { return OSStatus(-50); }, {"button cntl/1"}},
        // Call-next runs the rest of the chain (and the standard handler,
        // which sends the command) inside the handler; consuming afterwards
        // keeps it from running twice.
        {"call next",
         [](EventHandlerCallRef next, EventRef e) {
             // The result of the inner call is dropped on purpose of the case: returning 0 marks
             // the event as consumed, whatever the rest of the chain answered.
             CallNextEventHandler(next, e);
             return OSStatus(0);
         },
         {"button cntl/1", "window cntl/1", "window cmds/1 go  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree t;
        std::vector<std::string> log;
        Recorder win{&log, "window"};
        win.install(GetWindowEventTarget(t.window), kHitAndCommand);
        Recorder button{&log, "button", c.answer};
        // The button listens for the hit alone, while the window also listens for commands. In the
        // first two cases an entry from the window would mean that the event had travelled too
        // far.
        button.install(GetControlEventTarget(t.button), {{kEventClassControl, kEventControlHit}});
        EventRef e;
        CreateEvent(nullptr, kEventClassControl, kEventControlHit, 0, 0, &e);
        SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof t.button, &t.button);
        SendEventToEventTarget(e, GetControlEventTarget(t.button));
        // The event made by CreateEvent belongs to the test, so it is released here, once sending
        // has returned.
        ReleaseEvent(e);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(Events, ASwallowedClickMakesNoHitAndNoValueChange) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef box;
    Rect r{10, 10, 30, 100};
    CreateCheckBoxControl(w, &r, CFSTR("Box"), 0, true, &box);
    std::vector<std::string> log;
    // Only the click is answered with 0. A hit would be passed on and logged as cntl/1, so the
    // single entry expected below proves that no hit was sent.
    Recorder swallow{&log, "box", [](EventHandlerCallRef, EventRef e) {
                         return GetEventKind(e) == kEventControlClick ? OSStatus(0) : eventNotHandledErr;
                     }};
    swallow.install(GetControlEventTarget(box), kHitAndCommand);
    UIClickControl(box);
    // The box was created with automatic toggling on, so a click that went through would have left
    // 1 here.
    EXPECT_EQ(GetControl32BitValue(box), 0);
    EXPECT_EQ(log, std::vector<std::string>{"box cntl/13"});
}

TEST(Events, ValueChangesBetweenClickAndHit) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef box;
    Rect r{10, 10, 30, 100};
    CreateCheckBoxControl(w, &r, CFSTR("Box"), 0, true, &box);
    std::vector<SInt32> seen;
    std::vector<std::string> log;
    // Reads the value while the event is being handled. Returning eventNotHandledErr matters,
    // since consuming the click would stop both the toggle and the hit.
    Recorder rec{&log, "box", [&](EventHandlerCallRef, EventRef) {
                     seen.push_back(GetControl32BitValue(box));
                     return eventNotHandledErr;
                 }};
    rec.install(GetControlEventTarget(box), kHitAndCommand);
    UIClickControl(box);
    // The first number was read during the click and the second during the hit, so the toggle from
    // 0 to 1 lies between the two.
    EXPECT_EQ(seen, (std::vector<SInt32>{0, 1}));
    // A value set by the program sends nothing.
    SetControl32BitValue(box, 0);
    // Two entries are those of the click above; resetting the value to 0 added none.
    EXPECT_EQ(log.size(), 2u);
}

// A slider moves as a user drags its thumb: the click and the hit name the
// thumb, the value changes between them, and a value past its range is
// refused without an event.
TEST(Events, ASliderMovesWithinItsRange) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef slider = nullptr;
    Rect r{10, 10, 30, 200};
    ASSERT_EQ(UICreateControl(w, &r, kControlKindSlider, &slider), 0);
    // The range is set up before the value, so that 3 already lies within 1 to 5 when it is
    // assigned.
    SetControl32BitMaximum(slider, 5);
    SetControl32BitMinimum(slider, 1);
    SetControl32BitValue(slider, 3);
    std::vector<std::string> seen;
    std::vector<std::string> log;
    // Records the part and the value as one string. For the move from 3 to 5 the click gives 129:3
    // and the hit 129:5, where 129 is the part code of the thumb.
    Recorder rec{&log, "slider", [&](EventHandlerCallRef, EventRef e) {
                     ControlPartCode part = 0;
                     GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof part, nullptr,
                                       &part);
                     seen.push_back(std::to_string(part) + ":" + std::to_string(GetControl32BitValue(slider)));
                     return eventNotHandledErr;
                 }};
    rec.install(GetControlEventTarget(slider), kHitAndCommand);
    EXPECT_EQ(UIMoveSlider(slider, 5), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"slider cntl/13", "slider cntl/1"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"129:3", "129:5"}));
    // 0 and 6 lie just outside the range of 1 to 5 on either side.
    for (SInt32 outside : {0, 6}) EXPECT_EQ(UIMoveSlider(slider, outside), kUIParamErr) << outside;
    // The value 2 would be in range, so this refusal comes from the disabled state alone.
    DisableControl(slider);
    EXPECT_EQ(UIMoveSlider(slider, 2), kUIParamErr);
    // None of the refused moves was logged, and the slider still stands at 5 from the one that
    // succeeded.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(GetControl32BitValue(slider), 5);
    ControlRef box;
    Rect b{40, 10, 60, 100};
    CreateCheckBoxControl(w, &b, CFSTR("Box"), 0, true, &box);
    // A control of another kind is refused as well, even though it has a value of its own.
    EXPECT_EQ(UIMoveSlider(box, 1), kUIParamErr);
}

namespace {
// A handler that removes itself during its first call. The ref has to be filled in by
// InstallEventHandler before an event arrives, and the object must outlive the installation
// because the handler reaches it through the user data pointer.
struct SelfRemover {
    EventHandlerRef ref = nullptr;
    int calls = 0;
    static OSStatus Proc(EventHandlerCallRef, EventRef, void* data) {
        auto* self = static_cast<SelfRemover*>(data);
        ++self->calls;
        RemoveEventHandler(self->ref);
        self->ref = nullptr;
        // Passing the event on makes the dispatcher continue from a handler that has just been
        // removed, which is the harder case.
        return eventNotHandledErr;
    }
};

// A handler that disposes the window whose event it is handling. The flag validAfter starts as
// true, so the test's check for false also fails if the handler never ran.
struct Disposer {
    WindowRef window;
    bool validAfter = true;
    static OSStatus Proc(EventHandlerCallRef next, EventRef e, void* data) {
        auto* self = static_cast<Disposer*>(data);
        DisposeWindow(self->window);
        self->validAfter = IsValidWindowPtr(self->window);
        // The rest of the chain still runs safely on the disposed window.
        return CallNextEventHandler(next, e);
    }
};
}  // namespace

TEST(Events, HandlersMayRemoveThemselvesAndDisposeTheirWindow) {
    Tree t;
    SelfRemover remover;
    // Listening for the hit alone gives one call for each click, so a count of 1 after two clicks
    // means that the removal took effect.
    EventTypeSpec hit{kEventClassControl, kEventControlHit};
    EventHandlerUPP removerUPP = NewEventHandlerUPP(SelfRemover::Proc);
    InstallEventHandler(GetControlEventTarget(t.button), removerUPP, 1, &hit, &remover, &remover.ref);
    UIClickControl(t.button);
    UIClickControl(t.button);
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(remover.ref, nullptr);

    Disposer disposer{t.window};
    EventHandlerUPP disposerUPP = NewEventHandlerUPP(Disposer::Proc);
    EventHandlerRef disposerRef = nullptr;
    InstallEventHandler(GetControlEventTarget(t.button), disposerUPP, 1, &hit, &disposer, &disposerRef);
    std::vector<std::string> log;
    Recorder later{&log, "group"};
    // The group comes after the button in the chain, so this recorder would be the next to see the
    // hit if the window were still there.
    later.install(GetControlEventTarget(t.group), {{kEventClassControl, kEventControlHit}});
    // The click still reports success, although the window and the button are disposed while it is
    // under way.
    EXPECT_EQ(UIClickControl(t.button), 0);
    EXPECT_FALSE(disposer.validAfter);
    EXPECT_FALSE(IsValidWindowPtr(t.window));
    EXPECT_TRUE(log.empty());  // handlers of a disposed window no longer run
    EXPECT_FALSE(UIIsValidControl(t.button));
    // Removing a handler whose target is gone is harmless.
    EXPECT_EQ(RemoveEventHandler(disposerRef), 0);
    // The UPPs are freed last, after the final click and the last removal that involve their
    // handlers.
    DisposeEventHandlerUPP(removerUPP);
    DisposeEventHandlerUPP(disposerUPP);
}

TEST(Events, FocusTellsLoserAndGainer) {
    ScopedWindow w;
    ControlRef a, b;
    Rect r1{10, 10, 30, 100}, r2{40, 10, 60, 100};
    CreateEditUnicodeTextControl(w, &r1, CFSTR("a"), false, nullptr, &a);
    CreateEditUnicodeTextControl(w, &r2, CFSTR("b"), false, nullptr, &b);
    std::vector<ControlPartCode> parts;
    std::vector<std::string> log;
    auto part = [&](EventHandlerCallRef, EventRef e) {
        // The start value 99 is neither of the expected parts, so an event without the parameter
        // would show up as 99 and not pass for a 0.
        ControlPartCode p = 99;
        GetEventParameter(e, kEventParamControlPart, typeControlPartCode, nullptr, sizeof p, nullptr, &p);
        parts.push_back(p);
        return eventNotHandledErr;
    };
    // Both recorders share one answer function, so parts holds a single sequence over both fields,
    // in step with the log.
    Recorder ra{&log, "a", part}, rb{&log, "b", part};
    ra.install(GetControlEventTarget(a), {{kEventClassControl, kEventControlSetFocusPart}});
    rb.install(GetControlEventTarget(b), {{kEventClassControl, kEventControlSetFocusPart}});
    SetKeyboardFocus(w, a, kControlEditTextPart);
    SetKeyboardFocus(w, b, kControlEditTextPart);
    ClearKeyboardFocus(w);
    EXPECT_EQ(log, (std::vector<std::string>{"a cntl/7", "a cntl/7", "b cntl/7", "b cntl/7"}));
    // A gained focus names the text part and a lost one gives 0. Moving from a to b therefore adds
    // 0 for a first and then the text part for b.
    EXPECT_EQ(parts, (std::vector<ControlPartCode>{kControlEditTextPart, 0, kControlEditTextPart, 0}));
    // Starts out as a, so the null expected below must have been written by the call.
    ControlRef focus = a;
    GetKeyboardFocus(w, &focus);
    EXPECT_EQ(focus, nullptr);
}

TEST(EditText, TypingPastingAndDeletingWorkAtTheSelection) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef field;
    Rect r{10, 10, 30, 200};
    CreateEditUnicodeTextControl(w, &r, CFSTR("abcdef"), false, nullptr, &field);
    // The two callbacks are plain function pointers, and a lambda can become one only without
    // captures, hence static counters. They keep their values between runs of the test and are
    // reset on the next line.
    static int validations, postUpdates;
    validations = postUpdates = 0;
    ControlEditTextValidationProcPtr validate = [](ControlRef) { ++validations; };
    EditUnicodePostUpdateProcPtr post = [](const std::u16string&, size_t, size_t, void*) -> Boolean {
        ++postUpdates;
        return true;
    };
    // The data is the function pointer itself, so its address and its size are passed.
    SetControlData(field, 0, kControlEditTextValidationProcTag, sizeof validate, &validate);
    SetControlData(field, 0, kControlEditUnicodeTextPostUpdateProcTag, sizeof post, &post);
    SetKeyboardFocus(w, field, kControlEditTextPart);
    // Offsets lie between characters: 1 to 3 covers the second and third, and equal offsets mean
    // an insertion point.
    ControlEditTextSelectionRec sel{1, 3};  // "bc"
    SetControlData(field, 0, kControlEditTextSelectionTag, sizeof sel, &sel);

    // Raw key down, the text input it becomes, and the raw key up, which
    // sees the text already changed.
    std::vector<std::string> log, textAtKeyUp;
    Recorder keys{&log, "field", [&](EventHandlerCallRef, EventRef e) {
                      if (GetEventKind(e) == kEventRawKeyUp) textAtKeyUp.push_back(Text(field));
                      return eventNotHandledErr;
                  }};
    keys.install(GetControlEventTarget(field), {{kEventClassKeyboard, kEventRawKeyDown},
                                                {kEventClassKeyboard, kEventRawKeyUp},
                                                {kEventClassTextInput, kEventTextInputUnicodeForKeyEvent}});
    // X replaces the selected "bc", giving "aXdef", and Y goes in behind it, giving "aXYdef". The
    // selection ends up as an insertion point at 3.
    UITypeText(w, U("XY"));
    EXPECT_EQ(Text(field), "aXYdef");
    EXPECT_EQ(log, (std::vector<std::string>{"field keyb/1", "field tinp/2", "field keyb/3", "field keyb/1",
                                             "field tinp/2", "field keyb/3"}));
    EXPECT_EQ(textAtKeyUp, (std::vector<std::string>{"aXdef", "aXYdef"}));
    EXPECT_EQ(postUpdates, 2);
    ControlEditTextSelectionRec now{};
    GetControlData(field, 0, kControlEditTextSelectionTag, sizeof now, &now, nullptr);
    EXPECT_EQ(now.selStart, 3);
    EXPECT_EQ(now.selEnd, 3);

    // From offset 3 backspace removes the Y before it, and forward delete then removes the d after
    // it, which leaves "aXef".
    UIPressKey(w, 8);  // backspace
    UIPressKey(w, 127);  // forward delete
    EXPECT_EQ(Text(field), "aXef");

    sel = ControlEditTextSelectionRec{0, 1};
    SetControlData(field, 0, kControlEditTextSelectionTag, sizeof sel, &sel);
    UISetScrapText(CFSTR("pq"));
    UISendCommand(w, kHICommandPaste);
    EXPECT_EQ(Text(field), "pqXef");
    // The count is 1 after two typed characters, two deletions and one paste, so the paste alone
    // called the validation callback.
    EXPECT_EQ(validations, 1);
    UIPressKey(w, 'v', cmdKey);  // command-V pastes too
    // The first paste left the insertion point behind its text, at 2, so the second "pq" goes
    // there and replaces nothing.
    EXPECT_EQ(Text(field), "pqpqXef");
    EXPECT_EQ(validations, 2);
    UISetScrapText(nullptr);
}

TEST(EditText, ReturnAndEscapePressTheWindowsButtons) {
    ScopedWindow w(kMovableModalWindowClass);
    ShowWindow(w);
    ControlRef ok, cancel, field;
    Rect a{100, 200, 120, 280}, b{100, 100, 120, 180}, f{10, 10, 30, 200};
    CreatePushButtonControl(w, &a, CFSTR("OK"), &ok);
    CreatePushButtonControl(w, &b, CFSTR("Cancel"), &cancel);
    CreateEditUnicodeTextControl(w, &f, CFSTR(""), false, nullptr, &field);
    SetControlCommandID(ok, kHICommandOK);
    SetControlCommandID(cancel, kHICommandCancel);
    SetWindowDefaultButton(w, ok);
    SetWindowCancelButton(w, cancel);
    // With the focus in the text field, the test also shows that these keys get past it to the
    // buttons and leave no text behind.
    SetKeyboardFocus(w, field, kControlEditTextPart);
    std::vector<std::string> log;
    Recorder win{&log, "window"};
    win.install(GetWindowEventTarget(w), {{kEventClassCommand, kEventCommandProcess},
                                          {kEventClassControl, kEventControlClick}});
    // Codes 13 and 3 both press the default button; 27 and command-period both press the cancel
    // button.
    UIPressKey(w, 13);
    UIPressKey(w, 3);
    UIPressKey(w, 27);
    UIPressKey(w, '.', cmdKey);
    // Keys press buttons without a click event.
    EXPECT_EQ(log, (std::vector<std::string>{"window cmds/1 ok  ", "window cmds/1 ok  ", "window cmds/1 not!",
                                             "window cmds/1 not!"}));
    EXPECT_EQ(Text(field), "");
}

TEST(EditText, InlineInputInsertsTheCommittedText) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef field;
    Rect r{10, 10, 30, 200};
    CreateEditUnicodeTextControl(w, &r, CFSTR("ab"), false, nullptr, &field);
    SetKeyboardFocus(w, field, kControlEditTextPart);
    // An empty selection at offset 2, the end of "ab", so the committed text is appended.
    ControlEditTextSelectionRec end{2, 2};
    SetControlData(field, 0, kControlEditTextSelectionTag, sizeof end, &end);
    std::vector<std::string> log;
    ScriptLanguageRecord seen{0, 0};
    Recorder rec{&log, "field", [&](EventHandlerCallRef, EventRef e) {
                     GetEventParameter(e, kEventParamTextInputSendSLRec, typeIntlWritingCode, nullptr, sizeof seen,
                                       nullptr, &seen);
                     return eventNotHandledErr;
                 }};
    rec.install(GetControlEventTarget(field), {{kEventClassTextInput, kEventTextInputUpdateActiveInputArea}});
    // The last two arguments come back as fScript and fLanguage. They differ from each other and
    // from the zeros in seen, so a swapped or missing value would be noticed.
    UIInlineInput(w, u"\u00A5\u65E5", 1, 11);
    // The field's text is compared as UTF-8: C2 A5 is U+00A5 and E6 97 A5 is U+65E5.
    EXPECT_EQ(Text(field), "ab\xC2\xA5\xE6\x97\xA5");
    EXPECT_EQ(seen.fScript, 1);
    EXPECT_EQ(seen.fLanguage, 11);
}

TEST(EditText, AHeldKeyRepeatsInTheFieldOnly) {
    ScopedWindow w;
    ShowWindow(w);
    ControlRef field, ok;
    Rect r{10, 10, 30, 200}, b{40, 10, 60, 100};
    CreateEditUnicodeTextControl(w, &r, CFSTR(""), false, nullptr, &field);
    CreatePushButtonControl(w, &b, CFSTR("OK"), &ok);
    SetControlCommandID(ok, kHICommandOK);
    SetWindowDefaultButton(w, ok);
    SetKeyboardFocus(w, field, kControlEditTextPart);
    // The count is that of the repeats after the first press, so 2 gives three characters.
    UIHoldKey(w, 'z', 2);
    EXPECT_EQ(Text(field), "zzz");
    std::vector<std::string> log;
    Recorder win{&log, "window"};
    win.install(GetWindowEventTarget(w), {{kEventClassCommand, kEventCommandProcess}});
    // Held with three repeats, Return still presses the default button once, so a long press
    // cannot send the command again.
    UIHoldKey(w, 13, 3);
    EXPECT_EQ(log, std::vector<std::string>{"window cmds/1 ok  "});
}
