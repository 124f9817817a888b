// The administrator form "2M" against the printer simulator: the printer
// down at Open, the reading of the printer's settings (server type, the
// encryption setting under the user's login), OK keeping the printer's
// screen with its renewal flag, switching the server off, and a user who
// may not write the administrator file.
#include "OutputAdminSettings.h"
#include "OutputDialog.h"

#include "CF/PropertyList.h"
#include "DVGTAdminStore.h"
#include "PDECoreDialog.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"
#include "Simulator.h"
#include "TestSupport.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

using devgatetest::LoggedRequest;
using devgatetest::Simulator;

namespace {

constexpr SInt32 kServer = 12017, kWarningIcon = 12018, kWarningText = 12019, kAcquire = 12030;
constexpr SInt32 kAccountTrack = 12004, kCustomBox = 12012, kCustomKey = 12013, kOK = 12201, kCancel = 12202;

std::string AdminFile(const OutputDialog& d) { return d.root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist"; }

// A plist of string entries.
void WritePlist(const std::string& path, std::initializer_list<std::pair<const char*, const char*>> entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    for (const auto& [k, v] : entries) text += std::string("<key>") + k + "</key><string>" + v + "</string>";
    WriteFile(path, text + "</dict></plist>");
}

// The body of the first request of that operation, "<none>" without one.
std::string BodyOf(const Simulator& sim, const std::string& op) {
    for (const LoggedRequest& r : sim.requests())
        if (r.operation() == op) return r.body;
    return "<none>";
}

int Count(const Simulator& sim, const std::string& op) {
    int n = 0;
    for (const LoggedRequest& r : sim.requests()) n += r.operation() == op;
    return n;
}

// The Output pane with form "2M" of "Admin" and DevGate on, the queue's
// printer (lpd://127.0.0.1) being the simulator or nobody.
class Admin2M : public ::testing::Test {
protected:
    // nameServerForm: the "NameServer" group's "DialogType" ("" removes it).
    void Open(const std::optional<std::string>& scenario, const std::string& nameServerForm = "2M",
              bool acquireShown = true) {
        Down(false);
        d = std::make_unique<OutputDialog>([&](const CFMutableDictionaryRef& root) {
            CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
            CFMutableDictionaryRef admin = CFAsDictionary(CFDictionaryGetValue(output, "Admin"));
            CFDictionarySetValue(admin, "DialogType", CFSTR("2M"));
            CFMutableDictionaryRef acquire = CFDictionaryCreateMutable();
            CFDictionarySetValue(acquire, "Enable", CFBooleanCreate(acquireShown));
            CFDictionarySetValue(admin, "AcquireInfo", acquire);
            CFMutableDictionaryRef server = CFAsDictionary(CFDictionaryGetValue(output, "NameServer"));
            if (nameServerForm.empty())
                CFDictionaryRemoveValue(server, "DialogType");
            else
                CFDictionarySetValue(server, "DialogType", CFSTR(nameServerForm));
            CFMutableDictionaryRef devGate = CFDictionaryCreateMutable();
            CFDictionarySetValue(devGate, "EntryType", CFSTR("Enable"));
            CFDictionarySetValue(root, "DevGate", devGate);
        });
        ASSERT_EQ(d->initializeResult(), 0);
        if (!scenario) {
            Down(true);
            return;
        }
        sim = std::make_unique<Simulator>(d->root().root() + "/sim", *scenario);
        remap = std::make_unique<ScopedEnv>("PDE_PORT_REMAP", "80=" + std::to_string(sim->httpPort()));
    }
    // The simulator stopped (the environment as it was before), and with
    // gone the printer unreachable: port 80 closed, every ping lost.
    void Down(bool gone) {
        sim.reset();
        remap.reset();
        ping.reset();
        if (!gone) return;
        remap = std::make_unique<ScopedEnv>("PDE_PORT_REMAP", "80=" + std::to_string(devgatetest::ClosedLoopbackPort()));
        ping = std::make_unique<ScopedEnv>("FAKE_PING_MODE", "lost");
    }
    CoreDialog* Form() const { return OutputPluginGetDialogData(d->pane(), kOutputGroupAdmin); }
    // Runs the form with the steps; answers whether it ended with OK.
    bool Run(Steps& steps) {
        CoreDialog* dialog = Form();
        EXPECT_TRUE(dialog);
        if (!dialog) return false;
        CoreDialogOpenArgument(dialog, 0, nullptr, d->session());
        EXPECT_TRUE(steps.steps.empty());
        return dialog->result == kCoreDialogResultOK;
    }
    std::string Encoded(const char* key, const std::string& text) const {
        return CFStringUTF8(MyCFStringCreateCopyWithEncodeArgument(CFSTR(key), CFSTR(text), nullptr, d->session()));
    }
    void SetModel(const char* key, const std::string& value) const {
        CFDictionarySetValue(PDECoreGetModelDictionary(d->session()), key, CFSTR(value));
    }
    CFDictionaryRef Admin() const { return CreateAdminPListDictionaryArgument(d->session()); }
    std::string AdminText(const char* key) const {
        CFTypeRef v = CFDictionaryGetValue(Admin(), key);
        if (CFStringRef s = CFAsString(v)) return CFStringUTF8(s);
        if (CFNumberRef n = CFAsNumber(v)) {
            SInt64 x = 0;
            CFNumberGetSInt64(n, &x);
            return std::to_string(x);
        }
        return v ? "<other>" : "";
    }

    ScopedEnv pingTool{"PDE_PING_TOOL", devgatetest::FakePingPath()};
    ScopedEnv pingLog{"FAKE_PING_LOG", std::nullopt};
    std::unique_ptr<OutputDialog> d;
    std::unique_ptr<ScopedEnv> ping;
    std::unique_ptr<ScopedEnv> remap;
    std::unique_ptr<Simulator> sim;  // stopped before the dialog's root goes
};

}  // namespace

// The printer down: the button is disabled; the warning shows while the
// pop-up says on, and follows the pop-up's changes.  The server on also
// turns the print-time account-track prompt off and greys it.
TEST_F(Admin2M, ThePrinterDownDisablesTheButtonAndWarnsWhileTheServerIsOn) {
    Open(std::nullopt);
    WritePlist(AdminFile(*d), {{"NameServerEnable", "True"}, {"PopupAccountTrack", "True"}});
    Steps steps;
    steps.then([&](WindowRef w) {
        auto c = [&](SInt32 id) { return UIFindControl(w, kOutputSignature, id); };
        EXPECT_FALSE(IsControlEnabled(c(kAcquire)));
        EXPECT_EQ(GetControl32BitValue(c(kServer)), 2);
        EXPECT_TRUE(UIControlOwnVisible(c(kWarningIcon)));
        EXPECT_TRUE(UIControlOwnVisible(c(kWarningText)));
        EXPECT_NE(UIDumpWindow(w).find("Cannot read the printer"), std::string::npos);
        EXPECT_EQ(GetControl32BitValue(c(kAccountTrack)), 0);
        EXPECT_FALSE(IsControlEnabled(c(kAccountTrack)));
        UIChooseMenuItem(c(kServer), 1);
        EXPECT_FALSE(UIControlOwnVisible(c(kWarningIcon)));
        EXPECT_FALSE(UIControlOwnVisible(c(kWarningText)));
        EXPECT_TRUE(IsControlEnabled(c(kAccountTrack)));
        UIChooseMenuItem(c(kServer), 2);
        EXPECT_TRUE(UIControlOwnVisible(c(kWarningIcon)));
        UIClickControl(c(kCancel));
    });
    EXPECT_FALSE(Run(steps));
}

// The button asks the printer.  Its authentication type sets the pop-up
// (the intermediate server on, anything else off, whatever it said); a
// printer-defined key turns the custom key on with its word, any other
// setting leaves the custom key alone.  The login carries the user's stored
// credentials, a name of full-width characters whole (its 48 bytes are more
// than its field's width of 32).
TEST_F(Admin2M, ReadingThePrinterSetsTheServerAndTheCustomKey) {
    const std::string wideName = "山田太郎山田太郎山田太郎山田太郎";  // width 32
    const struct Case {
        const char* name;
        const char* scenario;
        const char* serverBefore;
        SInt32 serverItem;
        bool keyOn;
        const char* keyText;
        const char* loginUser;  // the login's UserType
    } cases[] = {
        {"intermediate server", R"({"authType":"MiddleServer","encryption":["AES","x"]})", "False", 2, false, "",
         "Public"},
        {"device, its own key", R"({"authType":"Device","encryption":["UserDefined","SECRET"]})", "True", 1, true,
         "SECRET", "User"},
        {"device, another setting", R"({"authType":"Device","encryption":["userdefined","SECRET"]})", "True", 1,
         false, "", "User"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::string(c.scenario));
        WritePlist(AdminFile(*d), {{"NameServerEnable", c.serverBefore}});
        SetModel("OVAuthentication", "True");
        SetModel("UserType", "private");
        SetModel("UserName", Encoded("UserName", wideName));
        SetModel("UserKey", Encoded("UserKey", "k1"));
        Steps steps;
        steps.then([&](WindowRef w) {
            auto control = [&](SInt32 id) { return UIFindControl(w, kOutputSignature, id); };
            ASSERT_TRUE(IsControlEnabled(control(kAcquire)));
            UIClickControl(control(kAcquire));
            EXPECT_EQ(GetControl32BitValue(control(kServer)), c.serverItem);
            EXPECT_EQ(GetControl32BitValue(control(kCustomBox)), c.keyOn ? 1 : 0);
            EXPECT_EQ(IsControlEnabled(control(kCustomKey)), c.keyOn);
            EXPECT_EQ(Text(control(kCustomKey)), c.keyText);
            UIClickControl(control(kOK));
        });
        EXPECT_TRUE(Run(steps));
        const std::string login = BodyOf(*sim, "AppReqLogin");
        EXPECT_EQ(devgatetest::ElementText(login, "UserType"), c.loginUser);
        if (std::string(c.loginUser) == "User") {
            EXPECT_EQ(devgatetest::ElementText(login, "UserName"), wideName);
            EXPECT_EQ(devgatetest::ElementText(login, "Password"), "k1");
        }
        EXPECT_EQ(AdminText("NameServerEnable"), c.serverItem == 2 ? "True" : "False");
        EXPECT_EQ(AdminText("CustomAESEnable"), c.keyOn ? "True" : "False");
        EXPECT_EQ(d->model("NameServerEnable"), c.serverItem == 2 ? "True" : "False");
        Down(false);
        d.reset();
    }
}

// The login's texts: within the field's width they go whole, wider ones
// not at all; the byte bound cuts only between characters.
TEST(Admin2MOperator, CredentialsAreCopiedWholeOrNotAndNeverCutInsideACharacter) {
    const struct {
        const char* text;
        SInt16 width;
        const char* sent;
    } texts[] = {
        {"alice", 32, "alice"},  {"alice", 5, "alice"},     {"alice", 4, ""}, {"", 0, ""},
        {"山田", 4, "山田"},     {"山田", 3, ""},           {"é", 2, "é"},    {"é", 1, ""}, {"alice", 0, ""},
    };
    for (const auto& t : texts)
        EXPECT_EQ(OutputAdminOperatorText(CFSTR(t.text), t.width), t.sent) << t.text << " in " << t.width;
    EXPECT_EQ(OutputAdminOperatorText(CFStringRef(), 32), "");
    const struct {
        const char* text;
        size_t room;
        const char* kept;
    } cuts[] = {{"aé", 3, "a"}, {"aé", 4, "aé"}, {"山", 3, ""}, {"山", 4, "山"}, {"ab", 1, ""}, {"ab", 0, ""}};
    for (const auto& c : cuts) EXPECT_EQ(OutputCopyUTF8Bounded(c.text, c.room), c.kept) << c.text << " in " << c.room;
}

// OK with the server on and the printer's screen as the user's dialog: the
// first OK keeps the screen and its flag and clears the user's entries of
// the screen before; an OK with the same flag keeps both; a new flag
// replaces the screen and clears the entries once more.  Without the
// printer (or its screen) the stored screen is forgotten with a warning.
TEST_F(Admin2M, OKKeepsThePrintersScreenWithItsRenewalFlag) {
    const std::string flagFile = ::testing::TempDir() + "/admin2m-flag-" + std::to_string(getpid());
    WriteFile(flagFile, "1");
    Open(R"({"authType":"MiddleServer","renewalFlagFile":")" + flagFile + R"(","screenFile":")" +
         FixturePath("DevGate/screen-every-control.xml") + R"("})");
    WritePlist(AdminFile(*d), {{"NameServerEnable", "True"}});
    auto okOnce = [&] {
        WritePlist(d->prefsFile(), {{"NameServerItemNumber_1", "1=616263"}, {"SecureName", "12"}});
        Steps steps;
        steps.then([](WindowRef w) { UIClickControl(UIFindControl(w, kOutputSignature, kOK)); });
        EXPECT_TRUE(Run(steps));
    };
    struct Step {
        const char* flag;
        bool entriesCleared;
    } steps[] = {{"1", true}, {"1", false}, {"7", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string("flag ") + s.flag);
        WriteFile(flagFile, s.flag);
        okOnce();
        EXPECT_EQ(AdminText("IntermediateFlag"), s.flag);
        EXPECT_TRUE(CFDictionaryContainsKey(Admin(), "IntermediateData"));
        EXPECT_EQ(d->prefsHas("NameServerItemNumber_1"), !s.entriesCleared);
        EXPECT_EQ(d->prefs("SecureName"), "12");
        EXPECT_EQ(AdminText("NameServerEnable"), "True");
    }
    std::unique_ptr<MiddleServerSetting> screen;
    EXPECT_TRUE(LoadCustomDevGateStruct(d->session(), &screen));
    EXPECT_EQ(Count(*sim, "AppReqGetMiddleServerSetting"), 3);
    std::remove(flagFile.c_str());

    // The printer gone: forgotten, and the user told that the job goes as
    // the public user.
    Down(true);
    UIClearAlertLog();
    Steps gone;
    gone.then([](WindowRef w) { UIClickControl(UIFindControl(w, kOutputSignature, kOK)); });
    gone.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
    EXPECT_TRUE(Run(gone));
    EXPECT_FALSE(CFDictionaryContainsKey(Admin(), "IntermediateData"));
    EXPECT_FALSE(CFDictionaryContainsKey(Admin(), "IntermediateFlag"));
    const auto alerts = UICopyAlertLog();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.find("public user"), std::string::npos);
}

// With the button hidden the form never asks the printer, and OK with the
// server on forgets the stored screen and warns.
TEST_F(Admin2M, AHiddenButtonAsksNothing) {
    Open(std::string(R"({"authType":"MiddleServer"})"), "2M", false);
    WritePlist(AdminFile(*d), {{"NameServerEnable", "True"}, {"IntermediateFlag", "3"}});
    Steps steps;
    steps.then([](WindowRef w) {
        EXPECT_FALSE(UIControlOwnVisible(UIFindControl(w, kOutputSignature, kAcquire)));
        EXPECT_FALSE(UIControlOwnVisible(UIFindControl(w, kOutputSignature, kWarningIcon)));
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    steps.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
    EXPECT_TRUE(Run(steps));
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_FALSE(CFDictionaryContainsKey(Admin(), "IntermediateFlag"));
}

// Switching the server off takes its five credentials (and their "_2"
// copies) out of the model dictionary and out of the per-user file, whose
// user becomes the public user; with a "NameServer" form every
// "NameServer" key of the per-user file goes as well.
TEST_F(Admin2M, SwitchingTheServerOffRemovesItsCredentials) {
    const char* credentials[] = {"NameServerName", "NameServerUserName", "NameServerPassword",
                                 "NameServerProjectCode", "NameServerProjectPassword"};
    for (const char* form : {"", "1M"}) {
        SCOPED_TRACE(std::string("NameServer form '") + form + "'");
        Open(std::nullopt, form);
        WritePlist(AdminFile(*d), {{"NameServerEnable", "True"}});
        WritePlist(d->prefsFile(), {{"NameServerName", "srv"},
                                    {"NameServerUserName", "bob"},
                                    {"NameServerPassword", "p"},
                                    {"NameServerProjectCode", "c"},
                                    {"NameServerProjectPassword", "q"},
                                    {"NameServerPublic", "False"},
                                    {"SecureName", "12"}});
        for (const char* key : credentials) {
            SetModel(key, "x");
            SetModel((std::string(key) + "_2").c_str(), "y");
        }
        Steps steps;
        steps.then([](WindowRef w) {
            UIChooseMenuItem(UIFindControl(w, kOutputSignature, kServer), 1);
            UIClickControl(UIFindControl(w, kOutputSignature, kOK));
        });
        EXPECT_TRUE(Run(steps));
        EXPECT_EQ(AdminText("NameServerEnable"), "False");
        EXPECT_EQ(d->model("NameServerEnable"), "False");
        for (const char* key : credentials) {
            EXPECT_EQ(d->model(key), "") << key;
            EXPECT_EQ(d->model((std::string(key) + "_2").c_str()), "") << key;
            EXPECT_FALSE(d->prefsHas(key)) << key;
        }
        EXPECT_EQ(d->prefs("NameServerPublic"), *form ? "" : "True");
        EXPECT_EQ(d->prefs("SecureName"), "12");
        Down(false);
        d.reset();
    }
}

// The summary rows of the form, from the model dictionary's switches
// (exactly "True" is On) and the form's key.
TEST_F(Admin2M, SummaryRows) {
    Open(std::nullopt);
    WritePlist(AdminFile(*d), {{"CustomAESEnable", "True"}});
    ASSERT_EQ(d->sync(true), 0);
    SetModel("PopupAuthentication", "True");
    SetModel("PopupAccountTrack", "true");
    SetModel("NameServerEnable", "True");
    CFMutableArrayRef titles = CFArrayCreateMutable(), values = CFArrayCreateMutable();
    ASSERT_EQ(Form()->vtable->GetSummary(Form()->data, titles, values, 1), 0);
    std::vector<std::pair<std::string, std::string>> rows;
    for (CFIndex i = 0; i < CFArrayGetCount(titles); ++i)
        rows.emplace_back(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, i))),
                          CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, i))));
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Print-Time Prompts", ""},          {"    User Authentication", "On"},
        {"    Account Track", "Off"},         {"Intermediate Server", "On"},
        {"Custom Encryption Key", "On"},     {"    Encryption Key", "Not set"},
    };
    EXPECT_EQ(rows, want);
}

// A user who may not write the administrator file: every setting and the
// button are disabled, and a click that reaches the button anyway asks the
// printer nothing and changes no setting.  Needs the unprivileged test user.
TEST_F(Admin2M, AUserWhoMayNotWriteTheFileCannotReadThePrinter) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file; run as the unprivileged test user";
    Open(std::string(R"({"authType":"MiddleServer","encryption":["UserDefined","SECRET"]})"));
    WritePlist(AdminFile(*d), {{"NameServerEnable", "False"}});
    ASSERT_EQ(chmod(AdminFile(*d).c_str(), 0444), 0);
    Steps steps;
    steps.then([](WindowRef w) {
        auto c = [&](SInt32 id) { return UIFindControl(w, kOutputSignature, id); };
        for (SInt32 id : {12002, 12003, 12004, 12020, 12017, 12012, 12013, 12030})
            EXPECT_FALSE(IsControlEnabled(c(id))) << id;
        EnableControl(c(kAcquire));  // as if it were
        UIClickControl(c(kAcquire));
        EXPECT_EQ(GetControl32BitValue(c(kServer)), 1);
        EXPECT_EQ(GetControl32BitValue(c(kCustomBox)), 0);
        UIClickControl(c(kOK));
    });
    EXPECT_TRUE(Run(steps));
    EXPECT_EQ(Count(*sim, "AppReqGetAuthCapability"), 0);
    EXPECT_EQ(d->model("NameServerEnable"), "False");
    EXPECT_EQ(d->model("CustomAESEnable"), "False");
    EXPECT_EQ(d->model("Administrator"), "False");
}
