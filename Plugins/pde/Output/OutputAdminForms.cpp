// The administrator forms' shared hooks: the administrator file as their
// store (read at CreateData, at Open and at every Sync; written at OK only
// for a user who may), the settings disabled for everyone else, the custom
// key and the summary rows.
#include "OutputAdminForms.h"

#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

namespace {

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

// The pop-up's choice keyword at a value (1-based), "" for none.
std::string KeywordAt(PDEControlData* popup, SInt32 value) {
    const SInt32 saved = popup->currentValue;
    popup->currentValue = value;
    CFStringRef keyword = PDEControlDataGetPPDValueString(popup);
    popup->currentValue = saved;
    return keyword ? CFStringUTF8(keyword) : std::string();
}

void SetRecords(PDEDialogRecord* record, const OutputAdminSettings& settings) {
    auto box = [&](SInt32 id, const std::optional<bool>& on) {
        if (PDEControlData* data = PDEDialogRecordFor(record, id); data && on) data->currentValue = *on ? 1 : 0;
    };
    box(kOutputAdminPopupAuthentication, settings.popupAuthentication);
    box(kOutputAdminPopupAccountTrack, settings.popupAccountTrack);
    box(kOutputAdminCustomEnable, settings.customKeyEnabled);
    if (PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey); key && settings.customKey)
        key->currentText = CFStringCreateMutableCopy(CFSTR(*settings.customKey));
    if (PDEControlData* server = PDEDialogRecordFor(record, kOutputAdminNameServer);
        server && settings.nameServerEnable && !settings.nameServerEnable->empty())
        PDEControlDataSetPPDValueString(server, CFSTR(*settings.nameServerEnable));
}

}  // namespace

OutputAdminForm OutputAdminFormOf(const PDEDialogRecord* record) {
    const PDEControlTable& table = record->form->table;
    if (table.find(kOutputAdminNameServer)) return OutputAdminForm::Admin2M;
    return table.find(kOutputAdminCustomKey) ? OutputAdminForm::Admin3M : OutputAdminForm::Admin1M;
}

bool OutputAdminWritable(PMPrintSession session) {
    PDECoreContext* core = PDECoreGetContextArgument(session);
    return core && IsAdminPListWritable(core->modelKey, core->printerID);
}

OutputAdminSettings OutputAdminSettingsOf(PDEDialogRecord* record, bool defaults) {
    OutputAdminSettings settings;
    auto box = [&](SInt32 id, std::optional<bool>& out) {
        PDEControlData* data = PDEDialogRecordFor(record, id);
        if (data && data->enabled) out = (defaults ? data->defaultValue : data->currentValue) != 0;
    };
    box(kOutputAdminPopupAuthentication, settings.popupAuthentication);
    box(kOutputAdminPopupAccountTrack, settings.popupAccountTrack);
    box(kOutputAdminCustomEnable, settings.customKeyEnabled);
    PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey);
    if (key && key->enabled) {
        CFStringRef text = defaults ? key->defaultText : CFStringRef(key->currentText);
        settings.customKey = text ? CFStringUTF8(text) : std::string();
    }
    PDEControlData* server = PDEDialogRecordFor(record, kOutputAdminNameServer);
    if (server && server->enabled)
        settings.nameServerEnable = KeywordAt(server, defaults ? server->defaultValue : server->currentValue);
    return settings;
}

void OutputAdminReadFile(PDEDialogRecord* record) {
    const OutputAdminSettings read = OutputAdminRead(
        CreateAdminPListDictionaryArgument(record->session), OutputAdminSettingsOf(record, false),
        OutputAdminSettingsOf(record, true), OutputAdminSessionCodec(record->session));
    SetRecords(record, read);
}

OSStatus OutputAdminSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                             Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict || target == kPDETargetUserPList) return kPDENoErr;
    const OutputAdminSettings settings = OutputAdminSettingsOf(record, false);
    const CFTypeRef before = CFDictionaryGetValue(dict, "CustomAESKeyInfo");
    const bool stored = OutputAdminWrite(settings, OutputAdminFormOf(record), dict, target,
                                         OutputAdminWritable(record->session), OutputAdminSessionCodec(record->session));
    if (stored) return kPDENoErr;
    if (refused) *refused = true;
    // The key the encoder refused: what the dictionary held stays; an empty
    // key that was never stored loses nothing.
    return PDEDialogKeepRefused(dict, "CustomAESKeyInfo", before, CFSTR(settings.customKey.value_or("")))
               ? kPDEDialogValueNotStored
               : kPDENoErr;
}

OSStatus OutputAdminLoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record || target == kPDETargetUserPList) return kPDENoErr;
    OutputAdminReadFile(record);
    return OutputAdminSaveData(record, dict, target, nullptr);
}

void OutputAdminRefresh(PDEDialogRecord* record, WindowRef) {
    if (!OutputAdminWritable(record->session)) {
        switch (OutputAdminFormOf(record)) {
        case OutputAdminForm::Admin1M:
            OutputDisableRecords(record, {kOutputAdminPopupAuthentication, kOutputAdminPopupAccountTrack});
            break;
        case OutputAdminForm::Admin3M:
            OutputDisableRecords(record, {kOutputAdminPopupNote, kOutputAdminPopupAuthentication,
                                          kOutputAdminPopupAccountTrack, kOutputAdminCustomEnable,
                                          kOutputAdminCustomKey});
            break;
        case OutputAdminForm::Admin2M:
            OutputDisableRecords(record, {kOutputAdminPopupNote, kOutputAdminPopupAuthentication,
                                          kOutputAdminPopupAccountTrack, kOutputAdminNameServerLabel,
                                          kOutputAdminNameServer, kOutputAdminCustomEnable, kOutputAdminCustomKey});
            break;
        }
    }
    // The box off discards a typed key.
    PDEControlData* enable = PDEDialogRecordFor(record, kOutputAdminCustomEnable);
    PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey);
    if (enable && key && enable->currentValue == 0) {
        key->currentText = CFStringCreateMutableCopy(key->defaultText ? key->defaultText : CFSTR(""));
        PDEControlDataUpdateControl(key);
    }
}

OSStatus OutputAdminChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    if (data == PDEDialogRecordFor(record, kOutputAdminCustomEnable)) {
        PDECustomSetJobTicketWithCheckboxArgument(CFSTR("CustomAESEnable"), data->control, data->option,
                                                  record->session);
        PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey);
        if (key && key->control && window) SetKeyboardFocus(window, key->control, kControlFocusNextPart);
    }
    PDEControlDataUpdateSetting(data);
    return PDEDialogUpdate(record, window ? window : record->window);
}

Boolean OutputAdminCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    if (!PDEDialogFlag(record, kOutputAdminCustomEnable)) return true;
    PDEControlData* key = PDEDialogRecordFor(record, kOutputAdminCustomKey);
    const char* label =
        OutputAdminFormOf(record) == OutputAdminForm::Admin2M ? "Admin2M_CustomAESKey" : "Admin3M_CustomAESKey";
    return !key || PDEDialogCheckText(record, *key, label);
}

void OutputAdminSaveFile(PDEDialogRecord* record) {
    PMPrintSession session = record->session;
    PDECoreContext* core = PDECoreGetContextArgument(session);
    if (!core || !OutputAdminWritable(session)) return;
    CFMutableDictionaryRef file = CreateAdminPListDictionaryArgument(session);
    OutputAdminSaveData(record, file, kPDETargetAdminPList, nullptr);
    const OSStatus saved =
        PDECoreSavePList(file, CreateAdminPListPathString(core->modelKey, core->printerID), kPDEAdminPListMode);
    if (saved == kPDENoErr) return;
    CFBundleRef bundle = PDECoreGetBundle();
    const char* reason = saved == kPDEPListWritePermErr ? "SettingsNotSavedReadOnly" : "SettingsNotSavedFailed";
    MyShowAlertArgument(kAlertCautionAlert, CFBundleCopyLocalizedString(bundle, "SettingsNotSavedAlert", "Core"),
                        CFBundleCopyLocalizedString(bundle, reason, "Core"), 1, 1, nullptr, nullptr, nullptr, false,
                        session);
}

// What OK writes after the shape's trial encode: the administrator file
// (only for a user who may write it), then the model dictionary, whose
// strings the shape copies into the ticket.  A failed save of the file is
// told; the settings still serve this job.
void OutputAdminWriteThrough(PDEDialogRecord* record, const CFMutableDictionaryRef& model) {
    OutputAdminSaveFile(record);
    OutputAdminSaveData(record, model, kPDETargetModelDictionary, nullptr);
}

OSStatus OutputAdminGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                               const CFMutableArrayRef& values, SInt32) {
    const OutputAdminForm form = OutputAdminFormOf(record);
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
    auto key = [&](const char* title) {
        PDEControlData* data = PDEDialogRecordFor(record, kOutputAdminCustomKey);
        row(title, 4,
            OutputCopyMaskedSummaryValue(data ? CFStringRef(data->currentText) : CFStringRef(), Localized("NoSetting")));
    };
    row("Admin1M_Popup", 0, CFSTR(""));
    switch (form) {
    case OutputAdminForm::Admin1M:
        row("Admin1M_Authentication", 4, onOff("PopupAuthentication"));
        row("Admin1M_AccountTrack", 4, onOff("PopupAccountTrack"));
        break;
    case OutputAdminForm::Admin3M:
        row("Admin3M_Authentication", 4, onOff("PopupAuthentication"));
        row("Admin3M_AccountTrack", 4, onOff("PopupAccountTrack"));
        row("Admin3M_CustomAES", 0, onOff("CustomAESEnable"));
        key("Admin3M_CustomAESKey");
        break;
    case OutputAdminForm::Admin2M:
        row("Admin2M_Authentication", 4, onOff("PopupAuthentication"));
        row("Admin2M_AccountTrack", 4, onOff("PopupAccountTrack"));
        row("Admin2M_IntermediateServer", 0, onOff("NameServerEnable"));
        row("Admin2M_CustomAES", 0, onOff("CustomAESEnable"));
        key("Admin2M_CustomAESKey");
        break;
    }
    return kPDENoErr;
}

Boolean OutputAdminIsSaved(PDEDialogRecord*) { return true; }
