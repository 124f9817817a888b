// The administrator forms "1M" (the print-time prompts) and "3M" (also the
// custom encryption key).  Their values live in the administrator file, not
// the per-user file: every form starts from that file, every Sync carries
// it into the job (LoadData reads it and writes it into the dictionary,
// with "Administrator"), and OK writes it only for a user who may.  For
// everyone else the settings are shown disabled.  Forms of the shared
// dialog shape; the settings as values are OutputAdminSettings'.
#include "CF/Bundle.h"
#include "OutputAdminSettings.h"
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"

namespace {

constexpr OSType kStaticText = FourCC("stxt");
constexpr OSType kEditText = FourCC("eutx");
constexpr OSType kCheckBox = FourCC("cbox");
constexpr OSType kGroupBox = FourCC("grpb");
constexpr OSType kIcon = FourCC("icon");

enum : SInt32 {
    kPopupNote = 12002,
    kPopupAuthentication = 12003,
    kPopupAccountTrack = 12004,
    kCustomEnable = 12012,
    kCustomKey = 12013,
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

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

OutputAdminForm FormOf(const PDEDialogRecord* record) {
    return record->form->table.find(kCustomKey) ? OutputAdminForm::Admin3M : OutputAdminForm::Admin1M;
}

bool Writable(PMPrintSession session) {
    PDECoreContext* core = PDECoreGetContextArgument(session);
    return core && IsAdminPListWritable(core->modelKey, core->printerID);
}

// The settings the records hold (current) or start from (defaults); a
// setting without an enabled record is empty.
OutputAdminSettings SettingsOf(PDEDialogRecord* record, bool defaults) {
    OutputAdminSettings settings;
    auto box = [&](SInt32 id, std::optional<bool>& out) {
        PDEControlData* data = PDEDialogRecordFor(record, id);
        if (data && data->enabled) out = (defaults ? data->defaultValue : data->currentValue) != 0;
    };
    box(kPopupAuthentication, settings.popupAuthentication);
    box(kPopupAccountTrack, settings.popupAccountTrack);
    box(kCustomEnable, settings.customKeyEnabled);
    PDEControlData* key = PDEDialogRecordFor(record, kCustomKey);
    if (key && key->enabled) {
        CFStringRef text = defaults ? key->defaultText : CFStringRef(key->currentText);
        settings.customKey = text ? CFStringUTF8(text) : std::string();
    }
    return settings;
}

void SetRecords(PDEDialogRecord* record, const OutputAdminSettings& settings) {
    auto box = [&](SInt32 id, const std::optional<bool>& on) {
        if (PDEControlData* data = PDEDialogRecordFor(record, id); data && on) data->currentValue = *on ? 1 : 0;
    };
    box(kPopupAuthentication, settings.popupAuthentication);
    box(kPopupAccountTrack, settings.popupAccountTrack);
    box(kCustomEnable, settings.customKeyEnabled);
    if (PDEControlData* key = PDEDialogRecordFor(record, kCustomKey); key && settings.customKey)
        key->currentText = CFStringCreateMutableCopy(CFSTR(*settings.customKey));
}

// The administrator file into the records; a missing or empty file leaves
// them as they are.
void ReadAdminFile(PDEDialogRecord* record) {
    const OutputAdminSettings read =
        OutputAdminRead(CreateAdminPListDictionaryArgument(record->session), SettingsOf(record, false),
                        SettingsOf(record, true), OutputAdminSessionCodec(record->session));
    SetRecords(record, read);
}

OSStatus AdminSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict || target == kPDETargetUserPList) return kPDENoErr;
    const OutputAdminSettings settings = SettingsOf(record, false);
    const CFTypeRef before = CFDictionaryGetValue(dict, "CustomAESKeyInfo");
    const bool stored = OutputAdminWrite(settings, FormOf(record), dict, target, Writable(record->session),
                                         OutputAdminSessionCodec(record->session));
    if (stored) return kPDENoErr;
    if (refused) *refused = true;
    // The key the encoder refused: what the dictionary held stays; an empty
    // key that was never stored loses nothing.
    return PDEDialogKeepRefused(dict, "CustomAESKeyInfo", before, CFSTR(settings.customKey.value_or("")))
               ? kPDEDialogValueNotStored
               : kPDENoErr;
}

// Every Sync but the per-user one: the administrator's current settings
// into the dictionary, and so into the job.
OSStatus AdminLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record || target == kPDETargetUserPList) return kPDENoErr;
    ReadAdminFile(record);
    return AdminSaveData(record, dict, target, nullptr);
}

void AdminRefresh(PDEDialogRecord* record, WindowRef) {
    if (!Writable(record->session)) {
        if (FormOf(record) == OutputAdminForm::Admin3M)
            OutputDisableRecords(record, {kPopupNote, kPopupAuthentication, kPopupAccountTrack, kCustomEnable, kCustomKey});
        else
            OutputDisableRecords(record, {kPopupAuthentication, kPopupAccountTrack});
    }
    // The box off discards a typed key.
    PDEControlData* enable = PDEDialogRecordFor(record, kCustomEnable);
    PDEControlData* key = PDEDialogRecordFor(record, kCustomKey);
    if (enable && key && enable->currentValue == 0) {
        key->currentText = CFStringCreateMutableCopy(key->defaultText ? key->defaultText : CFSTR(""));
        PDEControlDataUpdateControl(key);
    }
}

OSStatus AdminChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    if (data == PDEDialogRecordFor(record, kCustomEnable)) {
        PDECustomSetJobTicketWithCheckboxArgument(CFSTR("CustomAESEnable"), data->control, data->option,
                                                  record->session);
        PDEControlData* key = PDEDialogRecordFor(record, kCustomKey);
        if (key && key->control && window) SetKeyboardFocus(window, key->control, kControlFocusNextPart);
    }
    PDEControlDataUpdateSetting(data);
    return PDEDialogUpdate(record, window ? window : record->window);
}

Boolean AdminCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    if (!PDEDialogFlag(record, kCustomEnable)) return true;
    PDEControlData* key = PDEDialogRecordFor(record, kCustomKey);
    return !key || PDEDialogCheckText(record, *key, "Admin3M_CustomAESKey");
}

// The administrator file (only for a user who may write it), then the
// model dictionary and the ticket.  A failed save of the file is told; the
// settings still serve this job.
OSStatus AdminCommitOK(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    PDECoreContext* core = PDECoreGetContextArgument(session);
    if (core && Writable(session)) {
        CFMutableDictionaryRef file = CreateAdminPListDictionaryArgument(session);
        Boolean refused = false;
        AdminSaveData(record, file, kPDETargetAdminPList, &refused);
        if (refused) {
            // The key cannot be enciphered: nothing is written.
            PDEDialogShowRefusal(record);
            return kPDEParamErr;
        }
        const OSStatus saved =
            PDECoreSavePList(file, CreateAdminPListPathString(core->modelKey, core->printerID), kPDEAdminPListMode);
        if (saved != kPDENoErr) {
            CFBundleRef bundle = PDECoreGetBundle();
            const char* reason = saved == kPDEPListWritePermErr ? "SettingsNotSavedReadOnly" : "SettingsNotSavedFailed";
            MyShowAlertArgument(kAlertCautionAlert, CFBundleCopyLocalizedString(bundle, "SettingsNotSavedAlert", "Core"),
                                CFBundleCopyLocalizedString(bundle, reason, "Core"), 1, 1, nullptr, nullptr, nullptr,
                                false, session);
        }
    }
    PDEDialogSaveIntoModelAndTicket(record);
    return kPDENoErr;
}

void AdminReset(PDEDialogRecord* record) {
    for (PDEControlData& data : record->records) {
        PDEControlDataSetDefaultSetting(&data);
        PDEControlDataUpdateControl(&data);
        UpdateTicketWithPDEControl(record->session, &data);
    }
}

// The same rows for the pane's summary and the detail views.
OSStatus AdminGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                         SInt32) {
    const bool form3M = FormOf(record) == OutputAdminForm::Admin3M;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(record->session);
    auto row = [&](const char* title, SInt32 indent, const CFStringRef& value) {
        CFStringRef text = MyCopyCFStringWithIndent(Localized(title), indent, false);
        if (!text || !value) return;
        CFArrayAppendValue(titles, text);
        CFArrayAppendValue(values, value);
    };
    auto onOff = [&](const char* key) {
        return Localized(OutputRuleHoldsIn(OutputRule::SummaryOn, model, key) ? "On" : "Off");
    };
    row("Admin1M_Popup", 0, CFSTR(""));
    row(form3M ? "Admin3M_Authentication" : "Admin1M_Authentication", 4, onOff("PopupAuthentication"));
    row(form3M ? "Admin3M_AccountTrack" : "Admin1M_AccountTrack", 4, onOff("PopupAccountTrack"));
    if (form3M) {
        row("Admin3M_CustomAES", 0, onOff("CustomAESEnable"));
        PDEControlData* key = PDEDialogRecordFor(record, kCustomKey);
        row("Admin3M_CustomAESKey", 4,
            OutputCopyMaskedSummaryValue(key ? CFStringRef(key->currentText) : CFStringRef(), Localized("NoSetting")));
    }
    return kPDENoErr;
}

// The key's label for the shape's alerts (the rows are AdminGetSummary's).
constexpr PDEDialogSummaryRow kAdmin3MLabels[] = {{.titleKey = "Admin3M_CustomAESKey", .controlID = kCustomKey}};

Boolean AdminIsSaved(PDEDialogRecord*) { return true; }
OSStatus AdminShowHelp(PDEDialogRecord*, WindowRef) { return kPDENoErr; }

const PDEDialogForm kAdmin1MForm = {
    .groupName = "Admin",
    .table = PDEControlTable(kAdmin1MRows),
    .rules = cstDefinitionAdmin,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .titleKey = "Admin1M_Title",
    .created = ReadAdminFile,
    .refresh = AdminRefresh,
    .changed = AdminChanged,
    .checkOK = AdminCheckOK,
    .commitOK = AdminCommitOK,
    .saveData = AdminSaveData,
    .loadData = AdminLoadData,
    .reset = AdminReset,
    .getSummary = AdminGetSummary,
    .isSaved = AdminIsSaved,
    .opened = ReadAdminFile,
};

const PDEDialogForm kAdmin3MForm = {
    .groupName = "Admin",
    .table = PDEControlTable(kAdmin3MRows),
    .rules = cstDefinitionAdmin,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .summary = kAdmin3MLabels,
    .titleKey = "Admin3M_Title",
    .created = ReadAdminFile,
    .refresh = AdminRefresh,
    .changed = AdminChanged,
    .checkOK = AdminCheckOK,
    .commitOK = AdminCommitOK,
    .saveData = AdminSaveData,
    .loadData = AdminLoadData,
    .reset = AdminReset,
    .getSummary = AdminGetSummary,
    .isSaved = AdminIsSaved,
    .showHelp = AdminShowHelp,
    .opened = ReadAdminFile,
};

}  // namespace

const DialogVTable* Admin1MDlgQueryInterface() { return PDEDialogShapeVTable<kAdmin1MForm>(); }
const DialogVTable* Admin3MDlgQueryInterface() { return PDEDialogShapeVTable<kAdmin3MForm>(); }
