// SNMP GETs through the core against a real agent (snmpd) on a loopback port.
#include "Net/PFNetService.h"
#include "PDECoreContextRecord.h"
#include "PDEPrinterAddress.h"
#include "PDESnmp.h"
#include "HostilePeer.h"
#include "SnmpAgent.h"
#include "SnmpDialog.h"
#include "TestPane.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>

using snmptest::AgentValue;
using snmptest::ClientPort;
using snmptest::HostilePeer;
using snmptest::SilentPeer;
using snmptest::SnmpAgent;

namespace {

constexpr const char* kOptionOid = "1.3.6.1.4.1.64999.1.1.0";  // an installed-option value
constexpr const char* kLongTextOid = "1.3.6.1.4.1.64999.1.2.0";
constexpr const char* kUnknownOid = "1.3.6.1.4.1.64999.9.9.0";
// 3000000000 is above the SInt32 maximum of 2147483647; cut to 32 bits it would come out as
// -1294967296.
constexpr const char* kWideOid = "1.3.6.1.4.1.64999.1.3.0";      // an INTEGER above SInt32
// Cut to 32 bits this would read as -1, a believable value, so it has to be refused and not
// converted.
constexpr const char* kUnsignedOid = "1.3.6.1.4.1.64999.1.4.0";  // the largest unsigned 32-bit value
// 61 characters, much longer than the 16-byte buffer it is read into.
constexpr const char* kLongText = "Quorvel Q7R-3 with the long finisher unit and two paper decks";

// The values go into snmpd.conf as they are written here, so texts carry their own quotes to keep
// their spaces. The model is a parameter for the model check, which needs printers that report
// other names.
std::vector<AgentValue> PrinterValues(const std::string& model = kModelName) {
    return {
        {kPDEOidDeviceDescr, "octet_str", "\"" + model + "\""},
        {kPDEOidSysObjectID, "object_id", "1.3.6.1.4.1.64999.3.7"},
        {kOptionOid, "integer", "-42"},
        {kWideOid, "integer", "3000000000"},
        {kUnsignedOid, "integer", "4294967295"},
        {kLongTextOid, "octet_str", std::string("\"") + kLongText + "\""},
    };
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A dialog on an LPD queue of 127.0.0.1 with the agent answering.
class SnmpQuery : public ::testing::Test {
protected:
    // ClientPort() comes first because it sets the environment net-snmp reads. The agent's
    // constructor returns only once snmpd is up, so the dialog's first query finds it listening.
    void SetUp() override {
        port = ClientPort();
        agent = std::make_unique<SnmpAgent>(port, PrinterValues());
        dialog = std::make_unique<SnmpDialog>("lpd://127.0.0.1/Q7R-3");
    }
    PDECoreContext* context() { return dialog->context(); }
    int port = 0;
    // Declared before the dialog, so it is destroyed after it: the dialog goes while the agent
    // still runs.
    std::unique_ptr<SnmpAgent> agent;
    std::unique_ptr<SnmpDialog> dialog;
};

}  // namespace

// One query of each type through the same dialog. The first also fills the address cache, which is
// empty when the dialog opens.
TEST_F(SnmpQuery, ReadsEachTypeOfValue) {
    char text[256] = {};
    ASSERT_EQ(PDECoreGetMibValue(context(), kPDEMibOctetString, kPDEOidDeviceDescr, text, sizeof text), 0);
    EXPECT_STREQ(text, kModelName);
    // The address is cached for the dialog.
    EXPECT_EQ(context()->connectionType, kPDEConnectionLPD);
    EXPECT_EQ(CFStringUTF8(context()->printerAddress), "127.0.0.1");

    SInt32 number = 0;
    ASSERT_EQ(PDECoreGetMibValue(context(), kPDEMibInteger, kOptionOid, &number, sizeof number), 0);
    EXPECT_EQ(number, -42);

    // Sub-identifiers come out as 32-bit words, whatever width the library keeps.
    std::array<UInt32, 16> words{};
    ASSERT_EQ(PDECoreGetMibValue(context(), kPDEMibObjectIdentifier, kPDEOidSysObjectID, words.data(),
                                 sizeof words),
              0);
    const std::array<UInt32, 9> expected = {1, 3, 6, 1, 4, 1, 64999, 3, 7};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), words.begin()));
    // The word after the last sub-identifier is still zero, so nothing but the nine expected words
    // was put there.
    EXPECT_EQ(words[9], 0u);
    // Three queries, three requests: a query that is answered sends nothing twice.
    EXPECT_EQ(agent->requestCount(), 3);
}

TEST_F(SnmpQuery, ValuesStayInsideTheCallersBuffer) {
    // A text longer than the buffer is cut, with room for the terminator.
    struct Guarded {
        // The guard follows the text in memory, so a write past the 16 bytes would change its 'x'
        // characters.
        char text[16];
        char guard[8];
    } g;
    std::memset(&g, 'x', sizeof g);
    ASSERT_EQ(PDECoreGetMibValue(context(), kPDEMibOctetString, kLongTextOid, g.text, sizeof g.text), 0);
    // 15 characters and the terminator fill the 16 bytes: "Quorvel Q7R-3 w". A cut text still
    // counts as success.
    EXPECT_EQ(std::string(g.text), std::string(kLongText, 15));
    EXPECT_EQ(std::string(g.guard, sizeof g.guard), std::string(8, 'x'));

    // An object identifier that does not fit fails and leaves the buffer alone.
    std::array<UInt32, 8> words;
    // Eight words are 32 bytes, one word short of the nine the identifier needs. Unlike a text it
    // is not cut, since a shortened OID would name another object.
    words.fill(0xAAAAAAAA);
    EXPECT_EQ(PDECoreGetMibValue(context(), kPDEMibObjectIdentifier, kPDEOidSysObjectID, words.data(),
                                 sizeof words),
              -50);
    for (UInt32 w : words) EXPECT_EQ(w, 0xAAAAAAAAu);
    // An integer needs four bytes.
    char small[3] = {'a', 'b', 'c'};
    EXPECT_EQ(PDECoreGetMibValue(context(), kPDEMibInteger, kOptionOid, small, sizeof small), -50);
    EXPECT_EQ(std::string(small, 3), "abc");
    // None of these lost the cached address.
    EXPECT_EQ(CFStringUTF8(context()->printerAddress), "127.0.0.1");
}

// Each case says which result is expected and whether a request leaves at all. Wrong arguments
// have to be refused before any traffic; a wrong type or a missing object shows only in the
// agent's answer.
TEST_F(SnmpQuery, ErrorsOfTheRequestAndOfTheAnswer) {
    const struct {
        SInt32 type;
        const char* oid;
        OSStatus result;
        bool sent;  // the request reaches the agent
    } cases[] = {
        {kPDEMibOctetString, kOptionOid, -50, true},       // an INTEGER where a text was asked
        {kPDEMibInteger, kPDEOidDeviceDescr, -50, true},
        {kPDEMibInteger, kUnknownOid, -30896, true},       // noSuchName
        {kPDEMibInteger, kWideOid, -50, true},             // an INTEGER an SInt32 cannot hold is not cut
        {kPDEMibInteger, kUnsignedOid, -50, true},
        {kPDEMibInteger, "1.3.6.x.1", -30887, false},      // does not parse
        {kPDEMibInteger, "sysDescr.0", -30887, false},     // names need MIBs: only numeric OIDs
        {kPDEMibInteger, "-Cf", -30887, false},            // never read as an option
        {3, kOptionOid, -50, false},                       // a type no caller may ask
        {kPDEMibInteger, "", -50, false},
    };
    for (const auto& c : cases) {
        // The agent's count only grows, so each case compares it with the count just before.
        const int before = agent->requestCount();
        // A marker no case expects to change: after a failure the caller's variable must hold what
        // it held before.
        SInt32 value = 1234;
        EXPECT_EQ(PDECoreGetMibValue(context(), c.type, c.oid, &value, sizeof value), c.result) << c.oid;
        EXPECT_EQ(value, 1234) << c.oid;
        // One request also for the failed answers: an error from the agent is an answer and must
        // not start a retry.
        EXPECT_EQ(agent->requestCount() - before, c.sent ? 1 : 0) << c.oid;
    }
    // The cache survives these, and the next good query succeeds.
    EXPECT_EQ(CFStringUTF8(context()->printerAddress), "127.0.0.1");
    SInt32 value = 0;
    EXPECT_EQ(PDECoreGetMibValue(context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
    EXPECT_EQ(value, -42);

    // A null OID or buffer gives -50, the result for bad parameters; a missing context or session
    // has its own code, -30879.
    EXPECT_EQ(PDECoreGetMibValue(context(), kPDEMibInteger, nullptr, &value, sizeof value), -50);
    EXPECT_EQ(PDECoreGetMibValue(context(), kPDEMibInteger, kOptionOid, nullptr, 4), -50);
    EXPECT_EQ(PDECoreGetMibValue(nullptr, kPDEMibInteger, kOptionOid, &value, sizeof value), -30879);
    EXPECT_EQ(GetMibValueGeneral(nullptr, kPDEMibInteger, kOptionOid, &value, sizeof value), -30879);
}

// Asks below the dialog's cache: GetMibValueIPv4 takes the address from the caller,
// GetMibValueGeneral finds it from the session.
TEST_F(SnmpQuery, TheKnownAddressAndTheGeneralPath) {
    SInt32 value = 0;
    EXPECT_EQ(GetMibValueIPv4(dialog->session(), kPDEMibInteger, kOptionOid, &value, sizeof value,
                              CFSTR("127.0.0.1")),
              0);
    EXPECT_EQ(value, -42);
    // Reset, so that the -42 expected next cannot be left over from the first query.
    value = 0;
    EXPECT_EQ(GetMibValueGeneral(dialog->session(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(GetMibValueIPv4(dialog->session(), kPDEMibInteger, kOptionOid, &value, sizeof value, CFSTR("")),
              -30870);
    EXPECT_EQ(GetMibValueIPv4(dialog->session(), kPDEMibInteger, kOptionOid, &value, sizeof value, nullptr),
              -30870);
    // Outside text that would read as an option is no address.
    EXPECT_EQ(GetMibValueIPv4(dialog->session(), kPDEMibInteger, kOptionOid, &value, sizeof value,
                              CFSTR("-r99")),
              -30870);
    // Only the two good queries arrived; the empty, null and option-like addresses were refused
    // before sending.
    EXPECT_EQ(agent->requestCount(), 2);
}

// The user part and port 515 belong to LPD. Only the host is taken over; the query itself goes to
// the port ClientPort() made the client's default, where the agent listens.
TEST(SnmpQueryTarget, TheHostOfAnLpdUriWithPortAndUser) {
    SnmpAgent agent(ClientPort(), PrinterValues());
    SnmpDialog dialog("lpd://guest@127.0.0.1:515/Q7R-3");
    char text[256] = {};
    ASSERT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibOctetString, kPDEOidDeviceDescr, text, sizeof text), 0);
    EXPECT_STREQ(text, kModelName);
    EXPECT_EQ(CFStringUTF8(dialog.context()->printerAddress), "127.0.0.1");
}

TEST(SnmpQueryTarget, NoAddressMeansNoTraffic) {
    SilentPeer peer(ClientPort());
    // Each URI fails for a different reason: types without a network address, a type that is not
    // known although its host would answer, a host that starts like an option, and a service name
    // with too few parts.
    for (const char* uri : {"usb://QUORVEL/Q7R-3", "pap://*/Q7R-3/LaserWriter", "socket://127.0.0.1",
                            "lpd://-c/Q7R-3", "mdns://Q7R-3._printer._tcp/"}) {
        SnmpDialog dialog(uri);
        SInt32 value = 5;
        EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -30870)
            << uri;
        EXPECT_EQ(value, 5);
        // A failed lookup leaves the cache unset, so a later query starts the search afresh.
        EXPECT_EQ(dialog.context()->connectionType, -1) << uri;
        EXPECT_EQ(dialog.context()->printerAddress, nullptr) << uri;
    }
    EXPECT_EQ(peer.drain(), 0);

    // Without a current printer there is no address either.
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3");
    // The URI alone would give an address, so the failure below comes from the missing printer.
    PMSessionSetNoCurrentPrinter(dialog.session());
    SInt32 value = 0;
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -30870);
    EXPECT_EQ(peer.drain(), 0);
}

TEST(SnmpQueryHostile, AnErrorAnswerWithMoreBindingsThanAskedEndsTheQuery) {
    // Anything answering at the printer's address may send this: an error
    // about binding 1 and two bindings where one was asked.  The query ends
    // after its one try with the error, the address stays known.
    const struct {
        int errorStatus;
        OSStatus result;
    } cases[] = {{2 /* noSuchName */, -30896}, {5 /* genErr */, -30887}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorStatus);
        // Made anew for each case, on the same port: the peer of the previous round closed its
        // socket at the end of that round.
        HostilePeer peer(ClientPort(), c.errorStatus);
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3");
        SInt32 value = 7;
        EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), c.result);
        // The dialog's settings allow two retries, so a count of 1 shows that the error ended the
        // query and no second request was built from the answer.
        EXPECT_EQ(peer.requests(), 1);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(CFStringUTF8(dialog.context()->printerAddress), "127.0.0.1");
    }
}

TEST(SnmpQueryTimeout, NoAnswerWithinTheRetriesForgetsTheAddress) {
    SilentPeer peer(ClientPort());
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", [](const CFMutableDictionaryRef& root) {
        SetTimeout(root, "SNMP", "Count", 1);
        SetTimeout(root, "SNMP", "MilliSecond", 150);
    });
    // The cache is filled by hand, so the checks at the end see a known address being dropped and
    // not one that was never there.
    PDECoreSetIPAddress(dialog.context(), CFSTR("127.0.0.1"));
    dialog.context()->connectionType = kPDEConnectionLPD;
    SInt32 value = 9;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -9780);
    const double elapsed = SecondsSince(start);
    EXPECT_GE(elapsed, 0.28);  // two tries of 150 milliseconds
    EXPECT_LT(elapsed, 2.0);
    // Count 1 is one retry after the first try, so two datagrams are waiting in the peer's socket.
    EXPECT_EQ(peer.drain(), 2);
    EXPECT_EQ(value, 9);
    // After a time-out type and address are both reset, so the next query looks the address up
    // again; the printer may have moved.
    EXPECT_EQ(dialog.context()->connectionType, -1);
    EXPECT_EQ(dialog.context()->printerAddress, nullptr);
}

TEST(SnmpQueryTimeout, AStoppedAgentIsNotReachable) {
    SnmpAgent agent(ClientPort(), PrinterValues());
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3");
    SInt32 value = 0;
    // This query has to succeed: it fills the cache and shows that the later failure comes from
    // stopping the agent.
    ASSERT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
    agent.stop();
    // The dialog is already open, so this also relies on the settings being read at each query.
    // Its own 2 retries of 600 milliseconds would take about 1.8 seconds, close to the upper bound
    // below.
    dialog.customize([](const CFMutableDictionaryRef& root) {
        SetTimeout(root, "SNMP", "Count", 1);
        SetTimeout(root, "SNMP", "MilliSecond", 200);
    });
    // Nothing listens on the port any more: the tries go unanswered.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -9780);
    EXPECT_GE(SecondsSince(start), 0.38);  // two tries of 200 milliseconds
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_EQ(dialog.context()->connectionType, -1);
    EXPECT_EQ(dialog.context()->printerAddress, nullptr);
}

TEST(SnmpQueryTimeout, WithoutATimeoutGroupFourTriesOfAQuarterSecond) {
    SilentPeer peer(ClientPort());
    // The constructor writes its own SNMP values first and runs this change afterwards, so
    // removing the group takes those away too and leaves the built-in defaults.
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", [](const CFMutableDictionaryRef& root) { RemoveGroup(root, "Timeout"); });
    SInt32 value = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -9780);
    const double elapsed = SecondsSince(start);
    // Three default retries make four tries of 250 milliseconds, one second in all; the bound
    // leaves 50 milliseconds for timer rounding.
    EXPECT_GE(elapsed, 0.95);
    EXPECT_LT(elapsed, 3.0);
    EXPECT_EQ(peer.drain(), 4);
}

// Follows one dialog through success, time-out and recovery. The agent and the silent peer take
// turns on the same port, each in its own block, because the port is free for the next only when
// the one before is destroyed.
TEST(SnmpQueryBonjour, ResolvedOncePerDialogAndAgainAfterATimeout) {
    PFNetServiceTableClear();
    PFNetServiceTableSetAddresses("Q7R-3 Office", {"::1", "127.0.0.1"});
    const int port = ClientPort();
    SnmpDialog dialog("mdns://Q7R-3%20Office._printer._tcp.local./");
    {
        SnmpAgent agent(port, PrinterValues());
        SInt32 value = 0;
        EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
        EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
        EXPECT_EQ(value, -42);
        // Two queries but one resolution: the second took the address from the cache.
        EXPECT_EQ(PFNetServiceTableResolveCount("Q7R-3 Office"), 1);
        EXPECT_EQ(dialog.context()->connectionType, kPDEConnectionBonjour);
        EXPECT_EQ(CFStringUTF8(dialog.context()->printerAddress), "127.0.0.1");
    }
    {
        SilentPeer peer(port);
        SInt32 value = 0;
        // The cached address is still used here, but nobody answers, so the query times out and
        // the address is forgotten.
        EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -9780);
        EXPECT_EQ(dialog.context()->printerAddress, nullptr);
    }
    SnmpAgent agent(port, PrinterValues());
    SInt32 value = 0;
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
    // The second resolution is the price of the time-out: the empty cache made this query resolve
    // the service again.
    EXPECT_EQ(PFNetServiceTableResolveCount("Q7R-3 Office"), 2);

    // A service that never answers costs the Bonjour time-out twice: once for
    // the cache, once in the general path.
    PFNetServiceTableSetSilent("Q7R-3 Office");
    dialog.customize([](const CFMutableDictionaryRef& root) { SetTimeout(root, "Bonjour", "MilliSecond", 100); });
    // Marks the cache as unset without touching the address, so the next query has to resolve
    // again in spite of the query that just succeeded.
    dialog.context()->connectionType = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -30870);
    // Two waits of 100 milliseconds, less a small allowance for timer rounding.
    EXPECT_GE(SecondsSince(start), 0.19);
    // Unanswered resolutions are counted too, as the test of the unanswered resolution shows. This
    // 2 therefore stands for the two waits just made, counted from the moment the service was set
    // silent, not for the two earlier resolutions.
    EXPECT_EQ(PFNetServiceTableResolveCount("Q7R-3 Office"), 2);
    PFNetServiceTableClear();
}

TEST(SnmpCommunity, TheReadCommunityIsASetting) {
    // The agent accepts only this community, while the dialog starts with the default "public".
    SnmpAgent agent(ClientPort(), PrinterValues(), "q7r3-read");
    SnmpDialog dialog("lpd://127.0.0.1/Q7R-3");
    // The default in use when the customization file does not name another community.
    EXPECT_EQ(CFStringUTF8(PDECoreCopySnmpCommunityArgument(dialog.session())), "public");
    SInt32 value = 0;
    // An agent does not answer a community it does not know.
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), -9780);
    // The same dialog succeeds after the change, so the community is read again for the query and
    // not kept from the first one.
    dialog.customize(
        [](const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ReadCommunity", CFSTR("q7r3-read")); });
    EXPECT_EQ(PDECoreGetMibValue(dialog.context(), kPDEMibInteger, kOptionOid, &value, sizeof value), 0);
    EXPECT_EQ(value, -42);
}

// The check gives false only when it is switched on and the model cannot be confirmed. When it is
// off, or there is nothing to compare with, it gives true without asking the printer.
TEST(SnmpModelCheck, ComparesThePrintersModelWithThePPD) {
    const int port = ClientPort();
    const auto on = [](const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ModelCheck", kCFBooleanTrue); };
    {
        SnmpAgent agent(port, PrinterValues());
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", on);
        EXPECT_TRUE(PDECoreCheckMibPrinterModel(dialog.context()));
        // The setting is remembered in the context: 1 for on, 0 for off.
        EXPECT_EQ(dialog.context()->modelCheck, 1);
        EXPECT_EQ(agent.requestCount(), 1);
    }
    {
        // A longer name that begins with the PPD's model and, in the next block, a shorter one
        // that the PPD's model begins with: both are refused, so a match at the start is not
        // enough.
        SnmpAgent agent(port, PrinterValues("Quorvel Q7R-3 Plus"));
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", on);
        EXPECT_FALSE(PDECoreCheckMibPrinterModel(dialog.context()));
    }
    {
        SnmpAgent agent(port, PrinterValues("Quorvel"));
        SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", on);
        EXPECT_FALSE(PDECoreCheckMibPrinterModel(dialog.context()));
    }
    {
        // Unreachable, or a queue without a network address: false.
        SilentPeer peer(port);
        // This query runs into the time-out; the USB queue after it fails earlier, for want of an
        // address. Both count as not confirmed.
        SnmpDialog lpd("lpd://127.0.0.1/Q7R-3", on);
        EXPECT_FALSE(PDECoreCheckMibPrinterModel(lpd.context()));
        SnmpDialog usb("usb://QUORVEL/Q7R-3", on);
        EXPECT_FALSE(PDECoreCheckMibPrinterModel(usb.context()));
    }
    {
        // Off, absent or not a boolean: true without asking; read once per dialog.
        SnmpAgent agent(port, PrinterValues("Other"));
        for (const auto& change : std::vector<SnmpDialog::Customize>{
                 [](const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ModelCheck", kCFBooleanFalse); },
                 [](const CFMutableDictionaryRef& root) { RemoveGroup(root, "PrinterInfo"); },
                 [](const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ModelCheck", CFSTR("True")); }}) {
            SnmpDialog dialog("lpd://127.0.0.1/Q7R-3", change);
            EXPECT_TRUE(PDECoreCheckMibPrinterModel(dialog.context()));
            EXPECT_EQ(dialog.context()->modelCheck, 0);
            // Switched on too late: the context already holds 0 from the first check, and the
            // second still gives true.
            dialog.customize(on);
            EXPECT_TRUE(PDECoreCheckMibPrinterModel(dialog.context()));
        }
        // A print session without a PPD has nothing to compare with: true.
        PMSessionOptions options;
        options.queueName = "Q7R-3";
        options.deviceURI = "lpd://127.0.0.1/Q7R-3";
        PMPrintSession session = PMCreateSession(options);
        PDECoreContext* context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_NE(context, nullptr);
        // PDECoreOnInitialize is not called for this context, so the session has to be stored in
        // it directly.
        context->session = session;
        // Set to on in advance, so that the missing PPD decides the result and not a setting that
        // is off.
        context->modelCheck = 1;
        EXPECT_TRUE(PDECoreCheckMibPrinterModel(context));
        PDECoreReleaseContext(context);
        PMRelease(session);
        // Covers the whole block: neither the three settings nor the session without a PPD sent a
        // request.
        EXPECT_EQ(agent.requestCount(), 0);
    }
    EXPECT_TRUE(PDECoreCheckMibPrinterModel(nullptr));
}
