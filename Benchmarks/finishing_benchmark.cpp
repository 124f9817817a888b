// The Finishing pane's 1M main panel in a print dialog, with the detail view
// shown: one full update (the core frame's, which runs the panel's three
// constraint passes and fills its detail view) and the panel's own update
// alone, beside libcups's
// ppdConflicts on the shipped PPD, reported as ratios.  Not a test: it only
// measures.
#include "FinishingDialog.h"
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"
#include "ViewSwitch.h"

#include "PDECoreFrame.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<FinishingDialog> gDialog;

FinishingDialog& Dialog() {
    if (!gDialog) gDialog = std::make_unique<FinishingDialog>();
    return *gDialog;
}

void FullUpdate(benchmark::State& state) {
    FinishingDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    const SInt32 before = BenchmarkSetView(d.session(), 2);
    for (auto _ : state) PDECoreUpdateArgument(0, d.session());
    BenchmarkSetView(d.session(), before);
}

void PanelUpdate(benchmark::State& state) {
    FinishingDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    const SInt32 before = BenchmarkSetView(d.session(), 2);
    for (auto _ : state) FinishingPluginVTable()->OnUpdate(d.pane(), 0);
    BenchmarkSetView(d.session(), before);
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Dialog().session()); }

BENCHMARK(FullUpdate)->Name("update/Finishing1M");
BENCHMARK(PanelUpdate)->Name("panel update/Finishing1M");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe Finishing 1M panel's updates as a ratio of libcups's ppdConflicts on the same PPD:\n");
    for (const char* ours : {"update/Finishing1M", "panel update/Finishing1M"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
