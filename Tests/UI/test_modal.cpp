/*
 * Runs modal loops and standard alerts without a user, by feeding them scripted input. A Script
 * installs itself as the input source; whenever a loop wants input, the next step runs with that
 * loop's window and may quit the loop, press a key or start another loop inside it. When the steps
 * run out the source reports that there is no input, and the waiting loop ends with an error
 * instead of hanging. The source is shared by the process, so a Script has to live as long as the
 * loops it feeds and removes itself afterwards.
 */
#include "UITestUtil.h"

#include <deque>
#include <gtest/gtest.h>

namespace {
// A scripted input source: each step is one action.
struct Script {
    std::deque<std::function<void(WindowRef)>> steps;
    // Names the window of each request for input, including a request that finds no step left.
    std::vector<std::string> waited;
    Script() {
        // The source keeps a pointer to this object, so a Script must stay where it was
        // constructed.
        UISetInputSource([this](WindowRef w) {
            waited.push_back(UIGetWindowName(w));
            if (steps.empty()) return false;
            // The step is taken off the queue before it runs. It may start a nested loop that asks
            // this same source for input, and that loop has to get the following step and not this
            // one again.
            auto step = steps.front();
            steps.pop_front();
            step(w);
            return true;
        });
    }
    // Left in place, the source would point to a destroyed object. Clearing the failure keeps its
    // text from reaching the next test.
    ~Script() {
        UISetInputSource(nullptr);
        UIClearInputFailure();
    }
};

// Returns a shown window that the caller has to dispose.
WindowRef Named(const char* name) {
    Rect r{100, 100, 200, 300};
    WindowRef w = nullptr;
    CreateNewWindow(kMovableModalWindowClass, 0, &r, &w);
    UISetWindowName(w, name);
    ShowWindow(w);
    return w;
}
}  // namespace

TEST(Modal, LoopsNestAndQuitEndsExactlyThatLoop) {
    Script script;
    WindowRef print = Named("print"), detail = Named("detail"), auth = Named("auth"), server = Named("server");
    std::vector<std::string> ended;
    // Adds its entry after the loop has returned, so inner loops are listed before the outer ones
    // that started them.
    auto run = [&](WindowRef w) {
        OSStatus r = RunAppModalLoopForWindow(w);
        ended.push_back(UIGetWindowName(w) + ":" + std::to_string(r));
    };
    script.steps = {
        [&](WindowRef) { run(detail); },
        [&](WindowRef) { run(auth); },
        [&](WindowRef) {
            EXPECT_EQ(UIModalDepth(), 3);
            run(server);
        },
        // Quitting an outer loop from inside: it ends once the inner loops
        // are done, without taking more input.
        [&](WindowRef) { QuitAppModalLoopForWindow(detail); },
        [&](WindowRef w) { QuitAppModalLoopForWindow(w); },
        [&](WindowRef w) { QuitAppModalLoopForWindow(w); },
        [&](WindowRef w) { QuitAppModalLoopForWindow(w); },
    };
    run(print);
    EXPECT_EQ(ended, (std::vector<std::string>{"server:0", "auth:0", "detail:0", "print:0"}));
    // The server window waits twice: once for the step that quits detail and once for the one that
    // quits itself. Then auth waits and quits. The detail window does not appear again, since its
    // loop was already told to end, and print takes the last step.
    EXPECT_EQ(script.waited,
              (std::vector<std::string>{"print", "detail", "auth", "server", "server", "auth", "print"}));
    EXPECT_EQ(UIModalDepth(), 0);
    for (WindowRef w : {print, detail, auth, server}) DisposeWindow(w);
}

TEST(Modal, ALoopWithoutInputFailsNamingItsWindow) {
    Script script;
    WindowRef w = Named("ServerSet");
    // The script has no steps, so the very first request for input fails.
    EXPECT_EQ(RunAppModalLoopForWindow(w), kUIInputExhaustedErr);
    EXPECT_NE(UILastInputFailure().find("ServerSet"), std::string::npos);
    DisposeWindow(w);
}

TEST(Alerts, ButtonsAndDesignations) {
    // A null caption stands for the default text. The two want fields are item numbers, with 0 for
    // no button.
    const struct {
        int buttons;
        SInt16 def;
        const char *ok, *cancel, *other;
        std::vector<std::string> captions;
        SInt16 wantDefault, wantCancel;
    } cases[] = {
        {1, 1, "Go", nullptr, nullptr, {"Go", "", ""}, 1, 0},
        {2, 1, "", "", nullptr, {"OK", "Cancel", ""}, 1, 2},
        // With default 2 the cancel designation stays as the default
        // parameters have it: none.
        {2, 2, "Yes", "No", nullptr, {"Yes", "No", ""}, 2, 0},
        {3, 1, nullptr, nullptr, "", {"OK", "Cancel", "Don't Save"}, 1, 2},
    };
    for (const auto& c : cases) {
        // The trace shows buttons and default as two digits: 21 means two buttons with the first
        // as default.
        SCOPED_TRACE(c.buttons * 10 + c.def);
        Script script;
        // The log is kept across alerts, so it is emptied for each case to make the later count of
        // one entry meaningful.
        UIClearAlertLog();
        AlertStdCFStringAlertParamRec p;
        GetStandardAlertDefaultParams(&p, kStdCFStringAlertVersionOne);
        p.defaultText = c.ok ? CFSTR(c.ok) : kUIAlertDefaultText;
        if (c.buttons >= 2) p.cancelText = c.cancel ? CFSTR(c.cancel) : kUIAlertDefaultText;
        if (c.buttons >= 3) p.otherText = c.other ? CFSTR(c.other) : kUIAlertDefaultText;
        p.defaultButton = c.def;
        // Button 2 is not made the cancel button when it is already the default.
        if (c.buttons >= 2 && c.def != 2) p.cancelButton = 2;
        DialogRef alert;
        ASSERT_EQ(CreateStandardAlert(kAlertCautionAlert, CFSTR("Message"), CFSTR("Why"), &p, &alert), 0);
        // With a cancel button Escape ends the alert, the Return step stays unused and the item is
        // 2. Without one Escape does nothing and Return picks the default, which is 1 in the first
        // case and 2 in the third.
        script.steps.push_back([](WindowRef w) { UIAlertKey(w, 27); });  // Escape
        script.steps.push_back([](WindowRef w) { UIAlertKey(w, 13); });  // Return
        DialogItemIndex item = 0;
        EXPECT_EQ(RunStandardAlert(alert, nullptr, &item), 0);
        // Escape ends the alert only when a cancel button is designated.
        EXPECT_EQ(item, c.wantCancel ? c.wantCancel : c.wantDefault);
        // Running the alert also disposes it, so each further run needs a newly created one.
        EXPECT_FALSE(IsValidWindowPtr(alert));
        auto log = UICopyAlertLog();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].buttons, c.captions);
        EXPECT_EQ(log[0].defaultButton, c.wantDefault);
        EXPECT_EQ(log[0].cancelButton, c.wantCancel);
        EXPECT_EQ(log[0].message, "Message");
        EXPECT_EQ(log[0].itemHit, item);
    }
}

TEST(Alerts, FilterSeesEventsFirstAndClicksHitItems) {
    Script script;
    AlertStdCFStringAlertParamRec p;
    GetStandardAlertDefaultParams(&p, kStdCFStringAlertVersionOne);
    p.cancelText = kUIAlertDefaultText;
    p.otherText = kUIAlertDefaultText;
    DialogRef alert;
    CreateStandardAlert(kAlertStopAlert, CFSTR("M"), nullptr, &p, &alert);
    // The filter is a plain function pointer and cannot capture, so what it sees goes into a
    // static, emptied here in case the test runs again.
    static std::vector<UInt16> seen;
    seen.clear();
    // Returning true ends the alert with the item the filter has set. Returning false leaves the
    // event to the alert, which is how the click on item 3 gets through.
    ModalFilterUPP filter = [](DialogRef, EventRecord* e, DialogItemIndex* item) -> Boolean {
        seen.push_back(e->what);
        if (e->what == activateEvt) {
            *item = 2;
            return true;
        }
        return false;
    };
    script.steps.push_back([](WindowRef w) { UIAnswerAlert(w, 3); });
    DialogItemIndex item = 0;
    RunStandardAlert(alert, filter, &item);
    EXPECT_EQ(item, 3);
    CreateStandardAlert(kAlertStopAlert, CFSTR("M"), nullptr, &p, &alert);
    script.steps.push_back([](WindowRef w) { UIAlertActivate(w); });
    RunStandardAlert(alert, filter, &item);
    // Item 2 can only come from the filter, as the step sends an activation and no click.
    EXPECT_EQ(item, 2);
    EXPECT_EQ(seen, (std::vector<UInt16>{mouseDown, activateEvt}));
    // Without input the alert ends with no item instead of waiting.
    CreateStandardAlert(kAlertStopAlert, CFSTR("Nobody answers"), nullptr, &p, &alert);
    // Both scripted steps are used up by now. The item still holds 2 from the run before, so the 0
    // expected next must have been written by this call.
    EXPECT_EQ(RunStandardAlert(alert, filter, &item), kUIInputExhaustedErr);
    EXPECT_EQ(item, 0);
    EXPECT_NE(UILastInputFailure().find("Nobody answers"), std::string::npos);
}
