// The intermediate-server dialog of the device screen (NameServer "2M")
// against the DevGate simulator: the form without a screen, the stored
// screen built and its entries written enciphered, the check at OK, which
// screen a renewal flag leads to and when the user's entries go, the
// print-time road, the summary and what is written after Print.
#include "DVGTAdminStore.h"
#include "MSControlValues.h"
#include "OutputDialog.h"
#include "OutputNameServer2MScreen.h"
#include "PDECoreContextRecord.h"
#include "PDEControlToolkit.h"
#include "PDECoreDialog.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "ScreenFixture.h"
#include "Simulator.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using devgatetest::EveryControlScreen;
using devgatetest::EveryControlScreenPath;

namespace {

enum : SInt32 { kBox = 9802, kIcon = 9803, kText = 9804, kOK = 9811, kCancel = 9812 };

OutputDialog::Edit Customize(const char* entryType) {
    return [=](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "NameServer")), "DialogType", CFSTR("2M"));
        CFMutableDictionaryRef devgate = CFDictionaryCreateMutable();
        CFDictionarySetValue(devgate, "EntryType", CFSTR(entryType));
        CFDictionarySetValue(root, "DevGate", devgate);
    };
}

// The controls of a kind that the screen made (they have no control id), in
// window order.
void CollectUnnamed(ControlRef root, OSType kind, std::vector<ControlRef>* out) {
    UInt16 n = 0;
    CountSubControls(root, &n);
    for (UInt16 i = 1; i <= n; ++i) {
        ControlRef sub = nullptr;
        GetIndexedSubControl(root, i, &sub);
        ControlID id{0, 0};
        GetControlID(sub, &id);
        if (id.id == 0 && UIGetControlKind(sub) == kind) out->push_back(sub);
        CollectUnnamed(sub, kind, out);
    }
}
std::vector<ControlRef> Unnamed(WindowRef w, OSType kind) {
    std::vector<ControlRef> found;
    ControlRef root = nullptr;
    GetRootControl(w, &root);
    CollectUnnamed(root, kind, &found);
    return found;
}

class NameServer2M : public ::testing::Test {
protected:
    void SetUp() override { Make("Enable"); }
    void Make(const char* entryType) {
        sim.reset();
        remap.reset();
        d.reset();
        d = std::make_unique<OutputDialog>(Customize(entryType));
        ASSERT_EQ(d->initializeResult(), 0);
    }
    // The printer: the simulator with the screen fixture and a renewal flag
    // read from a file the test changes.
    void Printer(SInt32 flag, const std::string& screenFile = EveryControlScreenPath(),
                 const std::string& authType = "MiddleServer") {
        flagFile = d->root().root() + "/renewal-flag";
        SetPrinterFlag(flag);
        std::string scenario = "{\"authType\":\"" + authType + "\",\"renewalFlagFile\":\"" + flagFile + "\"";
        if (!screenFile.empty()) scenario += ",\"screenFile\":\"" + screenFile + "\"";
        sim = std::make_unique<devgatetest::Simulator>(d->root().root() + "/sim" + std::to_string(++sims),
                                                       scenario + "}");
        remap = std::make_unique<ScopedEnv>("PDE_PORT_REMAP", "80=" + std::to_string(sim->httpPort()));
    }
    void SetPrinterFlag(SInt32 flag) { WriteFile(flagFile, std::to_string(flag)); }
    void StoreScreen(SInt32 flag) {
        ASSERT_EQ(SaveCustomDevGateStruct(d->session(), EveryControlScreen().get()), 0);
        ASSERT_EQ(SaveCustomDevGateFlag(d->session(), flag), 0);
    }
    std::string adminFile() const {
        return d->root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
    }
    // How often the screen was fetched.
    int Fetches() const {
        int n = 0;
        if (sim)
            for (const auto& r : sim->requests())
                if (r.header("SOAPACTION").find("GetMiddleServerSetting") != std::string::npos) ++n;
        return n;
    }
    CoreDialog* Dialog() const { return OutputPluginGetDialogData(d->pane(), kOutputGroupNameServer); }
    // Opens the dialog; each step acts in the window that waits.
    OSStatus Run(Steps& steps) {
        OSStatus r = CoreDialogOpenArgument(Dialog(), 0, nullptr, d->session());
        EXPECT_TRUE(steps.steps.empty());
        return r;
    }
    std::string Decode(const std::string& stored) const {
        const size_t eq = stored.find('=');
        return eq == std::string::npos ? "<not stored>" : MSMyCFStringCreateCopyWithDecode(d->session(), stored.substr(eq + 1));
    }
    // The user name field (the screen's first item) as the dialog shows it.
    static std::string UserName(WindowRef w) { return Text(Unnamed(w, kControlKindEditUnicodeText).at(0)); }

    ScopedEnv pingTool{"PDE_PING_TOOL", devgatetest::FakePingPath()};
    ScopedEnv pingLog{"FAKE_PING_LOG", std::nullopt};
    std::unique_ptr<OutputDialog> d;
    std::unique_ptr<devgatetest::Simulator> sim;
    std::unique_ptr<ScopedEnv> remap;
    std::string flagFile;
    int sims = 0;
};

// No screen to show: without a flag (the server was never set up), and with
// a flag but no stored screen (the printer cannot be asked, or is asked and
// reports the same flag).  The second used to refuse the opening, so every
// Print that needs this dialog was cancelled without a word.
TEST_F(NameServer2M, WithoutAScreenTheFormAsksForThePublicUser) {
    const struct {
        const char* name;
        std::optional<SInt32> adminFlag;
        std::optional<SInt32> printerFlag;  // none: no printer answers
        const char* authType;
        bool screenStored;
    } cases[] = {
        {"no flag", std::nullopt, std::nullopt, "MiddleServer", false},
        {"a flag, no screen, printer down", 3, std::nullopt, "MiddleServer", false},
        {"a flag, no screen, printer on the same flag", 3, 3, "MiddleServer", false},
        {"a renewed flag, the printer has no screen any more", 3, 4, "Device", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make("Enable");
        if (c.printerFlag) Printer(*c.printerFlag, EveryControlScreenPath(), c.authType);
        if (c.screenStored) StoreScreen(1);
        if (c.adminFlag) {
            ASSERT_EQ(SaveCustomDevGateFlag(d->session(), *c.adminFlag), 0);
        }
        // Entries of an earlier screen are of no use now.
        CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(d->session());
        CFDictionarySetValue(user, "NameServerItemNumber_1", CFSTR("1=41"));
        CFDictionarySetValue(user, "NameServerPublic", CFSTR("False"));
        ASSERT_EQ(PDECoreSaveUserPListArgument(d->session(), user), 0);
        Steps steps;
        steps.then([&](WindowRef w) {
            ControlRef box = UIFindControl(w, kOutputSignature, kBox);
            EXPECT_EQ(GetControl32BitValue(box), 1);
            EXPECT_FALSE(IsControlEnabled(box));
            EXPECT_TRUE(IsControlVisible(UIFindControl(w, kOutputSignature, kIcon)));
            ControlRef text = UIFindControl(w, kOutputSignature, kText);
            EXPECT_TRUE(IsControlVisible(text));
            CFStringRef shown;
            ASSERT_EQ(GetControlData(text, 0, kControlEditTextCFStringTag, sizeof shown, &shown, nullptr), 0);
            EXPECT_EQ(CFStringUTF8(shown), "Cannot read the printer's authentication settings.");
            EXPECT_FALSE(IsControlVisible(UIFindControl(w, kOutputSignature, 9821)));  // templates hidden
            EXPECT_TRUE(Unnamed(w, kControlKindEditUnicodeText).empty());
            EXPECT_FALSE(d->prefsHas("NameServerItemNumber_1"));
            UIClickControl(UIFindControl(w, kOutputSignature, kOK));
        });
        EXPECT_EQ(Run(steps), kPDENoErr);
        EXPECT_EQ(Dialog()->result, kCoreDialogResultOK);
        EXPECT_EQ(d->model("NameServerPublic"), "True");
        EXPECT_EQ(d->ticket("NameServerPublic"), "True");
        EXPECT_EQ(d->prefs("NameServerPublic"), "True");
        EXPECT_FALSE(d->prefsHas("NameServerOpen"));
        EXPECT_EQ(Fetches(), 0);
    }
}

// A stored screen with the printer on its flag: built without fetching,
// the device's values shown, "NameServerOpen" noted, the screen's keys in
// the job at once; OK writes the typed entry enciphered into the ticket
// and the per-user file, and the next opening shows it again.
TEST_F(NameServer2M, TheStoredScreenIsBuiltAndItsEntriesTravelEnciphered) {
    Printer(5);
    StoreScreen(5);
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UserName(w), "guest");
        EXPECT_EQ(d->prefs("NameServerOpen"), "True");
        EXPECT_EQ(Decode(d->ticket("NameServerItemNumber_1")), "guest");
        EXPECT_EQ(d->ticket("NameServerScreenID"), "S-EVERY");
        SetEditTextCFString(Unnamed(w, kControlKindEditUnicodeText).at(0), CFSTR("alice"), false);
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    ASSERT_EQ(Run(steps), kPDENoErr);
    EXPECT_EQ(Fetches(), 0);
    const std::string stored = d->ticket("NameServerItemNumber_1");
    EXPECT_EQ(stored.substr(0, 2), "1=");
    EXPECT_EQ(stored.find("alice"), std::string::npos);
    EXPECT_EQ(Decode(stored), "alice");
    EXPECT_EQ(d->model("NameServerItemNumber_1"), stored);
    EXPECT_EQ(Decode(d->prefs("NameServerItemNumber_1")), "alice");
    EXPECT_EQ(d->prefs("NameServerPublic"), "False");

    Steps again;
    again.then([&](WindowRef w) {
        EXPECT_EQ(UserName(w), "alice");
        UIClickControl(UIFindControl(w, kOutputSignature, kCancel));
    });
    Run(again);
    EXPECT_EQ(Fetches(), 0);
}

// OK with a required number left empty: "NotInputAlert" names it and the
// form stays open with nothing written; the public user's box greys the
// screen and lets OK pass unchecked, the entries still written.
TEST_F(NameServer2M, ARequiredEntryLeftEmptyIsRefusedUnlessThePublicUserPrints) {
    const std::string fixture = FixturePath("DevGate/screen-required-number.xml");
    Printer(5, fixture);
    auto screen = devgatetest::MapScreen(ReadFile(fixture));
    ASSERT_TRUE(screen);
    ASSERT_EQ(SaveCustomDevGateStruct(d->session(), screen.get()), 0);
    ASSERT_EQ(SaveCustomDevGateFlag(d->session(), 5), 0);
    Steps steps;
    steps.then([&](WindowRef w) {
        const std::vector<ControlRef> fields = Unnamed(w, kControlKindEditUnicodeText);
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(Text(fields[1]), "0");  // the device gives no account: the number's 0
        SetEditTextCFString(fields[1], CFSTR(""), false);
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    steps.then([&](WindowRef alert) {
        ASSERT_TRUE(UIIsAlertWindow(alert));
        EXPECT_EQ(UICopyAlertLog().back().message, "Enter a value for \xE2\x80\x9C" "Account\xE2\x80\x9D.");
        EXPECT_FALSE(d->prefsHas("NameServerItemNumber_2"));
        UIAnswerAlert(alert, 1);
    });
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Intermediate2M");
        ControlRef field = Unnamed(w, kControlKindEditUnicodeText).at(1);
        EXPECT_TRUE(IsControlEnabled(field));
        UIClickControl(UIFindControl(w, kOutputSignature, kBox));
        EXPECT_FALSE(IsControlEnabled(field));
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    ASSERT_EQ(Run(steps), kPDENoErr);
    EXPECT_EQ(Dialog()->result, kCoreDialogResultOK);
    EXPECT_EQ(d->ticket("NameServerPublic"), "True");
    EXPECT_EQ(Decode(d->ticket("NameServerItemNumber_1")), "guest");
    EXPECT_EQ(Decode(d->ticket("NameServerItemNumber_2")), "");
}

// Which screen a renewal flag leads to and when the user's entries go.  The
// flag of a fetched screen is remembered, in the administrator file for a
// user who may write it and in the user's own file otherwise, so the next
// opening neither fetches again nor clears again; the entries go only when
// the screen taken is really another one.
TEST_F(NameServer2M, ARenewedScreenClearsTheEntriesOnceAndOnlyWhenItChanged) {
    const struct {
        const char* name;
        bool adminWritable;
        std::string printerScreen;  // "": the simulator's own four-control screen
        bool changed;
    } cases[] = {
        {"another screen, administrator file writable", true, "", true},
        {"another screen, administrator file read-only", false, "", true},
        {"the same screen under a new flag", true, EveryControlScreenPath(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Make("Enable");
        Printer(1, c.printerScreen);
        StoreScreen(1);
        // The user's entry for the stored screen.
        Steps type;
        type.then([&](WindowRef w) {
            SetEditTextCFString(Unnamed(w, kControlKindEditUnicodeText).at(0), CFSTR("alice"), false);
            UIClickControl(UIFindControl(w, kOutputSignature, kOK));
        });
        ASSERT_EQ(Run(type), kPDENoErr);
        if (!c.adminWritable) {
            ASSERT_EQ(chmod(adminFile().c_str(), 0444), 0);
        }
        const std::string adminBefore = ReadFile(adminFile());

        SetPrinterFlag(2);
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            Steps steps;
            steps.then([&](WindowRef w) {
                if (c.changed) {
                    EXPECT_NE(UserName(w), "alice");
                } else {
                    EXPECT_EQ(UserName(w), "alice");
                }
                if (opening == 2 && c.changed) {  // typed again after the first clearing
                    EXPECT_EQ(UserName(w), "bob");
                }
                if (opening == 1 && c.changed)
                    SetEditTextCFString(Unnamed(w, kControlKindEditUnicodeText).at(0), CFSTR("bob"), false);
                UIClickControl(UIFindControl(w, kOutputSignature, kOK));
            });
            ASSERT_EQ(Run(steps), kPDENoErr);
            EXPECT_EQ(Fetches(), 1);  // the first opening fetched; the second did not
        }
        SInt32 flag = 0;
        ASSERT_TRUE(LoadCustomDevGateFlag(d->session(), &flag));
        if (c.adminWritable) {
            EXPECT_EQ(flag, 2);
            EXPECT_FALSE(d->prefsHas(kNameServer2MUserFlagKey));
        } else {
            EXPECT_EQ(flag, 1);
            EXPECT_EQ(ReadFile(adminFile()), adminBefore);
            EXPECT_EQ(d->prefs(kNameServer2MUserFlagKey), "<other>");  // a number
            chmod(adminFile().c_str(), 0644);
        }
    }
}

// The user's copy stands in for the administrator's screen only while the
// administrator's flag is the one it was made under; once the administrator
// stores a screen again, that one is taken.
TEST_F(NameServer2M, TheUsersCopyGivesWayToANewerAdministratorScreen) {
    Printer(2, "");
    StoreScreen(1);
    ASSERT_EQ(chmod(adminFile().c_str(), 0444), 0);
    Steps first;
    first.then([&](WindowRef w) {
        EXPECT_EQ(d->ticket("NameServerScreenID"), "S01");  // the printer's four-control screen
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    ASSERT_EQ(Run(first), kPDENoErr);
    ASSERT_TRUE(d->prefsHas(kNameServer2MUserDataKey));
    chmod(adminFile().c_str(), 0644);
    // The administrator stores the screen of every control under flag 3.
    StoreScreen(3);
    SetPrinterFlag(3);
    Steps second;
    second.then([&](WindowRef w) {
        EXPECT_EQ(d->ticket("NameServerScreenID"), "S-EVERY");
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    ASSERT_EQ(Run(second), kPDENoErr);
    EXPECT_EQ(Fetches(), 1);
    EXPECT_FALSE(d->prefsHas(kNameServer2MUserDataKey));
}

// A renewed flag whose screen cannot be fetched: the stored screen, and the
// entries made for it, stay.
TEST_F(NameServer2M, AFailedFetchKeepsTheStoredScreenAndTheEntries) {
    Printer(1);
    StoreScreen(1);
    Steps type;
    type.then([&](WindowRef w) {
        SetEditTextCFString(Unnamed(w, kControlKindEditUnicodeText).at(0), CFSTR("alice"), false);
        UIClickControl(UIFindControl(w, kOutputSignature, kOK));
    });
    ASSERT_EQ(Run(type), kPDENoErr);
    // The printer reports a new flag but its screen request fails.
    remap.reset();
    sim.reset();
    flagFile = d->root().root() + "/renewal-flag-2";
    WriteFile(flagFile, "2");
    sim = std::make_unique<devgatetest::Simulator>(
        d->root().root() + "/sim-fault",
        "{\"authType\":\"MiddleServer\",\"renewalFlagFile\":\"" + flagFile +
            "\",\"replies\":{\"AppReqGetMiddleServerSetting\":{\"fault\":\"Device busy\"}}}");
    remap = std::make_unique<ScopedEnv>("PDE_PORT_REMAP", "80=" + std::to_string(sim->httpPort()));
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UserName(w), "alice");
        UIClickControl(UIFindControl(w, kOutputSignature, kCancel));
    });
    Run(steps);
    EXPECT_EQ(Fetches(), 1);
    SInt32 flag = 0;
    ASSERT_TRUE(LoadCustomDevGateFlag(d->session(), &flag));
    EXPECT_EQ(flag, 1);
}

// A stored screen that cannot be built (a list without entries) refuses the
// opening: no window, and at Print the print is refused.  The form's
// controls are unbound again, so a later opening with a good screen works.
TEST_F(NameServer2M, AScreenThatCannotBeBuiltRefusesTheOpening) {
    auto broken = devgatetest::MapScreen(
        "<Language>En</Language><ControlList><ArraySize>1</ArraySize><Control><Name>1</Name>"
        "<CustomName>Project</CustomName><Id>B01</Id><UsageType>1</UsageType><EditType>1</EditType><Type>6</Type>"
        "<StaticSelectionControl><Value>P1</Value><ListType>1</ListType><SelectionList><ArraySize>0</ArraySize>"
        "</SelectionList></StaticSelectionControl></Control></ControlList><Screen><Id>S-BROKEN</Id></Screen>");
    ASSERT_TRUE(broken);
    ASSERT_EQ(SaveCustomDevGateStruct(d->session(), broken.get()), 0);
    ASSERT_EQ(SaveCustomDevGateFlag(d->session(), 4), 0);
    {
        Steps none;  // a window would wait for a step and fail the run
        EXPECT_NE(CoreDialogOpenArgument(Dialog(), 0, nullptr, d->session()), kPDENoErr);
        EXPECT_EQ(Dialog()->window, nullptr);
        CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(d->session());
        CFDictionarySetValue(admin, "PopupAuthentication", CFSTR("True"));
        ASSERT_EQ(PDECoreSavePList(admin, CFSTR(adminFile()), kPDEAdminPListMode), 0);
        ASSERT_EQ(d->sync(true), 0);
        CFDictionarySetValue(PDECoreGetModelDictionary(d->session()), "NameServerEnable", CFSTR("True"));
        EXPECT_EQ(OutputPluginVTable()->OnOK(d->pane()), kPDEParamErr);
    }

    StoreScreen(4);
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UserName(w), "guest");
        UIClickControl(UIFindControl(w, kOutputSignature, kBox));
        EXPECT_FALSE(IsControlEnabled(Unnamed(w, kControlKindEditUnicodeText).at(0)));
        UIClickControl(UIFindControl(w, kOutputSignature, kCancel));
    });
    Run(steps);
    EXPECT_EQ(Dialog()->result, kCoreDialogResultCancel);
}

// At Print with pop-up authentication on and the intermediate server on,
// the print-time check opens this form; its OK lets the print go on with
// the entries in the ticket, its Cancel stops it.  After Print nothing is
// written by SaveData.  The summary has the public-user row only, and none
// while the server is off.
TEST_F(NameServer2M, AtPrintTheFormDecidesAndSummarisesOnlyThePublicUser) {
    Printer(5);
    StoreScreen(5);
    // The administrator's switches, as every Sync carries them into the job.
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(d->session());
    CFDictionarySetValue(admin, "PopupAuthentication", CFSTR("True"));
    ASSERT_EQ(PDECoreSavePList(admin, CFSTR(adminFile()), kPDEAdminPListMode), 0);
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d->session());
    for (SInt32 button : {kCancel, kOK}) {
        SCOPED_TRACE(button);
        ASSERT_EQ(d->sync(true), 0);
        CFDictionarySetValue(model, "NameServerEnable", CFSTR("True"));
        ASSERT_EQ(d->model("PopupAuthentication"), "True");
        Steps steps;
        steps.then([&](WindowRef w) {
            EXPECT_EQ(UIGetWindowName(w), "Intermediate2M");
            CFStringRef title;
            ASSERT_EQ(CopyWindowTitleAsCFString(w, &title), 0);
            EXPECT_EQ(CFStringUTF8(title), "Quorvel Q7R-3 PS");
            if (button == kOK)
                SetEditTextCFString(Unnamed(w, kControlKindEditUnicodeText).at(0), CFSTR("carol"), false);
            UIClickControl(UIFindControl(w, kOutputSignature, button));
        });
        EXPECT_EQ(OutputPluginVTable()->OnOK(d->pane()), button == kOK ? kPDENoErr : kPDEParamErr);
        EXPECT_TRUE(steps.steps.empty());
        EXPECT_EQ(OutputPluginGetStateArgument(d->session())->printMode, button == kOK ? 1 : 0);
    }
    EXPECT_EQ(Decode(d->ticket("NameServerItemNumber_1")), "carol");

    const DialogVTable* vt = Dialog()->vtable;
    auto summary = [&](SInt32 mode) {
        CFMutableArrayRef titles = CFArrayCreateMutable(), values = CFArrayCreateMutable();
        const OSStatus r = vt->GetSummary(Dialog()->data, titles, values, mode);
        std::vector<std::string> rows;
        for (CFIndex i = 0; i < CFArrayGetCount(titles); ++i)
            rows.push_back(CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(titles, i))) + "=" +
                           CFStringUTF8(CFAsString(CFArrayGetValueAtIndex(values, i))));
        return std::make_pair(r, rows);
    };
    EXPECT_EQ(summary(0), std::make_pair(OSStatus(0), std::vector<std::string>{"    Public User=Off"}));
    EXPECT_EQ(summary(1), std::make_pair(OSStatus(0), std::vector<std::string>{"Public User=Off"}));
    CFDictionarySetValue(model, "NameServerEnable", CFSTR("true"));
    EXPECT_EQ(summary(0), std::make_pair(OSStatus(-1), std::vector<std::string>{}));

    // After the print command, with pop-up authentication on, SaveData
    // writes nothing.
    d->core()->printed = true;
    CFMutableDictionaryRef target = CFDictionaryCreateMutable();
    CFDictionarySetValue(target, "NameServerPublic", CFSTR("Kept"));
    EXPECT_EQ(vt->SaveData(Dialog()->data, nullptr, target, kPDETargetUserPList), 0);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(target, "NameServerPublic"))), "Kept");
}

}  // namespace
