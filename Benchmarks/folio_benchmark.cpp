// The Folio pane's logic on a user with ten lists of 32 rows: the ticket
// keys of one full list beside those of a two-row list (the body rows
// alone), the per-row rules over all ten lists and the check of the
// per-user file's stamp, each beside libcups's ppdConflicts on the shipped
// PPD, reported as ratios.  Not a test: it only measures.
#include "FolioDialog.h"
#include "FolioRowRules.h"
#include "FolioTicketKeys.h"
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"

#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <cstdio>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// Ten stored lists of 32 rows, loaded, and the trays of the shipped PPD.
struct Lists {
    FolioQueue queue{"", "Plist/PDECustomize.CST-Folio.plist"};
    std::unique_ptr<FolioLists> lists = std::make_unique<FolioLists>();
    FolioTrayInfo trays;
    CFMutableDictionaryRef model;
    Lists() {
        queue.SeedUser("Plist/Prefs-FolioTenLists.plist");
        MyListEditBrowserLoadDataAllArgument(*lists, queue.session());
        model = PDECoreGetModelDictionary(queue.session());
        ppd_file_t* ppd = nullptr;
        GetPPDReference(queue.session(), &ppd);
        FolioTrayInfoSetup(&trays, ppd, model);
        // The eleventh entry stays empty: the list of the body rows alone.
        lists->rows[kFolioMaxLists][0] = BodyRow(-1);
        lists->rows[kFolioMaxLists][1] = BodyRow(10001);
    }
};

std::unique_ptr<Lists> gLists;
Lists& Data() {
    if (!gLists) gLists = std::make_unique<Lists>();
    return *gLists;
}

void WriteKeys(benchmark::State& state, SInt32 list) {
    Lists& d = Data();
    d.lists->current = list;
    if (list < kFolioMaxLists && GetDetailCountArgument(*d.lists) != kFolioMaxRows) {
        state.SkipWithError("the lists did not load");
        return;
    }
    for (auto _ : state) FolioWriteTicketKeysArgument(*d.lists, &d.trays, true, d.model, d.queue.session());
}

void FullRuleKeys(benchmark::State& state) { WriteKeys(state, 9); }
void BodyOnlyKeys(benchmark::State& state) { WriteKeys(state, kFolioMaxLists); }

void FullPass(benchmark::State& state) {
    Lists& d = Data();
    for (auto _ : state) oPPCstUpdateUIConstraintsFullArgument(*d.lists, d.queue.session());
}

void StampCheck(benchmark::State& state) {
    Lists& d = Data();
    for (auto _ : state) benchmark::DoNotOptimize(PDECoreIsUserPListUpdated(d.queue.session()));
}

void LibcupsPrinterPPD(benchmark::State& state) { BenchmarkPPDConflicts(state, Data().queue.session()); }

BENCHMARK(FullRuleKeys)->Name("keys/32 rows");
BENCHMARK(BodyOnlyKeys)->Name("keys/2 rows");
BENCHMARK(FullPass)->Name("rules/ten lists of 32 rows");
BENCHMARK(StampCheck)->Name("stamp/ten lists of 32 rows");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe ticket keys of a 32-row list as a ratio of a two-row list's:\n");
    r.PrintRatio("keys/32 rows", "keys/2 rows", 26);
    std::printf("The keys, the per-row rules and the stamp check as a ratio of ppdConflicts on the same PPD:\n");
    for (const char* ours : {"keys/32 rows", "rules/ten lists of 32 rows", "stamp/ten lists of 32 rows"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 26);
    std::fflush(stdout);
}

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] { gLists.reset(); }); }
