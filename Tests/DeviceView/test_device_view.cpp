// The device-information window from the core frame's button 1101, and its
// version window, against a real SNMP agent on a loopback port.
#include "PDECoreFeatureHooks.h"
#include "PDEConstraintWords.h"
#include "PDEDeviceView.h"
#include "PDECustomTicket.h"
#include "PDEControlToolkit.h"
#include "PDESnmp.h"
#include "PrintDialog.h"
#include "SnmpAgent.h"
#include "UI/UIDriver.h"

#include <gtest/gtest.h>

#include <memory>

using snmptest::AgentValue;
using snmptest::ClientPort;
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
    // The version window runs app-modally: look at it from inside its loop.
    std::string dump;
    bool buttonDisabled = false;
    UISetInputSource([&](WindowRef waiting) {
        if (!dump.empty()) return false;
        Draw1Control(UIFindControl(waiting, kCoreSignature, 5100));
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

// The installed-option programs, on the conditions' own words.
TEST(InstalledOptionRules, ConditionsAndPrograms) {
    MibOidCondition andFour{0, IDENT_AND, 4, "", 2};
    const std::vector<bool> answered{true, true, true};
    const std::vector<std::string> noTexts(3);
    EXPECT_TRUE(DeviceViewJudgementSingleCondition(andFour, {6, 0, 0}, noTexts, answered));
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(andFour, {8, 0, 0}, noTexts, answered));
    MibOidCondition beyond{7, IDENT_EQU, 0, "", 2};
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(beyond, {0, 0, 0}, noTexts, answered));
    MibOidCondition text{1, IDENT_EQU, 0, "A4", 4};
    EXPECT_TRUE(DeviceViewJudgementSingleCondition(text, {0, 0, 0}, {"", "A4", ""}, answered));
    EXPECT_FALSE(DeviceViewJudgementSingleCondition(text, {0, 0, 0}, {"", "A4", ""}, {true, false, true}));

    // (c0 and c1) or not c2, over every combination.
    MibOidItem item;
    for (SInt32 row = 0; row < 3; ++row) item.conditions.push_back({row, IDENT_EQU, 1, "", 2});
    item.program = {0, 1, IDENT_AND, IDENT_PUSH, 2, IDENT_NOT, IDENT_POP, IDENT_OR};
    for (int bits = 0; bits < 8; ++bits) {
        const bool c0 = bits & 1, c1 = bits & 2, c2 = bits & 4;
        EXPECT_EQ(DeviceViewEvaluateItem(item, {c0, c1, c2}, noTexts, answered), (c0 && c1) || !c2) << bits;
    }
    struct Case {
        std::vector<SInt32> program;
        bool chosen;
    } cases[] = {
        {{}, false},                    // an empty program chooses nothing
        {{0, IDENT_NONE, IDENT_NOT}, true},  // NONE ends the program
        {{30}, false},                  // no such condition
        {{-1}, false},
        {{5}, false},                   // beyond the item's conditions
    };
    for (const Case& c : cases) {
        item.program = c.program;
        EXPECT_EQ(DeviceViewEvaluateItem(item, {1, 1, 1}, noTexts, answered), c.chosen);
    }
}
