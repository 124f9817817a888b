// One full update of a panel with constraint rules (the core update, the
// enable-all step and the compiled rules, then the PDECustomize.CST.plist
// rules of the driver folder) beside libcups's own constraint check,
// ppdConflicts, on the same PPD with the same marks; at the end the update's
// time is given as a ratio of libcups's.  The shipped printer PPD, whose
// UIConstraints are many more, is timed beside them for scale.  The PPD
// UIConstraints pass is timed on a pane of its own (the PPD pass tests'),
// alone and within its panel's full update, beside ppdConflicts on that
// pane's PPD.
#include "PPDPassPane.h"
#include "PassesPane.h"

#include "PDEPPDAccess.h"

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The panel's rules: a grey-out with related controls, a value change, a
// menu-item disable by choice keyword and by item number.
std::vector<ConstraintRule> PanelRules() {
    return {
        Rule(M_OPE_VRCHG, kCollateOn, F("OutputMethod", "", 0, IDENT_NONE), F("", "", 0, IDENT_NONE), kGreyOut),
        Rule(M_OPE_VRCHG, kCollateOn, F("OutputMethod", "", 2, IDENT_EVENT), F("OutputMethod", "x", 0, IDENT_NONE),
             kGreyOut),
        Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "Wait", -1, IDENT_NONE),
             kGreyOut),
        Rule(M_OPE_DPICO, kAlways, F("OutputMethod", "", 0, IDENT_NONE), F("OutputMethod", "", 6, IDENT_NONE),
             kGreyOut),
    };
}

// One print dialog at a time: the test panes share the core's globals.
std::unique_ptr<PassesDialog> gPassesDialog;
std::unique_ptr<PPDPassDialog> gPPDDialog;
std::unique_ptr<PPDPassDialog> gGeneratedDialog;

PassesDialog& Dialog() {
    gPPDDialog.reset();
    gGeneratedDialog.reset();
    if (!gPassesDialog) gPassesDialog = std::make_unique<PassesDialog>();
    return *gPassesDialog;
}

// Constraints in pairs, as a printer PPD writes them, on the pane's keys
// and on two options no control shows (PageSize, ColorModel).
const char* const kPPDPassConstraints =
    "*UIConstraints: *MediaType Transparency *Duplex DuplexNoTumble\n"
    "*UIConstraints: *Duplex DuplexNoTumble *MediaType Transparency\n"
    "*UIConstraints: *MediaType Transparency *Duplex DuplexTumble\n"
    "*UIConstraints: *Duplex DuplexTumble *MediaType Transparency\n"
    "*UIConstraints: *MediaType Label *Staple True\n"
    "*UIConstraints: *Staple True *MediaType Label\n"
    "*UIConstraints: *InputSlot Bypass *Duplex DuplexNoTumble\n"
    "*UIConstraints: *Duplex DuplexNoTumble *InputSlot Bypass\n"
    "*UIConstraints: *PageSize A5 *Staple True\n"
    "*UIConstraints: *Staple True *PageSize A5\n"
    "*UIConstraints: *OutputBin Lower *Staple\n"
    "*UIConstraints: *Staple True *OutputBin Lower\n"
    "*UIConstraints: *ColorModel Gray *MediaType Transparency\n"
    "*UIConstraints: *MediaType Transparency *ColorModel Gray\n"
    "*UIConstraints: *MediaType Thick *InputSlot Bypass\n"
    "*UIConstraints: *InputSlot Bypass *MediaType Thick\n";

// The PPD pass's pane with Transparency chosen, so that two of its
// constraints act on every pass.
PPDPassDialog& PPDDialog() {
    gPassesDialog.reset();
    gGeneratedDialog.reset();
    if (!gPPDDialog) {
        gPPDDialog = std::make_unique<PPDPassDialog>(kPPDPassConstraints);
        if (gPPDDialog->initializeResult() == 0) {
            gPPDDialog->choose(10, 3);
            gPPDDialog->update();
        }
    }
    return *gPPDDialog;
}

// A generated PPD with more constraints than a pane's list takes (4100):
// one in four on two of the pane's keys, the others on options no control
// shows.
PPDPassDialog& GeneratedDialog() {
    gPassesDialog.reset();
    gPPDDialog.reset();
    if (!gGeneratedDialog) {
        std::string lines;
        for (int i = 0; i < 4100; ++i)
            lines += i % 4 == 0 ? "*UIConstraints: *MediaType Transparency *Duplex DuplexNoTumble\n"
                                : "*UIConstraints: *ColorModel Gray *PageSize A5\n";
        gGeneratedDialog = std::make_unique<PPDPassDialog>(lines);
        if (gGeneratedDialog->initializeResult() == 0) {
            gGeneratedDialog->choose(10, 3);
            gGeneratedDialog->update();
        }
    }
    return *gGeneratedDialog;
}

void FullUpdate(benchmark::State& state) {
    PassesDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    const std::vector<ConstraintRule> rules = PanelRules();
    SetControl32BitValue(d.control(11), 1);
    for (auto _ : state) d.update(rules);
}

// The constraint passes of the update alone, without the core update.
void Passes(benchmark::State& state) {
    PassesDialog& d = Dialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    const std::vector<ConstraintRule> rules = PanelRules();
    SetControl32BitValue(d.control(11), 1);
    for (auto _ : state) d.runPasses(rules);
}


void LibcupsPrinterPPD(benchmark::State& state) {
    ppd_file_t* ppd = ppdOpenFile(PDE_SOURCE_DIR "/Resources/Driver/PPD/Q7R-3.ppd");
    if (!ppd) {
        state.SkipWithError("the printer PPD does not open");
        return;
    }
    ppdMarkDefaults(ppd);
    for (auto _ : state) benchmark::DoNotOptimize(ppdConflicts(ppd));
    ppdClose(ppd);
}

void PPDPassFullUpdate(benchmark::State& state) {
    PPDPassDialog& d = PPDDialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) d.update();
}

// The PPD pass alone, and libcups's check, on a PPD pass dialog's PPD.
void MeasurePPDPass(benchmark::State& state, PPDPassDialog& d) {
    if (d.initializeResult() != 0 || d.pane().count == 0) {
        state.SkipWithError("the dialog did not open or has no PPD constraints");
        return;
    }
    for (auto _ : state) d.runPPDPass();
}

void MeasureConflicts(benchmark::State& state, PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) != 0 || !ppd) {
        state.SkipWithError("the dialog has no PPD");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ppdConflicts(ppd));
}

void LibcupsSamePPD(benchmark::State& state) { MeasureConflicts(state, Dialog().session()); }
void PPDPass(benchmark::State& state) { MeasurePPDPass(state, PPDDialog()); }
void LibcupsPPDPassPPD(benchmark::State& state) { MeasureConflicts(state, PPDDialog().session()); }
void GeneratedPPDPass(benchmark::State& state) { MeasurePPDPass(state, GeneratedDialog()); }
void LibcupsGeneratedPPD(benchmark::State& state) { MeasureConflicts(state, GeneratedDialog().session()); }

BENCHMARK(FullUpdate)->Name("update/panel");
BENCHMARK(Passes)->Name("passes/panel");
BENCHMARK(LibcupsSamePPD)->Name("ppdConflicts/same PPD");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");
BENCHMARK(PPDPassFullUpdate)->Name("update/PPD pass panel");
BENCHMARK(PPDPass)->Name("ppdpass/PPD pass panel");
BENCHMARK(LibcupsPPDPassPPD)->Name("ppdConflicts/PPD pass PPD");
BENCHMARK(GeneratedPPDPass)->Name("ppdpass/generated PPD");
BENCHMARK(LibcupsGeneratedPPD)->Name("ppdConflicts/generated PPD");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nA full panel update, and its constraint passes, as a ratio of libcups's ppdConflicts:\n");
    for (const char* ours : {"update/panel", "passes/panel"})
        for (const char* other : {"ppdConflicts/same PPD", "ppdConflicts/Q7R-3.ppd"}) r.PrintRatio(ours, other);
    std::printf("The PPD UIConstraints pass, alone and in its panel's full update, as a ratio of ppdConflicts on "
                "the same PPD:\n");
    for (const char* ours : {"ppdpass/PPD pass panel", "update/PPD pass panel"})
        r.PrintRatio(ours, "ppdConflicts/PPD pass PPD");
    r.PrintRatio("ppdpass/generated PPD", "ppdConflicts/generated PPD");
    std::fflush(stdout);
}

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] {
        gPassesDialog.reset();
        gPPDDialog.reset();
        gGeneratedDialog.reset();
    });
}
