// The Tonal pane's 3M main panel in a print dialog: one full update (the
// core frame's, which runs the panel's three passes over its 37 rows and
// 34 keys, the picture view, the reread of the ticket and the salvage of
// the quality-adjustment dialog) and the panel's own update alone, beside
// libcups's ppdConflicts on the shipped PPD, reported as ratios.  Not a
// test: it only measures.
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"
#include "TonalPaneDialog.h"

#include "PDECoreFrame.h"
#include "PDEPanelShape.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<TonalPaneDialog> gDialog;

TonalPaneDialog& Dialog() {
    if (!gDialog) gDialog = std::make_unique<TonalPaneDialog>();
    return *gDialog;
}

void FullUpdate(benchmark::State& state) {
    TonalPaneDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) PDECoreUpdateArgument(0, d.session());
}

void PanelUpdate(benchmark::State& state) {
    TonalPaneDialog& d = Dialog();
    if (d.initializeResult() != 0 || !d.pane()) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) PDEPanelShapeOnUpdate(d.pane()->mainRecord, 0);
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Dialog().session()); }

BENCHMARK(FullUpdate)->Name("update/Tonal pane 3M");
BENCHMARK(PanelUpdate)->Name("panel update/Tonal pane 3M");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe Tonal pane's 3M updates as a ratio of libcups's ppdConflicts on the same PPD:\n");
    for (const char* ours : {"update/Tonal pane 3M", "panel update/Tonal pane 3M"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 28);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
