// The Tray pane's 1M panel in a print dialog on the two-tray-unit queue:
// one full update (the core frame's, which runs the panel's passes, its
// coupling to the tray model, the model's save into the model dictionary
// and the detail view) and the panel's own update alone, beside libcups's
// ppdConflicts on the same PPD, reported as ratios.  The update runs on
// every change of the panel.  Not a test: it only measures.
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"
#include "TrayPane.h"

#include "PDECoreFrame.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<TrayPane> gDialog;

TrayPane& Dialog() {
    if (!gDialog) gDialog = std::make_unique<TrayPane>();
    return *gDialog;
}

void FullUpdate(benchmark::State& state) {
    TrayPane& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) PDECoreUpdateArgument(0, d.session());
}

void PanelUpdate(benchmark::State& state) {
    TrayPane& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) TrayPluginVTable()->OnUpdate(d.pane(), 0);
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Dialog().session()); }

BENCHMARK(FullUpdate)->Name("update/Tray pane 1M");
BENCHMARK(PanelUpdate)->Name("panel update/Tray pane 1M");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/TrayUnit2.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe Tray pane's updates as a ratio of libcups's ppdConflicts on the same PPD:\n");
    for (const char* ours : {"update/Tray pane 1M", "panel update/Tray pane 1M"})
        r.PrintRatio(ours, "ppdConflicts/TrayUnit2.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
