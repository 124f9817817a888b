// The secure-print dialogs: "1M" asks for the ID and the password of a
// secure print job, "1P" for the password only, with a box that shows or
// hides it.  Both are forms of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputMaskedText.h"
#include "OutputPlugin.h"
#include "CF/Bundle.h"
#include "PDEControlToolkit.h"
#include "PDEPlugin.h"
#include "PDETextInfo.h"
#include "PDECustomControlTicket.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEValueEncoding.h"

#include <new>

namespace {

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
// The condition that the constraint rules of both dialogs share: the save setting reads
// "UnChecked".
const Feature kSaveOff[] = {{"SecureSaveConfig", "UnChecked", 0, IDENT_EQU}};

// ------------------------------------------------------------------ 1M

enum : SInt32 { k1MID = 4002, k1MKey = 4004, k1MSave = 4005, k1MNoShow = 4006, k1MIcon = 4500 };

// Only the rows with a record number hold data: the ID, the password and the two check boxes,
// numbered 0 to 3 without a gap. The check boxes have no key here, because the form names their
// settings in saveFlagKey and noShowFlagKey. The literal IDs have to agree with the k1M constants,
// which the lookups use.
constexpr PDEControlRow kSecure1MRows[] = {
    {.controlID = 4001, .kind = kStaticText},
    {.controlID = 4002, .record = 0, .kind = kEditText, .key = "SecureName"},
    {.controlID = 4003, .kind = kStaticText},
    {.controlID = 4004, .record = 1, .kind = kEditText, .key = "SecureKey"},
    {.controlID = 4005, .record = 2, .kind = kCheckBox},
    {.controlID = 4006, .record = 3, .kind = kCheckBox},
    {.controlID = 4101, .kind = kStaticText},
    {.controlID = 4201, .kind = kPush},
    {.controlID = 4202, .kind = kPush},
    {.controlID = 4204, .kind = kPush},
    {.controlID = 4203, .kind = kRound},
    {.controlID = 4500, .kind = kIcon},
    {.controlID = 4501, .kind = kIcon},
    {.controlID = 4502, .kind = kIcon},
    {.controlID = 4503, .kind = kIcon},
    {.controlID = 4504, .kind = kIcon},
    {.controlID = 4505, .kind = kIcon},
};

const Feature kNoShowOff1M = {"SecureDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};
// Ties the do-not-show box to the save box: the rule pairs "SecureSaveConfig" at "UnChecked" with
// "SecureDoNotShowDialog" at "UnChecked" and the grey-out option. The form passes no count for the
// rules, so the MAIN_OPERATOR_MIN row has to stay last.
const ConstraintRule cstDefinitionSecPrint1M[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff1M, kNoShowOff1M, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// Only the password row is marked masked, which goes with the maskText function in the form; the
// ID is listed as it is.
constexpr PDEDialogSummaryRow kSecure1MSummary[] = {
    {.titleKey = "Secure1M_SecurePrintID", .controlID = k1MID},
    {.titleKey = "Secure1M_SecurePrintKey", .controlID = k1MKey, .masked = true},
};

void Refresh1M(PDEDialogRecord* record, WindowRef window) {
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), k1MIcon}, kOutputIconSecure, record->session);
}

// Stops at the first field that fails, the ID before the password. The controls are read into the
// records only once both have passed, so a refused OK leaves the records as they were.
Boolean Secure1MCheckOK(PDEDialogRecord* record) {
    if (!OutputCheckFieldCopy(record, PDEDialogRecordFor(record, k1MID), "Secure1M_SecurePrintID")) return false;
    if (!OutputCheckFieldCopy(record, PDEDialogRecordFor(record, k1MKey), "Secure1M_SecurePrintKey")) return false;
    PDEDialogReadControls(record);
    return true;
}

// Skipped only with both flags on and every field filled: a secure job
// without its ID or password opens the dialog rather than print empty
// values.
Boolean SecureIsSaved(PDEDialogRecord* record) {
    // The box IDs come from the form, so one test serves both dialogs: 4005 and 4006 for 1M, 5004
    // and 5007 for 1P.
    const PDEDialogForm* form = record->form;
    return PDEDialogFlag(record, form->saveBoxID) && PDEDialogFlag(record, form->noShowBoxID) &&
           PDEDialogTextsFilled(record);
}

const PDEDialogForm kSecure1MForm = {
    .groupName = "SecurePrint",
    .table = PDEControlTable(kSecure1MRows),
    .rules = cstDefinitionSecPrint1M,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = k1MSave,
    .saveFlagKey = "SecureSaveConfig",
    .noShowBoxID = k1MNoShow,
    .noShowFlagKey = "SecureDoNotShowDialog",
    .summary = kSecure1MSummary,
    .titleKey = "Secure1M_Title",
    .maskText = OutputCopyMaskedText,
    .writeValue = MyTicketSetKeyValueArgument,
    .refresh = Refresh1M,
    .checkOK = Secure1MCheckOK,
    .isSaved = SecureIsSaved,
};

// ------------------------------------------------------------------ 1P

enum : SInt32 {
    // One password has two edit fields: 5002 is in use while the hide box is off, 5006 while it is
    // on.
    k1PShown = 5002,
    k1PMasked = 5006,
    k1PHide = 5003,
    k1PSave = 5004,
    k1PNoShow = 5007,
    k1PIcon = 5500,
};

// Rows 5002 and 5006 share the key "SecureKey", since they are two views of one value; the
// functions below keep their texts equal. The hide box has a key of its own, unlike the save and
// do-not-show boxes, whose keys stand in the form.
constexpr PDEControlRow kSecure1PRows[] = {
    {.controlID = 5001, .kind = kStaticText},
    {.controlID = 5002, .record = 0, .kind = kEditText, .key = "SecureKey"},
    {.controlID = 5006, .record = 1, .kind = kEditText, .key = "SecureKey"},
    {.controlID = 5003, .record = 2, .kind = kCheckBox, .key = "SecureHidePass"},
    {.controlID = 5004, .record = 3, .kind = kCheckBox},
    {.controlID = 5007, .record = 4, .kind = kCheckBox},
    {.controlID = 5005, .kind = kStaticText},
    {.controlID = 5101, .kind = kStaticText},
    {.controlID = 5201, .kind = kPush},
    {.controlID = 5202, .kind = kPush},
    {.controlID = 5204, .kind = kPush},
    {.controlID = 5203, .kind = kRound},
    {.controlID = 5500, .kind = kIcon},
    {.controlID = 5501, .kind = kIcon},
    {.controlID = 5502, .kind = kIcon},
    {.controlID = 5503, .kind = kIcon},
    {.controlID = 5504, .kind = kIcon},
};

const Feature kNoShowOff1P = {"SecureDoNotShowDialog", "False", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionSecPrint1P[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff1P, kNoShowOff1P, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// Answers from the record, not from the control on screen. Callers that need the current state
// must first run PDEControlDataUpdateSetting on the hide box.
bool HideOn(PDEDialogRecord* record) { return PDEDialogFlag(record, k1PHide); }

// The field that shows and the one that is hidden, by the hide box.
PDEControlData* ShownField(PDEDialogRecord* record) {
    // With the hide box on this gives 5006, with it off 5002; OtherField gives the opposite one.
    return PDEDialogRecordFor(record, HideOn(record) ? k1PMasked : k1PShown);
}
PDEControlData* OtherField(PDEDialogRecord* record) {
    return PDEDialogRecordFor(record, HideOn(record) ? k1PShown : k1PMasked);
}

void Secure1PDlgGetControlValues(PDEDialogRecord* record) {
    // The hide box comes first because ShownField and OtherField choose by its record; read later,
    // a stale flag would take the text from the wrong field.
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PHide));
    PDEControlData* shown = ShownField(record);
    PDEControlData* other = OtherField(record);
    // Only the field in use is read from its control, as the other one may still hold an older
    // text.
    if (shown && shown->control) PDEControlDataUpdateSetting(shown);
    // Afterwards both records hold the same text, so Secure1PCheckOK and Secure1PGetSummary can
    // use k1PShown whichever field was showing. The copy is separate, so the two records do not
    // share one mutable string; no text becomes an empty one.
    if (shown && other)
        other->currentText = CFStringCreateMutableCopy(shown->currentText ? shown->currentText : CFSTR(""));
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PSave));
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PNoShow));
}

void Secure1PDlgSetControlValues(PDEDialogRecord* record) {
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    PDEControlDataUpdateControl(hide);
    // Of the values set here, only the hide box is also passed on to the ticket.
    UpdateTicketWithPDEControl(record->session, hide);
    // Both password fields are filled, so that either can be shown later without fetching the text
    // again.
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PShown));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PMasked));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PSave));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PNoShow));
}

void Refresh1P(PDEDialogRecord* record, WindowRef window) {
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    // Brings the record up to date before the two lookups below, which go by it.
    if (hide && hide->control) PDEControlDataUpdateSetting(hide);
    PDEControlData* show = ShownField(record);
    PDEControlData* conceal = OtherField(record);
    // Swaps only while the field to be hidden is still visible, so a repeated refresh changes
    // nothing. Just after the hide box is checked, show is 5006 and conceal is 5002, still
    // visible, so they swap; on the next call 5002 is hidden and the block is skipped.
    if (show && conceal && show->control && conceal->control && IsControlVisible(conceal->control)) {
        SInt16 start = 0, end = 0;
        // Selection and focus are taken before HideControl, while the old field still has them. A
        // caret after the third character gives start and end 3 and returns to that place in the
        // new field.
        const bool selection = GetEditTextSelection(conceal->control, &start, &end) == 0;
        ControlRef focus = nullptr;
        GetKeyboardFocus(window, &focus);
        HideControl(conceal->control);
        ShowControl(show->control);
        // The focus moves only if it was in the field now hidden; a user working in another
        // control is not pulled away.
        if (focus == conceal->control) SetKeyboardFocus(window, show->control, kControlFocusNextPart);
        // After the focus moves, which may select the whole text.
        if (selection) SetEditTextSelection(show->control, start, end);
    }
    DrawOutputIconArgument(window, ControlID{PDECoreGetPaneCode(), k1PIcon}, kOutputIconSecure, record->session);
}

OSStatus Secure1PSave(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    // Set at once, so that the early returns below report no refusal.
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    // Fetched before the entry is removed, because PDEDialogKeepRefused needs the earlier value if
    // the new one fails.
    const CFTypeRef stored = CFDictionaryGetValue(dict, "SecureKey");
    // Both entries go before any decision, so the later early returns leave no old password or
    // hide choice in the dictionary.
    CFDictionaryRemoveValue(dict, "SecureKey");
    CFDictionaryRemoveValue(dict, "SecureHidePass");
    // With the save box off, nothing is written to the user's property list; other targets still
    // get the values.
    if (target == kPDETargetUserPList && !PDEDialogFlag(record, k1PSave)) return kPDENoErr;
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    if (hide && hide->option && hide->enabled)
        if (CFStringRef choice = PDEControlDataGetPPDValueString(hide))
            CFDictionarySetValue(dict, "SecureHidePass", CFStringCreateCopy(choice));
    // The field in use supplies the text. If it is disabled, the password stays removed and the
    // call still succeeds.
    PDEControlData* field = ShownField(record);
    if (!field || !field->enabled) return kPDENoErr;
    // Written directly through the encoder: this form stores no "_2" entry.
    CFStringRef text = field->currentText ? CFStringRef(field->currentText) : CFSTR("");
    Boolean failed = false;
    PDEDialogWriteEncoded(dict, target, CFSTR("SecureKey"), text, true, record->session, &failed);
    // The caller learns of every failed write through refused, but the return value is an error
    // only when PDEDialogKeepRefused also returns true.
    if (refused) *refused = failed;
    return failed && PDEDialogKeepRefused(dict, "SecureKey", stored, text) ? kPDEDialogValueNotStored : kPDENoErr;
}

OSStatus Secure1PChanged(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    if (data == PDEDialogRecordFor(record, k1PHide)) {
        // Must come before the update in the next line: checking the box makes wasShown 5002 and
        // nowShown 5006, while a lookup after it would give 5006 twice and no text would be
        // carried over.
        PDEControlData* wasShown = ShownField(record);  // by the record's old value
        PDEControlDataUpdateSetting(data);
        PDEControlData* nowShown = ShownField(record);
        if (wasShown && nowShown && wasShown != nowShown && wasShown->control && nowShown->control) {
            CFStringRef text;
            // Takes the text from the control itself, so what was typed since the last read is
            // kept. Which field is visible is changed in Refresh1P, not here.
            if (CopyEditTextCFString(wasShown->control, &text) == 0) SetEditTextCFString(nowShown->control, text, true);
        }
        PDECustomSetJobTicketWithCheckboxArgument(CFSTR("SecureHidePass"), data->control, data->option,
                                                  record->session);
    } else {
        PDEControlDataUpdateSetting(data);
        PDECustomSetJobTicketWithCheckboxArgument(nullptr, data->control, data->option, record->session);
    }
    return PDEDialogUpdate(record, window ? window : record->window);
}

Boolean Secure1PCheckOK(PDEDialogRecord* record) {
    // Reads before checking, the other way round from Secure1MCheckOK, because this step also
    // copies the text into the k1PShown record checked below, even when 5006 was showing.
    Secure1PDlgGetControlValues(record);
    PDEControlData* field = PDEDialogRecordFor(record, k1PShown);
    // The record holds the text that showed; its whole rule applies.
    return !field || PDEDialogCheckText(record, *field, "Secure1P_Password");
}

OSStatus Secure1PGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                            SInt32 mode) {
    // Mode 0 indents the title by 4; other modes do not indent it.
    CFStringRef title = MyCopyCFStringWithIndent(
        CFBundleCopyLocalizedString(PDECoreGetBundle(), "Secure1P_Password", "Localizable"), mode == 0 ? 4 : 0, false);
    PDEControlData* field = PDEDialogRecordFor(record, k1PShown);
    CFStringRef text = field ? CFStringRef(field->currentText) : CFStringRef();
    CFStringRef value;
    if (!text || CFStringGetLength(text) == 0) {
        value = CFBundleCopyLocalizedString(PDECoreGetBundle(), "NoSetting", "Localizable");
    } else {
        // The choice comes from the model dictionary, not from the dialog's box. The password is
        // masked when the entry is "True", missing or not a string.
        CFStringRef hide = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(record->session), "SecureHidePass"));
        const bool asTyped = hide && CFStringUTF8(hide) != "True";
        value = asTyped ? CFStringCreateCopy(text) : OutputCopyMaskedText(text);
    }
    // Title and value are added together or not at all, so the two arrays stay in step.
    if (title && value) {
        CFArrayAppendValue(titles, title);
        CFArrayAppendValue(values, value);
    }
    return kPDENoErr;
}

constexpr PDEDialogSummaryRow kSecure1PSummary[] = {{.titleKey = "Secure1P_Password", .controlID = k1PShown}};

// Uses the same group name and flag keys as the 1M form. There is no maskText, because
// Secure1PGetSummary does the masking itself.
const PDEDialogForm kSecure1PForm = {
    .groupName = "SecurePrint",
    .table = PDEControlTable(kSecure1PRows),
    .rules = cstDefinitionSecPrint1P,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = k1PSave,
    .saveFlagKey = "SecureSaveConfig",
    .noShowBoxID = k1PNoShow,
    .noShowFlagKey = "SecureDoNotShowDialog",
    .summary = kSecure1PSummary,
    .titleKey = "Secure1P_Title",
    .writeValue = MyTicketSetKeyValueArgument,
    .refresh = Refresh1P,
    .setControlValues = Secure1PDlgSetControlValues,
    .getControlValues = Secure1PDlgGetControlValues,
    .changed = Secure1PChanged,
    .checkOK = Secure1PCheckOK,
    .saveData = Secure1PSave,
    .getSummary = Secure1PGetSummary,
    .isSaved = SecureIsSaved,
};

}  // namespace

// The form is a template argument, so it must stay a namespace-scope object; each form gets its
// own instantiation.
const DialogVTable* Secure1MDlgQueryInterface() { return PDEDialogShapeVTable<kSecure1MForm>(); }
const DialogVTable* Secure1PDlgQueryInterface() { return PDEDialogShapeVTable<kSecure1PForm>(); }
