// The account-track dialogs: "1M" asks for the section name and password,
// "1P" for the section number.  With the administrator's print-time
// account-track prompt on, "1M" never keeps the password: it is emptied and
// disabled, not checked, neither loaded nor saved, and after Print the form
// writes nothing, so the prompt's values reach the printer.  Both are forms
// of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDECustomTicket.h"

namespace {

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kSaveOff[] = {{"SectionSaveConfig", "UnChecked", 0, IDENT_EQU}};
const Feature kNoShowOff = {"SectionDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};

// ------------------------------------------------------------------ 1M

enum : SInt32 {
    k1MName = 10002,
    k1MKeyLabel = 10003,
    k1MKey = 10004,
    k1MSave = 10005,
    k1MNoShow = 10007,
    k1MIcon = 10500,
};

constexpr PDEControlRow kAccount1MRows[] = {
    {.controlID = 10001, .record = 0, .kind = kStaticText},
    {.controlID = k1MName, .record = 1, .kind = kEditText, .key = "SectionName"},
    {.controlID = k1MKeyLabel, .record = 2, .kind = kStaticText},
    {.controlID = k1MKey, .record = 3, .kind = kEditText, .key = "SectionKey"},
    {.controlID = k1MSave, .record = 4, .kind = kCheckBox},
    {.controlID = k1MNoShow, .record = 5, .kind = kCheckBox},
    {.controlID = 10201, .kind = kPush},
    {.controlID = 10202, .kind = kPush},
    {.controlID = 10204, .kind = kPush},
    {.controlID = 10203, .kind = kRound},
    {.controlID = k1MIcon, .kind = kIcon},
    {.controlID = 10501, .kind = kIcon},
    {.controlID = 10502, .kind = kIcon},
    {.controlID = 10503, .kind = kIcon},
    {.controlID = 10504, .kind = kIcon},
    {.controlID = 10505, .kind = kIcon},
    {.controlID = 10006, .kind = kIcon},
};
static_assert(std::size(kAccount1MRows) == 17);

const ConstraintRule cstDefinitionAcc1M[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff, kNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

constexpr PDEDialogSummaryRow kAccount1MSummary[] = {
    {.titleKey = "Account1M_SectionName", .controlID = k1MName},
    {.titleKey = "Account1M_SectionKey", .controlID = k1MKey, .masked = true},
};

// Read afresh at every step: the administrator form may switch it at any
// time.
bool PopupOn(PDEDialogRecord* record) { return IsPopupAccountTrackEnableArgument(record->session); }

void Account1MSetControlValues(PDEDialogRecord* record) {
    PDEControlData* key = PDEDialogRecordFor(record, k1MKey);
    const bool popup = PopupOn(record);
    if (popup && key) key->currentText = CFStringCreateMutableCopy(CFSTR(""));
    for (PDEControlData& data : record->records) {
        PDEControlDataUpdateControl(&data);
        if (!(popup && &data == key)) UpdateTicketWithPDEControl(record->session, &data);
    }
}

void Account1MRefresh(PDEDialogRecord* record, WindowRef window) {
    if (PopupOn(record)) OutputDisableRecords(record, {k1MKeyLabel, k1MKey});
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), k1MIcon}, kOutputIconAccountOn, record->session);
}

Boolean Account1MCheckOK(PDEDialogRecord* record) {
    if (!OutputCheckFieldCopy(record, PDEDialogRecordFor(record, k1MName), "Account1M_SectionName")) return false;
    if (!PopupOn(record) &&
        !OutputCheckFieldCopy(record, PDEDialogRecordFor(record, k1MKey), "Account1M_SectionKey"))
        return false;
    PDEDialogReadControls(record);
    return true;
}

OSStatus Account1MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused) {
    if (refused) *refused = false;
    if (!PopupOn(record)) return PDEDialogSaveData(record, dict, target, refused);
    if (PDECoreIsPrintedArgument(record->session)) return kPDENoErr;
    return OutputSaveLeaving(record, dict, target, refused, {"SectionKey", "SectionKey_2"});
}

OSStatus Account1MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    if (PopupOn(record))
        OutputLoadLeaving(record, dict, k1MKey);
    else {
        PDEDialogLoadValues(record, dict);
        PDEDialogLoadPlist(record, true);
    }
    return kPDENoErr;
}

const PDEDialogForm kAccount1MForm = {
    .groupName = "AccountTrack",
    .table = PDEControlTable(kAccount1MRows),
    .rules = cstDefinitionAcc1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = k1MSave,
    .saveFlagKey = "SectionSaveConfig",
    .noShowBoxID = k1MNoShow,
    .noShowFlagKey = "SectionDoNotShowDialog",
    .summary = kAccount1MSummary,
    .titleKey = "Account1M_Title",
    .maskText = OutputCopyMaskedText,
    .writeValue = MyTicketSetKeyValueArgument,
    .refresh = Account1MRefresh,
    .setControlValues = Account1MSetControlValues,
    .checkOK = Account1MCheckOK,
    .saveData = Account1MSaveData,
    .loadData = Account1MLoadData,
};

// ------------------------------------------------------------------ 1P

enum : SInt32 { k1PNumber = 11002, k1PSave = 11004, k1PNoShow = 11006, k1PIcon = 11500 };

// The third push button's row carries id 10204, as the table always had;
// the window's own button has that id too, and nothing else relies on it.
constexpr PDEControlRow kAccount1PRows[] = {
    {.controlID = 11001, .kind = kStaticText},
    {.controlID = k1PNumber, .record = 0, .kind = kEditText, .key = "SectionNumber"},
    {.controlID = 11003, .kind = kStaticText},
    {.controlID = k1PSave, .record = 1, .kind = kCheckBox},
    {.controlID = k1PNoShow, .record = 2, .kind = kCheckBox},
    {.controlID = 11201, .kind = kPush},
    {.controlID = 11202, .kind = kPush},
    {.controlID = 10204, .kind = kPush},
    {.controlID = 11203, .kind = kRound},
    {.controlID = k1PIcon, .kind = kIcon},
    {.controlID = 11501, .kind = kIcon},
    {.controlID = 11502, .kind = kIcon},
    {.controlID = 11504, .kind = kIcon},
    {.controlID = 11005, .kind = kIcon},
};
static_assert(std::size(kAccount1PRows) == 14);

const ConstraintRule cstDefinitionAcc1P[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff, kNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

constexpr PDEDialogSummaryRow kAccount1PSummary[] = {{.titleKey = "Account1P_SectionCode", .controlID = k1PNumber}};

void Account1PRefresh(PDEDialogRecord* record, WindowRef window) {
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), k1PIcon}, kOutputIconAccountOn, record->session);
}

const PDEDialogForm kAccount1PForm = {
    .groupName = "AccountTrack",
    .table = PDEControlTable(kAccount1PRows),
    .rules = cstDefinitionAcc1P,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = k1PSave,
    .saveFlagKey = "SectionSaveConfig",
    .noShowBoxID = k1PNoShow,
    .noShowFlagKey = "SectionDoNotShowDialog",
    .summary = kAccount1PSummary,
    .titleKey = "Account1P_Title",
    .refresh = Account1PRefresh,
    .getControlValues = PDEDialogReadControls,
};

}  // namespace

const DialogVTable* Account1MDlgQueryInterface() { return PDEDialogShapeVTable<kAccount1MForm>(); }
const DialogVTable* Account1PDlgQueryInterface() { return PDEDialogShapeVTable<kAccount1PForm>(); }
