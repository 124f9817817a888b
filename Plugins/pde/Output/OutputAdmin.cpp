// The administrator forms "1M" (the print-time prompts) and "3M" (also the
// custom encryption key).  Their values live in the administrator file, not
// the per-user file: every form starts from that file, every Sync carries
// it into the job (LoadData reads it and writes it into the dictionary,
// with "Administrator"), and OK writes it only for a user who may.  For
// everyone else the settings are shown disabled.  Forms of the shared
// dialog shape; the settings as values are OutputAdminSettings'.
#include "OutputAdminForms.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "PDEDialogShape.h"

namespace {

enum : SInt32 {
    kPopupNote = kOutputAdminPopupNote,
    kPopupAuthentication = kOutputAdminPopupAuthentication,
    kPopupAccountTrack = kOutputAdminPopupAccountTrack,
    kCustomEnable = kOutputAdminCustomEnable,
    kCustomKey = kOutputAdminCustomKey,
};

constexpr PDEControlRow kAdmin1MRows[] = {
    {.controlID = 12001, .kind = kGroupBox},
    {.controlID = 12002, .kind = kStaticText},
    {.controlID = kPopupAuthentication, .record = 0, .kind = kCheckBox, .key = "PopupAuthentication"},
    {.controlID = kPopupAccountTrack, .record = 1, .kind = kCheckBox, .key = "PopupAccountTrack"},
    {.controlID = 12005, .record = 2, .kind = kIcon},
    {.controlID = 12006, .record = 3, .kind = kStaticText},
};

constexpr PDEControlRow kAdmin3MRows[] = {
    {.controlID = 12001, .kind = kGroupBox},
    {.controlID = kPopupNote, .record = 0, .kind = kStaticText},
    {.controlID = kPopupAuthentication, .record = 1, .kind = kCheckBox, .key = "PopupAuthentication"},
    {.controlID = kPopupAccountTrack, .record = 2, .kind = kCheckBox, .key = "PopupAccountTrack"},
    {.controlID = 12005, .record = 3, .kind = kIcon},
    {.controlID = 12006, .record = 4, .kind = kStaticText},
    {.controlID = 12011, .kind = kGroupBox},
    {.controlID = kCustomEnable, .record = 5, .kind = kCheckBox, .key = "CustomAESEnable"},
    {.controlID = kCustomKey, .record = 6, .kind = kEditText, .key = "CustomAESKeyInfo"},
    {.controlID = 12014, .record = 7, .kind = kIcon},
    {.controlID = 12015, .record = 8, .kind = kStaticText},
};

// While the custom-key box is off the key is greyed (its text is not
// changed by the rule).  In "1M" there is no such control.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kCustomOff[] = {{"CustomAESEnable", "True", 1, IDENT_NEQU}};
const Feature kKeyGreyed = {"CustomAESKeyInfo", "", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionAdmin[] = {
    {M_OPE_VRCHG, 0, 1, kCustomOff, 0, kProgramEnd, kKeyGreyed, kKeyGreyed, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// The key's label for the shape's alerts (the rows are OutputAdminGetSummary's).
constexpr PDEDialogSummaryRow kAdmin3MLabels[] = {{.titleKey = "Admin3M_CustomAESKey", .controlID = kCustomKey}};

OSStatus AdminShowHelp(PDEDialogRecord*, WindowRef) { return kPDENoErr; }

const PDEDialogForm kAdmin1MForm = {
    .groupName = "Admin",
    .table = PDEControlTable(kAdmin1MRows),
    .rules = cstDefinitionAdmin,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .titleKey = "Admin1M_Title",
    .okWrites = PDEDialogOKWrites::own,
    .created = OutputAdminReadFile,
    .refresh = OutputAdminRefresh,
    .changed = OutputAdminChanged,
    .checkOK = OutputAdminCheckOK,
    .writeThrough = OutputAdminWriteThrough,
    .saveData = OutputAdminSaveData,
    .loadData = OutputAdminLoadData,
    .getSummary = OutputAdminGetSummary,
    .isSaved = OutputAdminIsSaved,
    .opened = OutputAdminReadFile,
};

const PDEDialogForm kAdmin3MForm = {
    .groupName = "Admin",
    .table = PDEControlTable(kAdmin3MRows),
    .rules = cstDefinitionAdmin,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .summary = kAdmin3MLabels,
    .titleKey = "Admin3M_Title",
    .okWrites = PDEDialogOKWrites::own,
    .created = OutputAdminReadFile,
    .refresh = OutputAdminRefresh,
    .changed = OutputAdminChanged,
    .checkOK = OutputAdminCheckOK,
    .writeThrough = OutputAdminWriteThrough,
    .saveData = OutputAdminSaveData,
    .loadData = OutputAdminLoadData,
    .getSummary = OutputAdminGetSummary,
    .isSaved = OutputAdminIsSaved,
    .showHelp = AdminShowHelp,
    .opened = OutputAdminReadFile,
};

}  // namespace

const DialogVTable* Admin1MDlgQueryInterface() { return PDEDialogShapeVTable<kAdmin1MForm>(); }
const DialogVTable* Admin3MDlgQueryInterface() { return PDEDialogShapeVTable<kAdmin3MForm>(); }
