// SNMP queries through the core beside the same work done by net-snmp's own
// synchronous API in this process, against one snmpd started here on a
// loopback port, with the shipped driver folder in the system root (so the
// core reads its settings as it does in a print dialog):
//
//   GET/...                 one GET of hrDeviceDescr: the core's
//                           PDECoreGetMibValue beside net-snmp opening a
//                           session, one GET, closing it
//   device information/...  the device window's reading of sysObjectID and
//                           hrDeviceDescr: the core's one query beside
//                           net-snmp's one 2-OID GET in one session
//
//   snmp_benchmark [--benchmark_min_time=0.2] [other Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "PDECoreContextRecord.h"
#include "PDENetSnmp.h"
#include "PDESnmp.h"
#include "SnmpAgent.h"
#include "TestSupport.h"
#include "TimesReporter.h"

namespace {

constexpr const char* kModel = "Quorvel Q7R-3";

struct Peer {
    std::unique_ptr<pdetest::TempRoot> root;
    std::unique_ptr<snmptest::SnmpAgent> agent;
    int port = 0;
    PMPrintSession session = nullptr;
    PDECoreContext context;

    Peer() {
        port = snmptest::ClientPort();
        root = std::make_unique<pdetest::TempRoot>();
        root->seedDriver();
        agent = std::make_unique<snmptest::SnmpAgent>(
            port, std::vector<snmptest::AgentValue>{
                      {kPDEOidDeviceDescr, "octet_str", std::string("\"") + kModel + "\""},
                      {kPDEOidSysObjectID, "object_id", ".1.3.6.1.4.1.99999.1.7"},
                  });
        PMSessionOptions options;
        options.queueName = "Q7R-3";
        options.deviceURI = "lpd://127.0.0.1/Q7R-3";
        session = PMCreateSession(options);
        context.session = session;
        init_snmp("snmpapp");
    }
    ~Peer() {
        PMRelease(session);
        agent.reset();
        root.reset();
    }
};

std::unique_ptr<Peer> gPeer;
Peer& ThePeer() {
    if (!gPeer) gPeer = std::make_unique<Peer>();
    return *gPeer;
}

void OursGet(benchmark::State& state) {
    Peer& peer = ThePeer();
    for (auto _ : state) {
        char text[256] = {};
        if (PDECoreGetMibValue(&peer.context, kPDEMibOctetString, kPDEOidDeviceDescr, text, sizeof text) != 0 ||
            std::strcmp(text, kModel) != 0) {
            state.SkipWithError("the GET failed");
            return;
        }
        benchmark::DoNotOptimize(text);
    }
}

void OursDeviceInformation(benchmark::State& state) {
    Peer& peer = ThePeer();
    for (auto _ : state) {
        UInt8 identifier[256] = {};
        char text[256] = {};
        PDEMibRequest requests[] = {
            {.type = kPDEMibObjectIdentifier, .oid = kPDEOidSysObjectID, .out = identifier, .outSize = sizeof identifier},
            {.type = kPDEMibOctetString, .oid = kPDEOidDeviceDescr, .out = text, .outSize = sizeof text},
        };
        if (PDECoreGetMibValues(&peer.context, requests, 2) != 0 || std::strcmp(text, kModel) != 0) {
            state.SkipWithError("the query failed");
            return;
        }
        benchmark::DoNotOptimize(identifier);
    }
}

// net-snmp's own synchronous GET of the OIDs in one session to the agent:
// session opened, one request, closed.  The OIDs are parsed at every GET,
// as the core parses them.
void NetSnmpGet(benchmark::State& state, const std::vector<const char*>& oids) {
    Peer& peer = ThePeer();
    // The address as the core gives it (the port is the client settings'
    // "defaultPort", as for the core).
    static char address[] = "127.0.0.1";
    (void)peer;
    static char community[] = "public";
    for (auto _ : state) {
        netsnmp_session settings;
        snmp_sess_init(&settings);
        settings.version = SNMP_VERSION_1;
        settings.community = reinterpret_cast<u_char*>(community);
        settings.community_len = std::strlen(community);
        settings.peername = address;
        netsnmp_session* ss = snmp_open(&settings);
        if (!ss) {
            state.SkipWithError("the session did not open");
            return;
        }
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        for (const char* text : oids) {
            oid name[MAX_OID_LEN];
            size_t length = MAX_OID_LEN;
            if (!snmp_parse_oid(text, name, &length)) {
                state.SkipWithError("an OID did not parse");
                return;
            }
            snmp_add_null_var(pdu, name, length);
        }
        netsnmp_pdu* response = nullptr;
        const int status = snmp_synch_response(ss, pdu, &response);
        const bool ok = status == STAT_SUCCESS && response && response->errstat == SNMP_ERR_NOERROR;
        if (response) snmp_free_pdu(response);
        snmp_close(ss);
        if (!ok) {
            state.SkipWithError("the GET failed");
            return;
        }
    }
}

void NetSnmpOneGet(benchmark::State& state) { NetSnmpGet(state, {kPDEOidDeviceDescr}); }
void NetSnmpTwoOidGet(benchmark::State& state) { NetSnmpGet(state, {kPDEOidSysObjectID, kPDEOidDeviceDescr}); }

BENCHMARK(OursGet)->Name("GET/ours PDECoreGetMibValue")->Unit(benchmark::kMicrosecond);
BENCHMARK(NetSnmpOneGet)->Name("GET/net-snmp session+GET")->Unit(benchmark::kMicrosecond);
BENCHMARK(OursDeviceInformation)->Name("device information/ours one query")->Unit(benchmark::kMicrosecond);
BENCHMARK(NetSnmpTwoOidGet)->Name("device information/net-snmp 2-OID GET")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(
        argc, argv,
        [](const TimesReporter& r) {
            std::printf("\nThe core's GET as a ratio of net-snmp's in-process GET (goal at most 1.2):\n");
            r.PrintRatio("GET/ours PDECoreGetMibValue", "GET/net-snmp session+GET", 34);
            std::printf("The device information's reading as a ratio of one 2-OID GET (goal at most 1.5):\n");
            r.PrintRatio("device information/ours one query", "device information/net-snmp 2-OID GET", 34);
        },
        [] { gPeer.reset(); });
}
