// The image-shift dialogs on the dialog shape, one implementation for the
// three forms PDECustomize.plist can choose: "1M" (the printer's own setting
// or the driver's values; up-down, left-right, page interval and creep per
// side), "2M" (the same without page interval and creep) and "3M" (no
// printer setting; it also keeps signed copies of the four shift amounts
// under the keys ending "_2", which its OK writes into the ticket at once).
//
// Every amount is a value field: an edit text with little arrows, a unit
// label and a range label.  The field's text remembers the unit it is
// written in, and is shown, checked and stored in the unit the system
// measures in at that moment, so a text kept while the unit changes keeps
// its length.
#include "CF/Bundle.h"
#include "FinishingAmount.h"
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "FinishingRules.h"
#include "FinishingValidation.h"
#include "FinishingValueField.h"
#include "PDEControlToolkit.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"
#include "PDEValueEncoding.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// What tells the three forms apart.
struct ImageShiftVariant {
    SInt32 kind;
    SInt32 base;          // added to the 1M form's control ids
    bool printerChoice;   // has "ShiftSettings"
    bool derivedKeys;     // keeps the "_2" copies
    std::span<const FinishingValueFieldRow> fields;
    std::span<const FinishingCheckRow> checks;
    const FinishingImageShiftTexts* texts;
};

constexpr SInt32 kShiftSettings = 5002, kBackAutoSetup = 5010, kFrontUD = 5102, kFrontLR = 5107, kBackUD = 5152,
                 kBackLR = 5157, kSaveBox = 5302, kNoShowBox = 5303, kFrontSideBox = 5101, kBackSideBox = 5151;

constexpr SInt32 kUnitMillimetre = 1, kUnitInch = 2;  // a record's unit

const ImageShiftVariant& VariantOf(const PDEDialogRecord* record) {
    return *static_cast<const ImageShiftVariant*>(record->form->paneData);
}
PDEControlData* For(PDEDialogRecord* record, SInt32 id1M) {
    return PDEDialogRecordFor(record, id1M + VariantOf(record).base);
}

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// ---------------------------------------------------------------- amounts and units

FinishingUnit UnitOf(const PDEControlData& data) {
    if (data.unit == kUnitInch) return FinishingUnit::Inch;
    if (data.unit == kUnitMillimetre) return FinishingUnit::Millimetre;
    return FinishingCurrentUnit();
}

FinishingAmountText AmountOf(const PDEControlData& data) {
    return {data.currentText ? CFStringRef(data.currentText) : CFSTR(""), UnitOf(data)};
}

// The field's amount in the unit the system measures in now.
FinishingAmountText AmountNow(const PDEControlData& data) {
    return FinishingAmountInUnit(AmountOf(data), FinishingCurrentUnit());
}

// The field's amount in `unit`; one written in another unit is kept within
// the field's limits in this one (0.79 in, within 20 mm when rounded to a
// hundredth of an inch, is shown as 20.0 mm, not 20.1).
FinishingAmountText InUnitWithinLimits(const PDEControlData& data, FinishingUnit unit) {
    const FinishingAmountText amount = AmountOf(data);
    FinishingAmountText converted = FinishingAmountInUnit(amount, unit);
    if (amount.unit == unit || (data.minimum == 0 && data.maximum == 0)) return converted;
    const std::optional<double> value = FinishingReadAmount(converted.text);
    if (!value || CFStringIsEmpty(converted.text)) return converted;
    const FinishingAmountLimits limits = FinishingLimitsInUnit(data.minimum, data.maximum, unit);
    const double within = std::min(std::max(*value, limits.lower), limits.upper);
    if (within != *value) converted.text = FinishingCreateAmountString(within, unit);
    return converted;
}

void SetAmount(PDEControlData* data, const FinishingAmountText& amount) {
    data->currentText = CFStringCreateMutableCopy(amount.text ? amount.text : CFSTR(""));
    data->unit = amount.unit == FinishingUnit::Inch ? kUnitInch : kUnitMillimetre;
}

bool IsFieldEdit(PDEDialogRecord* record, const PDEControlData* data, const FinishingValueFieldRow** field) {
    for (const FinishingValueFieldRow& row : VariantOf(record).fields)
        if (PDEDialogRecordFor(record, row.editID) == data) {
            if (field) *field = &row;
            return true;
        }
    return false;
}

const FinishingValueFieldRow* FieldOfArrows(PDEDialogRecord* record, const PDEControlData* data) {
    for (const FinishingValueFieldRow& row : VariantOf(record).fields)
        if (PDEDialogRecordFor(record, row.editID + 1) == data) return &row;
    return nullptr;
}

const FinishingValueFieldRow* FieldOfKey(PDEDialogRecord* record, std::string_view key) {
    for (const FinishingValueFieldRow& row : VariantOf(record).fields)
        if (row.key == key) return &row;
    return nullptr;
}

// The printer's own setting: no choice at all counts as it.
bool PrinterSettingIn(PDEControlData* settings) {
    CFStringRef value = settings ? PDEControlDataGetPPDValueString(settings) : CFStringRef();
    return !value || CFStringEqualsIgnoringCase(CFStringUTF8(value), "Printer");
}

// The little arrows' value, in the record and the control (the core's
// records leave arrows to their form).
void SetArrows(PDEControlData* arrows, SInt32 value) {
    arrows->currentValue = value;
    if (arrows->control) SetControl32BitValue(arrows->control, value);
}

// ---------------------------------------------------------------- hooks

// The default texts are in the unit the system measures in; in inches a
// field so marked takes one character less.
void Created(PDEDialogRecord* record) {
    const FinishingUnit unit = FinishingCurrentUnit();
    for (const FinishingValueFieldRow& field : VariantOf(record).fields) {
        PDEControlData* edit = PDEDialogRecordFor(record, field.editID);
        if (!edit) continue;
        edit->unit = unit == FinishingUnit::Inch ? kUnitInch : kUnitMillimetre;
        if (edit->textInfo)
            edit->textInfo->MaxLength = FinishingAmountMaxLength(edit->textInfo->MaxLength, field.shorterInInches, unit);
    }
}

// From system 10.3 on the side group boxes take the mini system font.
void Opened(PDEDialogRecord* record) {
    if (GetSystemVersion() <= 0x102F || !record->window) return;
    for (SInt32 box : {kFrontSideBox, kBackSideBox})
        if (ControlRef control = PDEFindPaneControl(record->window, box + VariantOf(record).base)) {
            ControlFontStyleRec style{};
            style.flags = kControlUseFontMask;
            style.font = kControlFontMiniSystemFont;
            SetControlFontStyle(control, &style);
        }
}

// The records to the controls: each amount in the unit of now, with the
// unit's decimals, and the arrows within the field's range.
void SetControlValues(PDEDialogRecord* record) {
    const FinishingUnit unit = FinishingCurrentUnit();
    for (const FinishingValueFieldRow& field : VariantOf(record).fields) {
        PDEControlData* edit = PDEDialogRecordFor(record, field.editID);
        PDEControlData* arrows = PDEDialogRecordFor(record, field.editID + 1);
        if (!edit || !arrows) continue;
        FinishingAmountText amount = InUnitWithinLimits(*edit, unit);
        amount.text = FinishingCreateShownAmount(amount);
        SetAmount(edit, amount);
        const FinishingArrowRange range = FinishingArrowRangeInUnit(edit->minimum, edit->maximum, unit);
        if (arrows->control) {
            SetControl32BitMinimum(arrows->control, range.minimum);
            SetControl32BitMaximum(arrows->control, range.maximum);
        }
        if (std::optional<SInt32> value = FinishingArrowValueForText(amount, range)) arrows->currentValue = *value;
    }
    PDEDialogSetControlValues(record);
    for (const FinishingValueFieldRow& field : VariantOf(record).fields)
        if (PDEControlData* arrows = PDEDialogRecordFor(record, field.editID + 1)) SetArrows(arrows, arrows->currentValue);
}

// After the passes: each field's unit and range labels.
void Refresh(PDEDialogRecord* record, WindowRef) {
    const FinishingUnit unit = FinishingCurrentUnit();
    for (const FinishingValueFieldRow& field : VariantOf(record).fields) {
        PDEControlData* edit = PDEDialogRecordFor(record, field.editID);
        PDEControlData* unitLabel = PDEDialogRecordFor(record, field.editID + 2);
        PDEControlData* rangeLabel = PDEDialogRecordFor(record, field.editID + 3);
        if (!edit) continue;
        if (unitLabel && unitLabel->control)
            if (CFStringRef text = Localized(FinishingUnitLabelKey(unit)))
                SetStaticTextCFString(unitLabel->control, text, false);
        if (rangeLabel && rangeLabel->control)
            if (CFStringRef text = FinishingCreateRangeLabel(edit->minimum, edit->maximum, unit))
                SetStaticTextCFString(rangeLabel->control, text, false);
    }
}

// A change: a value field's edit text and arrows follow each other without
// an update; a direction, the setting choice or a box is written and runs
// the update.
OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    window = window ? window : record->window;
    const FinishingUnit unit = FinishingCurrentUnit();
    if (const FinishingValueFieldRow* field = FieldOfArrows(record, data)) {
        // A click of the arrows: the text follows them; no update.
        if (data->control) data->currentValue = GetControl32BitValue(data->control);
        if (PDEControlData* edit = PDEDialogRecordFor(record, field->editID)) {
            SetAmount(edit, {FinishingCreateAmountForArrows(data->currentValue, unit), unit});
            if (edit->control) SetEditTextCFString(edit->control, edit->currentText, true);
        }
        return kPDENoErr;
    }
    const FinishingValueFieldRow* field = nullptr;
    if (IsFieldEdit(record, data, &field)) {
        // Typing: the arrows follow the text; no update.
        PDEControlDataUpdateSetting(data);
        data->unit = unit == FinishingUnit::Inch ? kUnitInch : kUnitMillimetre;
        if (PDEControlData* arrows = PDEDialogRecordFor(record, field->editID + 1)) {
            const FinishingArrowRange range = FinishingArrowRangeInUnit(data->minimum, data->maximum, unit);
            if (std::optional<SInt32> value = FinishingArrowValueForText(AmountOf(*data), range))
                SetArrows(arrows, *value);
        }
        return kPDENoErr;
    }
    PDEControlDataUpdateSetting(data);
    const PDEControlRow* row = nullptr;
    for (const PDEControlRow& r : record->form->table.rows())
        if (r.record >= 0 && &record->records[size_t(r.record)] == data) row = &r;
    if (!row) return kPDENoErr;
    const CFStringRef key = PDEControlRowKey(*row);
    if (row->kind == kControlKindRadioGroup)
        PDECustomSetJobTicketWithRadioButtonArgument(key, data->control, data->option, record->session);
    else if (row->kind == kControlKindCheckBox)
        PDECustomSetJobTicketWithCheckboxArgument(key, data->control, data->option, record->session);
    else
        return kPDENoErr;
    return PDEDialogUpdate(record, window);
}

// The amounts in the fixed order, the back side skipped while it follows
// the front, none under the printer's own setting; a good amount with a
// bare decimal point is completed.
Boolean CheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    const ImageShiftVariant& variant = VariantOf(record);
    if (variant.printerChoice && PrinterSettingIn(For(record, kShiftSettings))) return true;
    PDEControlData* backAuto = For(record, kBackAutoSetup);
    const bool backFollows = backAuto && backAuto->currentValue != 0;
    const FinishingUnit unit = FinishingCurrentUnit();
    for (const FinishingCheckRow& check : variant.checks) {
        if (check.back && backFollows) continue;
        const FinishingValueFieldRow* field = FieldOfKey(record, check.key);
        PDEControlData* edit = field ? PDEDialogRecordFor(record, field->editID) : nullptr;
        if (!edit) continue;
        const FinishingAmountText amount = FinishingAmountInUnit(AmountOf(*edit), unit);
        const FinishingAmountRule rule = {edit->kind, edit->textInfo, edit->minimum, edit->maximum};
        const FinishingAmountCheck result = FinishingCheckAmount(rule, amount.text, unit);
        if (result.problem == FinishingAmountProblem::None) {
            if (CFStringUTF8(result.text) != CFStringUTF8(AmountOf(*edit).text) && edit->control)
                SetEditTextCFString(edit->control, result.text, true);
            SetAmount(edit, {result.text, unit});
            continue;
        }
        CFStringRef side = Localized(check.sideTitleKey);
        CFStringRef item = Localized(check.itemLabelKey);
        CFStringRef label = CFSTR(CFStringUTF8(side ? side : CFSTR("")) + " " + CFStringUTF8(item ? item : CFSTR("")));
        CFStringRef text = FinishingCreateAmountAlertText(result, label, unit, PDECoreGetBundle());
        MyShowAlertArgument(kAlertCautionAlert, text ? text : label, nullptr, 1, 1, nullptr, nullptr, nullptr, false,
                            record->session);
        return false;
    }
    return true;
}

// An amount: its whole tenths of a millimetre within the field's limits,
// encoded; a text too long to be read is refused rather than stored raw.
bool WriteAmount(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, const CFStringRef& key,
                 const std::optional<std::string>& stored) {
    if (!stored) return false;
    Boolean failed = false;
    PDEDialogWriteEncoded(dict, target, key, CFSTR(*stored), true, record->session, &failed);
    return !failed;
}

// The four signed copies, into the dictionary (whatever it held of them
// before removed).  False when one of them could not be written.
bool WriteDerivedKeys(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target) {
    auto shift = [&](SInt32 valueID, SInt32 directionID) {
        FinishingShiftAmount out;
        if (PDEControlData* edit = For(record, valueID)) {
            out.amount = AmountOf(*edit);
            out.minValue = edit->minimum;
            out.maxValue = edit->maximum;
        }
        PDEControlData* direction = For(record, directionID);
        CFStringRef choice = direction ? PDEControlDataGetPPDValueString(direction) : CFStringRef();
        out.direction = choice ? std::string_view(CFStringUTF8(choice)) : std::string_view();
        return out;
    };
    const FinishingShiftAmount frontUD = shift(kFrontUD + 1, kFrontUD), frontLR = shift(kFrontLR + 1, kFrontLR),
                               backUD = shift(kBackUD + 1, kBackUD), backLR = shift(kBackLR + 1, kBackLR);
    PDEControlData* backAuto = For(record, kBackAutoSetup);
    CFStringRef autoChoice = backAuto ? PDEControlDataGetPPDValueString(backAuto) : CFStringRef();
    bool written = true;
    for (const FinishingDerivedKey& derived :
         FinishingDerivedShiftKeys(frontUD, frontLR, backUD, backLR, autoChoice ? CFStringUTF8(autoChoice) : "")) {
        const std::string key(derived.key);
        CFDictionaryRemoveValue(dict, key);
        if (!WriteAmount(record, dict, target, CFSTR(key), derived.text)) written = false;
    }
    return written;
}

// The table's keys removed; with target 2 and the save box off nothing
// more; else the amounts encoded, the choices as they are and (3M) the
// signed copies.  An amount that cannot be stored sets *refused.
OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    for (const PDEControlRow& row : record->form->table.rows())
        if (!row.key.empty()) CFDictionaryRemoveValue(dict, std::string(row.key));
    if (target == kPDETargetUserPList && !PDEDialogFlag(record, record->form->saveBoxID)) return kPDENoErr;
    bool stored = true;
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.key.empty() || row.record < 0) continue;
        PDEControlData* data = &record->records[size_t(row.record)];
        CFStringRef value = PDEControlDataGetPPDValueString(data);
        if (!data->enabled || !value) continue;
        if (row.kind == kControlKindEditUnicodeText) {
            if (!WriteAmount(record, dict, target, PDEControlRowKey(row),
                             FinishingStoredAmount(AmountOf(*data), data->minimum, data->maximum)))
                stored = false;
        } else {
            CFDictionarySetValue(dict, std::string(row.key), CFStringCreateCopy(value));
        }
    }
    if (VariantOf(record).derivedKeys && !WriteDerivedKeys(record, dict, target)) stored = false;
    if (stored) return kPDENoErr;
    if (refused) *refused = true;
    return kPDEDialogValueNotStored;
}

// Stored amounts decoded into the unit of now; choices as they are.
OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    for (const PDEControlRow& row : record->form->table.rows()) {
        if (row.key.empty() || row.record < 0) continue;
        PDEControlData* data = &record->records[size_t(row.record)];
        CFStringRef value = CFAsString(CFDictionaryGetValue(dict, std::string(row.key)));
        if (!data->enabled || !value || CFStringGetLength(value) == 0) continue;
        if (row.kind != kControlKindEditUnicodeText) {
            PDEControlDataSetPPDValueString(data, value);
            continue;
        }
        PDEValueCodingStatus status = kPDEValueCodingOK;
        CFStringRef decoded =
            MyCFStringCreateCopyWithDecodeArgument(PDEControlRowKey(row), value, nullptr, record->session, &status);
        if (status == kPDEValueCodingOK) SetAmount(data, FinishingAmountFromStored(decoded, FinishingCurrentUnit()));
    }
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

// 3M: the signed copies into the model dictionary at OK.
void WriteThrough(PDEDialogRecord* record, const CFMutableDictionaryRef& model) {
    WriteDerivedKeys(record, model, kPDETargetModelDictionary);
}

// ---------------------------------------------------------------- summary

void Append(const CFMutableArrayRef& titles, const CFMutableArrayRef& values, const CFStringRef& title,
            const CFStringRef& value) {
    if (!title || !value) return;
    CFArrayAppendValue(titles, title);
    CFArrayAppendValue(values, value);
}

CFStringRef Indented(std::string_view key, SInt32 indent, bool colon = false) {
    CFStringRef text = Localized(key);
    return text ? MyCopyCFStringWithIndent(text, indent, colon) : CFStringRef();
}

// The model dictionary's choice (mode 0) or the record's.
std::string ChoiceOf(PDEDialogRecord* record, SInt32 id1M, std::string_view key, bool fromTicket) {
    if (fromTicket) {
        CFStringRef setting;
        if (PDECustomGetJobTicketPPDDict(record->session, CFSTR(key), &setting) == 0 && setting)
            return CFStringUTF8(setting);
        return {};
    }
    PDEControlData* data = For(record, id1M);
    CFStringRef value = data ? PDEControlDataGetPPDValueString(data) : CFStringRef();
    return value ? CFStringUTF8(value) : std::string();
}

// The setting (1M, 2M), then per side its title and shifts (1M: also page
// interval and creep); amounts dashed under the printer's setting, the back
// ones also while the back follows the front.  Mode 0 reads the choices from
// the model dictionary, modes 1 and 2 from the records.
OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32 mode) {
    const ImageShiftVariant& variant = VariantOf(record);
    const FinishingImageShiftTexts& texts = *variant.texts;
    const bool fromTicket = mode == 0;
    bool printer = false;
    if (variant.printerChoice) {
        if (fromTicket) {
            const std::string setting = ChoiceOf(record, kShiftSettings, "ShiftSettings", true);
            printer = setting.empty() || CFStringEqualsIgnoringCase(setting, "Printer");
        } else {
            printer = PrinterSettingIn(For(record, kShiftSettings));
        }
        CFStringRef setting = Localized(printer ? texts.printerSetting : texts.driverSetting);
        if (mode == 2) {
            Append(titles, values, setting, CFSTR(""));
            return kPDENoErr;
        }
        Append(titles, values, Indented(texts.imageSetting, mode == 0 ? 4 : 0), setting);
    }
    const bool backAuto =
        CFStringEqualsIgnoringCase(ChoiceOf(record, kBackAutoSetup, "BackAutoSetup", fromTicket), "True");
    const bool frontDashed = printer;
    const bool backDashed = printer || backAuto;
    const FinishingUnit unit = FinishingCurrentUnit();
    CFStringRef unitText = Localized(FinishingUnitLabelKey(unit));
    auto amount = [&](std::string_view key, bool dashed) -> CFStringRef {
        if (dashed) return CFSTR("---");
        const FinishingValueFieldRow* field = FieldOfKey(record, key);
        PDEControlData* edit = field ? PDEDialogRecordFor(record, field->editID) : nullptr;
        return edit ? AmountNow(*edit).text : CFStringRef();
    };
    auto join = [](std::initializer_list<CFStringRef> parts) -> CFStringRef {
        std::string out;
        for (const CFStringRef& part : parts) {
            if (!part) return CFStringRef();
            if (!out.empty()) out += ' ';
            out += CFStringUTF8(part);
        }
        return CFSTR(out);
    };
    const SInt32 sideIndent = mode == 0 ? 4 : 0;
    const SInt32 itemIndent = mode == 0 ? 8 : 4;
    for (int back = 0; back < 2; ++back) {
        // The side's checks name its labels: the side title, then up-down,
        // left-right and, in 1M, page interval and creep.
        std::vector<const FinishingCheckRow*> rows;
        for (const FinishingCheckRow& check : variant.checks)
            if (check.back == (back == 1)) rows.push_back(&check);
        if (rows.empty()) continue;
        const bool dashed = back ? backDashed : frontDashed;
        CFStringRef sideValue = back ? Localized(dashed ? "ImageShift3M_BackAuto" : "ImageShift3M_BackManual") : CFSTR("");
        const std::string ud = ChoiceOf(record, back ? kBackUD : kFrontUD, back ? "BackUDShift" : "FrontUDShift", fromTicket);
        const std::string lr = ChoiceOf(record, back ? kBackLR : kFrontLR, back ? "BackLRShift" : "FrontLRShift", fromTicket);
        CFStringRef udText = Localized(CFStringEqualsIgnoringCase(ud, "Up") ? texts.shiftUp : texts.shiftDown);
        CFStringRef lrText = Localized(CFStringEqualsIgnoringCase(lr, "Left") ? texts.shiftLeft : texts.shiftRight);
        if (mode == 2) {
            // The 3M form's detail view: the side, then its shifts.
            Append(titles, values, Localized(rows.front()->sideTitleKey), CFSTR(""));
            if (back && backAuto) {
                Append(titles, values, CFSTR(""), Localized("ImageShift3M_BackAuto"));
                continue;
            }
            for (size_t i = 0; i < rows.size() && i < 2; ++i)
                Append(titles, values, Indented(rows[i]->itemLabelKey, 4, true),
                       MyCopyCFStringWithIndent(join({i == 0 ? udText : lrText, amount(rows[i]->key, false), unitText}),
                                                4, false));
            continue;
        }
        Append(titles, values, Indented(rows.front()->sideTitleKey, sideIndent), sideValue);
        for (size_t i = 0; i < rows.size(); ++i) {
            CFStringRef value = i == 0   ? join({udText, amount(rows[i]->key, dashed), unitText})
                                : i == 1 ? join({lrText, amount(rows[i]->key, dashed), unitText})
                                         : join({amount(rows[i]->key, dashed), unitText});
            Append(titles, values, Indented(rows[i]->itemLabelKey, itemIndent), value);
        }
    }
    return kPDENoErr;
}

// ---------------------------------------------------------------- the forms

const ImageShiftVariant kVariant1M = {kFinishingFormImageShift1M, 0, true, false, kFinishingImageShift1MFields,
                                    kFinishingImageShift1MChecks, &kFinishingImageShiftTexts[0]};
const ImageShiftVariant kVariant2M = {kFinishingFormImageShift2M, 10000, true, false, kFinishingImageShift2MFields,
                                    kFinishingImageShift2MChecks, &kFinishingImageShiftTexts[1]};
const ImageShiftVariant kVariant3M = {kFinishingFormImageShift3M, 20000, false, true, kFinishingImageShift3MFields,
                                    kFinishingImageShift3MChecks, &kFinishingImageShiftTexts[2]};

// What every form shares; the 3M form writes its signed copies at OK.
PDEDialogForm ImageShiftForm(PDEControlTable table, const ConstraintRule* rules, const ImageShiftVariant& variant,
                                       std::string_view title) {
    return {
        .groupName = "ImageShift",
        .table = table,
        .rules = rules,
        .keys = SetupPPDKeyTableFinishingMain1M.data(),
        .keyCount = iCountSetupPPDKeyTableFinishingMain1M,
        .saveBoxID = kSaveBox + variant.base,
        .saveFlagKey = "ImageShiftSaveSettings",
        .noShowBoxID = kNoShowBox + variant.base,
        .noShowFlagKey = "ImageShiftSaveSettingsDontShow",
        .titleKey = title,
        .savedBy = PDEDialogSavedBy::noShow,
        .resetFlags = PDEDialogResetFlags::off,
        .okWrites = variant.derivedKeys ? PDEDialogOKWrites::own : PDEDialogOKWrites::nothing,
        .paneData = &variant,
        .created = Created,
        .refresh = Refresh,
        .setControlValues = SetControlValues,
        .changed = Changed,
        .checkOK = CheckOK,
        .writeThrough = WriteThrough,
        .saveData = SaveData,
        .loadData = LoadData,
        .getSummary = GetSummary,
        .opened = Opened,
    };
}

const PDEDialogForm kImageShift1MForm =
    ImageShiftForm(PDEControlTable(kFinishingImageShift1MRows), cstDefinitionImageShift1M.data(), kVariant1M,
                            "ImageShift1M_Title");
const PDEDialogForm kImageShift2MForm =
    ImageShiftForm(PDEControlTable(kFinishingImageShift2MRows), cstDefinitionImageShift2M.data(), kVariant2M,
                            "ImageShift2M_Title");
const PDEDialogForm kImageShift3MForm =
    ImageShiftForm(PDEControlTable(kFinishingImageShift3MRows), cstDefinitionImageShift3M.data(), kVariant3M,
                            "ImageShift3M_Title");

}  // namespace

const DialogVTable* ImageShift1MDlgQueryInterface() { return PDEDialogShapeVTable<kImageShift1MForm>(); }
const DialogVTable* ImageShift2MDlgQueryInterface() { return PDEDialogShapeVTable<kImageShift2MForm>(); }
const DialogVTable* ImageShift3MDlgQueryInterface() { return PDEDialogShapeVTable<kImageShift3MForm>(); }
