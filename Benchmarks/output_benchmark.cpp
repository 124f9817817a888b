// The Output pane's main panel in a print dialog: one full update (the core
// frame's, which runs the panel's three constraint passes, its forced
// states and its detail view), the panel's own update alone, and the update
// of its largest dialog (user authentication, open over the window), beside
// libcups's ppdConflicts on the shipped PPD, reported as ratios.  Not a
// test: it only measures.
#include "OutputDialog.h"
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"

#include "PDECoreDialog.h"
#include "PDECoreFrame.h"
#include "PDEPPDAccess.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <cstdio>
#include <map>
#include <memory>
#include <unistd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

std::unique_ptr<OutputDialog> gDialog;

OutputDialog& Dialog() {
    if (!gDialog) gDialog = std::make_unique<OutputDialog>();
    return *gDialog;
}

void FullUpdate(benchmark::State& state) {
    OutputDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) PDECoreUpdateArgument(0, d.session());
}

void PanelUpdate(benchmark::State& state) {
    OutputDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) OutputPluginVTable()->OnUpdate(d.pane(), 0);
}

// The dialog's update while it is open: its three passes over its table,
// the pop-up switches and its icon.
void DialogUpdate(benchmark::State& state) {
    OutputDialog& d = Dialog();
    CoreDialog* dialog = d.initializeResult() == 0 ? OutputPluginGetDialogData(d.pane(), kOutputGroupAuthentication)
                                                   : nullptr;
    if (!dialog) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    Steps steps;
    steps.then([&](WindowRef w) {
        for (auto _ : state) dialog->vtable->Update(dialog->data, w);
        UIClickControl(UIFindControl(w, kOutputSignature, 9202));  // Cancel
    });
    CoreDialogOpenArgument(dialog, 0, nullptr, d.session());
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Dialog().session()); }

BENCHMARK(FullUpdate)->Name("update/Output pane");
BENCHMARK(PanelUpdate)->Name("panel update/Output pane");
BENCHMARK(DialogUpdate)->Name("dialog update/Authentic1M");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe Output pane's updates as a ratio of libcups's ppdConflicts on the same PPD:\n");
    for (const char* ours : {"update/Output pane", "panel update/Output pane", "dialog update/Authentic1M"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
