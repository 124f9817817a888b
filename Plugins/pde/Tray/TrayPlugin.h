// The Tray pane: its code, groups and form kinds, what it keeps of its own
// in each print dialog (the tray model, the detail view, the tray list's
// state while it is open), the key tables its forms share and the forms'
// operation tables.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEPaneShell.h"
#include "TrayDetail.h"
#include "TrayModel.h"

#include <iterator>

inline constexpr OSType kTrayPaneCode = FourCC("OVTr");

// The UI groups, in the order of every walk over them.
enum : SInt32 {
    kTrayPaperTypeSetGroup = 1,  // the Auto tray's paper (main panel 2M)
    kTrayListGroup = 2,          // the tray list
};
// Kind ids of the forms.
enum : SInt32 {
    kTrayMain1M = 1,
    kTrayMain2M = 2,
    kTrayMain1P = 3,
    kTrayPaperType2M = 4,
    kTrayList1M = 5,
    kTrayList2M = 6,
};

// What the open tray-list dialog keeps beside its records: the list and its
// handlers, the tray whose media the controls show, and whether the printer
// may be asked.
struct TrayListState {
    ControlRef list = nullptr;
    ScopedEventHandler itemDataHandler;
    ScopedEventHandler notificationHandler;
    SInt32 lastSelected = 1;
    Boolean readAllowed = false;
    Boolean confirmed = false;  // an OK was taken
};

// What the Tray pane keeps of its own in each print dialog.
struct TrayPaneState : PDEPaneState {
    TrUtil model;
    TrayDetailView detail;
    TrayListState list;
    ~TrayPaneState() override { TrUtilClearContext(&model); }
};

// The pane's operations, handed to the core by the factory.
const PluginVTable* TrayPluginVTable();

// The pane's context of the print session and its state; none when the
// print dialog has no Tray pane.
PDEPaneShellContext* TrayPluginGetContextArgument(PMPrintSession session);
TrayPaneState* TrayPluginGetStateArgument(PMPrintSession session);
TrUtil* TrayPluginGetModelArgument(PMPrintSession session);
// The group's dialog, none for an absent group or an id outside the groups.
CoreDialog* TrayPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID);
// The group id at that index of the groups (0 outside them), and their count.
SInt32 TrayPluginGetUIGroupID(void* ignored, SInt16 index);
SInt32 TrayPluginGetDialogGroupCount();

// ---- the key tables (shared by the main panels and the dialogs)

// 1M: the paper source and paper type, the output settings, and the tray
// list's paper-type pop-up 3012.
extern const SetupPPDKeyEntry SetupPPDKeyTableTrayMain1M[8];
inline constexpr SInt32 kTrayMain1MKeyCount = 7;
extern const SetupPPDKeyEntry SetupPPDKeyTableTrayMain2M[7];
inline constexpr SInt32 kTrayMain2MKeyCount = 6;
extern const SetupPPDKeyEntry SetupPPDKeyTableTrayMain1P[5];
inline constexpr SInt32 kTrayMain1PKeyCount = 4;

// ---- the forms

const MainPanelVTable* TrayMain1MQueryInterface();
const MainPanelVTable* TrayMain2MQueryInterface();
const MainPanelVTable* TrayMain1PQueryInterface();
const DialogVTable* TrayList1MDlgQueryInterface();
const DialogVTable* TrayList2MDlgQueryInterface();
const DialogVTable* PaperType2MDlgQueryInterface();

// The 2M panel's compiled rule: the paper-type button is greyed while the
// paper source is the second to the seventh item.
extern const ConstraintRule cstDefinitionTrayMain2M[2];

// True for a key of the tray-list 1M control table (case counts).
bool bTrayList1MDlgEntry(std::string_view key);
