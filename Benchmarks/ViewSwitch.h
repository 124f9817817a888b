// The core frame's view switch (1100) in a benchmark's print dialog.
#pragma once

#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"

// Sets the switch to the paper view (1) or the detail view (2) without an
// update, and answers the view it showed before (0 without a frame).  The
// panel's update fills the detail view only while the switch shows it.
inline SInt32 BenchmarkSetView(PMPrintSession session, SInt32 view) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    ControlRef viewSwitch = context ? context->frameControls[size_t(kFrameControlViewSwitch)] : nullptr;
    if (!viewSwitch) return 0;
    const SInt32 before = GetControl32BitValue(viewSwitch);
    SetControl32BitValue(viewSwitch, view);
    return before;
}
