// The intermediate-server dialog whose fields the intermediate server
// defines ("NameServer" form "2M", window "Intermediate2M"): the public-user
// box, and below it the printer's screen built control by control, or, when
// no screen is known, a caution icon with its text and the box forced on.
// At OK the entries are checked and written enciphered as "NameServer..."
// keys into the job and the per-user file.  A form of the shared dialog
// shape; which screen is built is OutputNameServer2MScreen's, the screen's
// controls and values the device-screen unit's (MSControlBuilder,
// MSControlValues).
#include "CF/Bundle.h"
#include "DVGTAdminStore.h"
#include "MSControlBuilder.h"
#include "MSControlValues.h"
#include "OutputHelpers.h"
#include "OutputNameServer2MScreen.h"
#include "OutputPlugin.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"

#include <any>
#include <memory>

namespace {

enum : SInt32 {
    kPublicBox = kMSPublicBoxID,  // 9802
    kCautionIcon = 9803,
    kConnectText = 9804,
};

constexpr PDEControlRow kNameServer2MRows[] = {
    {.controlID = kPublicBox, .record = 0, .kind = kControlKindCheckBox, .key = "NameServerPublic"},
    {.controlID = kCautionIcon, .record = 1, .kind = kControlKindIcon},
    {.controlID = kConnectText, .record = 2, .kind = kControlKindStaticText},
};

// What the form keeps besides its records while it is open.
struct NameServer2MState {
    std::unique_ptr<MSControlList> list;  // the device screen, while one is built
    Boolean noScreen = false;             // the form without a device screen is open
};

// The form's state in the record, made at the first use.
NameServer2MState& StateOf(PDEDialogRecord* record) {
    using Held = std::shared_ptr<NameServer2MState>;
    if (!std::any_cast<Held>(&record->formState)) record->formState = std::make_shared<NameServer2MState>();
    return **std::any_cast<Held>(&record->formState);
}

// The text of the key in the table "Localizable" (the key itself when missing).
CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

// The public-user box's record is on.
Boolean PublicUser(PDEDialogRecord* record) { return PDEDialogFlag(record, kPublicBox); }

// The ticket's PPD dictionary, or none.
CFMutableDictionaryRef TicketPPD(PMPrintSession session) {
    PMTicketRef settings = 0;
    CFMutableDictionaryRef ppd;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &settings) == kPDENoErr && settings)
        PMTicketGetPPDDict(settings, &ppd);
    return ppd;
}

// The administrator file holds a renewal flag: a device screen is set up.
Boolean HasSavedFlag(PMPrintSession session) {
    SInt32 flag = 0;
    return LoadCustomDevGateFlag(session, &flag);
}

// After Print with pop-up authentication on nothing is written; otherwise
// the box's choice keyword, when its record is enabled and the PPD has it.
OSStatus NameServer2MSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                              Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    PMPrintSession session = record->session;
    if (PDECoreIsPrintedArgument(session) && IsPopupAuthenticationEnableArgument(session)) return kPDENoErr;
    CFDictionaryRemoveValue(dict, "NameServerPublic");
    PDEControlData* box = PDEDialogRecordFor(record, kPublicBox);
    if (!box || !box->enabled || !box->option) return kPDENoErr;
    if (CFStringRef choice = PDEControlDataGetPPDValueString(box))
        MyTicketSetKeyValueArgument(dict, target, CFSTR("NameServerPublic"), choice, false, session);
    return kPDENoErr;
}

// The box from the dictionary (a missing or empty value: its default); from
// the per-user file, also every string of the file under a key beginning
// with "NameServer" into the model dictionary, so the stored entries of the
// device screen reach the job at every load.
OSStatus NameServer2MLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record) return kPDENoErr;
    PMPrintSession session = record->session;
    if (PDEControlData* box = PDEDialogRecordFor(record, kPublicBox); box && box->enabled) {
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, "NameServerPublic"));
        if (value && CFStringGetLength(value) > 0)
            PDEControlDataSetPPDValueString(box, value);
        else
            PDEControlDataSetDefaultSetting(box);
    }
    if (target != kPDETargetUserPList) return kPDENoErr;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (!model || !user) return kPDENoErr;
    for (const std::string& key : CFDictionaryCopyKeys(user)) {
        if (key.rfind("NameServer", 0) != 0) continue;
        if (CFStringRef value = CFAsString(CFDictionaryGetValue(user, key)))
            CFDictionarySetValue(model, key, CFStringCreateCopy(value));
    }
    return kPDENoErr;
}

// Open, steps 1 and 2: the box back to its PPD default, the records to
// their defaults and then the per-user file (the shape then shows them and
// writes them into the ticket).
void NameServer2MOpened(PDEDialogRecord* record) {
    NameServer2MState& state = StateOf(record);
    state.list.reset();
    state.noScreen = false;
    if (PDEControlData* box = PDEDialogRecordFor(record, kPublicBox); box && box->control)
        PDECustomSetPPDItemsForControlArgument(CFSTR("NameServerPublic"), kControlKindCheckBox, box->control,
                                               box->option, record->session);
    for (PDEControlData& data : record->records) PDEControlDataSetDefaultSetting(&data);
    NameServer2MLoadData(record, CreateUserPListDictionaryArgument(record->session), kPDETargetUserPList);
}

// Builds the device screen into the window: "NameServerOpen" into the
// per-user file, the controls, the device's values and then the user's
// stored entries, the screen's keys into the job, the grey-out by the box.
// -1 without a window; a building error is the answer (the dialog then does
// not open).
OSStatus MSDialogOpen(PDEDialogRecord* record, WindowRef window, const MiddleServerSetting& screen) {
    if (!window) return -1;
    PMPrintSession session = record->session;
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    CFDictionarySetValue(user, "NameServerOpen", CFSTR("True"));
    PDECoreSaveUserPListArgument(session, user);

    auto list = std::make_unique<MSControlList>();
    if (OSStatus built = MSBuildScreen(window, screen, list.get()); built != kPDENoErr) return built;
    MSSetControlValueDefault(list.get());
    PDEControlData* box = PDEDialogRecordFor(record, kPublicBox);
    Boolean publicUser = PublicUser(record);
    MSControlValueLoadData(list.get(), session, CreateUserPListDictionaryArgument(session), &publicUser);
    if (box && box->enabled && (box->currentValue != 0) != (publicUser != 0)) {
        box->currentValue = publicUser ? 1 : 0;
        PDEControlDataUpdateControl(box);
    }
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    CFMutableDictionaryRef ticket = TicketPPD(session);
    if (model && ticket) {
        MSControlValueSaveData(*list, session, model);
        CFDictionaryMapToDictionary(model, ticket);
    }
    MSChangeControlGrayout(list.get(), PublicUser(record));
    StateOf(record).list = std::move(list);
    return kPDENoErr;
}

// The form without a device screen: the templates hidden, the box on and
// disabled, the caution icon and the connect text shown, the user's
// "NameServer..." keys removed from the per-user file.
void ShowNoScreenForm(PDEDialogRecord* record, WindowRef window) {
    PMPrintSession session = record->session;
    MSMaskControls masks;
    MyMaskControlInit(window, &masks);
    MyMaskControlAllHidden(masks);
    if (PDEControlData* box = PDEDialogRecordFor(record, kPublicBox); box && box->control) {
        box->currentValue = 1;
        PDEControlDataUpdateControl(box);
        DisableControl(box->control);
    }
    if (ControlRef icon = PDEFindPaneControl(window, kCautionIcon); icon && !UIControlOwnVisible(icon)) {
        PDECoreSetIconSystemArgument(icon, FourCC("caut"));
        ShowControl(icon);
    }
    if (ControlRef text = PDEFindPaneControl(window, kConnectText); text && !UIControlOwnVisible(text)) {
        SetStaticTextCFString(text, Localized("NameServer2M_ConnectAlert"), false);
        ShowControl(text);
    }
    MSControlValueClearData(session, CreateUserPListDictionaryArgument(session));
    StateOf(record).noScreen = true;
}

// Open, steps 3 and 4: with a renewal flag in the administrator file, the
// screen taken (asked, fetched, stored as OutputNameServer2MScreen says) is
// built; a building error refuses the opening.  Without a flag, or with a
// flag but no screen to take, the form without a device screen: so a Print
// that needs this dialog still shows it instead of being cancelled silently.
OSStatus NameServer2MBuilt(PDEDialogRecord* record, WindowRef window) {
    SInt32 flag = 0;
    if (LoadCustomDevGateFlag(record->session, &flag)) {
        if (std::unique_ptr<MiddleServerSetting> screen = NameServer2MTakeScreen(record->session, flag))
            return MSDialogOpen(record, window, *screen);
    }
    ShowNoScreenForm(record, window);
    return kPDENoErr;
}

// After every update: the form without a screen keeps its box on and
// disabled (the passes enable the table's controls, a reset turns the box
// off); a built screen is greyed while the box is on.
void NameServer2MRefresh(PDEDialogRecord* record, WindowRef) {
    NameServer2MState& state = StateOf(record);
    PDEControlData* box = PDEDialogRecordFor(record, kPublicBox);
    if (state.noScreen) {
        if (box && box->control) {
            box->currentValue = 1;
            PDEControlDataUpdateControl(box);
            DisableControl(box->control);
        }
        return;
    }
    if (state.list) MSChangeControlGrayout(state.list.get(), PublicUser(record));
}

// The records from their controls; with a stored flag and the box off the
// device screen's entries are checked (the alert names the first that
// fails, and the form stays open).
Boolean NameServer2MCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    NameServer2MState& state = StateOf(record);
    if (!HasSavedFlag(record->session) || PublicUser(record) || !state.list) return true;
    return MSItemValueChecAlertk(*state.list, record->session) == kPDENoErr;
}

// What an accepted OK writes: the box and, with a stored flag, the device
// screen's keys into the per-user file (written at once, not stamped) and
// into the model dictionary, whose strings go into the ticket.
OSStatus NameServer2MCommitOK(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    PDECoreContext* core = PDECoreGetContextArgument(session);
    const bool saved = HasSavedFlag(session);
    const MSControlList* list = StateOf(record).list.get();
    if (core) {
        CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
        NameServer2MSaveData(record, user, kPDETargetUserPList, nullptr);
        if (saved && list) MSControlValueSaveData(*list, session, user);
        // A write that fails is said on the diagnostics; the frame's save of
        // the same file right after OK tells the user.
        if (CFStringRef path = CreateUserPListPathString(core->modelKey, core->printerID))
            WriteDictionaryToPlistFile(user, path);
    }
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    CFMutableDictionaryRef ticket = TicketPPD(session);
    if (model && ticket) {
        NameServer2MSaveData(record, model, kPDETargetModelDictionary, nullptr);
        if (saved && list) MSControlValueSaveData(*list, session, model);
        CFDictionaryMapToDictionary(model, ticket);
    }
    return kPDENoErr;
}

// Close: the device screen's list goes (its controls go with the window).
void NameServer2MClosed(PDEDialogRecord* record) {
    NameServer2MState& state = StateOf(record);
    state.list.reset();
    state.noScreen = false;
}

// One row while the intermediate server is on: the public user, valued by
// the PPD text of the model dictionary's choice.  The device screen's
// entries are not summarised.
OSStatus NameServer2MGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values, SInt32 mode) {
    PMPrintSession session = record->session;
    if (!IsNameServerEnableArgument(session)) return -1;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    CFStringRef choice = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(session), "NameServerPublic"));
    if (!ppd || !choice) return kPDENoErr;
    CFStringRef text = PDECustomGetPPDAliasItem(CFSTR("NameServerPublic"), choice, ppd);
    if (!text || CFStringGetLength(text) == 0) return kPDENoErr;
    CFStringRef title = MyCopyCFStringWithIndent(Localized("NameServer2M_PublicUser"), mode == 0 ? 4 : 0, false);
    CFStringRef value = Localized(CFStringUTF8(text).c_str());
    if (!title || !value) return kPDENoErr;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
    return kPDENoErr;
}

const PDEDialogForm kNameServer2MForm = {
    .groupName = "NameServer",
    .table = PDEControlTable(kNameServer2MRows),
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .titleKey = "NameServer2M_Title",
    .savedBy = PDEDialogSavedBy::never,
    .refresh = NameServer2MRefresh,
    .getControlValues = PDEDialogReadControls,
    .checkOK = NameServer2MCheckOK,
    .commitOK = NameServer2MCommitOK,
    .saveData = NameServer2MSaveData,
    .loadData = NameServer2MLoadData,
    .getSummary = NameServer2MGetSummary,
    .opened = NameServer2MOpened,
    .built = NameServer2MBuilt,
    .closed = NameServer2MClosed,
};

}  // namespace

const DialogVTable* NameServer2MDlgQueryInterface() { return PDEDialogShapeVTable<kNameServer2MForm>(); }
