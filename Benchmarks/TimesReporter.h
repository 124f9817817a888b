// The console output of Google Benchmark, keeping each benchmark's time per
// iteration so that a benchmark program can print ratios once all have run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>

class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // ours / other, or a note when a side did not run.
    void PrintRatio(const std::string& ours, const std::string& other, int width = 22) const {
        auto mine = times_.find(ours);
        auto theirs = times_.find(other);
        if (mine == times_.end() || theirs == times_.end() || theirs->second <= 0)
            std::printf("  %-*s / %-26s n/a (a side did not run)\n", width, ours.c_str(), other.c_str());
        else
            std::printf("  %-*s / %-26s %.2f\n", width, ours.c_str(), other.c_str(), mine->second / theirs->second);
    }

private:
    std::map<std::string, double> times_;
};

// A benchmark program's main: runs the benchmarks the command line selects,
// prints the program's ratios, then lets it drop what the benchmarks shared
// before Google Benchmark shuts down.  1 for an argument Google Benchmark
// does not know, else 0.
inline int RunBenchmarksWithRatios(int argc, char** argv, const std::function<void(const TimesReporter&)>& printRatios,
                                   const std::function<void()>& release = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    std::fflush(stdout);
    if (release) release();
    benchmark::Shutdown();
    return 0;
}
