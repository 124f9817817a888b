// The secure-print dialogs: "1M" asks for the ID and the password of a
// secure print job, "1P" for the password only, with a box that shows or
// hides it.  Both are forms of the shared dialog shape.
#include "OutputHelpers.h"
#include "OutputMain1MP.h"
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

constexpr OSType kStaticText = FourCC("stxt");
constexpr OSType kEditText = FourCC("eutx");
constexpr OSType kCheckBox = FourCC("cbox");
constexpr OSType kPush = FourCC("push");
constexpr OSType kRound = FourCC("rndb");
constexpr OSType kIcon = FourCC("icon");

constexpr SInt32 R(SInt32 i) { return PDEDialogRecordOffset(i); }

const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kSaveOff[] = {{"SecureSaveConfig", "UnChecked", 0, IDENT_EQU}};

PDEDialogRecord* Rec(PDEDialogData data) { return static_cast<PDEDialogRecord*>(data); }

// ------------------------------------------------------------------ 1M

enum : SInt32 { k1MID = 4002, k1MKey = 4004, k1MSave = 4005, k1MNoShow = 4006, k1MIcon = 4500 };

const ControlTableEntry kSecure1MTable[] = {
    {4001, -1, kStaticText, nullptr, -1, nullptr},
    {4002, R(0), kEditText, CFSTR("SecureName"), -1, nullptr},
    {4003, -1, kStaticText, nullptr, -1, nullptr},
    {4004, R(1), kEditText, CFSTR("SecureKey"), -1, nullptr},
    {4005, R(2), kCheckBox, nullptr, -1, nullptr},
    {4006, R(3), kCheckBox, nullptr, -1, nullptr},
    {4101, -1, kStaticText, nullptr, -1, nullptr},
    {4201, -1, kPush, nullptr, -1, nullptr},
    {4202, -1, kPush, nullptr, -1, nullptr},
    {4204, -1, kPush, nullptr, -1, nullptr},
    {4203, -1, kRound, nullptr, -1, nullptr},
    {4500, -1, kIcon, nullptr, -1, nullptr},
    {4501, -1, kIcon, nullptr, -1, nullptr},
    {4502, -1, kIcon, nullptr, -1, nullptr},
    {4503, -1, kIcon, nullptr, -1, nullptr},
    {4504, -1, kIcon, nullptr, -1, nullptr},
    {4505, -1, kIcon, nullptr, -1, nullptr},
};

const Feature kNoShowOff1M = {"SecureDoNotShowDialog", "UnChecked", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionSecPrint1M[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff1M, kNoShowOff1M, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

const PDEDialogSummaryRow kSecure1MSummary[] = {
    {"Secure1M_SecurePrintID", k1MID, false},
    {"Secure1M_SecurePrintKey", k1MKey, true},
};

void Refresh1M(PDEDialogRecord* record, WindowRef window) {
    DrawOutputIconArgument(window, ControlID{gPDEPaneCode, k1MIcon}, kOutputIconSecure, record->session);
}

PDEDialogTableCopies gSecure1MCopies;

const PDEDialogForm kSecure1MForm = {
    "SecurePrint", kSecure1MTable, SInt32(std::size(kSecure1MTable)), cstDefinitionSecPrint1M,
    SetupPPDKeyTableOutputMain1MP, iCountSetupPPDKeyTableOutputMain1MP, &gSecure1MCopies,
    k1MSave, "SecureSaveConfig", k1MNoShow, "SecureDoNotShowDialog",
    kSecure1MSummary, SInt32(std::size(kSecure1MSummary)), "Secure1M_Title",
    OutputMain1MPGetPPDConstraints, MyTicketSetKeyValueArgument, Refresh1M, nullptr,
};

OSStatus Secure1MDlgOnChangedItem(void* userData, WindowRef window, PDEControlData* data, EventRef, SInt32) {
    PDEDialogRecord* record = Rec(userData);
    if (!record) return kPDENoErr;
    // The flag boxes have no key, so the check-box writer writes nothing.
    PDEControlDataUpdateSetting(data);
    PDECustomSetJobTicketWithCheckboxArgument(nullptr, data->control, data->option, record->session);
    return PDEDialogUpdate(record, window);
}

OSStatus Secure1MDlgCreateDataArgument(PDEDialogData* out, PMPrintSession session) {
    return PDEDialogCreateData(&kSecure1MForm, out, session);
}
OSStatus Secure1MDlgDeleteData(PDEDialogData data) { return PDEDialogDeleteData(Rec(data)); }
OSStatus Secure1MDlgOpen(PDEDialogData data, WindowRef window, SInt32) {
    return PDEDialogOpen(Rec(data), window, Secure1MDlgOnChangedItem, nullptr);
}
OSStatus Secure1MDlgClose(PDEDialogData data, WindowRef) { return PDEDialogClose(Rec(data)); }
OSStatus Secure1MDlgUpdate(PDEDialogData data, WindowRef window) { return PDEDialogUpdate(Rec(data), window); }

// A working copy of a field's binding for the check at OK: the control, the
// limits, and the text rule's type and lengths.
Boolean CheckField(PDEDialogRecord* record, PDEControlData* field, bool withCharacterLists, const char* labelKey) {
    if (!field) return true;
    if (!field->textInfo) return true;
    TextInfo rule{};
    rule.TextType = field->textInfo->TextType;
    rule.MinLength = field->textInfo->MinLength;
    rule.MaxLength = field->textInfo->MaxLength;
    rule.MaxPageCount = field->textInfo->MaxPageCount;
    if (withCharacterLists) {
        rule.PermittedCount = field->textInfo->PermittedCount;
        rule.Permitted = field->textInfo->Permitted;
        rule.ForbiddenCount = field->textInfo->ForbiddenCount;
        rule.Forbidden = field->textInfo->Forbidden;
    }
    PDEControlData check;
    check.kind = field->kind;
    check.control = field->control;
    check.minimum = field->minimum;
    check.maximum = field->maximum;
    check.textInfo = &rule;
    check.key = field->key;
    check.currentText = field->currentText ? CFStringCreateMutableCopy(field->currentText) : CFStringCreateMutableCopy(CFSTR(""));
    if (check.control) PDEControlDataUpdateSetting(&check);
    return PDEDialogCheckText(record, check, labelKey);
}

OSStatus Secure1MDlgOnOK(PDEDialogData data, WindowRef) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    if (!CheckField(record, PDEDialogRecordFor(record, k1MID), false, "Secure1M_SecurePrintID")) return kPDEParamErr;
    if (!CheckField(record, PDEDialogRecordFor(record, k1MKey), false, "Secure1M_SecurePrintKey")) return kPDEParamErr;
    for (SInt32 id : {k1MID, k1MKey, k1MSave, k1MNoShow}) PDEControlDataUpdateSetting(PDEDialogRecordFor(record, id));
    return PDEDialogCommitOK(record);
}

OSStatus Secure1MDlgOnReset(PDEDialogData data, WindowRef window) {
    return PDEDialogOnReset(Rec(data), window, nullptr);
}
OSStatus Secure1MDlgSaveData(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    return PDEDialogSaveData(Rec(data), dict, target);
}
OSStatus Secure1MDlgLoadData(PDEDialogData data, WindowRef window, const CFMutableDictionaryRef& dict, SInt32) {
    return PDEDialogLoadData(Rec(data), window, dict);
}
OSStatus Secure1MDlgGetTitle(PDEDialogData data, CFStringRef* title) { return PDEDialogGetTitle(Rec(data), title); }
OSStatus Secure1MDlgGetSummary(PDEDialogData data, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                               SInt32 mode) {
    return PDEDialogGetSummary(Rec(data), titles, values, mode);
}
Boolean Secure1MDlgIsSaved(PDEDialogData data) { return PDEDialogIsSaved(Rec(data)); }

const DialogVTable kSecure1MVTable = {
    Secure1MDlgCreateDataArgument, Secure1MDlgDeleteData, Secure1MDlgOpen,       Secure1MDlgClose,
    Secure1MDlgUpdate,             Secure1MDlgOnOK,       Secure1MDlgOnReset,    nullptr,
    Secure1MDlgSaveData,           Secure1MDlgLoadData,   Secure1MDlgGetTitle,   Secure1MDlgGetSummary,
    Secure1MDlgIsSaved,
};

// ------------------------------------------------------------------ 1P

enum : SInt32 {
    k1PShown = 5002,
    k1PMasked = 5006,
    k1PHide = 5003,
    k1PSave = 5004,
    k1PNoShow = 5007,
    k1PIcon = 5500,
};

const ControlTableEntry kSecure1PTable[] = {
    {5001, -1, kStaticText, nullptr, -1, nullptr},
    {5002, R(0), kEditText, CFSTR("SecureKey"), -1, nullptr},
    {5006, R(1), kEditText, CFSTR("SecureKey"), -1, nullptr},
    {5003, R(2), kCheckBox, CFSTR("SecureHidePass"), -1, nullptr},
    {5004, R(3), kCheckBox, nullptr, -1, nullptr},
    {5007, R(4), kCheckBox, nullptr, -1, nullptr},
    {5005, -1, kStaticText, nullptr, -1, nullptr},
    {5101, -1, kStaticText, nullptr, -1, nullptr},
    {5201, -1, kPush, nullptr, -1, nullptr},
    {5202, -1, kPush, nullptr, -1, nullptr},
    {5204, -1, kPush, nullptr, -1, nullptr},
    {5203, -1, kRound, nullptr, -1, nullptr},
    {5500, -1, kIcon, nullptr, -1, nullptr},
    {5501, -1, kIcon, nullptr, -1, nullptr},
    {5502, -1, kIcon, nullptr, -1, nullptr},
    {5503, -1, kIcon, nullptr, -1, nullptr},
    {5504, -1, kIcon, nullptr, -1, nullptr},
};

const Feature kNoShowOff1P = {"SecureDoNotShowDialog", "False", 0, IDENT_EVENT};
const ConstraintRule cstDefinitionSecPrint1P[] = {
    {M_OPE_VRCHG, 0, 1, kSaveOff, 0, kProgramEnd, kNoShowOff1P, kNoShowOff1P, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

bool HideOn(PDEDialogRecord* record) { return PDEDialogFlag(record, k1PHide); }

// The field that shows and the one that is hidden, by the hide box.
PDEControlData* ShownField(PDEDialogRecord* record) {
    return PDEDialogRecordFor(record, HideOn(record) ? k1PMasked : k1PShown);
}
PDEControlData* OtherField(PDEDialogRecord* record) {
    return PDEDialogRecordFor(record, HideOn(record) ? k1PShown : k1PMasked);
}

void Secure1PDlgGetControlValues(PDEDialogRecord* record) {
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PHide));
    PDEControlData* shown = ShownField(record);
    PDEControlData* other = OtherField(record);
    if (shown && shown->control) PDEControlDataUpdateSetting(shown);
    if (shown && other)
        other->currentText = CFStringCreateMutableCopy(shown->currentText ? shown->currentText : CFSTR(""));
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PSave));
    PDEControlDataUpdateSetting(PDEDialogRecordFor(record, k1PNoShow));
}

void Secure1PDlgSetControlValues(PDEDialogRecord* record) {
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    PDEControlDataUpdateControl(hide);
    UpdateTicketWithPDEControl(record->session, hide);
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PShown));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PMasked));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PSave));
    PDEControlDataUpdateControl(PDEDialogRecordFor(record, k1PNoShow));
}

void Refresh1P(PDEDialogRecord* record, WindowRef window) {
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    if (hide && hide->control) PDEControlDataUpdateSetting(hide);
    PDEControlData* show = ShownField(record);
    PDEControlData* conceal = OtherField(record);
    if (show && conceal && show->control && conceal->control && IsControlVisible(conceal->control)) {
        SInt16 start = 0, end = 0;
        const bool selection = GetEditTextSelection(conceal->control, &start, &end) == 0;
        ControlRef focus = nullptr;
        GetKeyboardFocus(window, &focus);
        HideControl(conceal->control);
        ShowControl(show->control);
        if (focus == conceal->control) SetKeyboardFocus(window, show->control, kControlFocusNextPart);
        // After the focus moves, which may select the whole text.
        if (selection) SetEditTextSelection(show->control, start, end);
    }
    DrawOutputIconArgument(window, ControlID{gPDEPaneCode, k1PIcon}, kOutputIconSecure, record->session);
}

OSStatus Secure1PSave(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (!record || !dict) return kPDENoErr;
    CFDictionaryRemoveValue(dict, "SecureKey");
    CFDictionaryRemoveValue(dict, "SecureHidePass");
    if (target == kPDETargetUserPList && !PDEDialogFlag(record, k1PSave)) return kPDENoErr;
    PDEControlData* hide = PDEDialogRecordFor(record, k1PHide);
    if (hide && hide->option && hide->enabled)
        if (CFStringRef choice = PDEControlDataGetPPDValueString(hide))
            CFDictionarySetValue(dict, "SecureHidePass", CFStringCreateCopy(choice));
    PDEControlData* field = ShownField(record);
    if (!field || !field->enabled) return kPDENoErr;
    PDEValueCodingStatus status = kPDEValueCodingOK;
    CFStringRef encoded = MyCFStringCreateCopyWithEncodeArgument(
        CFSTR("SecureKey"), field->currentText ? CFStringRef(field->currentText) : CFSTR(""), nullptr, record->session,
        &status);
    if (encoded && status == kPDEValueCodingOK)
        CFDictionarySetValue(dict, "SecureKey", encoded);
    else if (refused)
        *refused = true;
    return kPDENoErr;
}

PDEDialogTableCopies gSecure1PCopies;

const PDEDialogSummaryRow kSecure1PSummary[] = {{"Secure1P_Password", k1PShown, true}};

const PDEDialogForm kSecure1PForm = {
    "SecurePrint", kSecure1PTable, SInt32(std::size(kSecure1PTable)), cstDefinitionSecPrint1P,
    SetupPPDKeyTableOutputMain1MP, iCountSetupPPDKeyTableOutputMain1MP, &gSecure1PCopies,
    k1PSave, "SecureSaveConfig", k1PNoShow, "SecureDoNotShowDialog",
    kSecure1PSummary, SInt32(std::size(kSecure1PSummary)), "Secure1P_Title",
    OutputMain1MPGetPPDConstraints, MyTicketSetKeyValueArgument, Refresh1P, Secure1PSave,
};

OSStatus Secure1PDlgOnChangedItem(void* userData, WindowRef window, PDEControlData* data, EventRef, SInt32) {
    PDEDialogRecord* record = Rec(userData);
    if (!record) return kPDENoErr;
    if (data == PDEDialogRecordFor(record, k1PHide)) {
        PDEControlData* wasShown = ShownField(record);  // by the record's old value
        PDEControlDataUpdateSetting(data);
        PDEControlData* nowShown = ShownField(record);
        if (wasShown && nowShown && wasShown != nowShown && wasShown->control && nowShown->control) {
            CFStringRef text;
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

OSStatus Secure1PDlgCreateDataArgument(PDEDialogData* out, PMPrintSession session) {
    return PDEDialogCreateData(&kSecure1PForm, out, session);
}
OSStatus Secure1PDlgOpen(PDEDialogData data, WindowRef window, SInt32) {
    PDEDialogRecord* record = Rec(data);
    if (!record || !window) return kPDENoErr;
    return PDEDialogOpen(record, window, Secure1PDlgOnChangedItem, Secure1PDlgSetControlValues);
}
OSStatus Secure1PDlgClose(PDEDialogData data, WindowRef) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    Secure1PDlgGetControlValues(record);
    return PDEDialogClose(record);
}

OSStatus Secure1PDlgOnOK(PDEDialogData data, WindowRef) {
    PDEDialogRecord* record = Rec(data);
    if (!record) return kPDENoErr;
    Secure1PDlgGetControlValues(record);
    PDEControlData* field = PDEDialogRecordFor(record, k1PShown);
    // The record holds the text that showed; its whole rule applies.
    if (field && !PDEDialogCheckText(record, *field, "Secure1P_Password")) return kPDEParamErr;
    return PDEDialogCommitOK(record);
}

OSStatus Secure1PDlgOnReset(PDEDialogData data, WindowRef window) {
    return PDEDialogOnReset(Rec(data), window, Secure1PDlgSetControlValues);
}

OSStatus Secure1PDlgSaveData(PDEDialogData data, WindowRef, const CFMutableDictionaryRef& dict, SInt32 target) {
    return Secure1PSave(Rec(data), dict, target, nullptr);
}

OSStatus Secure1PDlgGetSummary(PDEDialogData data, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                               SInt32 mode) {
    PDEDialogRecord* record = Rec(data);
    if (!record || !titles || !values) return kPDENoErr;
    CFStringRef title = MyCopyCFStringWithIndent(
        CFBundleCopyLocalizedString(PDECoreGetBundle(), "Secure1P_Password", "Localizable"), mode == 0 ? 4 : 0, false);
    PDEControlData* field = PDEDialogRecordFor(record, k1PShown);
    CFStringRef text = field ? CFStringRef(field->currentText) : CFStringRef();
    CFStringRef value;
    if (!text || CFStringGetLength(text) == 0) {
        value = CFBundleCopyLocalizedString(PDECoreGetBundle(), "NoSetting", "Localizable");
    } else {
        CFStringRef hide = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(record->session), "SecureHidePass"));
        const bool asTyped = hide && CFStringUTF8(hide) != "True";
        value = asTyped ? CFStringCreateCopy(text) : CFSTR(std::string(size_t(CFStringGetLength(text)), '*'));
    }
    if (title && value) {
        CFArrayAppendValue(titles, title);
        CFArrayAppendValue(values, value);
    }
    return kPDENoErr;
}

const DialogVTable kSecure1PVTable = {
    Secure1PDlgCreateDataArgument, Secure1MDlgDeleteData, Secure1PDlgOpen,       Secure1PDlgClose,
    Secure1MDlgUpdate,             Secure1PDlgOnOK,       Secure1PDlgOnReset,    nullptr,
    Secure1PDlgSaveData,           Secure1MDlgLoadData,   Secure1MDlgGetTitle,   Secure1PDlgGetSummary,
    Secure1MDlgIsSaved,
};

}  // namespace

const DialogVTable* Secure1MDlgQueryInterface() { return &kSecure1MVTable; }
const DialogVTable* Secure1PDlgQueryInterface() { return &kSecure1PVTable; }
