// The print dialog's start: pdehost started on the built driver folder with a
// script that opens the seven panes, timed from the process's start
//
//   host start/seven panes open   until pdehost reports the last pane open
//   host start/whole run          until it has ended (the panes closed and
//                                 unloaded, the system root removed)
//
// Each run is one iteration; the median and the minimum of the runs are
// printed, and the median as a ratio of the goal of 50 ms.  The script is
// written under the build folder (Benchmarks/generated/).
//
//   host_benchmark [Google Benchmark flags]
#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* kPanes[] = {"Output", "Finishing", "Tray", "Stamp", "Tonal", "Folio", "Cover"};
constexpr double kGoalMilliseconds = 50;
constexpr int kRuns = 15;

std::string Script() {
    const std::string folder = std::string(PDE_BINARY_DIR) + "/Benchmarks/generated";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/seven-panes.script";
    std::ofstream script(path);
    for (const char* pane : kPanes) script << "open " << pane << "\n";
    return path;
}

struct Run {
    double open = 0;  // milliseconds to the last pane open
    double whole = 0;
    bool ok = false;
};

// One pdehost run; its standard output is read as it comes (pdehost writes
// every result line at once).
Run RunHost(const std::string& script) {
    using Clock = std::chrono::steady_clock;
    Run run;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {PDE_HOST_PATH, "--script", script.c_str(), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        return run;
    }
    const std::string last = std::string("\n") + kPanes[std::size(kPanes) - 1] + ": Open -> 0";
    std::string out = "\n";
    char buffer[4096];
    bool open = false;
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, size_t(n));
        if (!open && out.find(last) != std::string::npos) {
            open = true;
            run.open = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.whole = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.ok = open && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::vector<double> gOpen, gWhole;

void HostStart(benchmark::State& state, std::vector<double>* samples, double Run::*part) {
    const std::string script = Script();
    samples->clear();
    for (auto _ : state) {
        const Run run = RunHost(script);
        if (!run.ok) {
            state.SkipWithError("pdehost did not open the seven panes");
            return;
        }
        samples->push_back(run.*part);
        state.SetIterationTime(run.*part / 1000);
    }
}

void SevenPanesOpen(benchmark::State& state) { HostStart(state, &gOpen, &Run::open); }
void WholeRun(benchmark::State& state) { HostStart(state, &gWhole, &Run::whole); }

BENCHMARK(SevenPanesOpen)->Name("host start/seven panes open")->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeRun)->Name("host start/whole run")->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

void PrintSpread(const char* what, std::vector<double> samples) {
    if (samples.empty()) {
        std::printf("  %-28s n/a (did not run)\n", what);
        return;
    }
    std::sort(samples.begin(), samples.end());
    const double median = samples[samples.size() / 2];
    std::printf("  %-28s median %.1f ms, minimum %.1f ms; median / goal %.0f ms: %.2f\n", what, median, samples.front(),
                kGoalMilliseconds, median / kGoalMilliseconds);
}

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, [](const TimesReporter&) {
        std::printf("\nProcess start as the median and minimum of %d runs, the median as a ratio of the goal:\n", kRuns);
        PrintSpread("host start/seven panes open", gOpen);
        PrintSpread("host start/whole run", gWhole);
    });
}
