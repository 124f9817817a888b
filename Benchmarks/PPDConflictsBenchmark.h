// The peer the panes' own work is measured against: libcups's ppdConflicts
// on a print dialog's PPD.
#pragma once

#include "PDEPPDAccess.h"

#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

// Skipped with an error when the session has no PPD.
inline void BenchmarkPPDConflicts(benchmark::State& state, PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) != 0 || !ppd) {
        state.SkipWithError("the dialog has no PPD");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ppdConflicts(ppd));
}

#pragma GCC diagnostic pop
