// The Stamp pane's main panel in a print dialog: one update of the panel
// (its three constraint passes over the pane's 41 keys, the detail list and
// the salvage into the four feature dialogs) beside libcups's ppdConflicts
// on the shipped PPD, reported as a ratio.  Not a test: it only measures.
#include "PPDConflictsBenchmark.h"
#include "StampPaneDialog.h"
#include "TimesReporter.h"
#include "ViewSwitch.h"

#include "PDECoreFrame.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<StampPaneDialog> gDialog;

StampPaneDialog& Dialog() {
    if (!gDialog) gDialog = std::make_unique<StampPaneDialog>();
    return *gDialog;
}

// Every feature on, so that the detail list has all four blocks; the detail
// view shown, so that the update fills it.
void PanelUpdate(benchmark::State& state) {
    StampPaneDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (const char* key : {"CopyProtectSet", "DateTimeSet", "PageNumberSet", "HeaderFooterSet"}) d.setModel(key, "True");
    d.update();  // the first update makes the PPD list and runs no salvage
    const SInt32 before = BenchmarkSetView(d.session(), 2);
    for (auto _ : state) d.pane()->mainVTable->OnUpdate(d.pane()->mainRecord, 0);
    BenchmarkSetView(d.session(), before);
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Dialog().session()); }

BENCHMARK(PanelUpdate)->Name("panel update/Stamp pane");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe Stamp panel's update, salvage included, as a ratio of libcups's ppdConflicts:\n");
    r.PrintRatio("panel update/Stamp pane", "ppdConflicts/Q7R-3.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
