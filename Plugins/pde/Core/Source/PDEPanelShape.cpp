#include "PDEPanelShape.h"

#include "CF/Bundle.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

namespace {

template <typename F>
void ForEachRecord(PDEPanelData* record, F&& f) {
    if (record && record->form)
        ControlTableForEachRecord(record->form->table, record->form->rowCount, record, std::forward<F>(f));
}

bool IsChoiceKind(OSType kind) {
    return kind == kControlKindCheckBox || kind == kControlKindPopupButton || kind == FourCC("rgrp");
}

ppd_file_t* PPD(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    return ppd;
}

}  // namespace

PDEControlData* PDEPanelDataFor(PDEPanelData* record, SInt32 controlID) {
    const ControlTableEntry* row = record ? PDEPanelRowFor(record->form, controlID) : nullptr;
    return row && row->recordOffset >= 0 ? ControlTableEntryGetRecord(row, record) : nullptr;
}

const ControlTableEntry* PDEPanelRowFor(const PDEPanelForm* form, SInt32 controlID) {
    return form ? ControlTableFindRow(form->table, form->rowCount, controlID) : nullptr;
}

void PDEPanelInitRecords(PDEPanelData* record, const PDEPanelForm* form, PMPrintSession session) {
    record->form = form;
    record->session = session;
    CFDictionaryRef pane =
        CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
    CFDictionaryRef main = CFAsDictionary(CFDictionaryGetValue(pane, "Main"));
    ppd_file_t* ppd = PPD(session);
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        PDEControlDataInitialize(data, row.kind, row.key, ppd,
                                 row.key ? CFAsDictionary(CFDictionaryGetValue(main, CFStringUTF8(row.key))) : nullptr);
    });
}

void PDEPanelFinalizeRecords(PDEPanelData* record) {
    ForEachRecord(record, [](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataDisposeHandlers(data);
        PDEControlDataFinalize(data);
    });
}

OSStatus PDEPanelEmbed(PDEPanelData* record, ControlRef paneArea, PDEControlChangedProc changed, void* userData) {
    if (!record) return kPDEParamErr;
    record->paneArea = paneArea;
    const PDEPanelForm* form = record->form;
    OSStatus err = EmbedControlsFromNib(CFSTR(form->nibName), CFSTR(form->windowName), paneArea);
    if (err) return err;
    WindowRef window = GetControlOwner(paneArea);
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        ControlID id{gPDEPaneCode, row.controlID};
        ControlRef control = nullptr;
        if (GetControlByID(window, &id, &control) != 0 || !control) return;
        PDEControlDataInstallHandlers(data, control, changed, userData);
        if (row.kind == kControlKindPopupButton || row.kind == kControlKindCheckBox)
            PDECustomSetPPDItemsForControlArgument(row.key, row.kind, control, data->option, record->session);
        MySetPdeControlInvisible(data);
    });
    return kPDENoErr;
}

void PDEPanelWriteControls(PDEPanelData* record) {
    ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
}

void PDEPanelReadControls(PDEPanelData* record) {
    ForEachRecord(record, [](const ControlTableEntry&, PDEControlData* data) {
        if (data->control) PDEControlDataUpdateSetting(data);
    });
}

OSStatus PDEPanelLoadData(PDEPanelData* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    if (!record) return kPDENoErr;
    if (target == kPDETargetModelDictionary) {
        ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
            if (!row.key) return;
            CFStringRef value = CFAsString(CFDictionaryGetValue(dict, CFStringUTF8(row.key)));
            if (!value || CFStringGetLength(value) == 0)
                PDEControlDataSetDefaultSetting(data);
            else
                PDEControlDataSetPPDValueString(data, value);
        });
    }
    if (PDECoreIsEmbededArgument(record->session)) PDEPanelWriteControls(record);
    return kPDENoErr;
}

OSStatus PDEPanelSaveData(PDEPanelData* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean open) {
    if (!record) return kPDENoErr;
    if (open) PDEPanelReadControls(record);
    if (target != kPDETargetModelDictionary || !dict) return kPDENoErr;
    const PDEPanelForm* form = record->form;
    for (SInt32 i = 0; i < form->rowCount; ++i)
        if (form->table[i].key) CFDictionaryRemoveValue(dict, CFStringUTF8(form->table[i].key));
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        if (!row.key || !data->enabled) return;
        if (CFStringRef value = PDEControlDataGetPPDValueString(data))
            CFDictionarySetValue(dict, CFStringUTF8(row.key), CFStringCreateCopy(value));
    });
    return kPDENoErr;
}

void PDEPanelReset(PDEPanelData* record) {
    ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
}

void PDEPanelRereadSettings(PDEPanelData* record) {
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        if (!row.key || !data->enabled || !IsChoiceKind(row.kind)) return;
        CFStringRef value;
        if (PDECustomGetJobTicketPPDDict(record->session, row.key, &value) == 0 && value &&
            CFStringGetLength(value) > 0)
            PDEControlDataSetPPDValueString(data, value);
    });
}

void PDEPanelAppendSummary(PDEPanelData* record, const ControlTableEntry& row, const CFMutableArrayRef& titles,
                           const CFMutableArrayRef& values) {
    const PDEPanelForm* form = record->form;
    for (SInt32 i = 0; i < form->summaryCount; ++i) {
        if (form->summary[i].controlID != row.controlID) continue;
        CFStringRef title = CFBundleCopyLocalizedString(PDECoreGetBundle(), form->summary[i].titleKey, "Localizable");
        CFStringRef setting;
        CFStringRef value;
        if (row.key && PDECustomGetJobTicketPPDDict(record->session, row.key, &setting) == 0 && setting)
            if (CFStringRef alias = PDECustomGetPPDAliasItem(row.key, setting, PPD(record->session)))
                value = CFBundleCopyLocalizedString(PDECoreGetBundle(), CFStringUTF8(alias), "Localizable");
        if (title && value) {
            CFArrayAppendValue(titles, title);
            CFArrayAppendValue(values, value);
        }
        return;
    }
}

OSStatus PDEPanelGetTitle(PDEPanelData* record, CFStringRef* title) {
    if (!record || !title) return kPDEParamErr;
    *title = CFBundleCopyLocalizedString(PDECoreGetBundle(), record->form->titleKey, "Localizable");
    return kPDENoErr;
}
