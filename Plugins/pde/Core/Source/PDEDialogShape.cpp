#include "PDEDialogShape.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEConstraintPPD.h"
#include "PDEConstraintPasses.h"
#include "PDEConstraintTable.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEPaneShell.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDETextInfo.h"
#include "PDEValueEncoding.h"

#include <new>
#include <optional>

namespace {

PDEDialogRecord* Rec(PDEDialogData data) { return static_cast<PDEDialogRecord*>(data); }

template <typename F>
void ForEachRecord(PDEDialogRecord* record, F&& f) {
    PDEControlTableForEach(record->form->table, record->records,
                           [&](const PDEControlRow& row, PDEControlData& data) { f(row, &data); });
}

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

OSStatus ShapeChanged(void* userData, WindowRef window, PDEControlData* data, EventRef, SInt32) {
    PDEDialogRecord* record = Rec(userData);
    if (!record || !data) return kPDENoErr;
    const PDEControlRow* row = PDEDialogRowOf(record, data);
    for (const PDEDialogNestedRow& nested : record->form->nested)
        if (row && nested.controlID == row->controlID) {
            PDEDialogRunNested(record, nested);
            return PDEDialogUpdate(record, window ? window : record->window);
        }
    if (record->form->changed) return record->form->changed(record, window, data);
    PDEControlDataUpdateSetting(data);
    const CFStringRef key = row ? PDEControlRowKey(*row) : CFStringRef();
    if (data->kind == kControlKindCheckBox)
        PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, record->session);
    else if (record->form->choicesWriteAtChange && data->kind == kControlKindPopupButton)
        PDECustomSetJobTicketWithPopupButtonArgument(key, data->control, data->option, record->session);
    else if (record->form->choicesWriteAtChange && data->kind == kControlKindRadioGroup)
        PDECustomSetJobTicketWithRadioButtonArgument(key, data->control, data->option, record->session);
    return PDEDialogUpdate(record, window ? window : record->window);
}

// The label of a record in the form's summary, or none.
std::string_view LabelOf(const PDEDialogRecord* record, SInt32 controlID) {
    for (const PDEDialogSummaryRow& row : record->form->summary)
        if (row.controlID == controlID) return row.titleKey;
    return {};
}

Boolean DefaultCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.record < 0 || row.kind != kControlKindEditUnicodeText) continue;
        if (!PDEDialogCheckText(record, record->records[size_t(row.record)], LabelOf(record, row.controlID)))
            return false;
    }
    return true;
}

void DefaultReset(PDEDialogRecord* record) {
    ForEachRecord(record, [&](const PDEControlRow&, PDEControlData* data) {
        PDEControlDataSetDefaultSetting(data);
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
    if (record->form->resetFlags == PDEDialogResetFlags::groupDefaults) {
        PDEDialogLoadPlist(record, false);
        return;
    }
    for (SInt32 id : {record->form->saveBoxID, record->form->noShowBoxID})
        if (PDEControlData* box = id ? PDEDialogRecordFor(record, id) : nullptr) {
            box->currentValue = 0;
            PDEControlDataUpdateControl(box);
        }
}

// The alert of a value OK cannot store: the first field whose value the
// core's encoder refuses (one with a label before one without), named by
// its label and never by its text, and the reason in words.
void ShowRefusal(PDEDialogRecord* record) {
    struct Refused {
        std::string_view label;
        PDEValueCodingStatus why;
    };
    std::optional<Refused> shown;
    ForEachRecord(record, [&](const PDEControlRow& row, PDEControlData* data) {
        if (shown && !shown->label.empty()) return;
        if (row.key.empty() || !data->enabled || data->kind != kControlKindEditUnicodeText) return;
        CFStringRef value = PDEControlDataGetPPDValueString(data);
        if (!value) return;
        const PDEValueCodingStatus why = PDEValueEncodingStatus(PDEControlRowKey(row), value, nullptr, record->session);
        if (why == kPDEValueCodingOK) return;
        if (!shown || !LabelOf(record, row.controlID).empty()) shown = Refused{LabelOf(record, row.controlID), why};
    });
    const char* alert = "ValueNotStorableAlert";
    switch (shown ? shown->why : kPDEValueCodingOK) {
    case kPDEValueCodingTooLong:
    case kPDEValueCodingTooLongForCipher: alert = "ValueTooLongAlert"; break;
    case kPDEValueCodingNoKeyData: alert = "ValueNoKeyFileAlert"; break;
    case kPDEValueCodingUnsupportedCharacter: alert = "ValueCharacterAlert"; break;
    default: break;
    }
    const std::string_view labelKey = shown && !shown->label.empty() ? shown->label : record->form->titleKey;
    CFStringRef label = labelKey.empty() ? CFSTR("") : Localized(labelKey);
    CFStringRef format = CFBundleCopyLocalizedString(PDECoreGetBundle(), alert, "Core");
    MyShowAlertArgument(kAlertCautionAlert, CFSTR(CFFormatVector(format ? format->text : "", {label})), nullptr, 1, 1,
                        nullptr, nullptr, nullptr, false, record->session);
}

void KeepOpeningState(PDEDialogRecord* record) {
    record->opening.assign(record->records.begin(), record->records.end());
    record->openingKept = true;
}

// The Cancel restore: the values the dialog opened with, exactly, and the
// choices among them in the ticket again (Open wrote them there, so the
// ticket is as it was when the dialog opened).
void RestoreOpeningState(PDEDialogRecord* record) {
    for (size_t i = 0; i < record->records.size() && i < record->opening.size(); ++i) {
        PDEControlData& data = record->records[i];
        data.currentValue = record->opening[i].currentValue;
        data.unit = record->opening[i].unit;
        if (data.kind == kControlKindEditUnicodeText)
            data.currentText = CFStringCreateMutableCopy(record->opening[i].currentText ? record->opening[i].currentText
                                                                                        : CFSTR(""));
        else if (data.option)
            UpdateTicketWithPDEControl(record->session, &data);
    }
    record->openingKept = false;
}

}  // namespace

// ---------------------------------------------------------------- the DialogVTable

OSStatus PDEDialogCreateData(const PDEDialogForm* form, PDEDialogData* out, PMPrintSession session) {
    if (!out || !form) return kPDEParamErr;
    *out = nullptr;
    auto* record = new (std::nothrow) PDEDialogRecord;
    if (!record) return kPDENoErr;  // the form then runs without data
    record->session = session;
    record->form = form;
    record->records = std::vector<PDEControlData>(size_t(form->table.recordCount()));
    CFDictionaryRef group = PDEDialogCopyGroupDictionary(session, form->groupName);
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    ForEachRecord(record, [&](const PDEControlRow& row, PDEControlData* data) {
        PDEControlDataInitialize(data, row.kind, PDEControlRowKey(row), ppd,
                                 row.key.empty() ? CFDictionaryRef()
                                                 : CFAsDictionary(CFDictionaryGetValue(group, std::string(row.key))));
    });
    record->confirmed = false;
    ForEachRecord(record, [](const PDEControlRow&, PDEControlData* data) { PDEControlDataSetDefaultSetting(data); });
    PDEDialogLoadPlist(record, true);
    if (form->created) form->created(record);
    *out = record;
    return kPDENoErr;
}

OSStatus PDEDialogShapeDeleteData(PDEDialogData data) {
    delete Rec(data);  // the records unbind and free themselves
    return kPDENoErr;
}

OSStatus PDEDialogShapeOpen(PDEDialogData data, WindowRef window, SInt32) {
    PDEDialogRecord* record = Rec(data);
    if (!record || !window || !PDECoreGetContextArgument(record->session)) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    record->tableMade = false;
    record->window = window;
    for (const PDEControlRow& row : form->table.rows()) {
        ControlRef control = PDEFindPaneControl(window, row.controlID);
        if (!control || row.record < 0) continue;
        PDEControlData* bound = &record->records[size_t(row.record)];
        PDEControlDataInstallHandlers(bound, control, ShapeChanged, record);
        if (row.kind == kControlKindPopupButton && bound->option) RebuildPopupMenuWithPPDOption(control, bound->option);
        MySetPdeControlInvisible(bound);
    }
    PDEDialogLoadPlist(record, true);
    if (form->opened) form->opened(record);
    (form->setControlValues ? form->setControlValues : PDEDialogSetControlValues)(record);
    if (form->shown) form->shown(record, window);
    if (form->built) {
        if (OSStatus refused = form->built(record, window); refused != kPDENoErr) {
            ForEachRecord(record, [](const PDEControlRow&, PDEControlData* data) { PDEControlDataDisposeHandlers(data); });
            record->window = nullptr;
            return refused;
        }
    }
    KeepOpeningState(record);
    return PDEDialogUpdate(record, window);
}

OSStatus PDEDialogShapeClose(PDEDialogData data, WindowRef) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    if (record->form->getControlValues) record->form->getControlValues(record);
    ForEachRecord(record, [](const PDEControlRow&, PDEControlData* data) { PDEControlDataDisposeHandlers(data); });
    record->window = nullptr;
    if (record->form->closed) record->form->closed(record);
    return kPDENoErr;
}

OSStatus PDEDialogShapeUpdate(PDEDialogData data, WindowRef window) { return PDEDialogUpdate(Rec(data), window); }

OSStatus PDEDialogShapeOnOK(PDEDialogData data, WindowRef) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    if (!(form->checkOK ? form->checkOK : DefaultCheckOK)(record)) return kPDEParamErr;
    OSStatus status = (form->commitOK ? form->commitOK : PDEDialogCommitOK)(record);
    if (status != kPDENoErr) return status;
    record->confirmed = true;
    record->openingKept = false;
    return kPDENoErr;
}

OSStatus PDEDialogShapeOnReset(PDEDialogData data, WindowRef window) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    (record->form->reset ? record->form->reset : DefaultReset)(record);
    if (window) {
        (record->form->setControlValues ? record->form->setControlValues : PDEDialogSetControlValues)(record);
        PDEDialogUpdate(record, window);
    }
    return kPDENoErr;
}

OSStatus PDEDialogShapeShowHelp(PDEDialogData data, WindowRef window) {
    PDEDialogRecord* record = Rec(data);
    if (!record || !record->form->showHelp) return kPDENoErr;
    return record->form->showHelp(record, window);
}

OSStatus PDEDialogShapeSaveData(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    if (record->form->saveData) return record->form->saveData(record, dict, target, nullptr);
    return PDEDialogSaveData(record, dict, target);
}

OSStatus PDEDialogShapeLoadData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict,
                                SInt32 target) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    if (window && record->openingKept) {
        RestoreOpeningState(record);
        PDEDialogLoadPlist(record, true);
        return kPDENoErr;
    }
    if (record->form->loadData) return record->form->loadData(record, dict, target);
    PDEDialogLoadValues(record, dict);
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

OSStatus PDEDialogShapeGetTitle(PDEDialogData data, CFStringRef* title) {
    PDEDialogRecord* record = Rec(data);
    if (!title) return kPDEParamErr;
    if (!record || record->form->titleKey.empty()) return kPDERefused;
    *title = Localized(record->form->titleKey);
    return kPDENoErr;
}

OSStatus PDEDialogShapeGetSummary(PDEDialogData data, const CFMutableArrayRef& titles,
                                  const CFMutableArrayRef& values, SInt32 mode) {
    PDEDialogRecord* record = Rec(data);
    if (!record || !titles || !values) return kPDENoErr;
    if (record->form->getSummary) return record->form->getSummary(record, titles, values, mode);
    return PDEDialogAppendSummary(record, titles, values, mode);
}

Boolean PDEDialogShapeIsSaved(PDEDialogData data) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return false;
    const PDEDialogForm* form = record->form;
    if (form->isSaved) return form->isSaved(record);
    switch (form->savedBy) {
    case PDEDialogSavedBy::noShow: return PDEDialogFlag(record, form->noShowBoxID);
    case PDEDialogSavedBy::never: return false;
    case PDEDialogSavedBy::saveAndNoShow: break;
    }
    return PDEDialogFlag(record, form->saveBoxID) && PDEDialogFlag(record, form->noShowBoxID);
}

// ---------------------------------------------------------------- the shape's steps

PDEControlData* PDEDialogRecordFor(PDEDialogRecord* record, SInt32 controlID) {
    if (!record || !record->form) return nullptr;
    const PDEControlRow* row = record->form->table.find(controlID);
    return row && row->record >= 0 && size_t(row->record) < record->records.size()
               ? &record->records[size_t(row->record)]
               : nullptr;
}

const PDEControlRow* PDEDialogRowOf(const PDEDialogRecord* record, const PDEControlData* data) {
    if (!record || !record->form || !data) return nullptr;
    for (const PDEControlRow& row : record->form->table.rows())
        if (row.record >= 0 && size_t(row.record) < record->records.size() &&
            &record->records[size_t(row.record)] == data)
            return &row;
    return nullptr;
}

CFDictionaryRef PDEDialogCopyGroupDictionary(PMPrintSession session, std::string_view groupName) {
    return CFAsDictionary(
        MyEntryPListCopyCustomValueArgument(PDECoreGetPPDProductNameArgument(session), session, groupName));
}

void PDEDialogLoadPlist(PDEDialogRecord* record, Boolean withUser) {
    if (!record) return;
    const PDEDialogForm* form = record->form;
    CFDictionaryRef group = PDEDialogCopyGroupDictionary(record->session, form->groupName);
    CFMutableDictionaryRef user = withUser ? CreateUserPListDictionaryArgument(record->session) : nullptr;
    const std::pair<SInt32, std::string_view> flags[2] = {{form->saveBoxID, form->saveFlagKey},
                                                           {form->noShowBoxID, form->noShowFlagKey}};
    for (const auto& [id, key] : flags) {
        PDEControlData* box = id ? PDEDialogRecordFor(record, id) : nullptr;
        if (!box || key.empty()) continue;
        box->currentValue = 0;
        CFStringRef name = CFSTR(key);
        if (withUser && PDEControlDataLoadUserBoolean(box, user, name)) continue;
        PDEControlDataLoadDefaultBoolean(box, group, name);
    }
}

void PDEDialogSetControlValues(PDEDialogRecord* record) {
    if (!record) return;
    ForEachRecord(record, [&](const PDEControlRow&, PDEControlData* data) {
        PDEControlDataUpdateControl(data);
        UpdateTicketWithPDEControl(record->session, data);
    });
}

void PDEDialogReadControls(PDEDialogRecord* record) {
    if (!record) return;
    ForEachRecord(record, [](const PDEControlRow&, PDEControlData* data) { PDEControlDataUpdateSetting(data); });
}

OSStatus PDEDialogUpdate(PDEDialogRecord* record, WindowRef window) {
    if (!record || !window) return kPDENoErr;
    CFBundleStringsScope strings;  // the summaries look many strings up: each table once
    PMPrintSession session = record->session;
    if (!PDECoreGetContextArgument(session)) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    if (!record->tableMade) {
        record->tableCopy = PDEControlTableCopy(form->table, record->records);
        record->tableMade = true;
    }
    std::vector<ControlTableEntry>& copy = record->tableCopy;
    const SInt32 rows = SInt32(copy.size());
    UpdateUIConstraintsSOLIDArgument(copy.data(), rows, form->rules, form->keys, form->keyCount, window, session);
    if (form->plistPass && PDECoreGetCSTHelpTablePtrArgument(session))
        UpdateUIConstraintsPLISTArgument(copy.data(), rows, form->keys, form->keyCount, window, session);
    SInt32 count = 0;
    const ppd_const_t* list = (form->ppdConstraints ? form->ppdConstraints : PDEPaneShellGetPPDConstraints)(session, &count);
    if (list && count > 0)
        UpdateUIConstraintsPPDArgument(copy.data(), rows, list, count, form->keys, form->keyCount, window, session);
    if (form->refresh) form->refresh(record, window);
    return kPDENoErr;
}

Boolean PDEDialogFlag(PDEDialogRecord* record, SInt32 boxID) {
    PDEControlData* box = boxID ? PDEDialogRecordFor(record, boxID) : nullptr;
    return box && box->currentValue != 0;
}

OSStatus PDEDialogWriteEncoded(const CFMutableDictionaryRef& dict, SInt32, const CFStringRef& key,
                               const CFStringRef& value, Boolean editText, PMPrintSession session, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict || !key || !value) return kPDENoErr;
    if (!editText) {
        CFDictionarySetValue(dict, key->text, CFStringCreateCopy(value));
        return kPDENoErr;
    }
    PDEValueCodingStatus status = kPDEValueCodingOK;
    CFStringRef encoded = MyCFStringCreateCopyWithEncodeArgument(key, value, nullptr, session, &status);
    if (encoded && status == kPDEValueCodingOK)
        CFDictionarySetValue(dict, key->text, encoded);
    else if (refused)
        *refused = true;
    return kPDENoErr;
}

Boolean PDEDialogKeepRefused(const CFMutableDictionaryRef& dict, std::string_view key, const CFTypeRef& before,
                             const CFStringRef& value) {
    if (!dict) return false;
    if (before) CFDictionarySetValue(dict, key, before);
    return before || (value && CFStringGetLength(value) > 0);
}

OSStatus PDEDialogSaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target,
                           Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    const PDEDialogForm* form = record->form;
    // What the dictionary held under each key of the table (rows may share a
    // key), for a value that cannot be stored.
    std::vector<std::pair<std::string_view, CFTypeRef>> before;
    auto heldBefore = [&](std::string_view key) -> CFTypeRef {
        for (const auto& [k, v] : before)
            if (k == key) return v;
        return nullptr;
    };
    for (const PDEControlRow& row : form->table.rows()) {
        if (row.key.empty()) continue;
        const std::string key(row.key);
        if (!heldBefore(row.key)) before.emplace_back(row.key, CFDictionaryGetValue(dict, key));
        CFDictionaryRemoveValue(dict, key);
    }
    if (target == kPDETargetUserPList && form->saveBoxID && !PDEDialogFlag(record, form->saveBoxID))
        return kPDENoErr;
    const PDEDialogValueWriter write = form->writeValue ? form->writeValue : PDEDialogWriteEncoded;
    OSStatus result = kPDENoErr;
    ForEachRecord(record, [&](const PDEControlRow& row, PDEControlData* data) {
        if (row.key.empty() || !data->enabled) return;
        CFStringRef value = PDEControlDataGetPPDValueString(data);
        if (!value) return;
        Boolean failed = false;
        write(dict, target, PDEControlRowKey(row), value, data->kind == kControlKindEditUnicodeText, record->session,
              &failed);
        if (!failed) return;
        if (refused) *refused = true;
        // A default text (the login name, say) comes back by itself: not
        // storing it loses nothing.
        const bool isDefault = data->kind == kControlKindEditUnicodeText && data->defaultText &&
                               CFStringGetLength(data->defaultText) > 0 &&
                               CFStringEqualTo(value, data->defaultText, true);
        if (PDEDialogKeepRefused(dict, row.key, heldBefore(row.key), isDefault ? CFSTR("") : value))
            result = kPDEDialogValueNotStored;
    });
    return result;
}

Boolean PDEDialogTextsFilled(PDEDialogRecord* record) {
    if (!record) return true;
    bool filled = true;
    ForEachRecord(record, [&](const PDEControlRow& row, PDEControlData* data) {
        if (row.key.empty() || !data->enabled || data->kind != kControlKindEditUnicodeText) return;
        if (!data->currentText || CFStringGetLength(data->currentText) == 0) filled = false;
    });
    return filled;
}

Boolean PDEDialogShapeTextsFilled(PDEDialogData data) { return PDEDialogTextsFilled(Rec(data)); }

void PDEDialogLoadValues(PDEDialogRecord* record, const CFMutableDictionaryRef& dict) {
    if (!record) return;
    ForEachRecord(record, [&](const PDEControlRow& row, PDEControlData* data) {
        if (row.key.empty() || !data->enabled) return;
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, std::string(row.key)));
        if (!value || CFStringGetLength(value) == 0) return;
        if (data->kind != kControlKindEditUnicodeText) {
            PDEControlDataSetPPDValueString(data, value);
            return;
        }
        // A stored value that does not decode (no key file, a damaged text)
        // leaves the record as it was rather than emptying it.
        PDEValueCodingStatus status = kPDEValueCodingOK;
        CFStringRef decoded =
            MyCFStringCreateCopyWithDecodeArgument(PDEControlRowKey(row), value, nullptr, record->session, &status);
        if (status == kPDEValueCodingOK) PDEControlDataSetPPDValueString(data, decoded);
    });
}

OSStatus PDEDialogAppendSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles,
                                const CFMutableArrayRef& values, SInt32 mode) {
    if (!record || !titles || !values) return kPDENoErr;
    for (const PDEDialogSummaryRow& row : record->form->summary) {
        CFStringRef title = MyCopyCFStringWithIndent(Localized(row.titleKey), mode == 0 ? 4 : 0, false);
        PDEControlData* data = PDEDialogRecordFor(record, row.controlID);
        CFStringRef value;
        if (data) {
            CFStringRef text = PDEControlDataGetPPDAliasString(data);
            if (!text || CFStringGetLength(text) == 0)
                value = Localized("NoSetting");
            else if (row.masked)
                value = record->form->maskText ? record->form->maskText(text)
                                               : CFSTR(std::string(size_t(CFStringGetLength(text)), '*'));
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

Boolean PDEDialogCheckText(PDEDialogRecord* record, const PDEControlData& check, std::string_view labelKey) {
    return PDEControlDataCheckTextAndShowAlertArgument(&check, labelKey.empty() ? CFStringRef() : Localized(labelKey),
                                                       0, 0, record->session);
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
        ShowRefusal(record);
        return kPDEParamErr;
    }
    // A form without flags has nothing for the per-user file.
    const bool flags = !form->saveFlagKey.empty() || !form->noShowFlagKey.empty();
    CFMutableDictionaryRef user = flags ? CreateUserPListDictionaryArgument(session) : CFMutableDictionaryRef();
    if (user) {
        if (!form->saveFlagKey.empty())
            CFDictionarySetValue(user, std::string(form->saveFlagKey),
                                 CFBooleanCreate(PDEDialogFlag(record, form->saveBoxID)));
        if (!form->noShowFlagKey.empty())
            CFDictionarySetValue(user, std::string(form->noShowFlagKey),
                                 CFBooleanCreate(PDEDialogFlag(record, form->noShowBoxID)));
        // Not stamped.  A write that fails is said on the diagnostics; the
        // frame's save of the same file right after OK tells the user.
        if (PDECoreContext* context = PDECoreGetContextArgument(session))
            if (CFStringRef path = CreateUserPListPathString(context->modelKey, context->printerID))
                WriteDictionaryToPlistFile(user, path);
    }
    if (model && ticketPPD && form->okWrites != PDEDialogOKWrites::nothing) {
        if (form->okWrites == PDEDialogOKWrites::own) {
            if (form->writeThrough) form->writeThrough(record, model);
        } else {
            save(record, model, kPDETargetModelDictionary, nullptr);
        }
        CFDictionaryMapToDictionary(model, ticketPPD);
    }
    return kPDENoErr;
}

Boolean PDEDialogRunNested(PDEDialogRecord* record, const PDEDialogNestedRow& row) {
    if (!record) return false;
    PMPrintSession session = record->session;
    CoreDialog* dialog = PDEPaneShellGetDialogData(PDEPaneShellGetContextArgument(session), row.groupID);
    if (!dialog) return false;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    std::vector<std::pair<std::string_view, CFTypeRef>> before;
    if (row.undo == PDEDialogNestedUndo::modelKeys && model)
        for (std::string_view key : row.keys) before.emplace_back(key, CFDictionaryGetValue(model, std::string(key)));
    CoreDialogOpenArgument(dialog, 0, nullptr, session);
    const bool ok = dialog->result == kCoreDialogResultOK;
    if (ok || !model) return ok;
    if (row.undo == PDEDialogNestedUndo::ticketStrings) {
        PMTicketRef settings = 0;
        CFMutableDictionaryRef ticketPPD;
        if (GetTicket(session, kPMPrintSettingsTicketKey, &settings) == kPDENoErr && settings &&
            PMTicketGetPPDDict(settings, &ticketPPD) == kPDENoErr && ticketPPD)
            CFDictionaryMapToDictionary(ticketPPD, model);
    } else if (row.undo == PDEDialogNestedUndo::modelKeys) {
        for (const auto& [key, value] : before) {
            if (value)
                CFDictionarySetValue(model, key, value);
            else
                CFDictionaryRemoveValue(model, std::string(key));
        }
    }
    return ok;
}
