// The Output pane's main panel in a print dialog:
//
//   update/paper preview   the core frame's full update with the paper view
//                          shown (the panel's three constraint passes, its
//                          forced states, the paper preview and feature icons)
//   update/detail view     the same update with the detail view shown in its
//                          place (no preview drawn)
//   panel update           the panel's own update alone, with the detail
//                          view shown (so its list is filled)
//   dialog update          the update of its largest dialog (user
//                          authentication) while it is open over the window
//   ppdConflicts/Q7R-3.ppd libcups's ppdConflicts on the dialog's PPD, same marks
//
// The ratios: the update with the preview to the one without (goal at most
// 2), and each update to ppdConflicts.  Not a test: it only measures.
#include "OutputDialog.h"
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"
#include "ViewSwitch.h"

#include "PDECoreContextRecord.h"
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

// The core frame's update with the view switch (1100) on the paper view (1)
// or the detail view (2).
void FullUpdate(benchmark::State& state, SInt32 view) {
    OutputDialog& d = Dialog();
    const SInt32 before = d.initializeResult() == 0 ? BenchmarkSetView(d.session(), view) : 0;
    if (!before) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) PDECoreUpdateArgument(0, d.session());
    BenchmarkSetView(d.session(), before);
}
void PreviewUpdate(benchmark::State& state) { FullUpdate(state, 1); }
void DetailUpdate(benchmark::State& state) { FullUpdate(state, 2); }

void PanelUpdate(benchmark::State& state) {
    OutputDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    const SInt32 before = BenchmarkSetView(d.session(), 2);
    for (auto _ : state) OutputPluginVTable()->OnUpdate(d.pane(), 0);
    BenchmarkSetView(d.session(), before);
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

BENCHMARK(PreviewUpdate)->Name("update/paper preview");
BENCHMARK(DetailUpdate)->Name("update/detail view");
BENCHMARK(PanelUpdate)->Name("panel update/Output pane");
BENCHMARK(DialogUpdate)->Name("dialog update/Authentic1M");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe full update with the paper preview as a ratio of the same without it (goal at most 2):\n");
    r.PrintRatio("update/paper preview", "update/detail view", 26);
    std::printf("The Output pane's updates as a ratio of libcups's ppdConflicts on the same PPD and marks:\n");
    for (const char* ours : {"update/paper preview", "update/detail view", "panel update/Output pane",
                             "dialog update/Authentic1M"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gDialog.reset(); }); }
