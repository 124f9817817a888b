#include "PDEDialogShape.h"

#include "CF/Bundle.h"
#include "PDEConstraintPPD.h"
#include "PDEConstraintPasses.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"
#include "PDEValueEncoding.h"

#include <new>

namespace {

template <typename F>
void ForEachRecord(PDEDialogRecord* record, F&& f) {
    ControlTableForEachRecord(record->form->table, record->form->rowCount, record, std::forward<F>(f));
}

CFStringRef Localized(const char* key) { return CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable"); }

}  // namespace

PDEControlData* PDEDialogRecordFor(PDEDialogRecord* record, SInt32 controlID) {
    if (!record || !record->form) return nullptr;
    const ControlTableEntry* row = PDEDialogRowFor(record->form, controlID);
    return row && row->recordOffset >= 0 ? ControlTableEntryGetRecord(row, record) : nullptr;
}

ControlRef PDEDialogFindControl(WindowRef window, SInt32 controlID) {
    ControlID id{gPDEPaneCode, controlID};
    ControlRef control = nullptr;
    if (!window || GetControlByID(window, &id, &control) != 0) return nullptr;
    return control;
}

const ControlTableEntry* PDEDialogRowFor(const PDEDialogForm* form, SInt32 controlID) {
    return form ? ControlTableFindRow(form->table, form->rowCount, controlID) : nullptr;
}

CFDictionaryRef PDEDialogCopyGroupDictionary(PMPrintSession session, const char* groupName) {
    CFDictionaryRef pane =
        CFAsDictionary(MyEntryPListCreateCustomDictionaryArgument(PDECoreGetPPDProductNameArgument(session), session));
    return CFAsDictionary(CFDictionaryGetValue(pane, groupName));
}

OSStatus PDEDialogCreateData(const PDEDialogForm* form, PDEDialogData* out, PMPrintSession session) {
    if (!out) return kPDEParamErr;
    *out = nullptr;
    auto* record = new (std::nothrow) PDEDialogRecord;
    if (!record) return kPDENoErr;  // the form then runs without data
    record->session = session;
    record->form = form;
    CFDictionaryRef group = PDEDialogCopyGroupDictionary(session, form->groupName);
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        PDEControlDataInitialize(data, row.kind, row.key, ppd,
                                 row.key ? CFAsDictionary(CFDictionaryGetValue(group, CFStringUTF8(row.key))) : nullptr);
    });
    record->confirmed = false;
    ForEachRecord(record, [](const ControlTableEntry&, PDEControlData* data) { PDEControlDataSetDefaultSetting(data); });
    PDEDialogLoadPlist(record, true);
    *out = record;
    return kPDENoErr;
}

OSStatus PDEDialogDeleteData(PDEDialogRecord* record) {
    if (!record) return kPDENoErr;
    ForEachRecord(record, [](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataDisposeHandlers(data);
        PDEControlDataFinalize(data);
    });
    delete record;
    return kPDENoErr;
}

void PDEDialogLoadPlist(PDEDialogRecord* record, Boolean withUser) {
    if (!record) return;
    const PDEDialogForm* form = record->form;
    CFDictionaryRef group = PDEDialogCopyGroupDictionary(record->session, form->groupName);
    CFMutableDictionaryRef user = withUser ? CreateUserPListDictionaryArgument(record->session) : nullptr;
    const std::pair<SInt32, const char*> flags[2] = {{form->saveBoxID, form->saveFlagKey},
                                                      {form->noShowBoxID, form->noShowFlagKey}};
    for (const auto& [id, key] : flags) {
        PDEControlData* box = id ? PDEDialogRecordFor(record, id) : nullptr;
        if (!box || !key) continue;
        box->currentValue = 0;
        CFStringRef name = CFSTR(key);
        if (withUser && PDEControlDataLoadUserBoolean(box, user, name)) continue;
        PDEControlDataLoadDefaultBoolean(box, group, name);
    }
}

void PDEDialogSetControlValues(PDEDialogRecord* record) {
    if (!record) return;
    ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
}

void PDEDialogKeepOpeningState(PDEDialogRecord* record) {
    if (!record) return;
    ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
        auto& saved = record->opening[size_t(data - record->records.data())];
        saved.value = data->currentValue;
        saved.text = data->currentText ? CFStringCreateCopy(data->currentText) : CFStringRef();
    });
    record->openingKept = true;
}

OSStatus PDEDialogOpen(PDEDialogRecord* record, WindowRef window, PDEControlChangedProc changed,
                       void (*setControlValues)(PDEDialogRecord*)) {
    if (!record || !window || !PDECoreGetContextArgument(record->session)) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    SInt32 slot = PDECoreGetContextIndexArgument(record->session);
    if (form->copies && slot >= 0 && slot < kPDEMaxContexts) form->copies->made[size_t(slot)] = false;
    record->window = window;
    for (SInt32 i = 0; i < form->rowCount; ++i) {
        const ControlTableEntry& row = form->table[i];
        ControlRef control = PDEDialogFindControl(window, row.controlID);
        if (!control || row.recordOffset < 0) continue;
        PDEControlData* data = ControlTableEntryGetRecord(&row, record);
        PDEControlDataInstallHandlers(data, control, changed, record);
        MySetPdeControlInvisible(data);
    }
    PDEDialogLoadPlist(record, true);
    (setControlValues ? setControlValues : PDEDialogSetControlValues)(record);
    PDEDialogKeepOpeningState(record);
    return PDEDialogUpdate(record, window);
}

OSStatus PDEDialogClose(PDEDialogRecord* record) {
    if (!record) return kPDENoErr;
    ForEachRecord(record, [](const ControlTableEntry&, PDEControlData* data) { PDEControlDataDisposeHandlers(data); });
    record->window = nullptr;
    return kPDENoErr;
}

OSStatus PDEDialogUpdate(PDEDialogRecord* record, WindowRef window) {
    if (!record || !window) return kPDENoErr;
    PMPrintSession session = record->session;
    if (!PDECoreGetContextArgument(session)) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    SInt32 slot = PDECoreGetContextIndexArgument(session);
    if (!form->copies || slot < 0 || slot >= kPDEMaxContexts) return kPDENoErr;
    std::vector<ControlTableEntry>& copy = form->copies->rows[size_t(slot)];
    if (!form->copies->made[size_t(slot)]) {
        copy = ControlTableCopyWithOptions(form->table, form->rowCount, record);
        form->copies->made[size_t(slot)] = true;
    }
    const SInt32 rows = SInt32(copy.size());
    UpdateUIConstraintsSOLIDArgument(copy.data(), rows, form->rules, form->keys, form->keyCount, window, session);
    if (PDECoreGetCSTHelpTablePtrArgument(session))
        UpdateUIConstraintsPLISTArgument(copy.data(), rows, form->keys, form->keyCount, window, session);
    SInt32 count = 0;
    const ppd_const_t* list = form->ppdConstraints ? form->ppdConstraints(session, &count) : nullptr;
    if (list && count > 0)
        UpdateUIConstraintsPPDArgument(copy.data(), rows, list, count, form->keys, form->keyCount, window, session);
    if (form->refresh) form->refresh(record, window);
    return kPDENoErr;
}

OSStatus PDEDialogOnReset(PDEDialogRecord* record, WindowRef window, void (*setControlValues)(PDEDialogRecord*)) {
    if (!record) return kPDENoErr;
    ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
    PDEDialogLoadPlist(record, false);
    if (window) {
        (setControlValues ? setControlValues : PDEDialogSetControlValues)(record);
        PDEDialogUpdate(record, window);
    }
    return kPDENoErr;
}

Boolean PDEDialogFlag(PDEDialogRecord* record, SInt32 boxID) {
    PDEControlData* box = PDEDialogRecordFor(record, boxID);
    return box && box->currentValue != 0;
}

OSStatus PDEDialogSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    for (SInt32 i = 0; i < form->rowCount; ++i)
        if (form->table[i].key) CFDictionaryRemoveValue(dict, CFStringUTF8(form->table[i].key));
    if (target == kPDETargetUserPList && form->saveBoxID && !PDEDialogFlag(record, form->saveBoxID))
        return kPDENoErr;
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        if (!row.key || !data->enabled) return;
        CFStringRef value = PDEControlDataGetPPDValueString(data);
        if (!value) return;
        const Boolean editText = data->kind == kControlKindEditUnicodeText;
        Boolean failed = false;
        if (form->writeValue)
            form->writeValue(dict, target, row.key, value, editText, record->session, &failed);
        else
            CFDictionarySetValue(dict, CFStringUTF8(row.key), CFStringCreateCopy(value));
        if (failed && refused) *refused = true;
    });
    return kPDENoErr;
}

OSStatus PDEDialogLoadData(PDEDialogRecord* record, WindowRef window, const CFMutableDictionaryRef& dict) {
    if (!record) return kPDENoErr;
    if (window && record->openingKept) {
        // The Cancel restore: the values the dialog opened with, exactly.
        ForEachRecord(record, [&](const ControlTableEntry&, PDEControlData* data) {
            const auto& saved = record->opening[size_t(data - record->records.data())];
            data->currentValue = saved.value;
            if (data->kind == kControlKindEditUnicodeText)
                data->currentText = CFStringCreateMutableCopy(saved.text ? saved.text : CFSTR(""));
        });
        record->openingKept = false;
        PDEDialogLoadPlist(record, true);
        return kPDENoErr;
    }
    ForEachRecord(record, [&](const ControlTableEntry& row, PDEControlData* data) {
        if (!row.key || !data->enabled) return;
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, CFStringUTF8(row.key)));
        if (!value || CFStringGetLength(value) == 0) return;
        if (data->kind == kControlKindEditUnicodeText)
            PDEControlDataSetPPDValueString(
                data, MyCFStringCreateCopyWithDecodeArgument(row.key, value, nullptr, record->session));
        else
            PDEControlDataSetPPDValueString(data, value);
    });
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

OSStatus PDEDialogGetTitle(PDEDialogRecord* record, CFStringRef* title) {
    if (!title) return kPDEParamErr;
    if (!record || !record->form->titleKey) return kPDERefused;
    *title = Localized(record->form->titleKey);
    return kPDENoErr;
}

OSStatus PDEDialogGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                             const CFMutableArrayRef& values, SInt32 mode) {
    if (!record || !titles || !values) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    for (SInt32 i = 0; i < form->summaryCount; ++i) {
        const PDEDialogSummaryRow& row = form->summary[i];
        CFStringRef title = MyCopyCFStringWithIndent(Localized(row.titleKey), mode == 0 ? 4 : 0, false);
        PDEControlData* data = PDEDialogRecordFor(record, row.controlID);
        CFStringRef value;
        if (data) {
            CFStringRef text = PDEControlDataGetPPDAliasString(data);
            if (!text || CFStringGetLength(text) == 0)
                value = Localized("NoSetting");
            else if (row.masked)
                value = CFSTR(std::string(size_t(CFStringGetLength(text)), '*'));
            else
                value = CFStringCreateCopy(text);
        }
        if (title && value) {
            CFArrayAppendValue(titles, title);
            CFArrayAppendValue(values, value);
        }
    }
    return kPDENoErr;
}

Boolean PDEDialogIsSaved(PDEDialogRecord* record) {
    if (!record) return false;
    const PDEDialogForm* form = record->form;
    return PDEDialogFlag(record, form->saveBoxID) && PDEDialogFlag(record, form->noShowBoxID);
}

Boolean PDEDialogCheckText(PDEDialogRecord* record, const PDEControlData& check, const char* labelKey) {
    return PDEControlDataCheckTextAndShowAlertArgument(&check, Localized(labelKey), 0, 0, record->session);
}

OSStatus PDEDialogCommitOK(PDEDialogRecord* record) {
    if (!record) return kPDENoErr;
    PMPrintSession session = record->session;
    const PDEDialogForm* form = record->form;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    PMTicketRef settings = 0;
    CFMutableDictionaryRef ticketPPD;
    if (GetTicket(session, kPMPrintSettingsTicketKey, &settings) == kPDENoErr && settings)
        PMTicketGetPPDDict(settings, &ticketPPD);
    // Encode first: a value the encoder refuses stops OK before anything is
    // written, instead of being stored as an empty text.
    CFMutableDictionaryRef trial = CFDictionaryCreateMutable();
    Boolean refused = false;
    auto save = form->saveData ? form->saveData : PDEDialogSaveData;
    save(record, trial, kPDETargetModelDictionary, &refused);
    if (refused) {
        MyShowAlertArgument(kAlertCautionAlert,
                            CFBundleCopyLocalizedString(PDECoreGetBundle(), "ValueNotStorableAlert", "Core"), nullptr,
                            1, 1, nullptr, nullptr, nullptr, false, session);
        return kPDEParamErr;
    }
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (user) {
        if (form->saveFlagKey)
            CFDictionarySetValue(user, form->saveFlagKey, CFBooleanCreate(PDEDialogFlag(record, form->saveBoxID)));
        if (form->noShowFlagKey)
            CFDictionarySetValue(user, form->noShowFlagKey, CFBooleanCreate(PDEDialogFlag(record, form->noShowBoxID)));
        if (PDECoreContext* context = PDECoreGetContextArgument(session))
            if (CFStringRef path = CreateUserPListPathString(context->modelKey, context->printerID))
                WriteDictionaryToPlistFile(user, path);
    }
    if (model && ticketPPD) {
        save(record, model, kPDETargetModelDictionary, nullptr);
        CFDictionaryMapToDictionary(model, ticketPPD);
    }
    record->confirmed = true;
    record->openingKept = false;
    return kPDENoErr;
}
