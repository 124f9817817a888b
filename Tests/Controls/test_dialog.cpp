// The sub-dialog frame: forms chosen by DialogType, the app-modal loop
// driven by a script, the text checks' alerts, OK, Cancel and Defaults, and
// dialogs that end themselves.
#include "ControlsPane.h"
#include "PDECoreContextRecord.h"

#include "CF/PropertyList.h"
#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"

#include <gtest/gtest.h>

namespace {

// A null type leaves out the whole entry, which is a different case from an entry that says
// "None".
CFMutableDictionaryRef Group(const char* mainType, const char* detailType) {
    CFMutableDictionaryRef group = CFDictionaryCreateMutable();
    if (mainType) {
        CFMutableDictionaryRef main = CFDictionaryCreateMutable();
        CFDictionarySetValue(main, "DialogType", CFSTR(mainType));
        CFDictionarySetValue(group, "Main", main);
    }
    if (detailType) {
        CFMutableDictionaryRef detail = CFDictionaryCreateMutable();
        CFDictionarySetValue(detail, "DialogType", CFSTR(detailType));
        CFDictionarySetValue(group, "Detail", detail);
    }
    return group;
}

// Replaces the text directly instead of typing it. That gets contents into a field which key input
// would filter out, such as "4x2" in the digits-only field 20, so that the check on OK has
// something to refuse.
void SetText(WindowRef w, SInt32 id, const char* text) {
    SetEditTextCFString(UIFindControl(w, kPaneSignature, id), CFSTR(text), false);
}

// Looks through the window list, not at a dialog's own pointer, so it also finds a window that was
// left behind after the dialog had cleared that pointer.
bool HasWindow(const std::string& name) {
    for (WindowRef w : UICopyWindowList())
        if (UIGetWindowName(w) == name) return true;
    return false;
}

// The values the form holds, as it saves them.
std::map<std::string, std::string> FormValues(CoreDialog* dialog) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    // Saving works on the form's records and needs no open window, so this can be called after the
    // dialog has closed.
    CoreDialogSaveData(dialog, d, kPDETargetModelDictionary);
    std::map<std::string, std::string> values;
    for (const std::string& key : CFDictionaryCopyKeys(d)) values[key] = CFStringUTF8(CFAsString(CFDictionaryGetValue(d, key)));
    return values;
}

}  // namespace

// The two lookups are independent: a main type that cannot run gives -1 while "Detail" beside it
// still gives 11. For the detail dialog, "None", an unknown type and a missing entry all give 0.
TEST(CoreDialogForms, DialogTypeChoosesTheFormWithoutRegardToCase) {
    const struct {
        const char* main;
        const char* detail;
        SInt32 mainRow;  // -1: the pane cannot run
        // The kind from the dialog table, 11 for "1M" and 12 for "2M"; 0 means that the group has
        // no dialog.
        SInt32 detailKind;
    } cases[] = {
        {"1M", "1M", 0, 11}, {"1p", "2m", 1, 12}, {"1P", "NONE", 1, 0}, {"1m", "none", 0, 0},
        {"1M", "3M", 0, 0},  {"1M", nullptr, 0, 0}, {"None", "1M", -1, 11}, {"2M", "1M", -1, 11},
        {nullptr, "1M", -1, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.main ? c.main : "(none)") + " / " + (c.detail ? c.detail : "(none)"));
        CFMutableDictionaryRef group = Group(c.main, c.detail);
        // The answer is a row of the table, counted from 0, not a kind: "1P" is row 1 here, while
        // the running pane reports it as kind 2.
        EXPECT_EQ(PDEFindPluginItem(group, kControlsPluginItems), c.mainRow);
        EXPECT_EQ(PDEFindDialogItemKind(kControlsGroups[0], CustomDictGetDialogTypeKeyInTable(group, kControlsGroups, 1)),
                  c.detailKind);
    }
    // No group in the table goes by 99, so the lookup answers null although "Detail" itself is
    // present.
    EXPECT_FALSE(CustomDictGetDialogTypeKeyInTable(Group("1M", "1M"), kControlsGroups, 99));
    CFMutableDictionaryRef notADict = CFDictionaryCreateMutable();
    // The string would be a valid type name, but it stands where a dictionary belongs; it must not
    // be taken as the type.
    CFDictionarySetValue(notADict, "Detail", CFSTR("1M"));
    EXPECT_FALSE(CustomDictGetDialogTypeKeyInTable(notADict, kControlsGroups, 1));
}

TEST(CoreDialogForms, ThePaneGetsTheFormsOfItsCustomizeFile) {
    {
        // The callback changes the nested dictionaries in place while the dialog is being built,
        // before the pane chooses its forms. Editing them afterwards would come too late.
        ControlsDialog dialog([](const CFMutableDictionaryRef& output) {
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "Main")), "DialogType", CFSTR("1p"));
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "Detail")), "DialogType", CFSTR("2m"));
        });
        ASSERT_EQ(dialog.initializeResult(), 0);
        EXPECT_EQ(dialog.pane()->mainKind, 2);
        EXPECT_EQ(dialog.detailKind(), 12);
        ASSERT_TRUE(dialog.detail());
        EXPECT_EQ(CFStringUTF8(dialog.detail()->windowName), "Detail2M");
        EXPECT_EQ(CFStringUTF8(dialog.detail()->nibName), "ControlsPane");
    }
    {
        ControlsDialog dialog([](const CFMutableDictionaryRef& output) {
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "Detail")), "DialogType", CFSTR("nOnE"));
        });
        // A missing detail form does not stop the pane: the main panel still comes up, and only
        // the attempt to open the absent dialog is refused with -50.
        ASSERT_EQ(dialog.initializeResult(), 0);
        EXPECT_EQ(dialog.detailKind(), 0);
        EXPECT_FALSE(dialog.detail());
        EXPECT_EQ(CoreDialogOpenArgument(dialog.detail(), 0, nullptr, dialog.session()), -50);
    }
    for (const char* type : {"None", "9Z"}) {
        SCOPED_TRACE(type);
        ControlsDialog dialog([type](const CFMutableDictionaryRef& output) {
            CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "Main")), "DialogType", CFSTR(type));
        });
        // The pane's CreateContext answers -1; the pane does not appear.
        EXPECT_EQ(dialog.initializeResult(), kPDENotThisSession);
        // The refused context is the core's to release, without any form.
        PDEPaneContext context = nullptr;
        // The call reports failure and still hands out a context, so a caller that ignores the
        // context on an error would leak it. Its main record is null, and the release has to cope
        // with that.
        EXPECT_EQ(ControlsPaneVTable()->CreateContext(&context, dialog.session()), -1);
        ASSERT_TRUE(context);
        EXPECT_EQ(static_cast<PDEPaneShellContext*>(context)->mainRecord, nullptr);
        EXPECT_EQ(ControlsPaneVTable()->ReleaseContext(context), 0);
    }
}

// Each case queues three steps: enter the bad value and press OK, answer the alert, confirm that
// the dialog is still there. Twelve cases and a final Cancel make 12 x 3 + 1 = 37 steps, all run
// inside a single Open call, so each refusal has to leave the dialog fit for the next.
TEST(CoreDialogFrame, EveryAlertOfTheChecksKeepsTheDialogOpen) {
    ControlsDialog dialog;
    ASSERT_EQ(dialog.initializeResult(), 0);
    CoreDialog* frame = dialog.detail();
    ASSERT_TRUE(frame);
    const struct {
        // 20 is the secure ID, 21 the password, 22 the page list and 24 the job label. The page
        // list has its own messages: "1,2-3,2-3" expands to 1, 2, 3, 2, 3, which keeps to five
        // pages but repeats 2 and 3, while "1-3,5-7" names six pages.
        SInt32 id;
        const char* text;
        const char* expected;  // part of the alert's message
        const char* hidden;    // must not be in the message
    } cases[] = {
        {21, "", "Enter a value for \xE2\x80\x9CPassword\xE2\x80\x9D", nullptr},
        {24, "", "\xE2\x80\x9CJob label\xE2\x80\x9D needs at least 2 characters", nullptr},
        {24, "x", "needs at least 2 characters", nullptr},
        {24, "abcdefghi", "\xE2\x80\x9CJob label\xE2\x80\x9D can hold at most 8 characters", nullptr},
        {20, "0", "\xE2\x80\x9CSecure ID\xE2\x80\x9D must be a number from 1 to 999", nullptr},
        // A field that is not secret: its label, its text and the character.
        {24, "a&b", "\xE2\x80\x9CJob label\xE2\x80\x9D: the text \xE2\x80\x9C" "a&b\xE2\x80\x9D holds a character that "
                    "cannot be used: \xE2\x80\x9C&\xE2\x80\x9D.", nullptr},
        // A password field and a key listed in "EncryptTargetKeys": label
        // and offending character only.
        {21, "se cret", "\xE2\x80\x9CPassword\xE2\x80\x9D: the text entered holds a character that cannot be used: "
                        "\xE2\x80\x9C \xE2\x80\x9D.", "se cret"},
        {20, "4x2", "\xE2\x80\x9CSecure ID\xE2\x80\x9D: the text entered holds a character that cannot be used: "
                    "\xE2\x80\x9Cx\xE2\x80\x9D.", "4x2"},
        {22, "0", "Enter page numbers from 1 to 9999", nullptr},
        {22, "", "Enter the page numbers.", nullptr},
        {22, "1,2-3,2-3", "entered more than once: 2,3", nullptr},
        {22, "1-3,5-7", "You can enter at most 5 pages.", nullptr},
    };
    Script script;
    // The steps run as callbacks, where leaving early ends only that step and not the test.
    // Missing alerts are therefore collected here and reported once the dialog has closed.
    std::vector<std::string> failures;
    for (const auto& c : cases) {
        // The case is copied into the step because the step runs long after this loop has moved
        // on. The other captures are references to locals that outlive the Open call.
        script.then([&, c](WindowRef w) {
            // Valid values everywhere, then the one bad value, then OK.
            SetText(w, 20, "12");
            SetText(w, 21, "pw");
            SetText(w, 22, "1-3");
            SetText(w, 23, "-5");
            SetText(w, 24, "Job");
            // Has to come after the valid values, since it replaces one of them. With the other
            // fields valid, the alert can only be about this one.
            SetText(w, c.id, c.text);
            UIClickControl(UIFindControl(w, kPaneSignature, 1));
        });
        script.then([&, c](WindowRef alert) {
            std::vector<UIAlertRecord> log = UICopyAlertLog();
            if (!UIIsAlertWindow(alert) || log.empty()) {
                failures.push_back(std::string("no alert for ") + c.text);
                return;
            }
            // The log keeps growing over all cases, so only its last entry belongs to the alert on
            // screen.
            const UIAlertRecord& shown = log.back();
            EXPECT_EQ(shown.type, kAlertCautionAlert);
            EXPECT_NE(shown.message.find(c.expected), std::string::npos) << shown.message;
            if (c.hidden) {
                EXPECT_EQ(shown.message.find(c.hidden), std::string::npos) << shown.message;
            }
            // The context holds the alert's window while the alert is up.
            EXPECT_EQ(PDECoreGetContextArgument(dialog.session())->alertWindow, alert);
            UIAnswerAlert(alert, 1);
        });
        script.then([&](WindowRef w) {
            // Back in the dialog, which is still open; the refused OK reads 1.
            EXPECT_EQ(w, frame->window);
            EXPECT_TRUE(IsWindowVisible(w));
            EXPECT_EQ(frame->result, kCoreDialogResultOK);
            // An empty step: the loop waits again.
        });
    }
    // Control 2 is Cancel. Without this step the script would run dry and Open would answer with
    // an error.
    script.then([&](WindowRef w) { UIClickControl(UIFindControl(w, kPaneSignature, 2)); });
    EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_TRUE(script.steps.empty());
    EXPECT_EQ(frame->result, kCoreDialogResultCancel);
    EXPECT_FALSE(frame->window);
    // One alert per case and none for the Cancel, although the page list still held the six-page
    // text: cancelling skips the text checks.
    EXPECT_EQ(UICopyAlertLog().size(), std::size(cases));
    // Cancel put the opening values back.
    EXPECT_EQ(FormValues(frame)["SecureID"], "12");
    EXPECT_EQ(FormValues(frame)["PageList"], "1-3");
}

// Typed and pasted text is filtered as it arrives, in contrast to the check on OK, which judges
// the finished text.
TEST(CoreDialogFrame, TypedAndPastedTextInTheDialog) {
    ControlsDialog dialog;
    CoreDialog* frame = dialog.detail();
    Script script;
    script.then([&](WindowRef w) {
        CFStringRef title;
        CopyWindowTitleAsCFString(w, &title);
        EXPECT_EQ(CFStringUTF8(title), "Prompt");
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(FrontNonFloatingWindow(), w);
        ControlRef id = UIFindControl(w, kPaneSignature, 20);
        SetKeyboardFocus(w, id, kControlEditTextPart);
        // The end lies far beyond the text, which selects all of it, so the typing replaces the
        // default instead of adding to it.
        SetEditTextSelection(id, 0, 0x7fff);
        // The x is refused as no digit; 9, 8, 7 and 6 go in, and the 5 finds the field full.
        UITypeText(w, u"98x765");
        EXPECT_EQ(Text(id), "9876");
        UISetScrapText(CFSTR("5a"));
        SetEditTextSelection(id, 0, 0x7fff);
        UISendCommand(w, kHICommandPaste);
        EXPECT_EQ(Text(id), "5");
        // The scrap is shared by everything in the process, so it is emptied before other tests
        // can paste from it.
        UISetScrapText(nullptr);
    });
    script.then([&](WindowRef w) {
        // The password starts empty and has a minimum length; without this, Return would bring up
        // an alert instead of closing the dialog.
        SetText(w, 21, "pw");
        UIPressKey(w, 13);  // Return: OK
    });
    ASSERT_EQ(CoreDialogOpenArgument(frame, 0, CFSTR("Prompt"), dialog.session()), 0);
    EXPECT_EQ(frame->result, kCoreDialogResultOK);
    // Each accepted key and the paste told the form.
    size_t changes = 0;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test,
    // and each match adds 1.
    for (const std::string& entry : Hooks().log) changes += entry.rfind("detail:20:", 0) == 0;
    // Four accepted digits and one paste; the refused x and the refused last digit must not be
    // reported as changes.
    EXPECT_EQ(changes, 5u);
    // OK wrote the model dictionary (the form's OnOK) and the per-user file
    // (the frame), stamped for the pane.
    CFDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(model, "SecureID"))), "5");
    // Read back from disk, so this proves that the file was written and not just the dictionary in
    // memory.
    PListReadResult user = CFPropertyListReadFile(dialog.userPListPath());
    ASSERT_EQ(user.status, PListReadStatus::Ok);
    CFDictionaryRef saved = CFAsDictionary(user.value);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(saved, "SecureID"))), "5");
    // The label was never edited, yet it is saved: OK stores the whole form, not only the fields
    // that changed.
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(saved, "JobLabel"))), "Job");
    EXPECT_TRUE(CFAsNumber(CFDictionaryGetValue(saved, "LastUpdated.Output")));
}

// Three sets of values are in play: the loaded ones (77, "Mine"), the defaults (12, "Job") and the
// user's edits. Defaults replaces the edits in the open form, and Cancel must bring back the
// loaded set, not the defaults.
TEST(CoreDialogFrame, DefaultsResetAndCancelRestoresTheSnapshot) {
    ControlsDialog dialog;
    CoreDialog* frame = dialog.detail();
    // Opening values differ from the defaults.
    CFMutableDictionaryRef start = CFDictionaryCreateMutable();
    CFDictionarySetValue(start, "SecureID", CFSTR("77"));
    CFDictionarySetValue(start, "JobLabel", CFSTR("Mine"));
    // Loaded before Open, because Open takes the snapshot that Cancel later returns to.
    CoreDialogLoadData(frame, start, kPDETargetModelDictionary);
    Script script;
    script.then([&](WindowRef w) {
        SetText(w, 24, "Changed");
        UIClickControl(UIFindControl(w, kPaneSignature, 3));  // Defaults
        // The result changes as soon as the button is pressed, while the dialog stays open. It
        // holds the last action only, so Cancel overwrites both this and the later Help.
        EXPECT_EQ(frame->result, kCoreDialogResultDefaults);
        EXPECT_EQ(Text(UIFindControl(w, kPaneSignature, 24)), "Job");
        EXPECT_EQ(Text(UIFindControl(w, kPaneSignature, 20)), "12");
        EXPECT_EQ(Text(UIFindControl(w, kPaneSignature, 22)), "1-3");
    });
    // This step can run only if the click on Defaults left the loop going. The command has to
    // behave like the button and keep the dialog open too.
    script.then([&](WindowRef w) { UISendCommand(w, kCoreDialogCommandDefaults); });
    script.then([&](WindowRef w) {
        UISendCommand(w, kCoreDialogCommandHelp);
        EXPECT_EQ(frame->result, kCoreDialogResultHelp);
    });
    script.then([&](WindowRef w) { UIPressKey(w, 27); });  // Escape: Cancel
    ASSERT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
    EXPECT_EQ(frame->result, kCoreDialogResultCancel);
    auto values = FormValues(frame);
    EXPECT_EQ(values["SecureID"], "77");
    EXPECT_EQ(values["JobLabel"], "Mine");
    // Nothing went into the per-user file.
    EXPECT_FALSE(CFPropertyListReadFile(dialog.userPListPath()).status == PListReadStatus::Ok &&
                 CFDictionaryContainsKey(CFAsDictionary(CFPropertyListReadFile(dialog.userPListPath()).value),
                                         "SecureID"));
    EXPECT_FALSE(HasWindow("Detail1M"));

    // Defaults then OK: the defaults are saved.
    Script again;
    // The form now holds "Mine" again, so finding "Job" in the file at the end shows that the
    // defaults were applied and then saved.
    again.then([&](WindowRef w) { UISendCommand(w, kCoreDialogCommandDefaults); });
    again.then([&](WindowRef w) {
        // Defaults leaves the password empty, so it has to be filled in before OK can pass the
        // checks.
        SetText(w, 21, "pw");
        UISendCommand(w, kHICommandOK);
    });
    ASSERT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
    EXPECT_EQ(frame->result, kCoreDialogResultOK);
    PListReadResult user = CFPropertyListReadFile(dialog.userPListPath());
    ASSERT_EQ(user.status, PListReadStatus::Ok);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(CFAsDictionary(user.value), "JobLabel"))), "Job");
}

// Every way out has to leave no window and no modal level behind. What differs is the status from
// Open: 0 for a dialog that ended normally or by itself, the error where it could not start or its
// input failed.
TEST(CoreDialogFrame, DialogsThatEndThemselvesOrCannotRun) {
    // Its own update, run by Open, ends it: no loop runs, no window stays.
    {
        ControlsDialog dialog;
        CoreDialog* frame = dialog.detail();
        Hooks().closeAtUpdate = 1;
        // An empty script is itself the check: if the loop ran, its first wait would fail and Open
        // would answer kUIInputExhaustedErr instead of 0.
        Script script;  // no input at all
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
        EXPECT_EQ(frame->result, kCoreDialogResultCancel);
        EXPECT_FALSE(frame->window);
        EXPECT_FALSE(HasWindow("Detail1M"));
        EXPECT_EQ(UIModalDepth(), 0);
        // It opens again normally.
        Hooks().closeAtUpdate = 0;
        script.then([](WindowRef w) { UISendCommand(w, kHICommandCancel); });
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
        EXPECT_EQ(frame->result, kCoreDialogResultCancel);
    }
    // Its update after a typed key ends it, inside the key's handling.
    {
        ControlsDialog dialog;
        CoreDialog* frame = dialog.detail();
        // Open runs the first update and the typed key causes the second, so the dialog closes
        // while that key is still being handled.
        Hooks().closeAtUpdate = 2;
        Script script;
        script.then([](WindowRef w) {
            SetKeyboardFocus(w, UIFindControl(w, kPaneSignature, 24), kControlEditTextPart);
            UIPressKey(w, 'a');
        });
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
        EXPECT_EQ(frame->result, kCoreDialogResultCancel);
        EXPECT_FALSE(HasWindow("Detail1M"));
        EXPECT_EQ(FormValues(frame)["JobLabel"], "Job");  // the snapshot came back
    }
    // Open refuses: its status, no window, result 0.
    {
        ControlsDialog dialog;
        CoreDialog* frame = dialog.detail();
        Hooks().openResult = -50;
        Script script;
        // The form's own status is passed on unchanged, and the result stays at none because the
        // user never got to decide anything.
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), -50);
        EXPECT_EQ(frame->result, kCoreDialogResultNone);
        EXPECT_FALSE(HasWindow("Detail1M"));
    }
    // A missing window in the nib: the nib error.
    {
        ControlsDialog dialog;
        CoreDialog* missing = nullptr;
        // Creation succeeds although the nib has no such window; the nib is not consulted until
        // Open. The methods are borrowed from the pane's detail form.
        ASSERT_EQ(CoreDialogCreateDataArgument(&missing, 5, CFSTR("ControlsPane"), CFSTR("NoSuchWindow"),
                                               dialog.detail()->vtable, dialog.session()),
                  0);
        EXPECT_EQ(CoreDialogOpenArgument(missing, 0, nullptr, dialog.session()), kNibErrObjectNotFound);
        EXPECT_EQ(missing->result, kCoreDialogResultNone);
        // The test made this dialog itself, so it has to delete it; the pane only looks after its
        // own.
        CoreDialogDeleteData(missing);
    }
    // The script runs out while the dialog waits: the wait fails, the
    // dialog ends as cancelled instead of hanging.
    {
        ControlsDialog dialog;
        CoreDialog* frame = dialog.detail();
        Script script;
        script.then([](WindowRef w) { SetText(w, 24, "Unsaved"); });
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), kUIInputExhaustedErr);
        EXPECT_EQ(frame->result, kCoreDialogResultCancel);
        EXPECT_FALSE(HasWindow("Detail1M"));
        // A failed wait counts as Cancel, so the unsaved label gives way to the value from before
        // Open.
        EXPECT_EQ(FormValues(frame)["JobLabel"], "Job");
    }
    // A Close that refuses keeps the dialog open until it agrees.
    {
        ControlsDialog dialog;
        CoreDialog* frame = dialog.detail();
        // Any status but 0 from the form's Close refuses the closing; here the first Cancel is
        // turned down and the second, after the hook is set back to 0, is accepted.
        Hooks().closeResult = 1;
        Script script;
        script.then([](WindowRef w) { UISendCommand(w, kHICommandCancel); });
        script.then([&](WindowRef w) {
            EXPECT_EQ(w, frame->window);
            Hooks().closeResult = 0;
            UISendCommand(w, kHICommandCancel);
        });
        EXPECT_EQ(CoreDialogOpenArgument(frame, 0, nullptr, dialog.session()), 0);
        // Had the first Cancel closed the dialog, the second step would still be waiting here.
        EXPECT_TRUE(script.steps.empty());
    }
}

// A null dialog answers -50 throughout, but an entry missing from the method table is no error for
// most operations: saving and the summary then answer 0 with nothing done. Only the title has no
// sensible empty answer and gives -1.
TEST(CoreDialogFrame, FrameOperationsWithoutAForm) {
    EXPECT_EQ(CoreDialogDeleteData(nullptr), -50);
    EXPECT_EQ(CoreDialogClose(nullptr), -50);
    EXPECT_EQ(CoreDialogSaveData(nullptr, CFDictionaryCreateMutable(), 1), -50);
    EXPECT_EQ(CoreDialogLoadData(nullptr, CFDictionaryCreateMutable(), 1), -50);
    EXPECT_EQ(CoreDialogGetSummary(nullptr, CFArrayCreateMutable(), CFArrayCreateMutable(), 0), -50);
    EXPECT_FALSE(CoreDialogIsSaved(nullptr));
    CoreDialog* frame = nullptr;
    // The nib name and the method table are null here, and creation refuses instead of leaving the
    // failure to Open.
    EXPECT_EQ(CoreDialogCreateDataArgument(&frame, 1, nullptr, CFSTR("W"), nullptr, nullptr), -50);
    // Static, so that the table outlives the dialog that is created with it.
    static const DialogVTable empty{};
    ASSERT_EQ(CoreDialogCreateDataArgument(&frame, 1, CFSTR("N"), CFSTR("W"), &empty, nullptr), 0);
    CFStringRef title;
    EXPECT_EQ(CoreDialogGetTitle(frame, &title), -1);
    EXPECT_EQ(CoreDialogGetTitle(frame, nullptr), -50);
    EXPECT_EQ(CoreDialogSaveData(frame, CFDictionaryCreateMutable(), 1), 0);
    EXPECT_EQ(CoreDialogGetSummary(frame, CFArrayCreateMutable(), CFArrayCreateMutable(), 0), 0);
    EXPECT_FALSE(CoreDialogIsSaved(frame));
    EXPECT_EQ(CoreDialogClose(frame), 0);  // not open
    EXPECT_EQ(CoreDialogDeleteData(frame), 0);
}

// The steps of both dialogs come from one script, and whichever loop is innermost takes the next
// one. The first step is still running when the second is taken, and the third comes only after
// the inner dialog has closed.
TEST(CoreDialogFrame, ADialogOpensAnotherFromInsideItsLoop) {
    ControlsDialog dialog;
    CoreDialog* outer = dialog.detail();
    CoreDialog* inner = nullptr;
    ASSERT_EQ(CoreDialogCreateDataArgument(&inner, 12, CFSTR("ControlsPane"), CFSTR("Detail2M"), outer->vtable,
                                           dialog.session()),
              0);
    Script script;
    // Starts at 1, so that 0 at the end proves that the inner Open really returned success.
    OSStatus innerResult = 1;
    script.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Detail1M");
        // Does not return until the inner dialog has closed; the next step of the script is used
        // up inside this call.
        innerResult = CoreDialogOpenArgument(inner, 0, nullptr, dialog.session());
        // Back in the outer loop, which goes on.
        EXPECT_EQ(UIModalDepth(), 1);
        EXPECT_TRUE(IsWindowVisible(outer->window));
    });
    script.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Detail2M");
        // One level for each running dialog; it is back at 1 once the inner one has ended.
        EXPECT_EQ(UIModalDepth(), 2);
        UISendCommand(w, kHICommandCancel);
    });
    script.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Detail1M");
        UISendCommand(w, kHICommandCancel);
    });
    EXPECT_EQ(CoreDialogOpenArgument(outer, 0, nullptr, dialog.session()), 0);
    EXPECT_EQ(innerResult, 0);
    EXPECT_EQ(inner->result, kCoreDialogResultCancel);
    EXPECT_EQ(outer->result, kCoreDialogResultCancel);
    EXPECT_TRUE(script.steps.empty());
    // Opening an open dialog answers 0 at once.
    Script again;
    again.then([&](WindowRef w) {
        // No second loop starts: the depth stays at 1 and no script step is used up, so the dialog
        // carries on as before.
        EXPECT_EQ(CoreDialogOpenArgument(outer, 0, nullptr, dialog.session()), 0);
        EXPECT_EQ(UIModalDepth(), 1);
        UISendCommand(w, kHICommandOK);
        // Password empty: the alert.
    });
    again.then([&](WindowRef alert) {
        EXPECT_TRUE(UIIsAlertWindow(alert));
        UIAnswerAlert(alert, 1);
    });
    // The Close command counts as Cancel, so the still empty password raises no further alert.
    again.then([&](WindowRef w) { UISendCommand(w, kHICommandClose); });
    EXPECT_EQ(CoreDialogOpenArgument(outer, 0, nullptr, dialog.session()), 0);
    EXPECT_EQ(outer->result, kCoreDialogResultCancel);
    // Only the inner dialog was created by the test; the outer one belongs to the pane and must
    // not be deleted here.
    CoreDialogDeleteData(inner);
}
