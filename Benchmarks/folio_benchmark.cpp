// The Folio pane's logic on a user with ten lists of 32 rows: the ticket
// keys of one full list beside those of a two-row list (the body rows
// alone), the per-row rules over all ten lists and the check of the
// per-user file's stamp, and the main panel's update with and without the
// full row-rule pass beside a user with one two-row list, each beside
// libcups's ppdConflicts on the shipped PPD, reported as ratios.  Not a
// test: it only measures.
#include "FolioDialog.h"
#include "FolioPaneDialog.h"
#include "FolioRowRules.h"
#include "FolioTicketKeys.h"
#include "PPDConflictsBenchmark.h"
#include "TimesReporter.h"

#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// The per-user file as a print dialog meets it: saved a while ago.
void Age(const std::string& path) {
    std::error_code ec;
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5), ec);
}

// Ten stored lists of 32 rows, loaded, and the trays of the shipped PPD.
struct Lists {
    FolioQueue queue{"", "Plist/PDECustomize.CST-Folio.plist"};
    std::unique_ptr<FolioLists> lists = std::make_unique<FolioLists>();
    FolioTrayInfo trays;
    CFMutableDictionaryRef model;
    Lists() {
        queue.SeedUser("Plist/Prefs-FolioTenLists.plist");
        MyListEditBrowserLoadDataAllArgument(*lists, queue.session());
        Age(queue.userPListPath());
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


SInt32 NamedListCount(const FolioLists& lists) {
    SInt32 n = 0;
    while (n < kFolioMaxLists && lists.lists[size_t(n)].name) ++n;
    return n;
}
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

// The pane in a print dialog; one temporary root at a time, so the lists
// above go first.
std::unique_ptr<FolioPaneDialog> gPanel;
FolioPaneDialog& Panel(bool ten) {
    static bool tenLists = false;
    if (gPanel && tenLists == ten) return *gPanel;
    gLists.reset();
    gPanel.reset();
    if (ten) {
        gPanel = std::make_unique<FolioPaneDialog>(
            FolioPaneOptions{.prefs = "Plist/Prefs-FolioTenLists.plist", .cst = "Plist/PDECustomize.CST-Folio.plist"});
    } else {
        gPanel = std::make_unique<FolioPaneDialog>(FolioPaneOptions{.cst = "Plist/PDECustomize.CST-Folio.plist"});
        // One list of the body rows alone, saved as another dialog would.
        FolioList list{.name = CFSTR("Two")};
        const FolioRow rows[] = {BodyRow(-1), BodyRow(10001)};
        CFMutableDictionaryRef user = gPanel->User();
        CFMutableArrayRef stored = CFArrayCreateMutable();
        CFArrayAppendValue(stored, FolioCreateStoredList(list, rows, list.name));
        CFDictionarySetValue(user, "PP-Array", stored);
        gPanel->WriteUserAsAnotherDialog(user);
        gPanel->update();
    }
    tenLists = ten;
    Age(gPanel->userPListPath());
    // The box on: the lists count.
    ControlRef box = gPanel->control(1000);
    if (box && GetControl32BitValue(box) == 0) SetControl32BitValue(box, 1);
    return *gPanel;
}

void Update(benchmark::State& state, bool ten, bool fullPass) {
    FolioPaneDialog& d = Panel(ten);
    if (ten && NamedListCount(*d.state()->lists) != kFolioMaxLists) {
        state.SkipWithError("the lists did not load");
        return;
    }
    for (auto _ : state) {
        d.state()->needRefresh = fullPass;
        d.update();
    }
}
void UpdateFull(benchmark::State& state) { Update(state, true, true); }
void UpdatePlain(benchmark::State& state) { Update(state, true, false); }
void UpdateTwoRows(benchmark::State& state) { Update(state, false, true); }

BENCHMARK(FullRuleKeys)->Name("keys/32 rows");
BENCHMARK(BodyOnlyKeys)->Name("keys/2 rows");
BENCHMARK(FullPass)->Name("rules/ten lists of 32 rows");
BENCHMARK(StampCheck)->Name("stamp/ten lists of 32 rows");
BENCHMARK(LibcupsPrinterPPD)->Name("ppdConflicts/Q7R-3.ppd");
BENCHMARK(UpdateFull)->Name("update/ten lists, full pass");
BENCHMARK(UpdatePlain)->Name("update/ten lists");
BENCHMARK(UpdateTwoRows)->Name("update/one two-row list, full pass");

void PrintRatios(const TimesReporter& r) {
    std::printf("\nThe ticket keys of a 32-row list as a ratio of a two-row list's:\n");
    r.PrintRatio("keys/32 rows", "keys/2 rows", 26);
    std::printf("The keys, the per-row rules and the stamp check as a ratio of ppdConflicts on the same PPD:\n");
    for (const char* ours : {"keys/32 rows", "rules/ten lists of 32 rows", "stamp/ten lists of 32 rows",
                             "update/ten lists, full pass", "update/ten lists"})
        r.PrintRatio(ours, "ppdConflicts/Q7R-3.ppd", 26);
    std::printf("The panel's update on ten lists of 32 rows as a ratio of one two-row list's:\n");
    r.PrintRatio("update/ten lists, full pass", "update/one two-row list, full pass", 26);
    r.PrintRatio("update/ten lists", "update/one two-row list, full pass", 26);
    std::fflush(stdout);
}

}  // namespace

#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    return RunBenchmarksWithRatios(argc, argv, PrintRatios, [] {
        gPanel.reset();
        gLists.reset();
    });
}
