// The conversation driver against the simulator: whether DevGate is used,
// the five request types in both entry modes, the certificate prompt with
// its one retry, the language sent and the printer's address.
#include "Certificates.h"
#include "DVGTSession.h"
#include "SessionFixture.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"
#include "TestPane.h"
#include "UI/UIDriver.h"

#include <cstring>
#include <filesystem>
#include <memory>

using devgatetest::LoggedRequest;

namespace {

// The operation of each request ("GET" for the description).
std::vector<std::string> Operations(const std::vector<LoggedRequest>& requests) {
    std::vector<std::string> ops;
    for (const auto& r : requests) ops.push_back(r.operation());
    return ops;
}

struct RegionScope {
    explicit RegionScope(SInt32 code) { PFSetRegionCode(code); }
    ~RegionScope() { PFSetRegionCode(-1); }
};

class Driver : public SessionTest {
protected:
    // Starts the simulator and sets "Enable" (the queue's printer is the
    // simulator through the port remap) or "Simulate" (its port as
    // "SimPortNo").
    void Printer(const std::string& scenario, bool simulate = false) {
        Start(scenario);
        if (simulate)
            Entry("Simulate", "127.0.0.1", std::to_string(sim->httpPort()));
        else
            Entry("Enable");
    }
    SInt32 Ask(SInt32 type, void* output, const _OperatorInfo* input = nullptr) {
        return MyDVGTGetInformartion(session, type, input, output);
    }
};

TEST_F(Driver, OnlyTheExactEntryTypesTalkToThePrinter) {
    Open();
    Start();
    struct Case {
        const char* entry;
        SInt16 type;
    } cases[] = {{"Enable", kDVGTEntryEnabled}, {"Simulate", kDVGTEntrySimulated}, {"Enable ", kDVGTEntryDisabled},
                 {"enable", kDVGTEntryDisabled}, {"Disable", kDVGTEntryDisabled}, {"", kDVGTEntryDisabled}};
    for (const auto& c : cases) {
        Entry(c.entry, "127.0.0.1", std::to_string(sim->httpPort()));
        EXPECT_EQ(CustomDevGateEntryCheck(session), c.type) << c.entry;
    }
    for (const char* off : {"Enable ", "enable", ""}) {
        Entry(off, "127.0.0.1", std::to_string(sim->httpPort()));
        UInt8 reachable = 7;
        EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTNotUsed) << off;
        EXPECT_EQ(reachable, 7) << off;
    }
    EXPECT_TRUE(sim->requests().empty());
    // A queue without a network address (USB) has nothing to talk to either.
    Open("usb://QUORVEL/Q7R-3");
    Entry("Enable");
    UInt8 reachable = 7;
    EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTNotUsed);
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(Driver, EachRequestTypeIsOneWholeConversation) {
    // An LPD queue's port must not reach the conversation: the ping, the
    // description and the requests go to the host.
    Open("lpd://127.0.0.1:515/Q7R-3");
    for (bool simulate : {false, true}) {
        SCOPED_TRACE(simulate ? "Simulate" : "Enable");
        Printer(R"({"authType":"Device","renewalFlag":7,"authKey":"K-77","encryption":["AES","Word-9"]})", simulate);

        UInt8 reachable = 7;
        EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTNoErr);
        EXPECT_EQ(reachable, 1);
        EXPECT_EQ(Operations(sim->requests()), std::vector<std::string>{"GET"});  // nothing else is sent

        SInt16 serverType = -1;
        EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
        EXPECT_EQ(serverType, kDVGTServerDevice);
        SInt32 flag = -1;
        EXPECT_EQ(Ask(kDVGTRequestRenewalFlag, &flag), kDVGTNoErr);
        EXPECT_EQ(flag, 7);

        std::string user = "alice", password = "pw";
        _OperatorInfo op{kDVGTUserTypeUser, user.data(), password.data(), nullptr, nullptr, 0, nullptr};
        PrinterEncryptionSetting setting{};
        size_t before = sim->requests().size();
        EXPECT_EQ(Ask(kDVGTRequestEncryption, &setting, &op), kDVGTNoErr);
        EXPECT_STREQ(setting.PrinterEncryptionSetting.Type, "AES");
        EXPECT_STREQ(setting.PrinterEncryptionSetting.EncryptionWord, "Word-9");
        auto requests = sim->requests();
        std::vector<LoggedRequest> last(requests.begin() + long(before), requests.end());
        EXPECT_EQ(Operations(last), (std::vector<std::string>{"GET", "AppReqGetAuthCapability", "AppReqLogin",
                                                               "AppReqGetPrinterEncryptionSetting", "AppReqLogout"}));
        // Every conversation numbers its requests from 1; the login's key
        // comes back with the requests after it.
        for (size_t i = 1; i < last.size(); ++i) EXPECT_EQ(devgatetest::ElementText(last[i].body, "AppManagementID"), std::to_string(i));
        EXPECT_EQ(devgatetest::ElementText(last[2].body, "UserName"), "alice");
        EXPECT_EQ(devgatetest::ElementText(last[3].body, "AuthKey"), "K-77");
        EXPECT_EQ(devgatetest::ElementText(last[4].body, "AuthKey"), "K-77");
        for (const auto& r : requests) EXPECT_EQ(r.header("HOST").find(":515"), std::string::npos);

        // No screen from a printer that authenticates itself: the output stays.
        std::unique_ptr<MiddleServerSetting> screen;
        EXPECT_EQ(Ask(kDVGTRequestMiddleServer, &screen), kDVGTNoErr);
        EXPECT_FALSE(screen);
        EXPECT_EQ(Operations(sim->requests()).back(), "AppReqGetAuthCapability");
    }
}

TEST_F(Driver, TheScreenComesOnlyFromAnIntermediateServerAndIsHandedOverEvenWhenItsRequestFails) {
    Open();
    for (bool simulate : {false, true}) {
        Printer(R"({"authType":"MiddleServer"})", simulate);
        SInt16 serverType = -1;
        EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
        EXPECT_EQ(serverType, kDVGTServerMiddleServer);
        std::unique_ptr<MiddleServerSetting> screen;
        ASSERT_EQ(Ask(kDVGTRequestMiddleServer, &screen), kDVGTNoErr);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->ControlList.ArraySize, 4);
        EXPECT_STREQ(screen->Screen.Id, "S01");
        EXPECT_EQ(devgatetest::ElementText(sim->requests().back().body, "Language"), "En");
    }
    std::unique_ptr<MiddleServerSetting> screen;

    Printer(R"({"authType":"MiddleServer","replies":{"AppReqGetMiddleServerSetting":{"fault":"Server down"}}})");
    screen.reset();
    EXPECT_EQ(Ask(kDVGTRequestMiddleServer, &screen), kDVGTDevGateErr);
    ASSERT_TRUE(screen);  // the caller frees it
    EXPECT_EQ(screen->ControlList.ArraySize, 0);

    // "middleserver" is no intermediate server.
    Printer(R"({"authType":"middleserver"})");
    screen.reset();
    EXPECT_EQ(Ask(kDVGTRequestMiddleServer, &screen), kDVGTNoErr);
    EXPECT_FALSE(screen);
}

TEST_F(Driver, FailuresAnswerTheirCodesAndLeaveTheOutput) {
    Open();
    Printer("{}");
    PingMode("lost");
    UInt8 reachable = 7;
    EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTInternetCannotConnect);
    EXPECT_EQ(reachable, 0);
    SInt32 flag = -1;
    EXPECT_EQ(Ask(kDVGTRequestRenewalFlag, &flag), kDVGTInternetCannotConnect);
    EXPECT_EQ(flag, -1);
    EXPECT_TRUE(sim->requests().empty());  // no access handle was opened
    pingMode.reset();

    Printer(R"({"replies":{"AppReqLogin":{"fault":"Wrong password"}}})");
    PrinterEncryptionSetting setting;
    std::memset(&setting, 'x', sizeof setting);
    std::string user = "bob";
    _OperatorInfo op{kDVGTUserTypeUser, user.data(), nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(Ask(kDVGTRequestEncryption, &setting, &op), kDVGTDevGateErr);
    EXPECT_EQ(setting.PrinterEncryptionSetting.Type[0], 'x');
    EXPECT_EQ(Operations(sim->requests()).back(), "AppReqLogin");  // no logout without a login
}

TEST_F(Driver, TheSimulatorSpeaksPlainHttpOnItsPortAndAnOddDescriptionCounts) {
    Open();
    // The description says HTTPS on another port and is not even XML: the
    // simulator is asked over HTTP on "SimPortNo" all the same.
    Printer(R"({"description":"<html><body>not a printer</body>"})", true);
    SInt16 serverType = -1;
    EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
    EXPECT_EQ(serverType, kDVGTServerDevice);
    UInt8 reachable = 0;
    EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTNoErr);
    EXPECT_EQ(reachable, 1);
    // The same description for a real printer is a failure.
    Entry("Enable");
    EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTHTTPInvalidServerResponse);
    EXPECT_EQ(reachable, 0);

    Entry("Simulate", "127.0.0.1", "");
    EXPECT_EQ(MyGetSimuratorPortNo(session), 0);
    Entry("Simulate", "", "8080");
    EXPECT_EQ(GetCutomDevGateIPAddress(session, kDVGTEntrySimulated), "");
    EXPECT_EQ(Ask(kDVGTRequestReachable, &reachable), kDVGTNotUsed);
}

TEST_F(Driver, TheLanguageFollowsTheRegionAndIsNeverCut) {
    struct Case {
        SInt32 region;
        const char* code;
    } cases[] = {{0, "En"}, {1, "Fr"}, {2, "En"}, {3, "De"}, {4, "It"}, {5, "Nl"}, {8, "Es"}, {10, "Pt"},
                 {14, "Ja"}, {51, "Ko"}, {52, "Zh_Ch"}, {53, "Zh_Tw"}, {56, "Cs"}, {99, "En"}};
    for (const auto& c : cases) {
        RegionScope region(c.region);
        char code[8];
        std::memset(code, 'x', sizeof code);
        CustomDevGateGetLanguage(code, sizeof code);
        EXPECT_STREQ(code, c.code) << c.region;
        // A buffer without room for every code and its end is left alone.
        std::memset(code, 'x', sizeof code);
        CustomDevGateGetLanguage(code, 5);
        EXPECT_EQ(code[0], 'x');
    }
    CustomDevGateGetLanguage(nullptr, 6);  // nothing to write into

    Open();
    Printer(R"({"authType":"MiddleServer"})");
    RegionScope japan(14);
    std::unique_ptr<MiddleServerSetting> screen;
    ASSERT_EQ(Ask(kDVGTRequestMiddleServer, &screen), kDVGTNoErr);
    EXPECT_NE(sim->requests().back().body.find("<Language>Ja</Language>"), std::string::npos);
}

TEST(DriverServerType, ExactTextsOnly) {
    struct Case {
        const char* text;
        SInt16 type;
    } cases[] = {{"None", 0},         {"Server", 1}, {"Device", 2}, {"MiddleServer", 3}, {"Unidentified", 4},
                 {"middleserver", 0}, {"Device ", 0}, {"", 0},      {nullptr, 0}};
    for (const auto& c : cases) EXPECT_EQ(MyDVGTConvertIntServerType(c.text), c.type) << (c.text ? c.text : "null");
}

// ---------------------------------------------------------------- HTTPS and the certificate prompt

class DriverHttps : public Driver {
protected:
    void SetUp() override {
        Driver::SetUp();
        self = devgatetest::MakeCertificate(root.root() + "/certs", "self",
                                            {"localhost", {"localhost"}, {"127.0.0.1"}, -1, 365});
        Open("lpd://localhost:515/Q7R-3");
        Start(R"({"ssl":"true","portNo":"https","tls":{"cert":")" + self.certPath + R"(","key":")" + self.keyPath +
              R"("}})");
        Entry("Enable");
        UIClearAlertLog();
    }
    void TearDown() override {
        PFSetAuthorizationPrompt(nullptr);
        Driver::TearDown();
    }
    devgatetest::TestCertificate self;
};

TEST_F(DriverHttps, AgreedRegistrationRetriesOnceWithTheNextId) {
    InputScript script;
    script.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });  // the certificate prompt
    script.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });  // the administrator's permission
    SInt16 serverType = -1;
    ASSERT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
    EXPECT_EQ(serverType, kDVGTServerDevice);
    EXPECT_TRUE(script.steps.empty());
    auto alerts = UICopyAlertLog();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].type, kAlertCautionAlert);
    EXPECT_NE(alerts[0].message.find("“localhost”"), std::string::npos) << alerts[0].message;
    EXPECT_EQ(alerts[0].defaultButton, 1);
    EXPECT_NE(alerts[1].explanation.find("SHA-256: " + PFCertificateSHA256(self.der)), std::string::npos)
        << alerts[1].explanation;
    EXPECT_TRUE(PFTrustStoreContainsPrinterCertificate("localhost", self.der));
    // The refused request never reached the printer; the retry is number 2.
    auto requests = sim->requests();
    EXPECT_EQ(Operations(requests), (std::vector<std::string>{"GET", "AppReqGetAuthCapability"}));
    EXPECT_EQ(devgatetest::ElementText(requests.back().body, "AppManagementID"), "2");

    // Registered: the next conversation asks nothing.
    EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
    EXPECT_EQ(UICopyAlertLog().size(), 2u);
    EXPECT_EQ(devgatetest::ElementText(sim->requests().back().body, "AppManagementID"), "1");
}

TEST_F(DriverHttps, DeclinedOrCancelledRegistrationAnswersCannotConnect) {
    {
        InputScript script;
        script.then([](WindowRef alert) { UIAnswerAlert(alert, 2); });
        SInt16 serverType = -1;
        EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTInternetCannotConnect);
        EXPECT_EQ(serverType, -1);
        EXPECT_EQ(UICopyAlertLog().size(), 1u);  // no registration was asked for
    }
    {
        InputScript script;
        script.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
        script.then([](WindowRef alert) { UIAnswerAlert(alert, 2); });  // the administrator cancels
        SInt32 flag = -1;
        EXPECT_EQ(Ask(kDVGTRequestRenewalFlag, &flag), kDVGTInternetCannotConnect);
        EXPECT_EQ(flag, -1);
        EXPECT_TRUE(script.steps.empty());
    }
    EXPECT_FALSE(PFTrustStoreContainsPrinterCertificate("localhost", self.der));
    EXPECT_EQ(Operations(sim->requests()), (std::vector<std::string>{"GET", "GET"}));
    // A host's own prompt is asked instead of the alert, and left installed.
    int asked = 0;
    PFSetAuthorizationPrompt([&](const PFAuthorizationRequest&) {
        ++asked;
        return PFAuthorizationAnswer::Allow;
    });
    InputScript script;
    script.then([](WindowRef alert) { UIAnswerAlert(alert, 1); });
    SInt16 serverType = -1;
    EXPECT_EQ(Ask(kDVGTRequestServerType, &serverType), kDVGTNoErr);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(PFSetAuthorizationPrompt(nullptr));
}

}  // namespace
