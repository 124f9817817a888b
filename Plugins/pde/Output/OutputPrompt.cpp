// The print-time prompt "1M": with the administrator's print-time prompts
// on, Print first asks for the job's user-authentication and account-track
// credentials.  It lives only while it is open: no snapshot, nothing in the
// per-user file, no title or summary; its OK writes the user type and the
// four texts (encoded, each with its "_2" copy) into the model dictionary
// and the ticket, whatever the switches.  A form of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDECustomTicket.h"
#include "PDEValueEncoding.h"

namespace {

enum : SInt32 {
    kAuthenticationOn = 13001,
    kUserType = 13003,
    kUserName = 13005,
    kUserKey = 13007,
    kServerButton = 13008,
    kAccountOn = 13011,
    kSectionName = 13014,
    kSectionKey = 13016,
    kAuthenticationIcon = 13501,
    kAccountIcon = 13511,
};

constexpr PDEControlRow kPopup1MRows[] = {
    {.controlID = kAuthenticationOn, .record = 0, .kind = kCheckBox},
    {.controlID = 13002, .record = 1, .kind = kGroupBox},
    {.controlID = kUserType, .record = 2, .kind = kRadioGroup, .key = "UserType"},
    {.controlID = 13004, .record = 3, .kind = kStaticText},
    {.controlID = kUserName, .record = 4, .kind = kEditText, .key = "UserName"},
    {.controlID = 13006, .record = 5, .kind = kStaticText},
    {.controlID = kUserKey, .record = 6, .kind = kEditText, .key = "UserKey"},
    {.controlID = kServerButton, .record = 7, .kind = kPush},
    {.controlID = kAccountOn, .record = 8, .kind = kCheckBox},
    {.controlID = 13012, .record = 9, .kind = kGroupBox},
    {.controlID = 13013, .record = 10, .kind = kStaticText},
    {.controlID = kSectionName, .record = 11, .kind = kEditText, .key = "SectionName"},
    {.controlID = 13015, .record = 12, .kind = kStaticText},
    {.controlID = kSectionKey, .record = 13, .kind = kEditText, .key = "SectionKey"},
    {.controlID = 13520, .record = 14, .kind = kIcon},
    {.controlID = 13020, .record = 15, .kind = kStaticText},
};
static_assert(std::size(kPopup1MRows) == 16);

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kPublic[] = {{"UserType", "Public", 1, IDENT_EQU}};
const Feature kNameGreyed = {"UserName", "", 0, IDENT_NONE};
const Feature kKeyGreyed = {"UserKey", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionPopup1M[] = {
    {M_OPE_VRCHG, 0, 1, kPublic, 0, kProgramEnd, kNameGreyed, kNameGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublic, 0, kProgramEnd, kKeyGreyed, kKeyGreyed, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// A Cancel in the server dialog takes back the server choice it wrote, so
// the job never goes out with a choice the user cancelled.
constexpr std::string_view kServerKeys[] = {"CertServerType", "CertServerNum"};
constexpr PDEDialogNestedRow kPopupNested[] = {
    {.controlID = kServerButton,
     .groupID = kOutputGroupServerSet,
     .undo = PDEDialogNestedUndo::modelKeys,
     .keys = kServerKeys},
};

bool ModelOn(PMPrintSession session, OutputRule rule) {
    return OutputRuleHoldsIn(rule, PDECoreGetModelDictionary(session));
}

void Empty(PDEDialogRecord* record, SInt32 id) {
    if (PDEControlData* data = PDEDialogRecordFor(record, id)) data->currentText = CFStringCreateMutableCopy(CFSTR(""));
}

// The job's settings from the model dictionary: present texts decoded, a
// missing text back to its default, the user type kept when missing; then
// what the switches leave to be typed is emptied.
void Popup1MOpened(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (model) {
        for (const PDEControlRow& row : record->form->table.rows()) {
            if (row.key.empty() || row.record < 0) continue;
            PDEControlData* data = &record->records[size_t(row.record)];
            if (!data->enabled) continue;
            CFStringRef value = CFAsString(CFDictionaryGetValue(model, std::string(row.key)));
            if (!value || CFStringGetLength(value) == 0) {
                if (data->kind == kControlKindEditUnicodeText)
                    data->currentText = CFStringCreateMutableCopy(data->defaultText ? data->defaultText : CFSTR(""));
                continue;
            }
            if (data->kind != kControlKindEditUnicodeText) {
                PDEControlDataSetPPDValueString(data, value);
                continue;
            }
            PDEValueCodingStatus status = kPDEValueCodingOK;
            CFStringRef decoded =
                MyCFStringCreateCopyWithDecodeArgument(PDEControlRowKey(row), value, nullptr, session, &status);
            if (status == kPDEValueCodingOK) PDEControlDataSetPPDValueString(data, decoded);
        }
    }
    PDEControlData* authentication = PDEDialogRecordFor(record, kAuthenticationOn);
    PDEControlData* account = PDEDialogRecordFor(record, kAccountOn);
    if (ModelOn(session, OutputRule::MainAuthentication)) {
        if (authentication) authentication->currentValue = 1;
        if (ModelOn(session, OutputRule::PopupAuthentication)) Empty(record, kUserKey);
    } else {
        if (authentication) authentication->currentValue = 0;
        Empty(record, kUserName);
        Empty(record, kUserKey);
    }
    if (ModelOn(session, OutputRule::MainAccountTrack)) {
        if (account) account->currentValue = 1;
        if (ModelOn(session, OutputRule::PopupAccountTrack)) Empty(record, kSectionKey);
    } else {
        if (account) account->currentValue = 0;
        Empty(record, kSectionName);
        Empty(record, kSectionKey);
    }
}

void Popup1MRefresh(PDEDialogRecord* record, WindowRef window) {
    PMPrintSession session = record->session;
    OutputDisableRecords(record, {kAuthenticationOn, kAccountOn});
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), 13520}, kOutputIconPrint, session);
    const bool authentication = ModelOn(session, OutputRule::MainAuthentication);
    if (!authentication) OutputDisableRecords(record, {kUserType, 13004, kUserName, 13006, kUserKey, kServerButton});
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), kAuthenticationIcon},
                           authentication ? kOutputIconAuthenticationOn : kOutputIconAuthenticationOff, session);
    const bool account = ModelOn(session, OutputRule::MainAccountTrack);
    if (!account) OutputDisableRecords(record, {13013, kSectionName, 13015, kSectionKey});
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), kAccountIcon},
                           account ? kOutputIconAccountOn : kOutputIconAccountOff, session);
}

// Nothing is written while the prompt is open.
OSStatus Popup1MChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    PDEControlDataUpdateSetting(data);
    return PDEDialogUpdate(record, window ? window : record->window);
}

// A registered user's name and password (the password even while the
// prompt asks for it), then the account's name and password, each with its
// whole rule.
Boolean Popup1MCheckOK(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    PDEDialogReadControls(record);
    auto check = [&](SInt32 id, std::string_view label) {
        PDEControlData* data = PDEDialogRecordFor(record, id);
        return !data || PDEDialogCheckText(record, *data, label);
    };
    PDEControlData* type = PDEDialogRecordFor(record, kUserType);
    const bool registered =
        type && type->option && OutputRuleHolds(OutputRule::PrivateUser, PDEControlDataGetPPDValueString(type));
    if (ModelOn(session, OutputRule::MainAuthentication) && registered &&
        !(check(kUserName, "Authentic1M_UserName") && check(kUserKey, "Authentic1M_UserKey")))
        return false;
    if (ModelOn(session, OutputRule::MainAccountTrack) &&
        !(check(kSectionName, "Account1M_SectionName") && check(kSectionKey, "Account1M_SectionKey")))
        return false;
    return true;
}

// The fields' labels for the shape's alerts; the prompt has no summary.
constexpr PDEDialogSummaryRow kPopup1MLabels[] = {
    {.titleKey = "Authentic1M_UserName", .controlID = kUserName},
    {.titleKey = "Authentic1M_UserKey", .controlID = kUserKey, .masked = true},
    {.titleKey = "Account1M_SectionName", .controlID = kSectionName},
    {.titleKey = "Account1M_SectionKey", .controlID = kSectionKey, .masked = true},
};

const PDEDialogForm kPopup1MForm = {
    .groupName = "Popup",
    .table = PDEControlTable(kPopup1MRows),
    .rules = cstDefinitionPopup1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .summary = kPopup1MLabels,
    .nested = kPopupNested,
    .writeValue = MyTicketSetKeyValueArgument,
    .refresh = Popup1MRefresh,
    .getControlValues = PDEDialogReadControls,
    .changed = Popup1MChanged,
    .checkOK = Popup1MCheckOK,
    .opened = Popup1MOpened,
};

}  // namespace

const DialogVTable* Popup1MDlgQueryInterface() { return PDEDialogShapeTransientVTable<kPopup1MForm>(); }
