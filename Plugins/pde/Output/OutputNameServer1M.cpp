// The intermediate-server credentials dialog "1M": the server's name, the
// user's name and password and a project code and password, or the public
// user of that server (who types none of them).  It opens from the panel's
// authentication box and the detail settings while the server is on, and
// at Print in print mode.  The per-user file is its store between print
// dialogs: every Open and every summary start from there, the model
// dictionary never feeds it.  Typed at Print while the administrator's
// pop-up authentication is on, the credentials go into the job but never
// into the per-user file.  A form of the shared dialog shape.
#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <array>

namespace {

enum : SInt32 {
    kServerLabel = 9700,
    kServer = 9701,
    kPublic = 9702,
    kUserLabel = 9703,
    kUser = 9704,
    kPasswordLabel = 9705,
    kPassword = 9706,
    kProjectLabel = 9707,
    kProject = 9708,
    kProjectPasswordLabel = 9720,
    kProjectPassword = 9721,
};

constexpr PDEControlRow kNameServer1MRows[] = {
    {.controlID = kServerLabel, .record = 0, .kind = kStaticText},
    {.controlID = kServer, .record = 1, .kind = kEditText, .key = "NameServerName"},
    {.controlID = kPublic, .record = 2, .kind = kCheckBox, .key = "NameServerPublic"},
    {.controlID = kUserLabel, .record = 3, .kind = kStaticText},
    {.controlID = kUser, .record = 4, .kind = kEditText, .key = "NameServerUserName"},
    {.controlID = kPasswordLabel, .record = 5, .kind = kStaticText},
    {.controlID = kPassword, .record = 6, .kind = kEditText, .key = "NameServerPassword"},
    {.controlID = kProjectLabel, .record = 7, .kind = kStaticText},
    {.controlID = kProject, .record = 8, .kind = kEditText, .key = "NameServerProjectCode"},
    {.controlID = kProjectPasswordLabel, .record = 9, .kind = kStaticText},
    {.controlID = kProjectPassword, .record = 10, .kind = kEditText, .key = "NameServerProjectPassword"},
};
static_assert(std::size(kNameServer1MRows) == 11);

// The public-user box on greys the five texts, the server name too; the
// key table greys each label with its field.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kPublicOn[] = {{"NameServerPublic", "False", 0, IDENT_NEQU}};
const Feature kUserGreyed = {"NameServerUserName", "", 0, IDENT_NONE};
const Feature kPasswordGreyed = {"NameServerPassword", "", 0, IDENT_NONE};
const Feature kProjectGreyed = {"NameServerProjectCode", "", 0, IDENT_NONE};
const Feature kServerGreyed = {"NameServerName", "", 0, IDENT_NONE};
const Feature kProjectPasswordGreyed = {"NameServerProjectPassword", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionNameServer1M[] = {
    {M_OPE_VRCHG, 0, 1, kPublicOn, 0, kProgramEnd, kUserGreyed, kUserGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublicOn, 0, kProgramEnd, kPasswordGreyed, kPasswordGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublicOn, 0, kProgramEnd, kProjectGreyed, kProjectGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublicOn, 0, kProgramEnd, kServerGreyed, kServerGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kPublicOn, 0, kProgramEnd, kProjectPasswordGreyed, kProjectPasswordGreyed, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// The texts in the order OK checks them, with their labels.
struct CheckedField {
    SInt32 controlID;
    const char* labelKey;
};
constexpr std::array<CheckedField, 5> kCheckOrder = {{
    {kServer, "NameServer1M_ServerName"},
    {kUser, "NameServer1M_UserName"},
    {kPassword, "NameServer1M_Password"},
    {kProject, "NameServer1M_ProjectCode"},
    {kProjectPassword, "NameServer1M_ProjectPassword"},
}};

// The summary's rows after the public-user row, in their order.
struct SummaryField {
    SInt32 controlID;
    const char* titleKey;
    bool masked;
};
constexpr std::array<SummaryField, 5> kSummaryOrder = {{
    {kUser, "NameServer1M_UserName", false},
    {kPassword, "NameServer1M_Password", true},
    {kProject, "NameServer1M_ProjectCode", false},
    {kProjectPassword, "NameServer1M_ProjectPassword", true},
    {kServer, "NameServer1M_ServerName", false},
}};

// The labels the shape names a value by when the encoder refuses it.
constexpr PDEDialogSummaryRow kNameServer1MLabels[] = {
    {.titleKey = "NameServer1M_ServerName", .controlID = kServer},
    {.titleKey = "NameServer1M_UserName", .controlID = kUser},
    {.titleKey = "NameServer1M_Password", .controlID = kPassword, .masked = true},
    {.titleKey = "NameServer1M_ProjectCode", .controlID = kProject},
    {.titleKey = "NameServer1M_ProjectPassword", .controlID = kProjectPassword, .masked = true},
};

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

bool InPrintMode(PDEDialogRecord* record) {
    const OutputPaneState* state = OutputPluginGetStateArgument(record->session);
    return state && state->printMode != 0;
}

// The user name starts as the login name, whatever the customisation says.
void NameServer1MCreated(PDEDialogRecord* record) {
    PDEControlData* user = PDEDialogRecordFor(record, kUser);
    if (!user) return;
    CFStringRef login = CreateLoginName();
    user->defaultText = CFStringCreateCopy(login ? login : CFSTR(""));
    user->currentText = CFStringCreateMutableCopy(user->defaultText);
}

// Only the per-user file feeds the form: each keyed record takes its stored
// value, or its default when the file has none (or an empty one).  The
// model dictionary (target 1) changes nothing.
OSStatus NameServer1MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record || target == kPDETargetModelDictionary) return kPDENoErr;
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.key.empty()) continue;
        PDEControlData* data = PDEDialogRecordFor(record, row.controlID);
        if (data && data->enabled) PDEControlDataSetDefaultSetting(data);
    }
    if (dict) PDEDialogLoadValues(record, dict);
    return kPDENoErr;
}

// The per-user file as it is now (a missing or unreadable file: empty).
void LoadFromUserFile(PDEDialogRecord* record) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(record->session);
    NameServer1MLoadData(record, user ? user : CFDictionaryCreateMutable(), kPDETargetUserPList);
}

// At Print under the administrator's pop-up authentication the per-user
// file gets nothing: what was typed there serves this job only.
OSStatus NameServer1MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                              Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    if (target == kPDETargetUserPList && InPrintMode(record) && IsPopupAuthenticationEnableArgument(record->session))
        return kPDENoErr;
    return PDEDialogSaveData(record, dict, target, refused);
}

// The five texts in their order; a text greyed by the public user (or
// switched off in the customisation) is not checked.  Each check reads the
// control's text into a working copy, so no record changes before every
// check passed; then every record takes its control's value.
Boolean NameServer1MCheckOK(PDEDialogRecord* record) {
    for (const CheckedField& field : kCheckOrder) {
        PDEControlData* data = PDEDialogRecordFor(record, field.controlID);
        if (!data || !data->enabled || (data->control && !IsControlEnabled(data->control))) continue;
        if (!OutputCheckFieldCopy(record, data, field.labelKey)) return false;
    }
    PDEDialogReadControls(record);
    return true;
}

// Outside print mode OK keeps the values in the per-user file too (the
// frame saves them there once more after OK); then the model dictionary
// and the ticket get them with their "_2" copies.
OSStatus NameServer1MCommitOK(PDEDialogRecord* record) {
    if (OSStatus status = PDEDialogCommitOK(record)) return status;
    if (InPrintMode(record)) return kPDENoErr;
    PMPrintSession session = record->session;
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (!user) return kPDENoErr;
    NameServer1MSaveData(record, user, kPDETargetUserPList, nullptr);
    // Not stamped.  A write that fails is said on the diagnostics; the
    // frame's save of the same file right after OK tells the user.
    if (PDECoreContext* context = PDECoreGetContextArgument(session))
        if (CFStringRef path = CreateUserPListPathString(context->modelKey, context->printerID))
            WriteDictionaryToPlistFile(user, path);
    return kPDENoErr;
}

void AppendRow(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
               const CFStringRef& value) {
    if (!title || !value) return;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
}

// The rows of the per-user file's values (mode 0 indented under the pane's
// summary; 1 the detail tree, 2 the detail view); -1 with no rows while the
// intermediate server is off.
OSStatus NameServer1MGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values, SInt32 mode) {
    PMPrintSession session = record->session;
    if (!IsNameServerEnableArgument(session)) return kPDERefused;
    LoadFromUserFile(record);
    const SInt32 indent = mode == 0 ? 4 : 0;
    CFStringRef choice;
    if (mode == 0) {
        choice = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), "NameServerPublic"));
    } else {
        PDEControlData* box = PDEDialogRecordFor(record, kPublic);
        choice = box ? PDEControlDataGetPPDValueString(box) : CFStringRef();
    }
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (choice && ppd)
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized("NameServer1M_PublicUser"), indent, false),
                  PDECustomGetPPDAliasItem(CFSTR("NameServerPublic"), choice, ppd));
    if (choice && CFStringUTF8(choice) == "True") return kPDENoErr;
    CFStringRef noSetting = Localized("NoSetting");
    for (const SummaryField& field : kSummaryOrder) {
        PDEControlData* data = PDEDialogRecordFor(record, field.controlID);
        CFStringRef text = data ? CFStringRef(data->currentText) : CFStringRef();
        CFStringRef value = field.masked ? OutputCopyMaskedSummaryValue(text, noSetting)
                            : text && CFStringGetLength(text) > 0 ? CFStringCreateCopy(text)
                                                                  : noSetting;
        AppendRow(titles, values, MyCopyCFStringWithIndent(Localized(field.titleKey), indent, false), value);
    }
    return kPDENoErr;
}

const PDEDialogForm kNameServer1MForm = {
    .groupName = "NameServer",
    .table = PDEControlTable(kNameServer1MRows),
    .rules = cstDefinitionNameServer1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .summary = kNameServer1MLabels,
    .titleKey = "NameServer1M_Title",
    .savedBy = PDEDialogSavedBy::never,
    .maskText = OutputCopyMaskedText,
    .writeValue = MyTicketSetKeyValueArgument,
    .created = NameServer1MCreated,
    .getControlValues = PDEDialogReadControls,
    .checkOK = NameServer1MCheckOK,
    .commitOK = NameServer1MCommitOK,
    .saveData = NameServer1MSaveData,
    .loadData = NameServer1MLoadData,
    .getSummary = NameServer1MGetSummary,
    .opened = LoadFromUserFile,
};

}  // namespace

const DialogVTable* NameServer1MDlgQueryInterface() { return PDEDialogShapeVTable<kNameServer1MForm>(); }
