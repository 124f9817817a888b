// The store-in-box dialog "1M": the file name and the number of the box on
// the printer that keeps the job, with its save-settings and do-not-show
// boxes.  A form of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDECustomTicket.h"

namespace {

enum : SInt32 { kFileName = 7002, kBoxNumber = 7004, kSave = 7005, kNoShow = 7006, kIconID = 7500 };

// Four rows carry a record, 0 to 3: the two edit fields and the two check boxes. The check boxes
// have no key here; the form names their settings.
constexpr PDEControlRow kStoreBox1MRows[] = {
    {.controlID = 7001, .kind = kStaticText},
    {.controlID = kFileName, .record = 0, .kind = kEditText, .key = "BoxName"},
    {.controlID = 7003, .kind = kStaticText},
    {.controlID = kBoxNumber, .record = 1, .kind = kEditText, .key = "BoxNumber"},
    {.controlID = kSave, .record = 2, .kind = kCheckBox},
    {.controlID = kNoShow, .record = 3, .kind = kCheckBox},
    {.controlID = 7101, .kind = kStaticText},
    {.controlID = 7201, .kind = kPush},
    {.controlID = 7202, .kind = kPush},
    {.controlID = 7204, .kind = kPush},
    {.controlID = 7203, .kind = kRound},
    {.controlID = kIconID, .kind = kIcon},
    {.controlID = 7501, .kind = kIcon},
    {.controlID = 7502, .kind = kIcon},
    {.controlID = 7503, .kind = kIcon},
    {.controlID = 7504, .kind = kIcon},
    {.controlID = 7505, .kind = kIcon},
};
// Stops the build when a row is added or dropped without changing this number.
static_assert(std::size(kStoreBox1MRows) == 17);

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kSaveOff[] = {{"BoxSaveConfig", "UnChecked", 0, IDENT_EQU}};
const Feature kNoShowOff = {"BoxDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};
// Pairs "BoxSaveConfig" at "UnChecked" with "BoxDoNotShowDialog" at "UnChecked" and the grey-out
// option, so that do-not-show depends on saving. The form gives no count for the rules, so the
// MAIN_OPERATOR_MIN row has to stay last.
const ConstraintRule cstDefinitionStoreInBox1M[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff, kNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// Neither row sets masked, unlike the password row of the secure-print dialog.
constexpr PDEDialogSummaryRow kStoreBox1MSummary[] = {
    {.titleKey = "Box1M_FileName", .controlID = kFileName},
    {.titleKey = "Box1M_BoxNumber", .controlID = kBoxNumber},
};

void StoreBox1MRefresh(PDEDialogRecord* record, WindowRef window) {
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), kIconID}, kOutputIconHDD, record->session);
}

// The file name first, then the box number; no record changes before both
// passed.
Boolean StoreBox1MCheckOK(PDEDialogRecord* record) {
    // A failure returns at once, so the box number is not checked until the file name has passed.
    if (!OutputCheckFieldCopy(record, PDEDialogRecordFor(record, kFileName), "Box1M_FileName")) return false;
    if (!OutputCheckFieldCopy(record, PDEDialogRecordFor(record, kBoxNumber), "Box1M_BoxNumber")) return false;
    // Reading the controls any earlier would change the records even when OK is refused.
    PDEDialogReadControls(record);
    return true;
}

// Sets neither writeValue nor isSaved, which both secure-print forms do, so those two steps are
// left to the shared dialog shape.
const PDEDialogForm kStoreBox1MForm = {
    .groupName = "StoreInBox",
    .table = PDEControlTable(kStoreBox1MRows),
    .rules = cstDefinitionStoreInBox1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = kSave,
    .saveFlagKey = "BoxSaveConfig",
    .noShowBoxID = kNoShow,
    .noShowFlagKey = "BoxDoNotShowDialog",
    .summary = kStoreBox1MSummary,
    .titleKey = "Box1M_Title",
    .maskText = OutputCopyMaskedText,
    .refresh = StoreBox1MRefresh,
    .checkOK = StoreBox1MCheckOK,
};

}  // namespace

// The form's identity selects the template instantiation, so this table is separate from those of
// the other dialogs.
const DialogVTable* StoreBox1MDlgQueryInterface() { return PDEDialogShapeVTable<kStoreBox1MForm>(); }
