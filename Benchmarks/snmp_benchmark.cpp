// One SNMP GET of the printer's model (hrDeviceDescr) through the core's
// PDECoreGetMibValue, beside the same GET made by net-snmp's own snmpget tool
// (a whole process per GET), against one snmpd started here on a loopback
// port.  At the end the core's time is given as a ratio of the tool's.
//
//   snmp_benchmark [--benchmark_min_time=0.2s] [other Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "PDECoreContextRecord.h"
#include "PDESnmp.h"
#include "SnmpAgent.h"
#include "TimesReporter.h"

extern char** environ;

// The core linked in wants a bundle's pane code.

namespace {

constexpr const char* kModel = "Quorvel Q7R-3";

struct Peer {
    std::string root;  // an empty system root: the driver's settings take their defaults
    std::unique_ptr<snmptest::SnmpAgent> agent;
    PMPrintSession session = nullptr;
    PDECoreContext context;

    Peer() {
        const int port = snmptest::ClientPort();
        char pattern[] = "/tmp/pde-snmp-bench-XXXXXX";
        if (::mkdtemp(pattern)) root = pattern;
        ::setenv("PDE_SYSTEM_ROOT", root.c_str(), 1);
        agent = std::make_unique<snmptest::SnmpAgent>(
            port, std::vector<snmptest::AgentValue>{{kPDEOidDeviceDescr, "octet_str", std::string("\"") + kModel + "\""}});
        PMSessionOptions options;
        options.queueName = "Q7R-3";
        options.deviceURI = "lpd://127.0.0.1/Q7R-3";
        session = PMCreateSession(options);
        context.session = session;
    }
    ~Peer() {
        PMRelease(session);
        agent.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Peer& ThePeer() {
    static Peer peer;
    return peer;
}

void BM_PDECoreGetMibValue(benchmark::State& state) {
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

void BM_SnmpGetTool(benchmark::State& state) {
    ThePeer();
    const char* argv[] = {snmptest::kSnmpGetTool, "-Os", "-c", "public", "-v", "1", "127.0.0.1",
                          kPDEOidDeviceDescr, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) {
            state.SkipWithError("snmpget did not start");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("snmpget failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

BENCHMARK(BM_PDECoreGetMibValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnmpGetTool)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter& r) {
        std::printf("\nOne GET through the core as a ratio of one by net-snmp's snmpget:\n");
        r.PrintRatio("BM_PDECoreGetMibValue", "BM_SnmpGetTool");
    });
}
