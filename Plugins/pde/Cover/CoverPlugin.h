// The Cover pane: its state beside the shell's context (the body-paper
// detail view), the forms' operation tables and the pane's own operations.
#pragma once

#include "CoverDetail.h"
#include "PDEPaneShell.h"

inline constexpr OSType kCoverPaneCode = FourCC("OVCv");

// What the Cover pane keeps of its own in each print dialog.
struct CoverPaneState : PDEPaneState {
    CoverDetailView detail;
};

// The pane's operations, handed to the core by the factory.
const PluginVTable* CoverPluginVTable();

// The pane's context of the print session, and its detail view; none when
// the print dialog has no Cover pane.
PDEPaneShellContext* CoverPluginGetContextArgument(PMPrintSession session);
CoverDetailView* CoverPluginGetDetailViewArgument(PMPrintSession session);

// The two main-panel forms: covers and interleaving on two tabs ("1MP"),
// the covers alone ("2MP").
const MainPanelVTable* CoverMain1MPQueryInterface();
const MainPanelVTable* CoverMain2MPQueryInterface();
