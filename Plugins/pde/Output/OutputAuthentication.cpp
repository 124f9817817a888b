// The user-authentication dialog "1M" (public or registered user, user
// name and password) and the server-selection dialog "1M" it opens (which
// authentication server the printer asks).  With the administrator's
// print-time authentication prompt on, the password is never kept: it is
// emptied and disabled, not checked, neither loaded nor saved, and after
// Print both forms write nothing, so the prompt's values reach the
// printer.  Both are forms of the shared dialog shape.
#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"

namespace {

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

void AppendRow(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
               const CFStringRef& value) {
    if (!title || !value) return;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
}

// ------------------------------------------------------------------ user authentication

enum : SInt32 {
    kUserType = 9001,
    kNameLabel = 9002,
    kName = 9003,
    kKeyLabel = 9004,
    kKey = 9005,
    kUserSave = 9006,
    kUserNoShow = 9008,
    kServerButton = 9100,
    kUserIcon = 9500,
};

constexpr PDEControlRow kUserAuth1MRows[] = {
    {.controlID = kUserType, .record = 0, .kind = kRadioGroup, .key = "UserType"},
    {.controlID = kNameLabel, .record = 1, .kind = kStaticText},
    {.controlID = kName, .record = 2, .kind = kEditText, .key = "UserName"},
    {.controlID = kKeyLabel, .record = 3, .kind = kStaticText},
    {.controlID = kKey, .record = 4, .kind = kEditText, .key = "UserKey"},
    {.controlID = kUserSave, .record = 5, .kind = kCheckBox},
    {.controlID = kUserNoShow, .record = 6, .kind = kCheckBox},
    {.controlID = kServerButton, .record = 7, .kind = kPush},
    {.controlID = 9201, .kind = kPush},
    {.controlID = 9202, .kind = kPush},
    {.controlID = 9204, .kind = kPush},
    {.controlID = 9203, .kind = kRound},
    {.controlID = kUserIcon, .kind = kIcon},
    {.controlID = 9502, .kind = kIcon},
    {.controlID = 9503, .kind = kIcon},
    {.controlID = 9504, .kind = kIcon},
    {.controlID = 9505, .kind = kIcon},
    {.controlID = 9506, .kind = kIcon},
    {.controlID = 9507, .kind = kIcon},
};
static_assert(std::size(kUserAuth1MRows) == 19);

// The radio group's first button is the public user: name and password are
// greyed with their labels.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kPublic[] = {{"UserType", "Public", 1, IDENT_EQU}};
const Feature kNameGreyed = {"UserName", "", 0, IDENT_NONE};
const Feature kKeyGreyed = {"UserKey", "", 0, IDENT_NONE};
const Feature kUserSaveOff[] = {{"UserSaveConfig", "UnChecked", 0, IDENT_EQU}};
const Feature kUserNoShowOff = {"UserDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionUserAuth1M[] = {
    {M_OPE_VRCHG, 0, 1, kPublic, 0, kProgramEnd, kNameGreyed, kNameGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublic, 0, kProgramEnd, kKeyGreyed, kKeyGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kUserSaveOff, 0, kProgramEnd, kUserNoShowOff, kUserNoShowOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// A Cancel of the server dialog takes back what its pop-ups wrote: the
// ticket's strings go back into the model dictionary.
constexpr PDEDialogNestedRow kUserAuthNested[] = {
    {.controlID = kServerButton, .groupID = kOutputGroupServerSet, .undo = PDEDialogNestedUndo::ticketStrings},
};

bool PopupOn(PDEDialogRecord* record) { return IsPopupAuthenticationEnableArgument(record->session); }

// The user name starts as the login name, whatever the customisation says.
void UserAuth1MCreated(PDEDialogRecord* record) {
    PDEControlData* name = PDEDialogRecordFor(record, kName);
    if (!name) return;
    CFStringRef login = CreateLoginName();
    name->defaultText = CFStringCreateCopy(login ? login : CFSTR(""));
    name->currentText = CFStringCreateMutableCopy(name->defaultText);
}

void UserAuth1MSetControlValues(PDEDialogRecord* record) {
    PDEControlData* key = PDEDialogRecordFor(record, kKey);
    if (PopupOn(record) && key) key->currentText = CFStringCreateMutableCopy(CFSTR(""));
    PDEDialogSetControlValues(record);
}

void UserAuth1MRefresh(PDEDialogRecord* record, WindowRef window) {
    if (PopupOn(record)) OutputDisableRecords(record, {kKeyLabel, kKey});
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), kUserIcon}, kOutputIconAuthenticationOn,
                           record->session);
}

bool PrivateChosen(PDEDialogRecord* record) {
    PDEControlData* type = PDEDialogRecordFor(record, kUserType);
    return type && type->option && OutputRuleHolds(OutputRule::PrivateUser, PDEControlDataGetPPDValueString(type));
}

// A public user's name and password are not checked (they are still
// written).
Boolean UserAuth1MCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    if (!PrivateChosen(record)) return true;
    if (PDEControlData* name = PDEDialogRecordFor(record, kName);
        name && !PDEDialogCheckText(record, *name, "Authentic1M_UserName"))
        return false;
    if (PopupOn(record)) return true;
    PDEControlData* key = PDEDialogRecordFor(record, kKey);
    return !key || PDEDialogCheckText(record, *key, "Authentic1M_UserKey");
}

OSStatus UserAuth1MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                            Boolean* refused) {
    if (refused) *refused = false;
    if (!PopupOn(record)) return PDEDialogSaveData(record, dict, target, refused);
    if (PDECoreIsPrintedArgument(record->session)) return kPDENoErr;
    return OutputSaveLeaving(record, dict, target, refused, {"UserKey", "UserKey_2"});
}

OSStatus UserAuth1MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    if (PopupOn(record))
        OutputLoadLeaving(record, dict, kKey);
    else {
        PDEDialogLoadValues(record, dict);
        PDEDialogLoadPlist(record, true);
    }
    return kPDENoErr;
}

OSStatus UserAuth1MGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                              const CFMutableArrayRef& values, SInt32 mode) {
    PMPrintSession session = record->session;
    // The intermediate server's dialog summarises in its place.
    if (IsNameServerEnableArgument(session)) return kPDERefused;
    const SInt32 indent = mode == 0 ? 4 : 0;
    CFStringRef type;
    if (mode == 0) {
        type = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), "UserType"));
    } else {
        PDEControlData* radio = PDEDialogRecordFor(record, kUserType);
        type = radio && radio->option ? PDEControlDataGetPPDValueString(radio) : CFStringRef();
    }
    const bool isPublic = OutputRuleHolds(OutputRule::PublicUser, type);
    CFStringRef user = Localized(isPublic ? "Authentic1M_PublicUser" : "Authentic1M_PrivateUser");
    if (mode == 2)
        AppendRow(titles, values, user, CFSTR(""));
    else
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("Authentic1M_UserType"), indent, false), user);
    if (!isPublic) {
        CFStringRef noSetting = Localized("NoSetting");
        PDEControlData* name = PDEDialogRecordFor(record, kName);
        PDEControlData* key = PDEDialogRecordFor(record, kKey);
        CFStringRef nameText = name ? CFStringRef(name->currentText) : CFStringRef();
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("Authentic1M_UserName"), indent, false),
                  nameText && CFStringGetLength(nameText) > 0 ? CFStringCreateCopy(nameText) : noSetting);
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("Authentic1M_UserKey"), indent, false),
                  OutputCopyMaskedSummaryValue(key ? CFStringRef(key->currentText) : CFStringRef(), noSetting));
    }
    if (CoreDialog* server = OutputPluginGetDialogData(OutputPluginGetContextArgument(session), kOutputGroupServerSet))
        if (server->vtable && server->vtable->GetSummary) server->vtable->GetSummary(server->data, titles, values, mode);
    return kPDENoErr;
}

// The labels the shape names a refused value by (the rows themselves are
// UserAuth1MGetSummary's).
constexpr PDEDialogSummaryRow kUserAuth1MSummary[] = {
    {.titleKey = "Authentic1M_UserName", .controlID = kName},
    {.titleKey = "Authentic1M_UserKey", .controlID = kKey, .masked = true},
};

const PDEDialogForm kUserAuth1MForm = {
    .groupName = "Authentication",
    .table = PDEControlTable(kUserAuth1MRows),
    .rules = cstDefinitionUserAuth1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = kUserSave,
    .saveFlagKey = "UserSaveConfig",
    .noShowBoxID = kUserNoShow,
    .noShowFlagKey = "UserDoNotShowDialog",
    .summary = kUserAuth1MSummary,
    .titleKey = "Authentic1M_Title",
    .nested = kUserAuthNested,
    .choicesWriteAtChange = true,
    .maskText = OutputCopyMaskedText,
    .writeValue = MyTicketSetKeyValueArgument,
    .created = UserAuth1MCreated,
    .refresh = UserAuth1MRefresh,
    .setControlValues = UserAuth1MSetControlValues,
    .getControlValues = PDEDialogReadControls,
    .checkOK = UserAuth1MCheckOK,
    .saveData = UserAuth1MSaveData,
    .loadData = UserAuth1MLoadData,
    .getSummary = UserAuth1MGetSummary,
};

// ------------------------------------------------------------------ server selection

enum : SInt32 { kServerType = 14002, kServerNumber = 14012, kServerSave = 14021 };

constexpr PDEControlRow kServer1MRows[] = {
    {.controlID = 14001, .record = 0, .kind = kStaticText},
    {.controlID = kServerType, .record = 1, .kind = kPopup, .key = "CertServerType"},
    {.controlID = 14011, .record = 2, .kind = kStaticText},
    {.controlID = kServerNumber, .record = 3, .kind = kPopup, .key = "CertServerNum"},
    {.controlID = kServerSave, .record = 4, .kind = kCheckBox},
};

const ConstraintRule cstDefinitionServer1M[] = {
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

Boolean Server1MCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    return true;
}

OSStatus Server1MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                          Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    if (PDECoreIsPrintedArgument(record->session) && IsPopupAuthenticationEnableArgument(record->session))
        return kPDENoErr;
    const bool save = PDEDialogFlag(record, kServerSave);
    OSStatus status = PDEDialogSaveData(record, dict, target, refused);
    if (save) CFDictionarySetValue(dict, "ServerSaveConfig", CFBooleanCreate(true));
    return status;
}

// From the per-user file only while its "ServerSaveConfig" is true; the
// box follows the file's flag, or its default when the file has none.
OSStatus Server1MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record) return kPDENoErr;
    if (target == kPDETargetUserPList) {
        PDEControlData* box = PDEDialogRecordFor(record, kServerSave);
        CFTypeRef flag = CFDictionaryGetValue(dict, "ServerSaveConfig");
        const bool on = CFAsBoolean(flag) && CFBooleanGetValue(CFAsBoolean(flag));
        if (box) {
            if (on || flag)
                box->currentValue = on ? 1 : 0;
            else
                PDEDialogLoadPlist(record, false);
        }
        if (!on) return kPDENoErr;
    }
    PDEDialogLoadValues(record, dict);
    return kPDENoErr;
}

// At every Open the dialog starts from the per-user file when it keeps the
// server there; the model dictionary reaches it only through the pane's
// Sync.
void Server1MOpened(PDEDialogRecord* record) {
    if (CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(record->session))
        Server1MLoadData(record, user, kPDETargetUserPList);
}

// The text of the model dictionary's choice for key, through "Localizable".
CFStringRef ChoiceText(PMPrintSession session, const char* key) {
    CFStringRef choice = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), key));
    if (!choice) return nullptr;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    CFStringRef text = PDECustomGetPPDAliasItem(CFSTR(key), choice, ppd);
    return text ? CFBundleCopyLocalizedString(PDECoreGetBundle(), CFStringUTF8(text), "Localizable") : nullptr;
}

OSStatus Server1MGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                            SInt32 mode) {
    PMPrintSession session = record->session;
    const SInt32 indent = mode == 0 ? 4 : 0;
    AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("ServerSet1M_ServerType"), indent, false),
              ChoiceText(session, "CertServerType"));
    if (OutputRuleHoldsIn(OutputRule::ServerByNumber, PDECoreGetModelDictionary(session)))
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("ServerSet1M_ServerNum"), indent, false),
                  ChoiceText(session, "CertServerNum"));
    return kPDENoErr;
}

const PDEDialogForm kServer1MForm = {
    .groupName = "ServerSet",
    .table = PDEControlTable(kServer1MRows),
    .rules = cstDefinitionServer1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = kServerSave,
    .saveFlagKey = "ServerSaveConfig",
    .choicesWriteAtChange = true,
    .getControlValues = PDEDialogReadControls,
    .checkOK = Server1MCheckOK,
    .saveData = Server1MSaveData,
    .loadData = Server1MLoadData,
    .getSummary = Server1MGetSummary,
    .opened = Server1MOpened,
};

}  // namespace

const DialogVTable* UserAuth1MDlgQueryInterface() { return PDEDialogShapeVTable<kUserAuth1MForm>(); }
const DialogVTable* Server1MDlgQueryInterface() { return PDEDialogShapeVTable<kServer1MForm>(); }
