// The intermediate server's credentials dialog "1M": its summary from the
// per-user file, the public user's greyed fields, the checks of OK, what OK
// leaves in the per-user file in and out of print mode, and the print-time
// check that runs it.
#include "OutputDialog.h"

#include "OutputHelpers.h"
#include "PDECoreDialog.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

enum : SInt32 {
    kServer = 9701,
    kPublic = 9702,
    kUser = 9704,
    kPassword = 9706,
    kProject = 9708,
    kOK = 9741,
    kCancel = 9742,
};
constexpr SInt32 kFieldsAndLabels[] = {9700, 9701, 9703, 9704, 9705, 9706, 9707, 9708, 9720, 9721};

CoreDialog* Form(const OutputDialog& d) { return OutputPluginGetDialogData(d.pane(), kOutputGroupNameServer); }

std::string Encoded(const OutputDialog& d, const char* key, const char* text) {
    return CFStringUTF8(MyCFStringCreateCopyWithEncodeArgument(CFSTR(key), CFSTR(text), nullptr, d.session()));
}
std::string Decoded(const OutputDialog& d, const char* key, const std::string& stored) {
    return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), CFSTR(stored), nullptr, d.session()));
}

void SetModel(const OutputDialog& d, const char* key, const char* value) {
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), key, CFSTR(value));
}

// The per-user file with these entries (texts encoded as the form stores
// them; the box's keyword as it is).
void WritePrefs(const OutputDialog& d, const std::vector<std::pair<const char*, const char*>>& entries) {
    CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(d.session());
    if (!prefs) prefs = CFDictionaryCreateMutable();
    for (const auto& [key, text] : entries)
        CFDictionarySetValue(prefs, key,
                             std::string(key) == "NameServerPublic" ? CFSTR(text) : CFSTR(Encoded(d, key, text)));
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(d.session(), prefs));
}

Rows SummaryOf(CoreDialog* dialog, SInt32 mode, OSStatus* status = nullptr) {
    CFMutableArrayRef titles = CFArrayCreateMutable(), values = CFArrayCreateMutable();
    OSStatus answer = dialog ? dialog->vtable->GetSummary(dialog->data, titles, values, mode) : kPDEParamErr;
    if (status) *status = answer;
    Rows rows;
    for (CFIndex i = 0; i < CFArrayGetCount(titles) && i < CFArrayGetCount(values); ++i)
        rows.emplace_back(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, i))),
                          CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, i))));
    return rows;
}

ControlRef In(WindowRef w, SInt32 id) { return UIFindControl(w, kOutputSignature, id); }
void Click(WindowRef w, SInt32 id) { UIClickControl(In(w, id)); }

void OpenForm(const OutputDialog& d, Steps& steps) {
    CoreDialog* dialog = Form(d);
    ASSERT_TRUE(dialog);
    CoreDialogOpenArgument(dialog, 0, nullptr, d.session());
    EXPECT_TRUE(steps.steps.empty());
}

std::string Login() {
    CFStringRef login = CreateLoginName();
    return login ? CFStringUTF8(login) : "";
}

}  // namespace

// The rows come from the per-user file, whatever OK last wrote into the
// model dictionary; the public user is the model dictionary's in mode 0 and
// the box's (from the file) in the detail tree and view.
TEST(NameServer1M, TheSummaryReadsThePerUserFile) {
    const struct {
        const char* name;
        const char* enable;
        const char* modelPublic;
        const char* filePublic;  // none: no per-user file
        SInt32 mode;
        OSStatus result;
        Rows rows;
    } cases[] = {
        {"server off", "False", "False", "False", 0, kPDERefused, {}},
        {"server written in lower case", "true", "False", "False", 0, kPDERefused, {}},
        {"mode 0, public in the model dictionary", "True", "True", "False", 0, kPDENoErr, {{"    Public User", "On"}}},
        {"mode 0, the file's texts",
         "True",
         "False",
         "True",
         0,
         kPDENoErr,
         {{"    Public User", "Off"},
          {"    User Name", "bob"},
          {"    Password", "***"},
          {"    Project Code", "P7"},
          {"    Project Password", "Not set"},
          {"    Server Name", "ns.example"}}},
        {"mode 1, the box from the file", "True", "False", "True", 1, kPDENoErr, {{"Public User", "On"}}},
        {"mode 2, no file: the defaults",
         "True",
         "True",
         nullptr,
         2,
         kPDENoErr,
         {{"Public User", "Off"},
          {"User Name", Login()},
          {"Password", "Not set"},
          {"Project Code", "Not set"},
          {"Project Password", "Not set"},
          {"Server Name", "Not set"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        SetModel(d, "NameServerEnable", c.enable);
        SetModel(d, "NameServerPublic", c.modelPublic);
        SetModel(d, "NameServerUserName", Encoded(d, "NameServerUserName", "carol").c_str());
        if (c.filePublic)
            WritePrefs(d, {{"NameServerPublic", c.filePublic},
                           {"NameServerUserName", "bob"},
                           {"NameServerPassword", "pw1"},
                           {"NameServerProjectCode", "P7"},
                           {"NameServerName", "ns.example"}});
        OSStatus status = 0;
        EXPECT_EQ(SummaryOf(Form(d), c.mode, &status), c.rows);
        EXPECT_EQ(status, c.result);
    }
}

// The public user greys the five texts with their labels, and OK checks
// none of them; otherwise the first text that breaks its rule (an empty
// user name) shows the alert under its label and the form stays open with
// nothing written.  Values reach the ticket encoded, with "_2" copies.
TEST(NameServer1M, ThePublicUserGreysTheTextsAndOKChecksTheRest) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    SetModel(d, "NameServerEnable", "True");
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(Text(In(w, kUser)), Login());  // no per-user file: the login name
        SetText(w, kUser, "");
        Click(w, kPublic);
        for (SInt32 id : kFieldsAndLabels) EXPECT_FALSE(IsControlEnabled(In(w, id))) << id;
        Click(w, kOK);
    });
    OpenForm(d, steps);
    EXPECT_EQ(Form(d)->result, kCoreDialogResultOK);
    EXPECT_EQ(d.ticket("NameServerPublic"), "True");
    EXPECT_EQ(d.prefs("NameServerPublic"), "True");

    std::string alert;
    steps.then([&](WindowRef w) {
        Click(w, kPublic);
        for (SInt32 id : kFieldsAndLabels) EXPECT_TRUE(IsControlEnabled(In(w, id))) << id;
        SetText(w, kServer, "ns.example");
        Click(w, kOK);  // the user name is still empty
    });
    steps.then([&](WindowRef w) {
        ASSERT_TRUE(UIIsAlertWindow(w));
        alert = UICopyAlertLog().back().message;
        UIAnswerAlert(w, 1);
    });
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Intermediate1M");
        EXPECT_EQ(d.ticket("NameServerName"), "");  // nothing written by the refused OK
        SetText(w, kUser, "alice");
        SetText(w, kPassword, "s3cret");
        SetText(w, kProject, "P7");
        Click(w, kOK);
    });
    OpenForm(d, steps);
    EXPECT_NE(alert.find("User Name"), std::string::npos) << alert;
    EXPECT_EQ(d.ticket("NameServerPublic"), "False");
    EXPECT_EQ(Decoded(d, "NameServerUserName", d.ticket("NameServerUserName")), "alice");
    EXPECT_EQ(Decoded(d, "NameServerUserName", d.ticket("NameServerUserName_2")), "alice");
    EXPECT_EQ(Decoded(d, "NameServerPassword", d.ticket("NameServerPassword_2")), "s3cret");
    EXPECT_EQ(Decoded(d, "NameServerName", d.model("NameServerName")), "ns.example");
    EXPECT_EQ(Decoded(d, "NameServerProjectCode", d.prefs("NameServerProjectCode")), "P7");
    EXPECT_FALSE(d.prefsHas("NameServerUserName_2"));
}

// What the per-user file holds after OK: outside print mode and in print
// mode without the administrator's pop-up authentication the typed values;
// in print mode with it, what the file held before.  The job gets the typed
// values in every case.
TEST(NameServer1M, ThePerUserFileAfterOK) {
    const struct {
        const char* name;
        bool printMode;
        const char* popupKey;  // none: no pop-up switch on
        const char* fileUser;  // what the file holds after OK
    } cases[] = {
        {"outside print mode", false, nullptr, "alice"},
        {"outside print mode, pop-up authentication on", false, "PopupAuthentication", "alice"},
        {"print mode, pop-up authentication on", true, "PopupAuthentication", "old"},
        {"print mode, pop-up account track on", true, "PopupAccountTrack", "alice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        SetModel(d, "NameServerEnable", "True");
        if (c.popupKey) SetModel(d, c.popupKey, "true");
        WritePrefs(d, {{"NameServerUserName", "old"}, {"NameServerPassword", "oldpw"}});
        SetNameServerPrintModeArgument(c.printMode ? 1 : 0, d.session());
        Steps steps;
        steps.then([&](WindowRef w) {
            EXPECT_EQ(Text(In(w, kUser)), "old");
            SetText(w, kUser, "alice");
            SetText(w, kPassword, "pw");
            Click(w, kOK);
        });
        OpenForm(d, steps);
        EXPECT_EQ(Decoded(d, "NameServerUserName", d.prefs("NameServerUserName")), c.fileUser);
        EXPECT_EQ(Decoded(d, "NameServerPassword", d.prefs("NameServerPassword")),
                  std::string(c.fileUser) == "old" ? "oldpw" : "pw");
        EXPECT_EQ(Decoded(d, "NameServerUserName", d.ticket("NameServerUserName")), "alice");
        EXPECT_EQ(Decoded(d, "NameServerPassword", d.ticket("NameServerPassword_2")), "pw");
    }
}

// At Print with a pop-up switch on and the server on, the check sets the
// print mode, opens this form titled with the PPD's NickName, and lets the
// print go on only after OK; any other end clears the print mode and
// cancels the print.  The check leaves the pane closed, so the closing
// Sync runs no summary (the detail view's update asks for none): a summary
// reloads the form from the per-user file, which under pop-up
// authentication does not hold what was typed.
TEST(NameServer1M, ThePrintTimeCheckOpensTheForm) {
    const struct {
        const char* name;
        const char* popupKey;
        SInt32 button;
        OSStatus result;
        SInt32 modeAfter;
        const char* jobUser;   // the job's user after the closing Sync
        const char* fileUser;  // the per-user file's
    } cases[] = {
        {"authentication, OK", "PopupAuthentication", kOK, kPDENoErr, 1, "alice", "old"},
        {"account track, OK", "PopupAccountTrack", kOK, kPDENoErr, 1, "alice", "alice"},
        {"authentication, Cancel", "PopupAuthentication", kCancel, kPDEParamErr, 0, "old", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        WriteFile(d.root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist",
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>") +
                      c.popupKey + "</key><string>True</string></dict></plist>");
        WritePrefs(d, {{"NameServerUserName", "old"}});
        ASSERT_EQ(d.sync(true), 0);
        SetModel(d, "NameServerEnable", "True");
        Steps steps;
        SInt32 modeShown = -1;
        steps.then([&](WindowRef w) {
            EXPECT_EQ(UIGetWindowName(w), "Intermediate1M");
            CFStringRef title;
            ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), 0);
            EXPECT_EQ(CFStringUTF8(title), "Quorvel Q7R-3 PS");
            modeShown = OutputPluginGetStateArgument(d.session())->printMode;
            SetText(w, kUser, "alice");
            SetText(w, kPassword, "pw");
            Click(w, c.button);
        });
        EXPECT_EQ(OutputPluginVTable()->OnOK(d.pane()), c.result);
        EXPECT_TRUE(steps.steps.empty());
        EXPECT_EQ(modeShown, 1);
        EXPECT_EQ(OutputPluginGetStateArgument(d.session())->printMode, c.modeAfter);
        ASSERT_EQ(d.sync(), 0);
        EXPECT_EQ(Decoded(d, "NameServerUserName", d.ticket("NameServerUserName")), c.jobUser);
        EXPECT_EQ(Decoded(d, "NameServerUserName", d.prefs("NameServerUserName")), c.fileUser);
        // A summary now would take the file's user back into the form.
        const Rows rows = SummaryOf(Form(d), 1);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"User Name", c.fileUser}));
    }
}
