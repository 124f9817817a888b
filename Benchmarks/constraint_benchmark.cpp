// The constraint passes beside libcups doing the same work on the same PPD
// with the same marks:
//
//   update/... and passes/panel   a panel's full update (the core update, the
//                  enable-all step, the compiled rules, the driver folder's
//                  PDECustomize.CST.plist rules) and its passes alone; their
//                  PPD has no constraints, so no libcups call does their work
//                  and they are timed alone
//   ppdpass/...    the PPD UIConstraints pass alone
//   full update/... the PPD pass pane's whole update (enable-all step and PPD
//                  pass): what a pane pays for the PPD's constraints
//   ppdConflicts/...  libcups's ppdConflicts on the dialog's own PPD (same
//                  file, same marks)
//   cupsGetConflicts/...  the same result as the PPD pass, the forbidden
//                  choices, computed by libcups: cupsGetConflicts for every
//                  choice of the pane's options
//
// The generated PPD (4100 constraints) and its marks are kept in the build
// folder (Benchmarks/generated/), so that a peer can be run on them.
#include "PPDPassPane.h"
#include "PassesPane.h"

#include "PDEPPDAccess.h"

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The generated PPD as the dialog reads it, and its marks ("*Option Choice"
// lines, every marked option), under the build folder.
void KeepGenerated(const PPDPassDialog& d, const std::string& constraints) {
    const std::string folder = std::string(PDE_BINARY_DIR) + "/Benchmarks/generated";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream(folder + "/constraints-4100.ppd", std::ios::binary)
        << ReadFile(PPDPassFixture("PPDPass.ppd")) + "\n" + constraints;
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(d.session(), &ppd) != 0 || !ppd) return;
    std::ofstream marks(folder + "/constraints-4100.marks", std::ios::binary);
    for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd))
        if (ppd_choice_t* choice = ppdFindMarkedChoice(ppd, option->keyword))
            marks << "*" << option->keyword << " " << choice->choice << "\n";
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
            KeepGenerated(*gGeneratedDialog, lines);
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

// The forbidden choices as libcups gives them: for every choice of the
// pane's options, whether choosing it would conflict with the marks.
void MeasureGetConflicts(benchmark::State& state, PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) != 0 || !ppd) {
        state.SkipWithError("the dialog has no PPD");
        return;
    }
    for (auto _ : state) {
        int forbidden = 0;
        for (const SetupPPDKeyEntry* key = kPPDPassKeys; key->key[0]; ++key) {
            ppd_option_t* option = ppdFindOption(ppd, key->key);
            for (int i = 0; option && i < option->num_choices; ++i) {
                cups_option_t* options = nullptr;
                const int n = cupsGetConflicts(ppd, option->keyword, option->choices[i].choice, &options);
                cupsFreeOptions(n, options);
                forbidden += n > 0;
            }
        }
        benchmark::DoNotOptimize(forbidden);
    }
}

void GeneratedFullUpdate(benchmark::State& state) {
    PPDPassDialog& d = GeneratedDialog();
    if (d.initializeResult() != 0) {
        state.SkipWithError("the dialog did not open");
        return;
    }
    for (auto _ : state) d.update();
}
void PPDPass(benchmark::State& state) { MeasurePPDPass(state, PPDDialog()); }
void LibcupsPPDPassPPD(benchmark::State& state) { MeasureConflicts(state, PPDDialog().session()); }
void CupsGetConflictsPPDPassPPD(benchmark::State& state) { MeasureGetConflicts(state, PPDDialog().session()); }
void GeneratedPPDPass(benchmark::State& state) { MeasurePPDPass(state, GeneratedDialog()); }
void LibcupsGeneratedPPD(benchmark::State& state) { MeasureConflicts(state, GeneratedDialog().session()); }
void CupsGetConflictsGeneratedPPD(benchmark::State& state) { MeasureGetConflicts(state, GeneratedDialog().session()); }

BENCHMARK(FullUpdate)->Name("update/panel, no PPD constraints");
BENCHMARK(Passes)->Name("passes/panel, no PPD constraints");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd, defaults");
BENCHMARK(PPDPassFullUpdate)->Name("full update/16 constraints");
BENCHMARK(PPDPass)->Name("ppdpass/16 constraints");
BENCHMARK(LibcupsPPDPassPPD)->Name("ppdConflicts/16 constraints");
BENCHMARK(CupsGetConflictsPPDPassPPD)->Name("cupsGetConflicts/16 constraints");
BENCHMARK(GeneratedFullUpdate)->Name("full update/4100 constraints");
BENCHMARK(GeneratedPPDPass)->Name("ppdpass/4100 constraints");
BENCHMARK(LibcupsGeneratedPPD)->Name("ppdConflicts/4100 constraints");
BENCHMARK(CupsGetConflictsGeneratedPPD)->Name("cupsGetConflicts/4100 constraints");

void PrintRatios(const TimesReporter& r) {
    for (const char* size : {"16 constraints", "4100 constraints"}) {
        const std::string s = size;
        std::printf("\nOn the PPD with %s, same file and marks: the pane's full update and its PPD pass as "
                    "ratios of ppdConflicts (goal at most 1.0) and of the libcups calls that give the same "
                    "forbidden choices (goal below 1.0):\n",
                    size);
        for (const std::string& ours : {"full update/" + s, "ppdpass/" + s})
            for (const std::string& other : {"ppdConflicts/" + s, "cupsGetConflicts/" + s})
                r.PrintRatio(ours, other, 30);
    }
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
