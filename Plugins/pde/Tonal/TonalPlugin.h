// The Tonal pane: its group ids, what it keeps of its own in each print
// dialog (the colour-profile context, the image detail view, the
// quality-adjustment dialog's re-read flag and PPD-only options), the
// forms' operation tables and the pane's own operations.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEPPDOption.h"
#include "PDEPaneShell.h"
#include "PDEScopedEventHandler.h"
#include "TonalDetailView.h"
#include "TonalFixedConstraints.h"
#include "TonalKeys.h"
#include "TonalProfileContext.h"

#include <array>
#include <memory>

inline constexpr OSType kTonalPaneCode = FourCC("OVIq");

// The pane's UI groups, in the order of every walk over them.
enum : SInt32 {
    kTonalQualityGroup = 1,  // "QualityAdjustment"
    kTonalProfileGroup = 3,  // "ProfileManage"
};

// What the Tonal pane keeps of its own in each print dialog.  It is made
// before the main form is chosen, so a refused pane has it too.
struct TonalPaneState : PDEPaneState {
    std::unique_ptr<ProfileContext> profiles;  // none without "MIB"
    ImageDetailView detail;
    // The quality-adjustment 2M dialog's button 4500 may be used.
    bool rereadAllowed = false;
    // The seven profile keys' options from the PPD alone (no registered
    // profiles), in kTonalProfileKeys order; none where the PPD lacks one.
    std::array<PPDUIOptionPtr, kTonalProfileKeys.size()> ppdOnly;

    // The profile-management dialog's own state: its rules ("FixedCST"),
    // what they decided at the last update, the control that last had the
    // keyboard focus, and its handlers while it is open.
    struct ProfileDialog {
        std::optional<FixedCSTContext> rules;
        FixedCSTOutcome outcome;
        ControlRef rememberedFocus = nullptr;
        bool busy = false;         // a focus event is being handled
        bool reselecting = false;  // the dialog reselects an entry itself
        std::vector<ScopedEventHandler> handlers;
    } profileDialog;
};

// The pane's operations, handed to the core by the factory.
const PluginVTable* TonalPluginVTable();

// The pane's context and state of the print session; none when the print
// dialog has no Tonal pane.
PDEPaneShellContext* ImagePluginGetContextArgument(PMPrintSession session);
TonalPaneState* ImagePluginGetStateArgument(PMPrintSession session);
// The colour-profile context of the print session's pane, or none.
ProfileContext* ImagePluginGetProfileContext(PMPrintSession session);
// Reloads the registered profiles from the per-user file (-9584 without a
// profile context).
OSStatus ImagePluginLoadProfileContext(PMPrintSession session);
// The ticket salvage of the quality-adjustment forms, the form chosen
// afresh from PDECustomize.plist.
void ImagePluginSalvageJobTicketValueArgument(PMPrintSession session);

// The three main-panel forms.
const MainPanelVTable* ImageMain1MPQueryInterface();
const MainPanelVTable* ImageMain2MQueryInterface();
const MainPanelVTable* ImageMain3MQueryInterface();
// The 3M form's key table (34 rows and its end row), which the
// quality-adjustment forms' passes use too.
extern const SetupPPDKeyEntry SetupPPDKeyTableImageMain3M[];
extern const SInt32 iCountSetupPPDKeyTableImageMain3M;

// The quality-adjustment forms and their ticket salvage.
const DialogVTable* QualityAdjustment1MDlgQueryInterface();
const DialogVTable* QualityAdjustment2MDlgQueryInterface();
void QualityAdjustment1MDlgSalvageDataFromJobTicketArgument(PMPrintSession session);
void QualityAdjustment2MDlgSalvageDataFromJobTicketArgument(PMPrintSession session);

// The profile-management form.
const DialogVTable* Profile1MDlgQueryInterface();

// Extends a record's profile pop-up with the registered profiles of its
// type; false when nothing was done (no profile context, no pop-up).
bool TonalExtendProfilePopup(PMPrintSession session, SInt32 type, PDEControlData* record);
