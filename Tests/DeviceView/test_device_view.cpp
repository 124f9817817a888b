// The device-information window from the core frame's button 1101, and its
// version window, against a real SNMP agent on a loopback port.
#include "CF/PropertyList.h"
#include "PDECoreFeatureHooks.h"
#include "PDEConstraintWords.h"
#include "PDEDeviceView.h"
#include "PDECustomTicket.h"
#include "PDEControlToolkit.h"
#include "PDEPlugin.h"
#include "PDESnmp.h"
#include "HostilePeer.h"
#include "PrintDialog.h"
#include "SnmpAgent.h"
#include "TestBundle.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

using snmptest::AgentValue;
using snmptest::ClientPort;
using snmptest::HostilePeer;
using snmptest::SnmpAgent;

namespace {

// What the printer reports: a finisher (the queue says none) and no tray unit.
std::vector<AgentValue> PrinterValues() {
    return {
        {kPDEOidDeviceDescr, "octet_str", "\"Quorvel Q7R-3\""},
        {kPDEOidSysObjectID, "object_id", "1.3.6.1.4.1.64999.3.7"},
        {"1.3.6.1.4.1.64999.2.1.0", "integer", "1"},
        {"1.3.6.1.4.1.64999.2.2.0", "integer", "0"},
    };
}

// Rewrites "PrinterInfo" of the root's PDECustomize.plist (read again at
// every opening of the device window).
void EditPrinterInfo(const TempRoot& root, const std::function<void(const CFMutableDictionaryRef&)>& edit) {
    const std::string path = root.driver() + "/Plist/PDECustomize.plist";
    PListReadResult read = CFPropertyListReadFile(path);
    CFMutableDictionaryRef plist = CFAsDictionary(read.value);
    ASSERT_TRUE(plist);
    CFMutableDictionaryRef info = CFAsDictionary(CFDictionaryGetValue(plist, "PrinterInfo"));
    ASSERT_TRUE(info);
    edit(info);
    ASSERT_TRUE(CFPropertyListWriteFile(plist, path));
}

CFMutableDictionaryRef Child(const CFDictionaryRef& parent, const char* key) {
    return CFAsDictionary(CFDictionaryGetValue(parent, key));
}

CFArrayRef Strings(const std::vector<std::string>& texts) {
    CFMutableArrayRef array = CFArrayCreateMutable();
    for (const std::string& text : texts) CFArrayAppendValue(array, CFSTR(text));
    return array;
}

// A print dialog without a print window on a queue with the given device
// URI: enough for the core to open the device window from its own nib.
class QueueDialog {
public:
    // ppd: the queue's PPD (the bundled one when empty).
    explicit QueueDialog(const std::string& deviceURI, const std::string& ppd = "") {
        root_.seedDriver();
        PMSessionOptions options;
        options.queueName = "Q7R-3";
        options.deviceURI = deviceURI;
        options.ppdPath = root_.addQueue("Q7R-3", ppd.empty() ? BundledPPDPath() : ppd);
        session_ = PMCreateSession(options);
        factory_ = RegisterTestPaneBundle(root_, FixturePath("Nib/FramePane.nib"), &kNoPane);
        context_ = PDECoreCreateContext(CFSTR("Output"), &kNoPane);
        initialized_ = context_ && PDECoreOnInitialize(context_, nullptr, nullptr, nullptr, session_) == 0;
    }
    ~QueueDialog() {
        UISetInputSource(nullptr);
        PDECoreReleaseContextArgument(session_);
        PMRelease(session_);
        if (factory_) MyIUnknownRelease(factory_);
    }
    QueueDialog(const QueueDialog&) = delete;
    QueueDialog& operator=(const QueueDialog&) = delete;
    bool initialized() const { return initialized_; }
    const TempRoot& root() const { return root_; }
    WindowRef openDevice() { return PDECoreOpenDeviceWindow(context_, session_); }

private:
    static constexpr PluginVTable kNoPane{};
    TempRoot root_;
    PMPrintSession session_ = nullptr;
    PDECoreContext* context_ = nullptr;
    void* factory_ = nullptr;
    bool initialized_ = false;
};

class DeviceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        port = ClientPort();
        agent = std::make_unique<SnmpAgent>(port, PrinterValues());
        dialog = std::make_unique<PrintDialog>();
    }
    WindowRef openDevice() {
        EXPECT_EQ(UIClickControl(dialog->core(1101)), 0);
        return PDECoreGetDeviceWindow(dialog->context());
    }
    ControlRef control(WindowRef window, SInt32 id) { return UIFindControl(window, kCoreSignature, id); }
    int port = 0;
    std::unique_ptr<SnmpAgent> agent;
    std::unique_ptr<PrintDialog> dialog;
};

}  // namespace

std::string Status(WindowRef device) {
    CFStringRef text;
    GetControlData(UIFindControl(device, kCoreSignature, 5021), 0, kControlStaticTextCFStringTag, sizeof text, &text,
                   nullptr);
    return CFStringUTF8(text);
}

TEST_F(DeviceWindow, OpensWithTheQueueSettings) {
    ASSERT_EQ(PDECustomSetJobTicketPPDDict(dialog->session(), CFSTR("OVInputSlot"), CFSTR("Tray2")), 0);
    ASSERT_EQ(PDECustomSetJobTicketPPDDict(dialog->session(), CFSTR("OutputBin"), CFSTR("Auto")), 0);
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    const std::string dump = UIDumpWindow(device);
    for (const char* expected : {"text=\"Quorvel Q7R-3 PS\"", "OVCo/5031 enabled=on visible=on bounds=66,240,86,496 text=\"Tray 2\"",
                                 "text=\"Auto Select\"", "row 1 | Finisher | Not Installed",
                                 "row 2 | Paper Feed Unit | Not Installed", "row 3 | Punch Unit | Not Installed"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    // The queue has no finisher and no paper feed unit: the body alone.
    const std::string picture = dump.substr(dump.find("pict OVCo/5054"), 1000);
    EXPECT_NE(picture.find("/Pict/dv/body.tif"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("finisher.tif"), std::string::npos) << picture;
    // The printer answers and is the queue's model: it may be read.
    EXPECT_TRUE(IsControlEnabled(control(device, 5010)));
    // The version button shows: PDECustomize.plist configures a version window.
    EXPECT_TRUE(IsControlVisible(control(device, 5008)));
    EXPECT_EQ(Status(device), "");
    EXPECT_FALSE(IsControlVisible(control(device, 5022)));
}

TEST_F(DeviceWindow, ButtonIsDisabledExactlyWhileTheWindowIsOpen) {
    ControlRef button = dialog->core(1101);
    EXPECT_TRUE(IsControlEnabled(button));
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    EXPECT_FALSE(IsControlEnabled(button));
    ASSERT_EQ(UIClickControl(control(device, 5006)), 0);  // Cancel of the window
    EXPECT_FALSE(PDECoreIsDeviceWindowOpen(dialog->context()));
    EXPECT_TRUE(IsControlEnabled(button));
    // It opens again, with a fresh installed-option state.
    ASSERT_TRUE(openDevice());
    EXPECT_FALSE(IsControlEnabled(button));
}

TEST_F(DeviceWindow, ReadingThePrinterShowsWhereItDiffers) {
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    ASSERT_EQ(UIClickControl(control(device, 5010)), 0);
    const std::string dump = UIDumpWindow(device);
    // The printer has a finisher; the queue says none.  No tray unit on
    // either side, and the punch rules are disabled (the queue's setting).
    // The differing row carries the warning icon.
    EXPECT_NE(dump.find("row 1 | Finisher<"), std::string::npos) << dump;
    EXPECT_NE(dump.find("> | Finisher A"), std::string::npos) << dump;
    EXPECT_NE(dump.find("row 2 | Paper Feed Unit | Not Installed"), std::string::npos) << dump;
    EXPECT_NE(dump.find("row 3 | Punch Unit | Not Installed"), std::string::npos) << dump;
    EXPECT_NE(Status(device).find("differ"), std::string::npos) << Status(device);
    EXPECT_NE(dump.find("icon=\"" + dialog->root().driver() + "/Icons/Warning.icns\""), std::string::npos) << dump;
    EXPECT_TRUE(IsControlEnabled(control(device, 5010)));
    // The picture now shows the printer's finisher over the body.
    const std::string picture = dump.substr(dump.find("pict OVCo/5054"));
    const size_t body = picture.find("/Pict/dv/body.tif"), finisher = picture.find("/Pict/dv/finisher.tif");
    ASSERT_NE(body, std::string::npos) << picture;
    ASSERT_NE(finisher, std::string::npos) << picture;
    EXPECT_LT(body, finisher);
}

TEST_F(DeviceWindow, NoAgentGivesCannotGetInformation) {
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    agent->stop();
    ASSERT_EQ(UIClickControl(control(device, 5010)), 0);
    const std::string dump = UIDumpWindow(device);
    EXPECT_NE(dump.find("row 1 | Finisher | Not Installed"), std::string::npos) << dump;
    EXPECT_NE(Status(device).find("could not be read"), std::string::npos) << Status(device);
    EXPECT_NE(dump.find("icon=\"" + dialog->root().driver() + "/Icons/Hint.icns\""), std::string::npos) << dump;
    EXPECT_FALSE(IsControlEnabled(control(device, 5010)));
}

TEST_F(DeviceWindow, AHostileAnswerEndsInCannotGetInformation) {
    // Whatever answers at the printer's address sends an error about binding
    // 1 and two bindings to every request: "Get Printer Info" comes back,
    // one request per value it asks for, and says the printer could not be read.
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    agent->stop();
    HostilePeer peer(port, 5);
    ASSERT_EQ(UIClickControl(control(device, 5010)), 0);
    EXPECT_NE(Status(device).find("could not be read"), std::string::npos) << Status(device);
    // At most one request for each of the two installed-option values.
    EXPECT_GE(peer.requests(), 1);
    EXPECT_LE(peer.requests(), 2);
}

TEST_F(DeviceWindow, ReturnClosesOnlyTheDeviceWindow) {
    ASSERT_TRUE(openDevice());
    ASSERT_EQ(UIPressKey(dialog->window(), 13), 0);
    EXPECT_FALSE(PDECoreIsDeviceWindowOpen(dialog->context()));
    EXPECT_TRUE(IsControlEnabled(dialog->core(1101)));
    // The print dialog did not print.
    for (const std::string& command : dialog->commands()) EXPECT_NE(command, "ok  ");
}

TEST_F(DeviceWindow, VersionWindowShowsThePPDVersion) {
    WindowRef device = openDevice();
    ASSERT_TRUE(device);
    // The version window runs app-modally: look at it from inside its loop,
    // as it stands when it opens.
    std::string dump;
    bool buttonDisabled = false;
    UISetInputSource([&](WindowRef waiting) {
        if (!dump.empty()) return false;
        dump = UIDumpWindow(waiting);
        buttonDisabled = !IsControlEnabled(UIFindControl(device, kCoreSignature, 5008));
        return UIClickControl(UIFindControl(waiting, kCoreSignature, 5130)) == 0;
    });
    ASSERT_EQ(UIClickControl(control(device, 5008)), 0);
    UISetInputSource(nullptr);
    for (const char* expected : {"window \"Ver\"", "text=\"Quorvel Q7R-3 PS\"", "text=\"4.1.2\"", "text=\"1.0\"",
                                 "text=\"Quorvel Q7R-3 print dialog extensions\"", "text=\"Copyright © Orvanta\"",
                                 "text=\"All rights reserved.\"", "/Pict/dv/ver/ver.tif"})
        EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    EXPECT_TRUE(buttonDisabled);
    EXPECT_FALSE(PDECoreIsVersionWindowOpen(dialog->context()));
    EXPECT_TRUE(PDECoreIsDeviceWindowOpen(dialog->context()));
    EXPECT_TRUE(IsControlEnabled(control(device, 5008)));
}

TEST_F(DeviceWindow, UsbQueueDisablesTheReadButtonWithoutAQuery) {
    // The agent answers (an LPD queue on it may be read, as above), but a
    // USB queue has no network address to ask.
    dialog.reset();
    QueueDialog usb("usb://Quorvel/Q7R-3?serial=1");
    ASSERT_TRUE(usb.initialized());
    const int before = agent->requestCount();
    WindowRef device = usb.openDevice();
    ASSERT_TRUE(device);
    EXPECT_FALSE(IsControlEnabled(control(device, 5010)));
    EXPECT_EQ(agent->requestCount(), before);
}

// An installable option whose PPD default is none of its choices: its first
// choice stands in, in the list, for the picture and for the reading.
TEST_F(DeviceWindow, DefaultOutsideTheChoicesTakesTheFirstChoice) {
    dialog.reset();
    TempRoot files;
    std::string text = ReadFile(BundledPPDPath());
    const std::string line = "*DefaultOptionFinisher: None";
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), "*DefaultOptionFinisher: Bogus");
    const std::string ppd = files.root() + "/Bogus.ppd";
    WriteFile(ppd, text);
    QueueDialog queue("lpd://127.0.0.1/Q7R-3", ppd);
    ASSERT_TRUE(queue.initialized());
    WindowRef device = queue.openDevice();
    ASSERT_TRUE(device);
    std::string dump = UIDumpWindow(device);
    EXPECT_NE(dump.find("row 1 | Finisher | Not Installed"), std::string::npos) << dump;
    const std::string picture = dump.substr(dump.find("pict OVCo/5054"), 1000);
    EXPECT_NE(picture.find("/Pict/dv/body.tif"), std::string::npos) << picture;
    // The printer has a finisher: a difference, not a failed reading.
    ASSERT_TRUE(IsControlEnabled(control(device, 5010)));
    ASSERT_EQ(UIClickControl(control(device, 5010)), 0);
    dump = UIDumpWindow(device);
    EXPECT_NE(dump.find("> | Finisher A"), std::string::npos) << dump;
    EXPECT_NE(Status(device).find("differ"), std::string::npos) << Status(device);
    EXPECT_TRUE(IsControlEnabled(control(device, 5010)));
}

// "Version"/"DialogType" picks the layout without regard to case; anything
// else hides the version button.
TEST(VersionWindow, DialogTypeChoosesTheLayout) {
    struct Case {
        std::optional<std::string> type;
        const char* window;  // none: the button is hidden
    } cases[] = {{"2m", "Ver2"}, {"1M", "Ver"}, {"3M", nullptr}, {std::nullopt, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or("(none)"));
        QueueDialog d("usb://Quorvel/Q7R-3");  // no printer queries
        ASSERT_TRUE(d.initialized());
        EditPrinterInfo(d.root(), [&](const CFMutableDictionaryRef& info) {
            CFMutableDictionaryRef version = Child(info, "Version");
            if (c.type) CFDictionarySetValue(version, "DialogType", CFSTR(*c.type));
            else CFDictionaryRemoveValue(version, "DialogType");
        });
        WindowRef device = d.openDevice();
        ASSERT_TRUE(device);
        ControlRef button = UIFindControl(device, kCoreSignature, 5008);
        EXPECT_EQ(IsControlVisible(button), c.window != nullptr);
        if (!c.window) continue;
        std::string shown;
        UISetInputSource([&](WindowRef waiting) {
            if (!shown.empty()) return false;
            shown = UIDumpWindow(waiting);
            return UIClickControl(UIFindControl(waiting, kCoreSignature, 5130)) == 0;
        });
        ASSERT_EQ(UIClickControl(button), 0);
        UISetInputSource(nullptr);
        EXPECT_EQ(shown.rfind("window \"" + std::string(c.window) + "\"", 0), 0u) << shown;
        EXPECT_NE(shown.find("text=\"1.0\""), std::string::npos) << shown;
    }
}

// The version is the quoted text after "*FileVersion:", when that text is
// shorter than 256 bytes.
TEST(VersionWindow, FileVersionLine) {
    std::ifstream in(BundledPPDPath());
    std::stringstream ppd;
    ppd << in.rdbuf();
    const std::string original = ppd.str(), line = "*FileVersion: \"1.0\"\n";
    ASSERT_NE(original.find(line), std::string::npos);
    const std::string v250(250, '7'), v256(256, '7');
    struct Case {
        std::string line;
        const char* version;  // none: no version
    } cases[] = {
        {"*FileVersion: \"2.1\"\n", "2.1"},
        {"*FileVersion: \"" + v250 + "\"\n", v250.c_str()},
        {"*FileVersion: \"" + v256 + "\"\n", nullptr},
        {"*FileVersion: 2.1\n", nullptr},
        {"*FileVersion: \"2.1\n", nullptr},
        {"", nullptr},
    };
    TempRoot root;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        std::string text = original;
        text.replace(text.find(line), line.size(), c.line);
        const std::string path = root.root() + "/version.ppd";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        PMSessionOptions options;
        options.queueName = "Q7R-3";
        options.deviceURI = "usb://Quorvel/Q7R-3";
        options.ppdPath = path;
        PMPrintSession session = PMCreateSession(options);
        CFStringRef version = GetPpdVersionArgument(session);
        if (c.version) EXPECT_EQ(CFStringUTF8(version), c.version);
        else EXPECT_FALSE(version) << CFStringUTF8(version);
        PMRelease(session);
    }
}

// With "DEBUG"/"LoopBackEnable" the rules judge "DEBUG"/"Values" (0 past
// their end) in place of what the printer reports: here a finisher and no
// paper feed unit.
TEST_F(DeviceWindow, LoopBackValuesStandForThePrinter) {
    struct Case {
        std::vector<int> finisher;
        std::optional<std::vector<int>> tray;  // none: the printer is read
        std::vector<const char*> rows;
        const char* status;
    } cases[] = {
        {{0}, std::vector<int>{2}, {"row 1 | Finisher | Not Installed", "row 2 | Paper Feed Unit<", "| 2 Tray Unit"},
         "differ"},
        {{}, std::nullopt, {"row 1 | Finisher | Not Installed", "row 2 | Paper Feed Unit | Not Installed"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front());
        EditPrinterInfo(dialog->root(), [&](const CFMutableDictionaryRef& info) {
            auto loopBack = [&](const char* option, const std::vector<int>& values) {
                CFMutableDictionaryRef debug = Child(Child(Child(info, "MIB"), option), "DEBUG");
                CFMutableArrayRef array = CFArrayCreateMutable();
                for (int v : values) CFArrayAppendValue(array, CFNumberCreateInt(v));
                CFDictionarySetValue(debug, "Values", array);
                CFDictionarySetValue(debug, "LoopBackEnable", kCFBooleanTrue);
            };
            loopBack("OptionFinisher", c.finisher);
            if (c.tray) loopBack("OptionTray", *c.tray);
        });
        WindowRef device = openDevice();
        ASSERT_TRUE(device);
        ASSERT_EQ(UIClickControl(control(device, 5010)), 0);
        const std::string dump = UIDumpWindow(device);
        for (const char* row : c.rows) EXPECT_NE(dump.find(row), std::string::npos) << row << "\n" << dump;
        EXPECT_EQ(dump.find("Finisher A"), std::string::npos) << dump;
        if (*c.status) EXPECT_NE(Status(device).find(c.status), std::string::npos) << Status(device);
        else EXPECT_EQ(Status(device), "");
        ASSERT_EQ(UIClickControl(control(device, 5006)), 0);
        // The next case starts from the shipped rules.
        dialog.reset();
        dialog = std::make_unique<PrintDialog>();
    }
}

// "DEF_<key>_<choice>" in a picture list sets that choice; an entry without
// a choice sets nothing.  Neither is a picture, so the pictures come from
// the ticket's value of the "_Key" setting.
TEST_F(DeviceWindow, DefEntriesSetAChoiceAndAddNoPicture) {
    struct Case {
        std::vector<std::string> entries;
        const char* outputBin;
    } cases[] = {
        {{"DEF_OutputBin_FinisherTray"}, "FinisherTray"},
        {{"DEF_", "DEF_OutputBin"}, "Tray1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.front());
        EditPrinterInfo(dialog->root(), [&](const CFMutableDictionaryRef& info) {
            CFMutableDictionaryRef tray = Child(Child(info, "Main"), "OptionTray");
            CFDictionarySetValue(tray, "_Key", CFSTR("OVInputSlot"));
            CFDictionarySetValue(tray, "None", Strings(c.entries));
            CFDictionarySetValue(tray, "Tray2", Strings({"tray2.tif"}));
        });
        ASSERT_EQ(PDECustomSetJobTicketPPDDict(dialog->session(), CFSTR("OVInputSlot"), CFSTR("Tray2")), 0);
        ASSERT_EQ(PDECustomSetJobTicketPPDDict(dialog->session(), CFSTR("OutputBin"), CFSTR("Tray1")), 0);
        WindowRef device = openDevice();
        ASSERT_TRUE(device);
        CFStringRef bin;
        ASSERT_EQ(PDECustomGetJobTicketPPDDict(dialog->session(), CFSTR("OutputBin"), &bin), 0);
        EXPECT_EQ(CFStringUTF8(bin), c.outputBin);
        const std::string dump = UIDumpWindow(device);
        const std::string picture = dump.substr(dump.find("pict OVCo/5054"), 1000);
        EXPECT_NE(picture.find("/Pict/dv/tray2.tif"), std::string::npos) << picture;
        EXPECT_EQ(picture.find("DEF_"), std::string::npos) << picture;
        ASSERT_EQ(UIClickControl(control(device, 5006)), 0);
    }
}
