// The tray query against a real agent (snmpd) on a loopback port: the
// printer's tray table at <base>.<column>.<tray>, each fault with the
// number of requests it costs.
#include "PDESnmp.h"
#include "TrayDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

using snmptest::AgentValue;
using snmptest::ClientPort;
using snmptest::SilentPeer;
using snmptest::SnmpAgent;

namespace {

// Short tries for the tests that wait for an answer that never comes: one
// GET is two tries of 150 milliseconds.
void ShortTimeout(const CFMutableDictionaryRef& root) {
    SetTimeout(root, "SNMP", "Count", 1);
    SetTimeout(root, "SNMP", "MilliSecond", 150);
}

std::vector<AgentValue> Join(std::vector<AgentValue> a, const std::vector<AgentValue>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// One query of Tray1 per case, on a fresh agent and model.
TEST(TrayQuery, WhatOneTrayReads) {
    const auto emptyKeyTable = [](const CFMutableDictionaryRef& root) {
        CFDictionarySetValue(TrayMIB(root), "KeyTable", CFDictionaryCreateMutable());
    };
    struct Case {
        const char* name;
        std::vector<AgentValue> served;
        SnmpDialog::Customize edit;
        OSStatus result;
        int requests;
        const char *type, *colour, *punched, *weight, *preprinted;
    } cases[] = {
        {"every number read and matched", TrayAgentValues({{1, "0", "3", "2", "1", "3", "1"}}), {}, 0, 6,
         "Thick2", "Yellow", "True", "Weight3", "True"},
        {"the weight tells the thick papers apart", TrayAgentValues({{1, "0", "3", "1", "0", "2", "0"}}), {}, 0, 6,
         "Thick1", "White", "False", "Weight2", "False"},
        {"status bits other than the unusable one", TrayAgentValues({{1, "4", "7", "", "", "", ""}}), {}, 0, 6,
         "Coated", "White", "False", "Auto", "False"},
        {"the unusable bit: no media read", TrayAgentValues({{1, "1048576", "3", "2", "1", "3", "1"}}), {}, -30887,
         1, "Plain", "White", "False", "Auto", "False"},
        {"the unusable bit among others", TrayAgentValues({{1, "1048580", "3", "2", "1", "3", "1"}}), {}, -30887, 1,
         "Plain", "White", "False", "Auto", "False"},
        {"nothing served", {}, {}, -30889, 6, "Plain", "White", "False", "Auto", "False"},
        {"no status served", TrayAgentValues({{1, "", "5", "", "", "", ""}}), {}, 0, 6, "Envelope", "White", "False",
         "Auto", "False"},
        // Not read: the media type alone decides its row, the colour and
        // weight tables fall to their rows without numbers.
        {"a text and a Gauge32 where integers belong",
         Join(TrayAgentValues({{1, "0", "3", "", "", "", ""}}),
              {{TrayOid(3, 1), "octet_str", "2"}, {TrayOid(5, 1), "gauge", "3"}}),
         {}, 0, 6, "Thick1", "White", "False", "Auto", "False"},
        // Cut to 32 bits, 4294967295 would be -1 (every status bit set) and
        // 3000000000 a negative number.
        {"integers an SInt32 cannot hold", TrayAgentValues({{1, "4294967295", "3000000000", "2", "", "4294967295", ""}}),
         {}, 0, 6, "Plain", "Yellow", "False", "Auto", "False"},
        {"an empty key table", TrayAgentValues({{1, "0", "3", "2", "1", "3", "1"}}), emptyKeyTable, 0, 6, "Plain",
         "White", "False", "Auto", "False"},
    };
    const int port = ClientPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnmpAgent agent(port, c.served);
        TrayDialog d(kTrayQueueURI, c.edit);
        ASSERT_TRUE(d.setupResult());
        EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, kTray1, d.session()), c.result);
        EXPECT_EQ(agent.requestCount(), c.requests);
        EXPECT_EQ(d.value(kTray1, "type"), c.type);
        EXPECT_EQ(d.value(kTray1, "colr"), c.colour);
        EXPECT_EQ(d.value(kTray1, "pnch"), c.punched);
        EXPECT_EQ(d.value(kTray1, "wght"), c.weight);
        EXPECT_EQ(d.value(kTray1, "scnd"), c.preprinted);
        // No other tray changes.
        EXPECT_EQ(d.value(kTray2, "type"), "Plain");
    }
}

TEST(TrayQuery, StatusOfOneTray) {
    SnmpAgent agent(ClientPort(), TrayAgentValues({{2, "1048576", "", "", "", "", ""}}));
    TrayDialog d;
    SInt32 status = 77;
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, kTray2, &status, d.session()), 0);
    EXPECT_EQ(status, 1048576);
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, kTray2, nullptr, d.session()), 0);
    // Not served; no OID (the Auto tray); beyond the list: nothing stored.
    status = 77;
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, kTray1, &status, d.session()), -30896);
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, kAuto, &status, d.session()), -50);
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, 6, &status, d.session()), -30882);
    EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, 6, d.session()), -30882);
    EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, -1, d.session()), -30882);
    EXPECT_EQ(status, 77);
    EXPECT_EQ(agent.requestCount(), 3);
    // A disabled tray is not asked.
    d.model.trays[kTray2].enabled = false;
    EXPECT_EQ(TrUtilGetTrayMIBStatusArgument(&d.model, kTray2, &status, d.session()), 0);
    EXPECT_EQ(status, 77);
    EXPECT_EQ(agent.requestCount(), 3);
}

TEST(TrayQuery, LoopBackAnswersFromTheSettingsAndSaysSo) {
    SnmpAgent agent(ClientPort(), TrayAgentValues({{1, "0", "3", "2", "1", "3", "1"}}));
    TrayDialog d(kTrayQueueURI, [](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef debug = CFAsDictionary(CFDictionaryGetValue(TrayMIB(root), "DEBUG"));
        CFDictionarySetValue(debug, "LoopBackEnable", kCFBooleanTrue);
        CFDictionarySetValue(debug, "DispEnable", kCFBooleanTrue);
        CFMutableDictionaryRef values = CFDictionaryCreateMutable();
        CFDictionarySetValue(values, "MediaType", CFNumberCreateInt(5));
        CFDictionarySetValue(debug, "Values", values);
    });
    testing::internal::CaptureStderr();
    const OSStatus result = TrUtilGetTrayMIBOptionArgument(&d.model, kTray1, d.session());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(agent.requestCount(), 0);
    EXPECT_EQ(d.value(kTray1, "type"), "Envelope");
    EXPECT_EQ(d.value(kTray1, "colr"), "White");
    EXPECT_EQ(log,
              "[Tray-Mib-Debug]Debug mode(read from plist data)\n"
              "[Tray-Mib-Debug]MediaType = 5,MediaColor = -1,MediaHole = -1,MediaWeight = -1,SecondSide = -1\n"
              "[Tray-Mib-Debug]found Coated(MatchNum = 3)\n"
              "[Tray-Mib-Debug]found Envelope(MatchNum = 5)\n"
              "[Tray-Mib-Debug]----------found Option >>>Envelope<<<----------\n"
              "[Tray-Mib-Debug]found Blue(MatchNum = 2)\n"
              "[Tray-Mib-Debug]found White(MatchNum = 4)\n"
              "[Tray-Mib-Debug]----------found Option >>>White<<<----------\n"
              "[Tray-Mib-Debug]found False(MatchNum = 4)\n"
              "[Tray-Mib-Debug]----------found Option >>>False<<<----------\n"
              "[Tray-Mib-Debug]found Auto(MatchNum = 4)\n"
              "[Tray-Mib-Debug]----------found Option >>>Auto<<<----------\n"
              "[Tray-Mib-Debug]found False(MatchNum = 4)\n"
              "[Tray-Mib-Debug]----------found Option >>>False<<<----------\n");
    // The status reads of the read check still go to the printer.
    EXPECT_TRUE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    EXPECT_EQ(agent.requestCount(), 5);
}

namespace {

// The printer of the Tray host scripts (its agent's override lines).
std::vector<AgentValue> HostScriptPrinter() {
    std::vector<AgentValue> values;
    std::istringstream lines(ReadFile(FixturePath("Snmp/Q7R-3-trays.overrides")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string override, oid, type, value;
        if (!(words >> override >> oid >> type) || override != "override") continue;
        std::getline(words >> std::ws, value);
        values.push_back({oid, type, value});
    }
    return values;
}

}  // namespace

// The read check and the read of every tray, on the queue whose Tray4 is
// not installed (its menu item, and so the tray, disabled).
TEST(TrayRead, TheTraysThatAnswerAndTheOneThatIsUnusable) {
    const int port = ClientPort();
    SnmpAgent agent(port, HostScriptPrinter());
    TrayDialog d(kTrayQueueURI,
                 [](const CFMutableDictionaryRef& root) { SetPrinterInfo(root, "ModelCheck", kCFBooleanTrue); });
    d.model.trays[kTray4].enabled = false;
    EXPECT_TRUE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    EXPECT_EQ(agent.requestCount(), 5);  // four trays' status and the model
    // Tray2 is unusable: it fails, the others are read.
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kSomeFailed);
    EXPECT_EQ(agent.requestCount(), 5 + 6 + 1 + 6 + 6);
    const std::vector<std::vector<std::string>> expected = {
        {"Plain", "White", "Auto"},       // Auto: never read
        {"Thick1", "White", "Weight2"},   // Tray1
        {"Plain", "White", "Auto"},       // Tray2: unusable
        {"Plain", "Yellow", "Weight1"},   // Tray3
        {"Plain", "White", "Auto"},       // Tray4: not installed
        {"Envelope", "White", "Auto"},    // BypassTray
    };
    for (SInt32 t = 0; t < 6; ++t)
        EXPECT_EQ((std::vector<std::string>{d.value(t, "type"), d.value(t, "colr"), d.value(t, "wght")}),
                  expected[size_t(t)])
            << t;

    // Without the unusable tray every tray reads.
    d.model.trays[kTray2].enabled = false;
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kAllRead);

    // Another model on the wire: no reading.
    agent.stop();
    SnmpAgent other(port, {{kPDEOidDeviceDescr, "octet_str", "\"Quorvel Q7R-3 Plus\""}});
    EXPECT_FALSE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
}

TEST(TrayRead, NothingServedFailsEveryTrayButAllowsReading) {
    SnmpAgent agent(ClientPort(), {});
    TrayDialog d;
    EXPECT_TRUE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    for (SInt32 t = kTray1; t <= kBypass; ++t) EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, t, d.session()), -30889);
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kSomeFailed);
}

// A printer that never answers costs one GET's tries, however many trays.
TEST(TrayRead, NoAnswerEndsAtTheFirstTray) {
    SilentPeer peer(ClientPort());
    TrayDialog d(kTrayQueueURI, ShortTimeout);
    ASSERT_EQ(TrUtilGetTrayCount(&d.model), 6);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    EXPECT_LT(SecondsSince(start), 1.5);
    EXPECT_EQ(peer.drain(), 2);
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kConnectionLost);
    EXPECT_LT(SecondsSince(start), 1.5);
    EXPECT_EQ(peer.drain(), 2);
    // The media GETs of a tray end the same way.
    d.model.trays[kTray1].slots[kTrayInputSlot].oid.clear();
    EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, kTray1, d.session()), -9780);
    EXPECT_EQ(peer.drain(), 2);
}

TEST(TrayRead, APrinterStoppedAfterTheCheck) {
    const int port = ClientPort();
    auto agent = std::make_unique<SnmpAgent>(port, TrayAgentValues({{1, "0", "3", "", "", "3", ""},
                                                                   {2, "0", "5", "", "", "", ""}}));
    TrayDialog d(kTrayQueueURI, ShortTimeout);
    EXPECT_TRUE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    agent.reset();
    SilentPeer peer(port);
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kConnectionLost);
    EXPECT_EQ(peer.drain(), 2);  // Tray1's status GET, then the loop ended
    EXPECT_EQ(d.value(kTray1, "type"), "Plain");
    EXPECT_EQ(d.value(kTray2, "type"), "Plain");
}

TEST(TrayRead, AQueueWithoutANetworkAddress) {
    SilentPeer peer(ClientPort());
    TrayDialog d("usb://QUORVEL/Q7R-3");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(TrUtilGetTrayMIBOptionArgument(&d.model, kTray1, d.session()), -30870);
    EXPECT_EQ(TrUtilReadTraysArgument(&d.model, d.session()), TrayReadResult::kConnectionLost);
    EXPECT_FALSE(TrUtilCheckReadAllowedArgument(&d.model, d.session()));
    EXPECT_LT(SecondsSince(start), 0.5);
    EXPECT_EQ(peer.drain(), 0);
}
