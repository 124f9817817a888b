// The Output pane: its UI group ids, its state beside the shell's context,
// the key table all its forms share, and the forms' operation tables.
#pragma once

#include "PDEConstraintRules.h"
#include "PDECoreDialog.h"
#include "PDECoreTypes.h"
#include "PDEPaneShell.h"

// UI group ids of the Output pane, as the detail views name them.
enum : SInt32 {
    kOutputGroupSecurePrint = 1,
    kOutputGroupStoreInBox = 2,
    kOutputGroupJobName = 3,
    kOutputGroupSendEmail = 4,
    kOutputGroupAuthentication = 5,
    kOutputGroupNameServer = 6,
    kOutputGroupAccountTrack = 7,
    kOutputGroupAdmin = 8,
    kOutputGroupServerSet = 9,
    kOutputGroupPopup = 10,
};
inline constexpr SInt32 kOutputDialogListCapacity = 11;

// What the Output pane keeps of its own in each print dialog.
struct OutputPaneState : PDEPaneState {
    // 1 while the print-time check runs the intermediate-server dialog, and
    // after it was accepted.
    SInt32 printMode = 0;
};

// The pane's context of the print session (none when the pane has none).
PDEPaneShellContext* OutputPluginGetContextArgument(PMPrintSession session);
// The group's CoreDialog, searched from the last table row up; none for an
// absent group or an id outside the table.
CoreDialog* OutputPluginGetDialogData(PDEPaneShellContext* context, SInt32 groupID);
OutputPaneState* OutputPluginGetStateArgument(PMPrintSession session);

// The pane's operations, handed to the core by the factory.
const PluginVTable* OutputPluginVTable();

// The key table of the main panel and of every Output dialog, ended by an
// empty row (OutputKeys.cpp).
extern const SetupPPDKeyEntry SetupPPDKeyTableOutputMain1MP[];
extern const SInt32 iCountSetupPPDKeyTableOutputMain1MP;

// The detail-settings window's and detail view's parameters of the pane
// (OutputDetail.cpp).
extern const PDEDetailSettingsParams kOutputDetailSettings;

// The forms.
const MainPanelVTable* OutputMain1MPQueryInterface();
const DialogVTable* Secure1MDlgQueryInterface();
const DialogVTable* Secure1PDlgQueryInterface();
const DialogVTable* StoreBox1MDlgQueryInterface();
const DialogVTable* JobName1PDlgQueryInterface();
const DialogVTable* EMail1MPDlgQueryInterface();
const DialogVTable* Account1MDlgQueryInterface();
const DialogVTable* Account1PDlgQueryInterface();
const DialogVTable* UserAuth1MDlgQueryInterface();
const DialogVTable* Server1MDlgQueryInterface();
const DialogVTable* NameServer1MDlgQueryInterface();
const DialogVTable* Admin1MDlgQueryInterface();
const DialogVTable* Admin2MDlgQueryInterface();
const DialogVTable* Admin3MDlgQueryInterface();
const DialogVTable* Popup1MDlgQueryInterface();
