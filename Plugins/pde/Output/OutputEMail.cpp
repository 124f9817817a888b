// The e-mail notification dialog "1MP": the address to notify, with its
// save-settings and do-not-show boxes.  A form of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEDialogShape.h"

namespace {

enum : SInt32 { kAddress = 6002, kSave = 6003, kNoShow = 6005 };

constexpr PDEControlRow kEMail1MPRows[] = {
    {.controlID = 6001, .kind = kStaticText},
    {.controlID = kAddress, .record = 0, .kind = kEditText, .key = "EmailAddress"},
    {.controlID = kSave, .record = 1, .kind = kCheckBox},
    {.controlID = kNoShow, .record = 2, .kind = kCheckBox},
    {.controlID = 6201, .kind = kPush},
    {.controlID = 6202, .kind = kPush},
    {.controlID = 6204, .kind = kPush},
    {.controlID = 6203, .kind = kRound},
    {.controlID = 6500, .kind = kIcon},
    {.controlID = 6501, .kind = kIcon},
    {.controlID = 6502, .kind = kIcon},
    {.controlID = 6503, .kind = kIcon},
    {.controlID = 6004, .kind = kIcon},
};
static_assert(std::size(kEMail1MPRows) == 13);

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kSaveOff[] = {{"EmailSaveConfig", "UnChecked", 0, IDENT_EQU}};
const Feature kNoShowOff = {"EmailDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionSendEmail[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff, kNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

constexpr PDEDialogSummaryRow kEMail1MPSummary[] = {{.titleKey = "Email1_Address", .controlID = kAddress}};

const PDEDialogForm kEMail1MPForm = {
    .groupName = "SendEmail",
    .table = PDEControlTable(kEMail1MPRows),
    .rules = cstDefinitionSendEmail,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = kSave,
    .saveFlagKey = "EmailSaveConfig",
    .noShowBoxID = kNoShow,
    .noShowFlagKey = "EmailDoNotShowDialog",
    .summary = kEMail1MPSummary,
    .titleKey = "EMail1_Title",
    .getControlValues = PDEDialogReadControls,
};

}  // namespace

const DialogVTable* EMail1MPDlgQueryInterface() { return PDEDialogShapeVTable<kEMail1MPForm>(); }
