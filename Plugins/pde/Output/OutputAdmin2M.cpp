// The administrator form "2M": the settings of form "3M" and the
// intermediate authentication server, with what the printer can tell about
// both through its DevGate service.  Open asks whether the printer answers
// (the "Read from Printer" button follows, and the connect warning shows
// while the server is on and the printer does not answer); the button asks
// the printer's authentication type (the server pop-up follows it) and,
// logging in with the user's stored credentials, its encryption setting (a
// printer-defined key turns the custom key on).  OK with the server on and
// the printer's own screen as the intermediate-server dialog keeps that
// screen in the administrator file; switching the server off removes the
// server credentials.  Every request runs inside the wait message.
#include "CF/Bundle.h"
#include "DVGTAdminStore.h"
#include "DVGTSession.h"
#include "MSControlValues.h"
#include "OutputAdminForms.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

enum : SInt32 {
    kWarningIcon = 12018,
    kWarningText = 12019,
    kServer = kOutputAdminNameServer,
    kAcquire = kOutputAdminAcquireInfo,
    kServerOff = 1,  // the pop-up's items: the PPD choices "False" and "True"
    kServerOn = 2,
};

constexpr PDEControlRow kAdmin2MRows[] = {
    {.controlID = 12016, .kind = kGroupBox},
    {.controlID = kServer, .record = 0, .kind = kPopup, .key = "NameServerEnable"},
    {.controlID = kWarningIcon, .record = 1, .kind = kIcon},
    {.controlID = kWarningText, .record = 2, .kind = kStaticText},
    {.controlID = kOutputAdminNameServerLabel, .record = 3, .kind = kStaticText},
    {.controlID = 12001, .kind = kGroupBox},
    {.controlID = kOutputAdminPopupNote, .record = 4, .kind = kStaticText},
    {.controlID = kOutputAdminPopupAuthentication, .record = 5, .kind = kCheckBox, .key = "PopupAuthentication"},
    {.controlID = kOutputAdminPopupAccountTrack, .record = 6, .kind = kCheckBox, .key = "PopupAccountTrack"},
    {.controlID = 12005, .record = 7, .kind = kIcon},
    {.controlID = 12006, .record = 8, .kind = kStaticText},
    {.controlID = 12011, .kind = kGroupBox},
    {.controlID = kOutputAdminCustomEnable, .record = 9, .kind = kCheckBox, .key = "CustomAESEnable"},
    {.controlID = kOutputAdminCustomKey, .record = 10, .kind = kEditText, .key = "CustomAESKeyInfo"},
    {.controlID = 12014, .record = 11, .kind = kIcon},
    {.controlID = 12015, .record = 12, .kind = kStaticText},
    {.controlID = kAcquire, .record = 13, .kind = kPush, .key = "AcquireInfo"},
};

// The key is greyed while the custom-key box is off; while the server is
// on, the print-time account-track prompt is off and greyed.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kCustomOff[] = {{"CustomAESEnable", "True", 1, IDENT_NEQU}};
const Feature kKeyGreyed = {"CustomAESKeyInfo", "", 0, IDENT_EVENT};
const Feature kServerIsOn[] = {{"NameServerEnable", "True", 1, IDENT_NEQU}};
const Feature kAccountTrackOff = {"PopupAccountTrack", "False", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionAdmin2M[] = {
    {M_OPE_VRCHG, 0, 1, kCustomOff, 0, kProgramEnd, kKeyGreyed, kKeyGreyed, 1, kGreyOut},
    {M_OPE_VRCHG, 0, 1, kServerIsOn, 0, kProgramEnd, kAccountTrackOff, kAccountTrackOff, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// The five credentials of the intermediate server, removed when it is
// switched off.
constexpr const char* kServerCredentials[] = {"NameServerName", "NameServerUserName", "NameServerPassword",
                                              "NameServerProjectCode", "NameServerProjectPassword"};

// What the form keeps beside its records: whether the printer answered the
// last reachability request of an Open (cleared by a failed read).
struct Admin2MState {
    bool reachable = false;
};

Admin2MState& StateOf(PDEDialogRecord* record) {
    if (!record->formState.has_value()) record->formState = Admin2MState{};
    return *std::any_cast<Admin2MState>(&record->formState);
}

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

// The wait message for the duration of a scope.
class WaitMessage {
public:
    explicit WaitMessage(WindowRef parent) : window_(WaitMessageStart(parent)) {}
    ~WaitMessage() { WaitMessageEnd(window_); }
    WaitMessage(const WaitMessage&) = delete;
    WaitMessage& operator=(const WaitMessage&) = delete;

private:
    WindowRef window_;
};

ControlRef ControlOf(PDEDialogRecord* record, SInt32 id) {
    PDEControlData* data = PDEDialogRecordFor(record, id);
    return data ? data->control : nullptr;
}

// The button is there: enabled in PDECustomize.plist and in the window.
bool AcquireShown(PDEDialogRecord* record) {
    PDEControlData* button = PDEDialogRecordFor(record, kAcquire);
    return button && button->enabled && button->control;
}

// The pop-up's item: the control's while bound, else the record's.
SInt32 ServerItem(PDEDialogRecord* record) {
    PDEControlData* server = PDEDialogRecordFor(record, kServer);
    if (!server) return 0;
    return server->control ? GetControl32BitValue(server->control) : server->currentValue;
}

void SetServerItem(PDEDialogRecord* record, SInt32 item) {
    PDEControlData* server = PDEDialogRecordFor(record, kServer);
    if (!server) return;
    server->currentValue = item;
    PDEControlDataUpdateControl(server);
}

void ShowWarning(PDEDialogRecord* record) {
    ControlRef icon = ControlOf(record, kWarningIcon);
    ControlRef text = ControlOf(record, kWarningText);
    if (icon && !UIControlOwnVisible(icon)) {
        PDECoreSetIconSystemArgument(icon, FourCC("caut"));
        ShowControl(icon);
    }
    if (text && !UIControlOwnVisible(text)) {
        SetStaticTextCFString(text, Localized("NameServer2M_ConnectAlert"), true);
        ShowControl(text);
    }
}

// After a change of the pop-up and after a failed read: while the printer
// does not answer, the warning shows exactly when the pop-up says on.
void RefreshWarning(PDEDialogRecord* record) {
    if (!AcquireShown(record) || StateOf(record).reachable) return;
    if (ServerItem(record) == kServerOn) {
        ShowWarning(record);
        return;
    }
    for (SInt32 id : {kWarningIcon, kWarningText})
        if (ControlRef control = ControlOf(record, id)) HideControl(control);
}

// Open, once the records are shown: is the printer there?
void AskReachable(PDEDialogRecord* record, WindowRef window) {
    Admin2MState& state = StateOf(record);
    state.reachable = false;
    if (!AcquireShown(record)) return;
    WaitMessage wait(window);
    UInt8 reachable = 0;
    MyDVGTGetInformartion(record->session, kDVGTRequestReachable, nullptr, &reachable);
    state.reachable = reachable != 0;
    ControlRef button = ControlOf(record, kAcquire);
    if (state.reachable) {
        EnableControl(button);
        return;
    }
    DisableControl(button);
    if (ServerItem(record) == kServerOn) ShowWarning(record);
}

// A credential of the model dictionary for the login, decoded, within the
// "TextInfo" MaxLength of its field.
std::string Credential(PMPrintSession session, const char* key, const char* group) {
    CFStringRef stored = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), key));
    if (!stored) return {};
    SInt16 minimum = 0, maximum = 0;
    GetCustomInfoTextLength(session, CFSTR(group), CFSTR(key), &minimum, &maximum);
    return OutputAdminOperatorText(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), stored, nullptr, session),
                                   maximum);
}

// The operator record's texts: the public user, or the user's own stored
// credentials when the main panel asks for them.
struct OperatorTexts {
    SInt32 userType = kDVGTUserTypePublic;
    std::string userName, password, trackName, trackPassword;
};

OperatorTexts OperatorOf(PMPrintSession session) {
    OperatorTexts op;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (OutputRuleHoldsIn(OutputRule::MainAuthentication, model) && OutputRuleHoldsIn(OutputRule::PrivateUser, model)) {
        op.userType = kDVGTUserTypeUser;
        op.userName = Credential(session, "UserName", "Authentication");
        op.password = Credential(session, "UserKey", "Authentication");
    }
    if (OutputRuleHoldsIn(OutputRule::MainAccountTrack, model)) {
        op.trackName = Credential(session, "SectionName", "AccountTrack");
        op.trackPassword = Credential(session, "SectionKey", "AccountTrack");
    }
    return op;
}

// The button: the printer's authentication type sets the pop-up; its
// encryption setting, read under the operator's login, may give the custom
// key.  For a user who may not write the administrator file the button is
// disabled, and a click that reaches it anyway changes nothing.
void AcquireInfo(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    if (!OutputAdminWritable(session)) return;
    WaitMessage wait(record->window);
    SInt16 serverType = kDVGTServerNone;
    if (MyDVGTGetInformartion(session, kDVGTRequestServerType, nullptr, &serverType) != 0) {
        if (ControlRef button = ControlOf(record, kAcquire)) DisableControl(button);
        StateOf(record).reachable = false;
        RefreshWarning(record);
        return;
    }
    OperatorTexts op;
    const bool middleServer = serverType == kDVGTServerMiddleServer;
    if (middleServer) {
        SetServerItem(record, kServerOn);
    } else {
        SetServerItem(record, kServerOff);
        op = OperatorOf(session);
    }
    _OperatorInfo info = {.userType = op.userType,
                          .userName = op.userName.data(),
                          .password = op.password.data(),
                          .trackName = op.trackName.data(),
                          .trackPassword = op.trackPassword.data(),
                          .serverIndex = 0,
                          .directServerName = nullptr};
    PrinterEncryptionSetting setting;
    std::memset(&setting, 0, sizeof setting);
    if (MyDVGTGetInformartion(session, kDVGTRequestEncryption, middleServer ? nullptr : &info, &setting) != 0) return;
    const PrinterEncryptionSettingMain& answer = setting.PrinterEncryptionSetting;
    if (std::string(answer.Type, strnlen(answer.Type, sizeof answer.Type)) != "UserDefined") return;
    const std::string word(answer.EncryptionWord, strnlen(answer.EncryptionWord, sizeof answer.EncryptionWord));
    for (unsigned char c : word)
        if (c >= 0x80) return;  // not a key of ours
    if (PDEControlData* box = PDEDialogRecordFor(record, kOutputAdminCustomEnable)) {
        box->currentValue = 1;
        PDEControlDataUpdateControl(box);
    }
    if (PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey)) {
        key->currentText = CFStringCreateMutableCopy(CFSTR(word));
        PDEControlDataUpdateControl(key);
        if (key->control) EnableControl(key->control);
    }
}

OSStatus Admin2MChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    if (data == PDEDialogRecordFor(record, kServer))
        RefreshWarning(record);
    else if (data == PDEDialogRecordFor(record, kAcquire))
        AcquireInfo(record);
    return OutputAdminChanged(record, window, data);
}

void Admin2MCreated(PDEDialogRecord* record) {
    record->formState = Admin2MState{};
    OutputAdminReadFile(record);
}

// The administrator forms' refresh, and the button following the printer
// (and disabled for a user who may not write the administrator file).
void Admin2MRefresh(PDEDialogRecord* record, WindowRef window) {
    OutputAdminRefresh(record, window);
    if (!AcquireShown(record)) return;
    ControlRef button = ControlOf(record, kAcquire);
    if (StateOf(record).reachable && OutputAdminWritable(record->session))
        EnableControl(button);
    else
        DisableControl(button);
}

CFStringRef TextIn(const CFDictionaryRef& dict, const char* key) { return CFAsString(CFDictionaryGetValue(dict, key)); }

bool Is(const CFStringRef& text, const char* want) { return text && CFStringUTF8(text) == want; }

// OK's writing: the administrator file and the model dictionary as every
// administrator form writes them; switching the server off (the file said
// exactly "True", the pop-up says exactly "False") takes the server's
// credentials out of the model dictionary and the per-user file, whose
// user is then the server's public user.
void Admin2MWriteThrough(PDEDialogRecord* record, const CFMutableDictionaryRef& model) {
    PMPrintSession session = record->session;
    bool switchingOff = false;
    if (OutputAdminWritable(session)) {
        CFMutableDictionaryRef file = CreateAdminPListDictionaryArgument(session);
        PDEControlData* server = PDEDialogRecordFor(record, kServer);
        CFStringRef choice = server ? PDEControlDataGetPPDValueString(server) : CFStringRef();
        switchingOff = file && Is(TextIn(file, "NameServerEnable"), "True") && Is(choice, "False");
    }
    OutputAdminWriteThrough(record, model);
    if (!switchingOff) return;
    for (const char* key : kServerCredentials) {
        CFDictionaryRemoveValue(model, key);
        CFDictionaryRemoveValue(model, std::string(key) + "_2");
    }
    PDECoreContext* core = PDECoreGetContextArgument(session);
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (!core || !user) return;
    for (const char* key : kServerCredentials) CFDictionaryRemoveValue(user, key);
    CFDictionarySetValue(user, "NameServerPublic", CFSTR("True"));
    WriteDictionaryToPlistFile(user, CreateUserPListPathString(core->modelKey, core->printerID));
}

// With the server on and the printer's screen as the intermediate-server
// dialog: the screen is fetched and kept with its renewal flag; a new flag
// also clears the user's entries of the old screen (userFile: the per-user
// file as OK found it).  False when there is no screen to keep.
bool KeepScreen(PDEDialogRecord* record, const CFMutableDictionaryRef& userFile) {
    PMPrintSession session = record->session;
    if (!StateOf(record).reachable) return false;
    SInt32 flag = 0;
    if (MyDVGTGetInformartion(session, kDVGTRequestRenewalFlag, nullptr, &flag) != 0) return false;
    std::unique_ptr<MiddleServerSetting> screen;
    if (MyDVGTGetInformartion(session, kDVGTRequestMiddleServer, nullptr, &screen) != 0 || !screen) return false;
    SInt32 saved = 0;
    if (LoadCustomDevGateFlag(session, &saved) && saved == flag) return true;
    // The user's entries go only with a screen that really replaced theirs
    // (never for a user who cannot store it).
    if (OutputAdminWritable(session) && SaveCustomDevGateStruct(session, screen.get()) == kPDENoErr && SaveCustomDevGateFlag(session, flag) == kPDENoErr)
        MSControlValueClearData(session, userFile);
    return true;
}

// OK: the shape's commit (the checks, the trial encode, the file, the model
// dictionary and the ticket), then the stored screen of the
// intermediate-server dialog as the server's setting asks.
OSStatus Admin2MCommitOK(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    CFMutableDictionaryRef userFile = CreateUserPListDictionaryArgument(session);
    if (OSStatus status = PDEDialogCommitOK(record); status != kPDENoErr) return status;
    CFDictionaryRef output =
        MyPListCreateCustomInfoDictionary(PDECoreGetPPDProductNameArgument(session), CFSTR("Output"));
    CFDictionaryRef group = CFAsDictionary(CFDictionaryGetValue(output, "NameServer"));
    if (!TextIn(group, "DialogType")) return kPDENoErr;
    // Only a user who may write the administrator file changes its screen.
    const bool writable = OutputAdminWritable(session);
    if (!OutputRuleHoldsIn(OutputRule::NameServerEnabled, PDECoreGetModelDictionary(session))) {
        if (writable) ClearCustomDevGateSaveData(session);
        MSControlValueClearData(session, userFile);
        return kPDENoErr;
    }
    if (!OutputRuleHoldsIn(OutputRule::NameServerScreen, output)) return kPDENoErr;
    bool kept = false;
    {
        WaitMessage wait(record->window);
        kept = KeepScreen(record, userFile);
    }
    if (!kept) {
        if (writable) ClearCustomDevGateSaveData(session);
        MyShowAlertArgument(kAlertCautionAlert, Localized("NameServer2M_PublicCheckAlert"), nullptr, 1, 1, nullptr,
                            nullptr, nullptr, false, session);
    }
    return kPDENoErr;
}

// The key's label for the shape's alerts (the rows are OutputAdminGetSummary's).
constexpr PDEDialogSummaryRow kAdmin2MLabels[] = {
    {.titleKey = "Admin2M_CustomAESKey", .controlID = kOutputAdminCustomKey}};

const PDEDialogForm kAdmin2MForm = {
    .groupName = "Admin",
    .table = PDEControlTable(kAdmin2MRows),
    .rules = cstDefinitionAdmin2M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .summary = kAdmin2MLabels,
    .titleKey = "Admin2M_Title",
    .okWrites = PDEDialogOKWrites::own,
    .created = Admin2MCreated,
    .refresh = Admin2MRefresh,
    .changed = Admin2MChanged,
    .checkOK = OutputAdminCheckOK,
    .commitOK = Admin2MCommitOK,
    .writeThrough = Admin2MWriteThrough,
    .saveData = OutputAdminSaveData,
    .loadData = OutputAdminLoadData,
    .getSummary = OutputAdminGetSummary,
    .isSaved = OutputAdminIsSaved,
    .opened = OutputAdminReadFile,
    .shown = AskReachable,
};

}  // namespace

const DialogVTable* Admin2MDlgQueryInterface() { return PDEDialogShapeVTable<kAdmin2MForm>(); }
