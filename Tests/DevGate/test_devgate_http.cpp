// The DevGate client against the simulator over HTTP.
#include "DevGate.h"
#include "DevGateTestFixture.h"
#include "MyXMLObject.h"
#include "SOAPClient.h"

#include <chrono>
#include <cstring>
#include <memory>

using devgatetest::LoggedRequest;

namespace {

// Drives the client's calls against a scripted simulator over plain HTTP and compares both sides:
// the codes and records the caller gets, and the requests the simulator logged. A JSON scenario
// sets what the printer answers, while environment settings steer the ping and the port. The
// configuration check needs no handle; the other operations share one, which carries the request
// counter, the authentication type and the key from one call to the next. Several tests also count
// requests, to show that a refused call sent nothing.
struct AccessDeleter {
    void operator()(DVGTAccess* a) const { DVGTAccessEnd(a); }
};
using Access = std::unique_ptr<DVGTAccess, AccessDeleter>;

// Skips the configuration check and asks for port 80 without SSL. The refused-fetch test below
// shows how PDE_PORT_REMAP sends that port elsewhere.
Access Open(double version = 3.1) { return Access(DVGTAccessInit(version, 0, 0, "127.0.0.1", 80, false)); }

std::string Between(const std::string& s, const std::string& open, const std::string& close) {
    size_t a = s.find(open);
    if (a == std::string::npos) return "<none>";
    a += open.size();
    size_t b = s.find(close, a);
    return b == std::string::npos ? "<none>" : s.substr(a, b - a);
}

// The version rows show that arraySize limits how much of the list counts: with 1, the matching
// second entry [3,1] is not seen, and with 8999 the match at place 9000 is missed. A size of 5
// over one entry does no harm, and a size of 0 accepts the printer. For SSL, "On" and "TRUE"
// switch it on while "Yes" does not; a port given as "0x20" reads as 0.
TEST_F(DevGateTest, ConfigurationCheckReadsVersionsAndServiceSetup) {
    struct Case {
        const char* scenario;
        SInt32 code;
        SInt16 port;
        bool ssl;
    } cases[] = {
        {R"({"versions":[[3,0]]})", kDVGTInvalidVersion, 80, false},
        {R"({"versions":[[3,0],[3,1]]})", kDVGTNoErr, 80, false},
        {R"({"versions":[[3,0]],"arraySize":0})", kDVGTNoErr, 80, false},
        {R"({"versions":[[2,9],[3,1]],"arraySize":1})", kDVGTInvalidVersion, 80, false},
        {R"({"versions":[[3,10]]})", kDVGTNoErr, 80, false},
        {R"({"versions":[[3,1]],"arraySize":5})", kDVGTNoErr, 80, false},
        {R"({"configuration":false})", kDVGTNoErr, 80, false},
        {R"({"ssl":"On","portNo":443})", kDVGTNoErr, 443, true},
        {R"({"ssl":"TRUE","portNo":"0x20"})", kDVGTNoErr, 0, true},
        {R"({"ssl":"Yes","portNo":8080})", kDVGTNoErr, 8080, false},
        {R"({"description":"<html><body>Welcome</body>"})", kDVGTHTTPInvalidServerResponse, 80, false},
        {R"({"description":""})", kDVGTInternetCannotConnect, 80, false},
        // A long list is read in one walk: the last of 9000 entries counts.
        {R"({"padVersions":8999,"versions":[[3,1]],"portNo":8080})", kDVGTNoErr, 8080, false},
        {R"({"padVersions":8999,"versions":[[3,1]],"arraySize":8999})", kDVGTInvalidVersion, 80, false},
        // A description is a few kilobytes: one past the bound is refused.
        {R"({"padding":1048576})", kDVGTHTTPInvalidServerResponse, 80, false},
        {R"({"padding":1040000})", kDVGTNoErr, 80, false},
    };
    // Each pass starts the simulator anew with its own scenario, and the log must then hold
    // exactly one request.
    for (const auto& c : cases) {
        Start(c.scenario);
        // The record starts with values that no row expects together, so a successful check that
        // left it untouched would fail the comparison.
        DVGTConfiguration conf{123, true};
        EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", &conf), c.code) << c.scenario;
        // Port and SSL are compared only on success; in the failing rows those two columns are
        // filler.
        if (c.code == kDVGTNoErr) {
            EXPECT_EQ(conf.port, c.port) << c.scenario;
            EXPECT_EQ(conf.ssl, c.ssl) << c.scenario;
        }
        auto requests = sim->requests();
        ASSERT_EQ(requests.size(), 1u) << c.scenario;
        EXPECT_EQ(requests[0].requestLine, "GET /DevGate/DeviceDescription/ HTTP/1.1");
    }
}

// No simulator is started, so these codes come from the arguments. The second number matters as
// well: 0.21 is accepted elsewhere with the same version, 0.2 is not.
TEST_F(DevGateTest, ConfigurationCheckArgumentsAndVersionGate) {
    DVGTConfiguration conf;
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.2, "127.0.0.1", &conf), kDVGTVersionNotSupported);
    EXPECT_EQ(DVGTConfigurationCheck(3.2, 0.21, "127.0.0.1", &conf), kDVGTVersionNotSupported);
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", nullptr), kDVGTUnknownErr);
}

TEST_F(DevGateTest, UnreachablePrinterIsReportedWithoutAnyRequest) {
    Start();
    PingMode("lost");
    DVGTConfiguration conf;
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", &conf), kDVGTInternetCannotConnect);
    // The ping comes first, and its failure ends the check before the description is fetched.
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(DevGateTest, PingThatDoesNotEndCountsAsUnreachableAfterFiveSeconds) {
    Start();
    PingMode("hang");
    auto start = std::chrono::steady_clock::now();
    DVGTConfiguration conf;
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", &conf), kDVGTInternetCannotConnect);
    // The lower limit shows that the ping was really waited for, the upper one that the wait was
    // cut off.
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 4.9);
    EXPECT_LT(seconds, 7.0);
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(DevGateTest, DescriptionThatNeverComesIsLeftAfterTheBoundedWait) {
    // The delay of 6 seconds lies beyond the upper limit of 5 below, so the late answer cannot be
    // what ended the wait.
    Start(R"({"descriptionDelay":6})");
    auto start = std::chrono::steady_clock::now();
    DVGTConfiguration conf;
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", &conf), kDVGTInternetCannotConnect);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 2.9);
    EXPECT_LT(seconds, 5.0);
}

TEST_F(DevGateTest, RefusedDescriptionFetchIsUnreachable) {
    // Port 80 is redirected to a port that is bound but not listening, so the connection is
    // refused at once and no simulator is needed.
    ScopedEnv closed("PDE_PORT_REMAP", "80=" + std::to_string(devgatetest::ClosedLoopbackPort()));
    DVGTConfiguration conf;
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "127.0.0.1", &conf), kDVGTInternetCannotConnect);
}

// The fake ping logs one argument per line. The second address stays on a single line with its
// spaces, quotes and dollar sign, so no shell split or expanded it. The "--" in front ends the
// options, so an address starting with a dash would still be taken as a host.
TEST_F(DevGateTest, AddressReachesPingAsOneArgumentAndOnlyTheHostOfAUrlIsUsed) {
    Start();
    std::string log = root.root() + "/ping.log";
    ScopedEnv logEnv("FAKE_PING_LOG", log);
    DVGTConfiguration conf;
    // Scheme, port 631, path and query are all dropped: ping and the Host header get just
    // "localhost".
    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "http://localhost:631/printers/q?x=1", &conf), kDVGTNoErr);
    auto requests = sim->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Host"), "localhost");  // port 80 as asked, whatever the remap

    EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "p$(touch x); rm -rf * `id`", &conf), kDVGTInternetCannotConnect);
    EXPECT_EQ(ReadFile(log), "-c\n3\n-w\n5\n--\nlocalhost\n-c\n3\n-w\n5\n--\np$(touch x); rm -rf * `id`\n");
    EXPECT_EQ(sim->requests().size(), 1u);  // the second host never made a request
}

// Runs the four operations in their natural order on one handle. The capability answer also leaves
// the authentication type in the handle, and the login brings the key that the two later requests
// must repeat.
TEST_F(DevGateTest, ConversationMapsEveryRecordAndCarriesCounterAndAuthKey) {
    Start(R"({"authKey":"AK-77"})");
    Access a = Open();
    ASSERT_TRUE(a);

    AuthCapability cap;
    ASSERT_EQ(DVGTGetAuthCapability(a.get(), &cap), kDVGTNoErr);
    EXPECT_TRUE(cap.EntryEnable);
    EXPECT_EQ(cap.MaxEntry, 1000);
    EXPECT_STREQ(cap.AuthType, "Device");
    EXPECT_EQ(cap.AuthenticationServerInfoList.ArraySize, 2);
    // The expected text holds a plain ampersand, so the entity needed in the XML has been decoded.
    EXPECT_STREQ(cap.AuthenticationServerInfoList.AuthenticationServerInfo[1].ServerName, "Branch & annex");
    EXPECT_EQ(cap.MiddleServerRenewalFlag, 1);
    EXPECT_STREQ(a->authType, "Device");

    _OperatorInfo op{};
    op.userType = kDVGTUserTypeAdmin;
    // The record wants char pointers, so the constness of the literals is cast away; writing
    // through these pointers would be undefined behaviour.
    op.userName = const_cast<char*>("admin");
    op.password = const_cast<char*>("s3cret");
    ASSERT_EQ(DVGTLogin(a.get(), &op, "en", nullptr), kDVGTNoErr);
    PrinterEncryptionSetting enc;
    ASSERT_EQ(DVGTGetPrinterEncryptionSetting(a.get(), &enc), kDVGTNoErr);
    EXPECT_STREQ(enc.PrinterEncryptionSetting.Type, "AES");
    EXPECT_STREQ(enc.PrinterEncryptionSetting.EncryptionWord, "Orchid-42");
    EXPECT_EQ(DVGTLogout(a.get()), kDVGTNoErr);

    auto requests = sim->requests();
    ASSERT_EQ(requests.size(), 4u);
    const char* ops[] = {"AppReqGetAuthCapability", "AppReqLogin", "AppReqGetPrinterEncryptionSetting",
                         "AppReqLogout"};
    // The log keeps the order of sending, so entry i must name operation i and carry the counter i
    // + 1: 1 for the capability query up to 4 for the logout.
    for (size_t i = 0; i < requests.size(); ++i) {
        const LoggedRequest& r = requests[i];
        EXPECT_EQ(r.requestLine, "POST /DevGate HTTP/1.1");
        // The header lookup is by exact name, so these lines also fix the capital spelling the
        // client sends.
        EXPECT_EQ(r.header("CONTENT-LENGTH"), std::to_string(r.body.size()));
        EXPECT_EQ(r.header("CONTENT-TYPE"), "text/xml; charset=\"utf-8\"");
        EXPECT_EQ(r.header("SOAPACTION"), std::string("http://www.orvanta.jp/DevGate/service/ExtDevGate#") + ops[i]);
        EXPECT_EQ(Between(r.body, "<AppManagementID>", "</AppManagementID>"), std::to_string(i + 1));
        EXPECT_NE(r.body.find(std::string("<ms31:") + ops[i] + " "), std::string::npos);
    }
    EXPECT_NE(requests[1].body.find("<Password>s3cret</Password>"), std::string::npos);
    EXPECT_EQ(Between(requests[2].body, "<AuthKey>", "</AuthKey>"), "AK-77");
    EXPECT_EQ(Between(requests[3].body, "<AuthKey>", "</AuthKey>"), "AK-77");
}

// With an intermediate server, a login needs the type from the capability answer and a custom
// setting. The two refused logins send nothing, which is why three requests are logged:
// capability, accepted login, screen setting.
TEST_F(DevGateTest, IntermediateServerScreenAndLoginRules) {
    Start(R"({"authType":"MiddleServer"})");
    Access a = Open();
    EXPECT_EQ(DVGTLogin(a.get(), nullptr, "en", nullptr), kDVGTUnknownErr);  // type not yet known
    AuthCapability cap;
    ASSERT_EQ(DVGTGetAuthCapability(a.get(), &cap), kDVGTNoErr);
    EXPECT_EQ(DVGTLogin(a.get(), nullptr, "en", nullptr), kDVGTUnknownErr);  // no custom setting
    int custom = 1;
    EXPECT_EQ(DVGTLogin(a.get(), nullptr, "en", &custom), kDVGTNoErr);

    auto m = std::make_unique<MiddleServerSetting>();
    ASSERT_EQ(DVGTGetMiddleServerSetting(a.get(), "en", m.get()), kDVGTNoErr);
    EXPECT_STREQ(m->Language, "en");
    EXPECT_EQ(m->ControlList.ArraySize, 4);
    const auto& c = m->ControlList.Control;
    EXPECT_EQ(c[0].Type, 1);
    EXPECT_STREQ(c[0].CustomName, "User name");
    EXPECT_STREQ(c[0].StringControl.Value, "guest");
    // The simulator's value is read as 32.
    EXPECT_EQ(c[0].StringControl.Max, 0x20);
    EXPECT_EQ(c[1].NumericControl.Max, 999);
    EXPECT_STREQ(c[2].DateAndTimeControl.Value.TimeZone.Hour, "+09");
    EXPECT_STREQ(c[3].StaticSelectionControl.SelectionList.Selection[1].Name, "Beta");
    EXPECT_STREQ(m->Screen.Authentication.ExtensionSetting.Name, "Extension");
    EXPECT_EQ(m->Screen.LinkButtonList.LinkButton[0].Entry, 1);

    auto requests = sim->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[2].body.find("<Language>en</Language><TimeOut>10</TimeOut>"), std::string::npos);

    // A 3.0 handle has no such operation and sends nothing.
    Access old = Open(3.0);
    EXPECT_EQ(DVGTGetMiddleServerSetting(old.get(), "en", m.get()), kDVGTVersionNotSupported);
    EXPECT_EQ(sim->requests().size(), 3u);
}

// Logs in as the first call on a 3.0 handle, with the password left null. The language "ja" is
// accepted from the caller but left out of the body, so the time-out is the last element before
// the closing tag.
TEST_F(DevGateTest, OlderInterfaceDropsTheLanguageOfALogin) {
    Start();
    Access a = Open(3.0);
    _OperatorInfo op{};
    op.userType = kDVGTUserTypeUser;
    op.userName = const_cast<char*>("u");
    ASSERT_EQ(DVGTLogin(a.get(), &op, "ja", nullptr), kDVGTNoErr);
    auto requests = sim->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].body.find("<Major>3</Major><Minor>0</Minor>"), std::string::npos);
    EXPECT_EQ(requests[0].body.find("<Language>"), std::string::npos);
    EXPECT_NE(requests[0].body.find("<TimeOut>10</TimeOut></ms31:AppReqLogin>"), std::string::npos);
}

// The error text is looked up even in a reply that is not well-formed XML, and it is cut at 255
// characters: 300 go in, 255 come out. A reply without such text leaves the detail empty, and the
// code tells an empty answer from a missing service.
TEST_F(DevGateTest, FaultsEndWithTheirCodes) {
    std::string longDetail(300, 'd');
    struct Case {
        std::string reply;
        SInt32 code;
        std::string detail;
    } cases[] = {
        {R"({"fault":"Device busy"})", kDVGTDevGateErr, "Device busy"},
        {R"({"fault":")" + longDetail + "\"}", kDVGTDevGateErr, std::string(255, 'd')},
        {R"({"raw":"oops <ErrorDetails>Paper jam</ErrorDetails> <<"})", kDVGTDevGateErr, "Paper jam"},
        {R"({"raw":"oops <ErrorDetails></ErrorDetails>"})", kDVGTDevGateErr, ""},
        {R"({"empty":true})", kDVGTInternetCannotConnect, ""},
        {R"({"missing":true})", kDVGTIllegalRequest, ""},
    };
    for (const auto& c : cases) {
        // Each reply is a complete JSON object; the two closing braces end "replies" and the
        // scenario.
        Start(R"({"replies":{"AppReqGetAuthCapability":)" + c.reply + "}}");
        Access a = Open();
        AuthCapability cap;
        EXPECT_EQ(DVGTGetAuthCapability(a.get(), &cap), c.code) << c.reply;
        EXPECT_EQ(std::string(DVGTGetErrorDetail(a.get())), c.detail) << c.reply;
    }
}

// Over plain HTTP, a late reply and a refused connection both answer kDVGTDevGateErr, whereas the
// HTTPS tests expect kDVGTInternetCannotConnect for the same two cases.
TEST_F(DevGateTest, ReplyLaterThanThreeSecondsAndRefusedConnectionAnswerNoReply) {
    Start(R"({"replies":{"AppReqGetPrinterEncryptionSetting":{"delay":5}}})");
    Access a = Open();
    PrinterEncryptionSetting enc;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(DVGTGetPrinterEncryptionSetting(a.get(), &enc), kDVGTDevGateErr);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 2.9);
    EXPECT_LT(seconds, 4.5);

    Access refused(DVGTAccessInit(3.1, 0, 0, "127.0.0.1", UInt16(devgatetest::ClosedLoopbackPort()), false));
    AuthCapability cap;
    EXPECT_EQ(DVGTGetAuthCapability(refused.get(), &cap), kDVGTDevGateErr);
}

// A null address still yields a usable handle, just one without a transport, so callers find out
// at the first request and not at opening.
TEST_F(DevGateTest, HandleWithoutTransportSendsNothingAndAnswersNoReply) {
    Access a(DVGTAccessInit(3.1, 0, 0, nullptr, 80, false));
    ASSERT_TRUE(a);
    AuthCapability cap;
    EXPECT_EQ(DVGTGetAuthCapability(a.get(), &cap), kDVGTDevGateErr);
}

// The calls treat a null handle differently: the capability query reports an error, logout counts
// as done, ending does nothing, and the error detail is a null pointer. A live handle without an
// error gives an empty string instead, so only the null handle needs a check before the text is
// printed.
TEST_F(DevGateTest, HandleAndArgumentRules) {
    AuthCapability cap;
    EXPECT_EQ(DVGTGetAuthCapability(nullptr, &cap), kDVGTUnknownErr);
    EXPECT_EQ(DVGTLogout(nullptr), kDVGTNoErr);
    EXPECT_EQ(DVGTGetErrorDetail(nullptr), nullptr);
    EXPECT_EQ(DVGTAccessInit(2.0, 0, 0, "127.0.0.1", 80, false), nullptr);
    DVGTAccessEnd(nullptr);
    Access a = Open();
    EXPECT_EQ(DVGTGetAuthCapability(a.get(), nullptr), kDVGTUnknownErr);
    EXPECT_EQ(DVGTGetPrinterEncryptionSetting(a.get(), nullptr), kDVGTUnknownErr);
    EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "");
    EXPECT_FALSE(DVGTVersionGate(kDVGTOpGetMiddleServerSetting, 3.0));
    EXPECT_TRUE(DVGTVersionGate(kDVGTOpGetMiddleServerSetting, 3.1));
    // An operation number the gate does not know is refused, even with the newest version used
    // here.
    EXPECT_FALSE(DVGTVersionGate(4242, 3.1));
}

// The address field keeps the host as written, trailing dot included, while the host name is its
// first label: "printer.local." gives "printer". A host starting with a digit gives an empty name,
// and the very long one is kept whole. The port in the URL, 8080, gives way to the port passed in,
// 80.
TEST(SOAPClientAddress, HostNameAndAddressFields) {
    struct Case {
        const char* address;
        const char* ip;
        const char* host;
    } cases[] = {
        {"printer.local", "printer.local", "printer"},
        {"http://printer.local.:8080/x", "printer.local.", "printer"},
        {"192.168.0.7", "192.168.0.7", ""},
        {"http://9lives.example/", "9lives.example", ""},
        {"a-very-long-printer-name-in-the-office.branch.example.com", "a-very-long-printer-name-in-the-office.branch.example.com",
         "a-very-long-printer-name-in-the-office.branch.example.com"},
    };
    for (const auto& c : cases) {
        auto client = SOAPClient::Create(c.address, 80, false);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->ipAddress(), c.ip) << c.address;
        EXPECT_EQ(client->hostname(), c.host) << c.address;
        EXPECT_EQ(client->url(), std::string("http://") + c.ip + ":80");
    }
    // Without an address there is no client at all, which is the state of a handle opened with a
    // null address.
    EXPECT_FALSE(SOAPClient::Create(nullptr, 80, false));
}

}  // namespace
