// Print, Preview, Return and Space as the print dialog delivers them, with a
// pane that accepts or refuses.
#include "PDECoreContextRecord.h"
#include "PrintDialog.h"

#include <gtest/gtest.h>

namespace {
using Calls = std::vector<std::string>;
}

TEST(PrintFlow, RefusedPrintDoesNotPrintAndReopensThePane) {
    PrintDialog d;
    CurrentFramePane().okResult = -1;
    ASSERT_EQ(UIClickControl(d.printButton()), 0);
    // The check runs an update first; the refusal sends 'PCan', which
    // re-opens the pane (OnOpen and an update) before the click returns.
    EXPECT_EQ(CurrentFramePane().calls, (Calls{"OnUpdate:0", "OnOK", "OnOpen", "OnUpdate:0"}));
    EXPECT_EQ(d.commands(), (Calls{"PCan"}));
    EXPECT_FALSE(d.finishIfPrinted());
    EXPECT_FALSE(PDECoreIsPrintedArgument(d.session()));
    EXPECT_TRUE(d.context()->open);
    EXPECT_EQ(d.context()->buttonSource, 0);
}

TEST(PrintFlow, AcceptedPrintSetsPrintedBeforeTheClosingSync) {
    PrintDialog d;
    ASSERT_EQ(UIClickControl(d.printButton()), 0);
    EXPECT_EQ(d.commands(), (Calls{"ok  "}));
    EXPECT_TRUE(PDECoreIsPrintedArgument(d.session()));
    CurrentFramePane().printedAtSave.clear();
    EXPECT_TRUE(d.finishIfPrinted());
    EXPECT_EQ(CurrentFramePane().printedAtSave, std::vector<bool>{true});
}

TEST(PrintFlow, Preview) {
    for (OSStatus answer : {0, -1}) {
        SCOPED_TRACE(answer);
        PrintDialog d;
        CurrentFramePane().okResult = answer;
        UIClickControl(d.previewButton());
        EXPECT_EQ(PDECoreIsPrintedArgument(d.session()), answer == 0);
        // Refused: the command is handled (the dialog does not go on) and
        // only 'PCan' reached the dialog; accepted: 'prvw' goes on.
        EXPECT_EQ(d.commands(), answer == 0 ? Calls{"prvw"} : Calls{"PCan"});
        const Calls& calls = CurrentFramePane().calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnOpen"), answer ? 1 : 0);
    }
}

TEST(PrintFlow, CancelCommandClearsPrinted) {
    PrintDialog d;
    UIClickControl(d.printButton());
    ASSERT_TRUE(PDECoreIsPrintedArgument(d.session()));
    UISendCommand(d.window(), FourCC("PCan"));
    EXPECT_FALSE(PDECoreIsPrintedArgument(d.session()));
}

TEST(PrintFlow, KeysAndClicksDecideWhetherTheCheckRuns) {
    // What happened before the print dialog's hit on its default button, and
    // how often the pane's OnOK ran in all (Preview and a Space press of the
    // default button run it themselves).
    auto panePush = [](PrintDialog& d) { return UIFindControl(d.window(), FourCC("OVOu"), 1003); };
    const struct {
        const char* name;
        std::function<void(PrintDialog&)> before;
        long checks;
    } cases[] = {
        {"nothing", [](PrintDialog&) {}, 1},
        {"click on a pane's push button", [&](PrintDialog& d) { UIClickControl(panePush(d)); }, 0},
        {"click on the frame's reset", [](PrintDialog& d) { UIClickControl(d.core(1102)); }, 0},
        {"click on the print dialog's own push button", [](PrintDialog& d) { UIClickControl(d.previewButton()); }, 2},
        {"space on a focused push button",
         [&](PrintDialog& d) {
             SetKeyboardFocus(d.window(), panePush(d), kControlButtonPart);
             UIPressKey(d.window(), ' ');
         },
         0},
        {"space on the default button after a click elsewhere",
         [&](PrintDialog& d) {
             UIClickControl(panePush(d));
             SetKeyboardFocus(d.window(), d.printButton(), kControlButtonPart);
             UIPressKey(d.window(), ' ');
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDialog d;
        c.before(d);
        EventRef hit;
        CreateEvent(nullptr, kEventClassControl, kEventControlHit, 0, 0, &hit);
        ControlRef print = d.printButton();
        SetEventParameter(hit, kEventParamDirectObject, typeControlRef, sizeof print, &print);
        SendEventToEventTarget(hit, GetControlEventTarget(print));
        ReleaseEvent(hit);
        const Calls& calls = CurrentFramePane().calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "OnOK"), c.checks);
        EXPECT_TRUE(PDECoreIsPrintedArgument(d.session()));
        // Every default-button hit resets the tracking.
        EXPECT_EQ(d.context()->buttonSource, 0);
        EXPECT_FALSE(d.context()->otherPushButtonTargeted);
    }
}

TEST(PrintFlow, ReturnPrintsThroughTheDefaultButton) {
    for (UniChar key : {UniChar(13), UniChar(3)}) {
        PrintDialog d;
        UIClickControl(d.core(1102));  // an earlier click elsewhere does not matter
        CurrentFramePane().calls.clear();
        UIPressKey(d.window(), key);
        EXPECT_EQ(CurrentFramePane().calls, (Calls{"OnUpdate:0", "OnOK"}));
        EXPECT_EQ(d.commands(), (Calls{"ok  "}));
    }
}

TEST(PrintFlow, EscapeCancelsWhileNoDeviceWindowIsOpen) {
    PrintDialog d;
    UIPressKey(d.window(), 27);
    EXPECT_EQ(d.commands(), (Calls{"not!"}));
    EXPECT_FALSE(PDECoreIsPrintedArgument(d.session()));
}

TEST(PrintFlow, TheEleventhDialogGetsNoContext) {
    std::vector<std::unique_ptr<PrintDialog>> dialogs;
    for (int i = 0; i < 10; ++i) {
        dialogs.push_back(std::make_unique<PrintDialog>());
        ASSERT_NE(dialogs.back()->context(), nullptr);
        EXPECT_TRUE(dialogs.back()->context()->embedded);
    }
    EXPECT_EQ(PDECoreCreateContext(CFSTR("Output"), FramePaneVTable()), nullptr);
    // Each dialog's frame drives its own context.
    CurrentFramePane().okResult = -1;
    UIClickControl(dialogs[3]->printButton());
    EXPECT_EQ(dialogs[3]->commands(), (Calls{"PCan"}));
    EXPECT_TRUE(dialogs[4]->commands().empty());
    SInt32 slot = PDECoreGetContextIndexArgument(dialogs[3]->session());
    dialogs[3]->terminate();
    PDECoreContext* reused = PDECoreCreateContext(CFSTR("Output"), FramePaneVTable());
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused, PDECoreGetContextByIndex(slot));
    PDECoreReleaseContext(reused);
    while (!dialogs.empty()) dialogs.pop_back();  // newest first: each root puts back the one before it
}
