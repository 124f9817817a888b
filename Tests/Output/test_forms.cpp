// The Output dialogs other than secure print: the summary rows of every
// form, the states the administrator's switches force on the forms (and how
// their texts are compared), Cancel, and what the forms keep on purpose.
#include "OutputDialog.h"

#include "OutputHelpers.h"
#include "PDECoreDialog.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The edits change this dictionary in place, so what a test sets or removes here lands in the
// customisation that the pane then reads. The caller passes the root; a group one level down, such
// as "Admin" or "Popup", is looked up in the result.
CFMutableDictionaryRef OutputGroupOf(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Output"));
}

// Gives an edit that swaps one group's form. A null group gives an edit that changes nothing, so a
// table row can ask for the shipped form without a branch of its own. The lambda keeps the two
// pointers and not their text, so the strings must still exist when the edit runs; the callers
// pass string literals.
OutputDialog::Edit DialogType(const char* group, const char* type) {
    return [=](const CFMutableDictionaryRef& root) {
        if (!group) return;
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(OutputGroupOf(root), group)), "DialogType",
                             CFSTR(type));
    };
}

CoreDialog* Dialog(const OutputDialog& d, SInt32 group) { return OutputPluginGetDialogData(d.pane(), group); }

// Turns plain text into the stored form of the value named by key. It needs the session of a
// dialog that is already built, which is why the tables below carry plain text and encode it
// later.
std::string Encoded(const OutputDialog& d, const char* key, const char* text, const CFStringRef& customKey = {}) {
    return CFStringUTF8(MyCFStringCreateCopyWithEncodeArgument(CFSTR(key), CFSTR(text), customKey, d.session()));
}
// The way back from Encoded. Key name and custom key must match those used to encode: a "_2" copy
// is decoded under its base name, so "SecureKey_2" is read with "SecureKey". The tests compare the
// decoded text.
std::string Decoded(const OutputDialog& d, const char* key, const std::string& stored,
                    const CFStringRef& customKey = {}) {
    return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), CFSTR(stored), customKey, d.session()));
}

// A null value removes the key, which is a state of its own beside an empty string: the row "job
// name without a type" needs "JobNameType" to be absent.
void SetModel(const OutputDialog& d, const char* key, const char* value) {
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
    if (value)
        CFDictionarySetValue(model, key, CFSTR(value));
    else
        CFDictionaryRemoveValue(model, key);
}

// Calls GetSummary directly, with no window open. A dialog without that entry gives no rows, and
// pairing stops at the shorter array, so a title without its value is dropped and then shows as a
// difference from the wanted rows.
Rows SummaryOf(CoreDialog* dialog, SInt32 mode) {
    CFMutableArrayRef titles = CFArrayCreateMutable(), values = CFArrayCreateMutable();
    if (dialog && dialog->vtable->GetSummary) dialog->vtable->GetSummary(dialog->data, titles, values, mode);
    Rows rows;
    for (CFIndex i = 0; i < CFArrayGetCount(titles) && i < CFArrayGetCount(values); ++i)
        rows.emplace_back(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, i))),
                          CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, i))));
    return rows;
}

void Click(WindowRef w, SInt32 id) { UIClickControl(UIFindControl(w, kOutputSignature, id)); }

// Opens the group's dialog; the steps act in it.
void OpenGroup(const OutputDialog& d, SInt32 group, Steps& steps) {
    // A failed ASSERT leaves this helper only, not the test that called it; the checks after the
    // call still run, so the test reports the missing dialog first.
    CoreDialog* dialog = Dialog(d, group);
    ASSERT_TRUE(dialog);
    // The whole dialog runs inside this call, so the steps must be queued before it, and the last
    // one has to click a button that ends the dialog. The queue being empty afterwards shows that
    // each step found its window.
    CoreDialogOpenArgument(dialog, 0, nullptr, d.session());
    EXPECT_TRUE(steps.steps.empty());
}

}  // namespace

// Every form's rows in each mode (0 the pane's summary, indented; 1 the
// detail tree; 2 the detail view), from the values a LoadData gives it and
// the model dictionary's switches.
TEST(OutputForms, SummaryRowsOfEveryForm) {
    // The encoded flag counts for the load list only, where the text goes through Encoded first.
    // Entries of the model list are stored as written, so they are switches and types that are
    // kept in plain text.
    struct Value {
        const char* key;
        const char* text;
        bool encoded;
    };
    // The rows pin down details that are easy to break. Masking gives one asterisk a character:
    // "ab12" shows as "****" and "k1" as "**", while the account number "0042" of form "1P" stays
    // readable. Mode 2 moves the main value into the title with an empty value beside it, so a
    // custom job name gives {"Q3", ""}. An empty value reads "Not set", but a missing job name
    // type gives no row at all.
    const struct {
        const char* name;
        SInt32 group;
        const char* customizeGroup;
        const char* type;
        std::vector<Value> model;  // into the model dictionary (text none: removed)
        std::vector<Value> load;   // the form's LoadData, target 1
        SInt32 mode;
        Rows rows;
    } cases[] = {
        {"box", kOutputGroupStoreInBox, nullptr, nullptr, {},
         {{"BoxName", "report", true}, {"BoxNumber", "12", true}}, 0,
         {{"    File Name", "report"}, {"    Box Number", "12"}}},
        {"box empty", kOutputGroupStoreInBox, nullptr, nullptr, {}, {}, 1,
         {{"File Name", "Not set"}, {"Box Number", "Not set"}}},
        {"job name auto", kOutputGroupJobName, nullptr, nullptr, {{"JobNameType", "auto", false}},
         {{"JobName", "Q3", true}}, 0, {{"Job Name", "Automatic"}}},
        {"job name custom, detail view", kOutputGroupJobName, nullptr, nullptr, {{"JobNameType", "Custom", false}},
         {{"JobName", "Q3", true}}, 2, {{"Q3", ""}}},
        {"job name custom, empty", kOutputGroupJobName, nullptr, nullptr, {{"JobNameType", "Custom", false}}, {}, 1,
         {{"Job Name", "Not set"}}},
        {"job name without a type", kOutputGroupJobName, nullptr, nullptr, {{"JobNameType", nullptr, false}},
         {{"JobName", "Q3", true}}, 0, {}},
        {"e-mail", kOutputGroupSendEmail, nullptr, nullptr, {}, {{"EmailAddress", "a@example.org", true}}, 0,
         {{"    E-mail Address", "a@example.org"}}},
        {"account 1M", kOutputGroupAccountTrack, nullptr, nullptr, {},
         {{"SectionName", "sales", true}, {"SectionKey", "ab12", true}}, 0,
         {{"    Account Name", "sales"}, {"    Account Password", "****"}}},
        {"account 1P, unmasked", kOutputGroupAccountTrack, "AccountTrack", "1P", {},
         {{"SectionNumber", "0042", true}}, 0, {{"    Account Number", "0042"}}},
        {"registered user", kOutputGroupAuthentication, nullptr, nullptr,
         {{"UserType", "private", false}, {"CertServerType", "Default", false}},
         {{"UserType", "Private", false}, {"UserName", "alice", true}, {"UserKey", "k1", true}}, 0,
         {{"    User", "Registered User"},
          {"    User Name", "alice"},
          {"    Password", "**"},
          {"    Authentication Server", "Default Server"}}},
        {"registered user, detail view", kOutputGroupAuthentication, nullptr, nullptr,
         {{"CertServerType", "Number", false}, {"CertServerNum", "3", false}},
         {{"UserType", "Private", false}, {"UserName", "alice", true}, {"UserKey", "k1", true}}, 2,
         {{"Registered User", ""},
          {"User Name", "alice"},
          {"Password", "**"},
          {"Authentication Server", "Server Number"},
          {"Server Number", "Server 3"}}},
        {"public user: no name or password", kOutputGroupAuthentication, nullptr, nullptr,
         {{"CertServerType", "Default", false}}, {{"UserType", "Public", false}, {"UserName", "alice", true}}, 1,
         {{"User", "Public User"}, {"Authentication Server", "Default Server"}}},
        {"intermediate server on: none", kOutputGroupAuthentication, nullptr, nullptr,
         {{"NameServerEnable", "True", false}}, {{"UserName", "alice", true}}, 0, {}},
        {"server by number", kOutputGroupServerSet, nullptr, nullptr,
         {{"CertServerType", "number", false}, {"CertServerNum", "3", false}}, {}, 0,
         {{"    Authentication Server", "Server Number"}, {"    Server Number", "Server 3"}}},
        {"admin 3M: exactly True is On", kOutputGroupAdmin, nullptr, nullptr,
         {{"PopupAuthentication", "True", false},
          {"PopupAccountTrack", "true", false},
          {"CustomAESEnable", "True", false}},
         {}, 1,
         {{"Print-Time Prompts", ""},
          {"    User Authentication", "On"},
          {"    Account Track", "Off"},
          {"Custom Encryption Key", "On"},
          {"    Encryption Key", "Not set"}}},
        {"admin 1M", kOutputGroupAdmin, "Admin", "1M", {{"PopupAccountTrack", "True", false}}, {}, 0,
         {{"Print-Time Prompts", ""}, {"    User Authentication", "Off"}, {"    Account Track", "On"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each row keeps the switches of one case from reaching the next.
        OutputDialog d(DialogType(c.customizeGroup, c.type));
        ASSERT_EQ(d.initializeResult(), 0);
        // Two sources feed the rows: the switches come from the model dictionary and the form's
        // own values from LoadData. In "job name auto" the loaded name "Q3" is not shown, because
        // the type in the model dictionary says automatic.
        for (const Value& v : c.model) SetModel(d, v.key, v.text);
        CFMutableDictionaryRef load = CFDictionaryCreateMutable();
        for (const Value& v : c.load)
            CFDictionarySetValue(load, v.key, CFSTR(v.encoded ? Encoded(d, v.key, v.text) : std::string(v.text)));
        CoreDialog* dialog = Dialog(d, c.group);
        ASSERT_TRUE(dialog);
        // A row with nothing to load skips the call, so it shows the form as Initialize left it.
        if (!c.load.empty()) dialog->vtable->LoadData(dialog->data, nullptr, load, kPDETargetModelDictionary);
        EXPECT_EQ(SummaryOf(dialog, c.mode), c.rows);
    }
}

// The administrator's switches count as on for "True" in any case (and
// nothing else); while on, the form they act on never keeps its password.
// The custom key's switch likewise decides which key enciphers "_2".
TEST(OutputForms, TheAdministratorsSwitchesForceTheForms) {
    // The comparison ignores case but neither trims nor reads numbers, so " True" and "1" count as
    // off. This differs from the administrator form's summary, where "true" is shown as Off.
    const struct {
        const char* value;
        bool on;
    } texts[] = {{"True", true}, {"true", true}, {"TRUE", true}, {"False", false}, {" True", false}, {"1", false}};
    // Each entry ties a switch to the form it acts on, the control of that form's password field
    // and the key the password is stored under.
    const struct {
        const char* key;
        SInt32 group, field;
        const char* fieldKey;
    } forms[] = {
        {"PopupAuthentication", kOutputGroupAuthentication, 9005, "UserKey"},
        {"PopupAccountTrack", kOutputGroupAccountTrack, 10004, "SectionKey"},
    };
    for (const auto& f : forms)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(f.key) + " = \"" + t.value + "\"");
            OutputDialog d;
            ASSERT_EQ(d.initializeResult(), 0);
            CoreDialog* dialog = Dialog(d, f.group);
            CFMutableDictionaryRef stored = CFDictionaryCreateMutable();
            // The password is loaded before the switch is set, so an empty field later means that
            // the form dropped a password it had, not that there was none.
            CFDictionarySetValue(stored, f.fieldKey, CFSTR(Encoded(d, f.fieldKey, "pw1")));
            dialog->vtable->LoadData(dialog->data, nullptr, stored, kPDETargetModelDictionary);
            // Set between loading and opening: the form has to look at the switch when it opens.
            // With "TRUE" the field must be empty and disabled; with "1" it must show "pw1" and
            // accept input.
            SetModel(d, f.key, t.value);
            Steps steps;
            steps.then([&](WindowRef w) {
                ControlRef field = UIFindControl(w, kOutputSignature, f.field);
                EXPECT_EQ(Text(field), t.on ? "" : "pw1");
                EXPECT_EQ(IsControlEnabled(field), !t.on);
                Click(w, f.group == kOutputGroupAuthentication ? 9202 : 10202);  // Cancel
            });
            OpenGroup(d, f.group, steps);
        }
    for (const auto& t : texts) {
        SCOPED_TRACE(std::string("CustomAESEnable = \"") + t.value + "\"");
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        SetModel(d, "CustomAESEnable", t.value);
        // The custom key is itself stored encoded, under its own key name and without a custom
        // key. It is present in all six cases, so only the switch can decide whether it is used.
        CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "CustomAESKeyInfo",
                             CFSTR(Encoded(d, "CustomAESKeyInfo", "site-key-2024")));
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
        // One call writes both entries into this scratch dictionary: "SecureKey" and its copy
        // "SecureKey_2".
        MyTicketSetKeyValueArgument(dict, kPDETargetModelDictionary, CFSTR("SecureKey"), CFSTR("abc"), true,
                                    d.session());
        const std::string first = CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "SecureKey")));
        const std::string second = CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, "SecureKey_2")));
        // With the switch off both copies are the same text. With it on they differ, and the
        // second opens only with the site's key: for "true" it is decoded with "site-key-2024",
        // for "False" with no custom key, and both must give "abc".
        EXPECT_EQ(first == second, !t.on);
        EXPECT_EQ(Decoded(d, "SecureKey", second, t.on ? CFSTR("site-key-2024") : CFStringRef()), "abc");
    }
}

// Cancel puts back exactly what the dialog opened with, a name and a choice
// typed over included.
TEST(OutputForms, CancelRestoresTheJobName) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    Steps steps;
    steps.then([&](WindowRef w) {
        ControlRef group = UIFindControl(w, kOutputSignature, 8002);
        ControlRef custom = nullptr;
        // Sub-controls are counted from 1, so this is the group's second button; the model's
        // "Custom" after OK confirms the choice.
        GetIndexedSubControl(group, 2, &custom);
        UIClickControl(custom);
        SetText(w, 8003, "first");
        Click(w, 8201);  // OK
    });
    // OpenGroup leaves the queue empty, so the same Steps object serves all three openings, with
    // one step added before each.
    OpenGroup(d, kOutputGroupJobName, steps);
    EXPECT_EQ(d.model("JobNameType"), "Custom");
    EXPECT_EQ(Decoded(d, "JobName", d.model("JobName")), "first");
    steps.then([&](WindowRef w) {
        EXPECT_EQ(Text(UIFindControl(w, kOutputSignature, 8003)), "first");
        SetText(w, 8003, "second");
        Click(w, 8202);  // Cancel
    });
    OpenGroup(d, kOutputGroupJobName, steps);
    // A third opening is needed to see what Cancel did: the field must show "first" again, and the
    // model dictionary, read at the end, must not have taken "second" either. This opening ends
    // with Cancel too, so looking changes nothing.
    steps.then([&](WindowRef w) {
        EXPECT_EQ(Text(UIFindControl(w, kOutputSignature, 8003)), "first");
        Click(w, 8202);
    });
    OpenGroup(d, kOutputGroupJobName, steps);
    EXPECT_EQ(Decoded(d, "JobName", d.model("JobName")), "first");
}

// Kept as the printer side may rely on it: a public user's name and key
// still travel in the ticket and the per-user file.
TEST(OutputForms, APublicUsersNameAndKeyStillTravel) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    Steps steps;
    steps.then([&](WindowRef w) {
        // Name and key are typed while the fields still accept input; choosing the public user
        // disables the name field, as checked below. The order matters for a test that wants a
        // public user with texts left behind.
        SetText(w, 9003, "alice");
        SetText(w, 9005, "k1");
        ControlRef group = UIFindControl(w, kOutputSignature, 9001);
        ControlRef publicUser = nullptr;
        GetIndexedSubControl(group, 1, &publicUser);
        UIClickControl(publicUser);
        EXPECT_FALSE(IsControlEnabled(UIFindControl(w, kOutputSignature, 9003)));
        Click(w, 9006);  // save settings
        Click(w, 9201);  // OK: a public user's texts are not checked
    });
    OpenGroup(d, kOutputGroupAuthentication, steps);
    // The form's OK is followed by a Sync before the ticket is read, unlike the prompt further
    // down, whose values are in the ticket without one.
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.ticket("UserType"), "Public");
    EXPECT_EQ(Decoded(d, "UserName", d.ticket("UserName")), "alice");
    EXPECT_EQ(Decoded(d, "UserKey", d.ticket("UserKey_2")), "k1");
    EXPECT_EQ(Decoded(d, "UserKey", d.prefs("UserKey")), "k1");
    // The second copy is made for the job only; the per-user file holds just the first.
    EXPECT_FALSE(d.prefsHas("UserKey_2"));
}

// Every Sync carries the administrator file into the job: the boxes as
// "True"/"False", the custom key enciphered (it is an encryption target)
// with its second copy, and whether this user may write the file.
TEST(OutputForms, EverySyncCarriesTheAdministratorFile) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const std::string key = Encoded(d, "CustomAESKeyInfo", "site-key-2024");
    // The file is written after the dialog was opened, so the first Sync has to reload it. The
    // values are spelled "true" and "TRUE" and one switch is missing on purpose: the job must get
    // "True", "True" and, for the missing one, "False".
    WriteFile(d.root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>PopupAuthentication</key><string>true</string>"
              "<key>CustomAESEnable</key><string>TRUE</string>"
              "<key>CustomAESKeyInfo</key><string>" + key + "</string></dict></plist>");
    ASSERT_EQ(d.sync(true), 0);
    // A plain Sync without the reload must leave the job with the same administrator values.
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.ticket("PopupAuthentication"), "True");
    EXPECT_EQ(d.ticket("PopupAccountTrack"), "False");
    EXPECT_EQ(d.ticket("CustomAESEnable"), "True");
    // The first copy travels exactly as it stands in the file; the second is enciphered with the
    // custom key itself, so that key is needed to read it back.
    EXPECT_EQ(d.ticket("CustomAESKeyInfo"), key);
    EXPECT_EQ(Decoded(d, "CustomAESKeyInfo", d.ticket("CustomAESKeyInfo_2"), CFSTR("site-key-2024")),
              "site-key-2024");
    EXPECT_EQ(d.ticket("Administrator"), "True");  // the test's root is the user's own
    EXPECT_FALSE(d.prefsHas("PopupAuthentication"));
}

// The prompt writes all five of its keys whatever the switches: with
// authentication off its emptied name and key go into the job too.
TEST(OutputForms, ThePromptWritesItsKeysWhateverTheSwitches) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    SetModel(d, "OVSection", "True");
    SetModel(d, "OVAuthentication", "False");
    // A stored name gives the prompt something to empty: with authentication off its field opens
    // blank and disabled, and the ticket then holds an encoded empty text instead of "alice".
    SetModel(d, "UserName", Encoded(d, "UserName", "alice").c_str());
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Popup1M");
        EXPECT_EQ(Text(UIFindControl(w, kOutputSignature, 13005)), "");
        EXPECT_FALSE(IsControlEnabled(UIFindControl(w, kOutputSignature, 13005)));
        SetText(w, 13014, "sales");
        SetText(w, 13016, "ab12");
        Click(w, 13201);
    });
    OpenGroup(d, kOutputGroupPopup, steps);
    EXPECT_EQ(Dialog(d, kOutputGroupPopup)->result, kCoreDialogResultOK);
    EXPECT_EQ(Decoded(d, "UserName", d.ticket("UserName")), "");
    EXPECT_EQ(Decoded(d, "UserKey", d.ticket("UserKey_2")), "");
    EXPECT_EQ(Decoded(d, "SectionKey", d.ticket("SectionKey")), "ab12");
    // What is typed at the prompt serves this job only and is not saved for the user.
    EXPECT_FALSE(d.prefsHas("SectionKey"));
}

// The print-time check with the real prompt: it opens only while one of the
// administrator's prompts is on and the pane has the form; only its OK lets
// the print go on.
TEST(OutputForms, ThePrintTimeCheckRunsThePrompt) {
    const struct {
        const char* name;
        const char* switchKey;  // none: no prompt asked for
        bool withForm;
        SInt32 button;          // 13201 Print, 13202 Cancel; 0: no prompt expected
        OSStatus result;
    } cases[] = {
        {"no prompt asked for", nullptr, true, 0, kPDENoErr},
        {"authentication, Print", "PopupAuthentication", true, 13201, kPDENoErr},
        {"account track, Cancel", "PopupAccountTrack", true, 13202, kPDEParamErr},
        {"no prompt form", "PopupAuthentication", false, 0, kPDENoErr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d([&](const CFMutableDictionaryRef& root) {
            if (!c.withForm) CFDictionaryRemoveValue(OutputGroupOf(root), "Popup");
        });
        ASSERT_EQ(d.initializeResult(), 0);
        // Lower case on purpose: the print-time check must take "true" as on, as the forms do.
        if (c.switchKey) SetModel(d, c.switchKey, "true");
        SetModel(d, "OVAuthentication", "True");
        SetModel(d, "UserType", "Private");
        // The test for null comes first, so no string is built from the missing key of the first
        // case. Only the account track case turns the section on.
        SetModel(d, "OVSection", c.switchKey && std::string(c.switchKey) == "PopupAccountTrack" ? "True" : "False");
        Steps steps;
        bool prompted = false;
        std::string shownName;
        // The step is queued even where no prompt is expected; should one open all the same, the
        // flag is set and the comparison with the button fails.
        steps.then([&](WindowRef w) {
            prompted = UIGetWindowName(w) == "Popup1M";
            shownName = Text(UIFindControl(w, kOutputSignature, 13005));  // the job's user, saved before
            CFStringRef title;
            ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), 0);
            EXPECT_EQ(CFStringUTF8(title), "Quorvel Q7R-3 PS");  // the PPD's NickName
            SetText(w, 13007, "k1");
            SetText(w, 13014, "sales");
            SetText(w, 13016, "ab12");
            Click(w, c.button);
        });
        // Calls the pane's OnOK directly, as the print dialog's check. Print and "nothing to ask"
        // both give kPDENoErr; Cancel gives kPDEParamErr, which stops the print.
        EXPECT_EQ(OutputPluginVTable()->OnOK(d.pane()), c.result);
        EXPECT_EQ(prompted, c.button != 0);
        if (c.button == 13201) {
            EXPECT_EQ(Decoded(d, "UserKey", d.ticket("UserKey")), "k1");
            EXPECT_FALSE(shownName.empty());
            EXPECT_EQ(Decoded(d, "UserName", d.ticket("UserName")), shownName);
        }
        // Where no prompt opened the step is still waiting, so it is dropped here; in the other
        // cases the prompt has used it up.
        if (c.button == 0) steps.steps.clear();
    }
}

// The administrator file shared with the administrators' group (mode 0664
// in a group of the user's): the form is enabled and its OK saves the file
// keeping that group and mode; a read-only file leaves the form disabled
// and the file as it was.  Needs the unprivileged test user in a second
// group (scripts/test.sh runs the tests so).
TEST(OutputForms, TheAdministratorFormFollowsWhoMayWriteTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file; run as the unprivileged test user";
    // The first getgroups call only counts, the second fills the list and may return a different
    // number. A failure gives -1, which is raised to 0 so that the conversion to size_t cannot ask
    // for a huge vector.
    std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
    groups.resize(size_t(std::max(getgroups(int(groups.size()), groups.data()), 0)));
    std::optional<gid_t> shared;
    // The group must differ from the process's own: a newly created file could get that one by
    // itself, and the check below would not show that saving kept the group.
    for (gid_t g : groups)
        if (g != getegid()) shared = g;
    if (!shared) GTEST_SKIP() << "the test user is in no second group";
    const struct {
        mode_t mode;
        bool writable;
    } cases[] = {{0664, true}, {0444, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writable ? "group-shared" : "read-only");
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        const std::string path = d.root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
        WriteFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                        "<key>PopupAuthentication</key><string>False</string></dict></plist>");
        // The uid of -1 leaves the owner as it is. An unprivileged owner may give a file only to a
        // group of their own, hence the search above.
        ASSERT_EQ(chown(path.c_str(), uid_t(-1), *shared), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // Reloading makes the pane judge anew who may write, now that the mode has changed; the
        // answer is kept in the model dictionary as "Administrator".
        ASSERT_EQ(d.sync(true), 0);
        EXPECT_EQ(d.model("Administrator"), c.writable ? "True" : "False");
        Steps steps;
        steps.then([&](WindowRef w) {
            ControlRef box = UIFindControl(w, kOutputSignature, 12003);
            EXPECT_EQ(IsControlEnabled(box), c.writable);
            // The value is set even on the disabled box, so the read-only case proves that OK
            // writes nothing, not merely that nothing was changed in the form.
            SetControl32BitValue(box, 1);  // as a click would, were it enabled
            Click(w, 12201);
        });
        OpenGroup(d, kOutputGroupAdmin, steps);
        struct stat st = {};
        // Looked up again after OK, because a save that replaces the file instead of writing into
        // it could lose both group and mode. The mask drops the file type bits and keeps the
        // permissions.
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, *shared);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        CFDictionaryRef file = CreateAdminPListDictionaryArgument(d.session());
        EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(file, "PopupAuthentication"))),
                  c.writable ? "True" : "False");
        // "Administrator" is worked out for each user from the file's permissions, so it must not
        // be saved in the file all users share.
        EXPECT_FALSE(CFDictionaryContainsKey(file, "Administrator"));
    }
}
