// The Output main panel: which customisation runs it, the forced states of
// its update, the constraint passes acting on it, its summary and what it
// saves where; and the print-time check of the pane.
#include "OutputDialog.h"

#include "OutputMain1MP.h"
#include "PDEControlToolkit.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"

#include <gtest/gtest.h>

namespace {

// These IDs are looked up in the pane through d.control(). The literal IDs inside the queued steps
// are looked up in the window handed to the step, so the two sets must not be mixed.
constexpr SInt32 kMethod = 1002, kAuthentication = 1004, kSection = 1005, kOffset = 1006;

// Hands back the nested "Main" dictionary itself rather than a copy: a test edits the
// customisation by writing through the result, and the dialog must see that write.
CFMutableDictionaryRef Main(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(CFAsDictionary(CFDictionaryGetValue(root, "Output")), "Main"));
}

// Writes the model dictionary and nothing else. The controls keep their old state until an update
// pass runs, so a test that looks at them must call PDECoreUpdateArgument afterwards.
void SetModel(const OutputDialog& d, const char* key, const char* value) {
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), key, CFSTR(value));
}

}  // namespace

TEST(OutputMainPanel, OnlyTheOneMPFormRunsThePane) {
    // The whole type is compared without regard to case: "1mp" passes, while "1M", a mere prefix
    // of the accepted form, ends with kPDENotThisSession.
    const struct {
        const char* type;
        OSStatus result;
    } cases[] = {{"1MP", 0}, {"1mp", 0}, {"1M", kPDENotThisSession}, {"1P", kPDENotThisSession}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The type has to be changed in this callback, because initialisation has already given
        // its result by the time the constructed dialog can be asked for it.
        OutputDialog d([&](const CFMutableDictionaryRef& root) {
            CFDictionarySetValue(Main(root), "DialogType", CFSTR(c.type));
        });
        EXPECT_EQ(d.initializeResult(), c.result);
    }
}

TEST(OutputMainPanel, ForcedStatesHoldAndTheCompiledRulesNeverFire) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef auth = d.control(kAuthentication), section = d.control(kSection);
    ASSERT_TRUE(auth && section);
    // Nothing set: the compiled rules (intermediate server off) change
    // nothing; the forced states leave both boxes to the user.
    PDECoreUpdateArgument(0, d.session());
    // This is the baseline for the table below: with no switch set, both boxes are off and can be
    // clicked, so a greyed or ticked box later on comes from the switches.
    EXPECT_TRUE(IsControlEnabled(auth));
    EXPECT_TRUE(IsControlEnabled(section));
    EXPECT_EQ(GetControl32BitValue(auth), 0);
    EXPECT_EQ(GetControl32BitValue(section), 0);

    // A null entry leaves its key out of the model. Take the row with three "True" values:
    // authentication is forced to 1 and the section box to 0, both greyed, although the account
    // switch alone would have forced the section box to 1.
    const struct {
        const char* popupAuth;
        const char* popupAccount;
        const char* server;
        SInt32 auth, section;
        bool authEnabled, sectionEnabled;
    } cases[] = {
        {"true", nullptr, nullptr, 1, 0, false, true},  // without regard to case
        {nullptr, "True", nullptr, 0, 1, true, false},
        {"True", "True", nullptr, 1, 1, false, false},
        {"True", "True", "True", 1, 0, false, false},  // the intermediate server wins
        {nullptr, nullptr, "true", 0, 0, true, true},  // must be exactly "True"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.popupAuth ? c.popupAuth : "-") + "/" + (c.popupAccount ? c.popupAccount : "-") +
                     "/" + (c.server ? c.server : "-"));
        CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
        // One dialog serves the whole table, so the switches and the two results of the previous
        // row have to go first. Otherwise the last row would still find "PopupAuthentication" set
        // and its box greyed.
        for (const char* key : {"PopupAuthentication", "PopupAccountTrack", "NameServerEnable", "OVAuthentication",
                                "OVSection"})
            CFDictionaryRemoveValue(model, key);
        if (c.popupAuth) SetModel(d, "PopupAuthentication", c.popupAuth);
        if (c.popupAccount) SetModel(d, "PopupAccountTrack", c.popupAccount);
        if (c.server) SetModel(d, "NameServerEnable", c.server);
        // An unforced box keeps the value it has. Without this reset the last row, which expects 0
        // and 0, could read the 1 that the row before it forced into the authentication box.
        SetControl32BitValue(auth, 0);
        SetControl32BitValue(section, 0);
        PDECoreUpdateArgument(0, d.session());
        EXPECT_EQ(GetControl32BitValue(auth), c.auth);
        EXPECT_EQ(GetControl32BitValue(section), c.section);
        EXPECT_EQ(IsControlEnabled(auth), c.authEnabled);
        EXPECT_EQ(IsControlEnabled(section), c.sectionEnabled);
        // A forced value has to reach the model dictionary as well as the control. In this table
        // the greyed authentication boxes are ticked, so the text compared is "True".
        if (!c.authEnabled) {
            EXPECT_EQ(d.model("OVAuthentication"), c.auth ? "True" : "False");
        }
    }
}

TEST(OutputMainPanel, TheShippedRuleGreysOutOffset) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod), offset = d.control(kOffset);
    ASSERT_TRUE(offset);
    EXPECT_TRUE(IsControlEnabled(offset));
    // "Store" asks for the file name and the box number first.
    Steps steps;
    // The step is queued before the menu choice because the form opens, and is answered, while
    // UIChooseMenuItem is still running.
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Box1M");
        SetText(w, 7002, "report");
        SetText(w, 7004, "12");
        UIClickControl(UIFindControl(w, kOutputSignature, 7201));
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Store in Box")), 0);
    // An empty queue proves that the form did open. If it had not, the expectations inside the
    // step would have been skipped without a failure.
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_EQ(d.model("OutputMethod"), "Store");
    EXPECT_FALSE(IsControlEnabled(offset));
    // The rule's hint in the core frame.
    ControlRef hint = d.coreControl(1201);
    EXPECT_TRUE(IsControlVisible(hint));
    CFStringRef text;
    ASSERT_EQ(CopyEditTextCFString(hint, &text), 0);
    EXPECT_NE(CFStringUTF8(text).find("Offset"), std::string::npos) << CFStringUTF8(text);
    EXPECT_TRUE(IsControlVisible(d.coreControl(1200)));
    // The rule has to work in both directions: leaving "Store" gives the offset control back and
    // hides the hint, with no explicit update call.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
    EXPECT_TRUE(IsControlEnabled(offset));
    EXPECT_FALSE(IsControlVisible(hint));
}

TEST(OutputMainPanel, SummaryAndSavedKeys) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const auto rows = d.summary();
    std::vector<std::string> titles;
    for (const auto& [t, v] : rows) titles.push_back(t);
    // The job name's row comes last, once "JobNameType" has its value.
    EXPECT_EQ(titles, (std::vector<std::string>{"Collate", "Offset", "Output Method", "E-mail Notification",
                                                "User Authentication", "Account Track", "Job Name"}));
    // The model dictionary gets the panel's keys and "UserPublicKey"; the
    // per-user file none of them.
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.model("OVCollate"), "True");
    EXPECT_EQ(d.model("OutputMethod"), "Off");
    // The key's content is not fixed here; the test asks just that a value and its "_2" copy are
    // present after the sync.
    EXPECT_FALSE(d.model("UserPublicKey").empty());
    EXPECT_FALSE(d.model("UserPublicKey_2").empty());
    EXPECT_FALSE(d.prefsHas("OutputMethod"));
    EXPECT_FALSE(d.prefsHas("UserPublicKey"));
}

TEST(OutputMainPanel, TheDialogListFollowsTheChoices) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    SInt32 list[kOutputDialogListCapacity] = {};
    // Starting at -1 makes a call that leaves the count untouched show up, since a delivered count
    // cannot be negative.
    SInt32 count = -1;
    PDEPaneShellContext* pane = d.pane();
    // In force with nothing chosen: the job name and the administrator form.
    ASSERT_TRUE(OutputMain1MPGetDialogListArgument(pane->mainRecord, list, &count, 11, true, d.session()));
    EXPECT_EQ(std::vector<SInt32>(list, list + count), (std::vector<SInt32>{kOutputGroupJobName, kOutputGroupAdmin}));
    // Every group that has a form.
    ASSERT_TRUE(OutputMain1MPGetDialogListArgument(pane->mainRecord, list, &count, 11, false, d.session()));
    // The order counts as well as the content. Eight groups fit the limit of 11 passed above; the
    // next call passes 0 to force the failure.
    EXPECT_EQ(std::vector<SInt32>(list, list + count),
              (std::vector<SInt32>{kOutputGroupSecurePrint, kOutputGroupStoreInBox, kOutputGroupJobName,
                                   kOutputGroupSendEmail, kOutputGroupAuthentication, kOutputGroupNameServer,
                                   kOutputGroupAccountTrack, kOutputGroupAdmin}));
    EXPECT_FALSE(OutputMain1MPGetDialogListArgument(pane->mainRecord, list, &count, 0, false, d.session()));
    EXPECT_EQ(count, 8);  // the count is delivered even when the list does not fit
}

TEST(OutputPrintTimeCheck, ThePublicUserWarning) {
    // Answer 1 lets the print go on and answer 2 ends it with kPDERefused. In the two rows without
    // a warning the answer is not used.
    const struct {
        const char* serverType;
        bool opened;  // "NameServerOpen" in the per-user file
        SInt16 answer;
        bool warned;
        OSStatus result;
    } cases[] = {
        {"2M", false, 1, true, 0},
        {"2M", false, 2, true, kPDERefused},
        {"2m", false, 1, false, 0},  // the warning compares the type with regard to case
        {"2M", true, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.serverType) + (c.opened ? " opened" : ""));
        OutputDialog d([&](const CFMutableDictionaryRef& root) {
            CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
            CFMutableDictionaryRef server = CFDictionaryCreateMutable();
            CFDictionarySetValue(server, "DialogType", CFSTR(c.serverType));
            CFDictionarySetValue(output, "NameServer", server);
        });
        ASSERT_EQ(d.initializeResult(), 0);
        // Both switches are on in each row, so the outcome depends on the server type, the
        // "NameServerOpen" entry and the answer alone.
        SetModel(d, "NameServerEnable", "True");
        SetModel(d, "NameServerPublic", "True");
        if (c.opened) {
            CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(d.session());
            // The entry is stored as false and still suppresses the warning: what counts is that
            // the key is there, not its value.
            CFDictionarySetValue(prefs, "NameServerOpen", CFBooleanCreate(false));
            WriteUserPlistDictionaryArgument(d.session(), prefs);
        }
        Steps steps;
        // Stays false when no window opens, which is how the rows without a warning are
        // recognised; their step is simply left in the queue.
        bool warned = false;
        steps.then([&](WindowRef alert) {
            warned = UIIsAlertWindow(alert);
            UIAnswerAlert(alert, c.answer);
        });
        EXPECT_EQ(OutputPluginVTable()->OnOK(d.pane()), c.result);
        EXPECT_EQ(warned, c.warned);
    }
}

TEST(OutputMainPanel, TheDetailViewListsTheDialogsInForce) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    Steps steps;
    steps.then([&](WindowRef w) {
        SetText(w, 4002, "1234");
        SetText(w, 4004, "abc");
        UIClickControl(UIFindControl(w, kOutputSignature, 4201));
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    ControlRef detail;
    // Sub-control 2 of the core frame's switch selects the detail view, and sub-control 1 the
    // paper view.
    GetIndexedSubControl(d.coreControl(1100), 2, &detail);
    UIClickControl(detail);
    ControlRef browser = d.control(2001);
    ASSERT_TRUE(browser);
    EXPECT_TRUE(IsControlVisible(browser));
    const std::string rows = UIDumpDataBrowser(browser);
    // A group's title takes row 100, and its settings follow as pairs of title and value rows up
    // to the separator at 199. The password typed as "abc" must appear masked.
    for (const char* row : {"row 100 | Secure Print", "row 101 |     Secure Print ID:", "row 102 |         1234",
                            "row 103 |     Password:", "row 104 |         ***", "row 199 | ----------------"})
        EXPECT_NE(rows.find(row), std::string::npos) << row << " in\n" << rows;
    // Saves a picture of the window when the environment variable is set, taking its value as the
    // destination; unset, it changes nothing.
    if (const char* keep = getenv("PDE_KEEP_PICTURE")) UISaveWindowPicture(d.window(), keep);
    // Back to "Normal Print": the secure-print rows go.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
    // The list is on screen here, so the menu choice by itself must refresh it.
    EXPECT_EQ(UIDumpDataBrowser(browser).find("Secure Print"), std::string::npos);
}

// The detail view is filled while it is shown; changes made while the paper
// view stood in its place are all there once the switch shows the list,
// settings that came as well as settings that went.
TEST(OutputMainPanel, TheDetailViewShowsTheCurrentDialogsWhenSwitchedTo) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod), browser = d.control(2001), paper, detail;
    ASSERT_TRUE(method && browser);
    GetIndexedSubControl(d.coreControl(1100), 1, &paper);
    GetIndexedSubControl(d.coreControl(1100), 2, &detail);
    // Dumps the list afresh on each call, so the same check can be repeated after every switch of
    // view.
    const auto secureRows = [&] { return UIDumpDataBrowser(browser).find("Secure Print") != std::string::npos; };
    // Showing the list once fills it without secure-print rows. That gives the later switch old
    // content which it has to replace.
    UIClickControl(detail);
    EXPECT_FALSE(secureRows());

    UIClickControl(paper);
    EXPECT_FALSE(IsControlVisible(browser));
    // Two rounds with different IDs while the list is hidden. Passing through "Normal Print" makes
    // "Secure Print" a new choice, so the form opens again and takes "5678".
    for (const char* id : {"1234", "5678"}) {
        Steps steps;
        steps.then([&](WindowRef w) {
            SetText(w, 4002, id);
            SetText(w, 4004, "abc");
            UIClickControl(UIFindControl(w, kOutputSignature, 4201));
        });
        ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
        ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    }
    PDECoreUpdateArgument(0, d.session());
    UIClickControl(detail);
    ASSERT_TRUE(IsControlVisible(browser));
    const std::string rows = UIDumpDataBrowser(browser);
    for (const char* row : {"row 100 | Secure Print", "row 102 |         5678"})
        EXPECT_NE(rows.find(row), std::string::npos) << row << " in\n" << rows;
    // The ID of the first round must be gone; finding it would mean that old rows were kept beside
    // the new ones.
    EXPECT_EQ(rows.find("1234"), std::string::npos) << rows;

    // The opposite case: the setting is removed while the list is hidden, and the switch back must
    // drop its rows.
    UIClickControl(paper);
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
    UIClickControl(detail);
    EXPECT_FALSE(secureRows()) << UIDumpDataBrowser(browser);
}
