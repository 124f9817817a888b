// The print-position dialog ("PrintPosition") on the dialog shape: where the
// page image goes on wide or custom paper, top, centre or bottom.  The radio
// group is the user's choice; the PPD option "PrintPosition" behind the
// hidden pop-up follows it (its value is the radio value + 1, so the first
// choice, which no radio button stands for, is what every other paper
// gets).  No box of the main panel opens the dialog (it has no do-not-show
// box and is reached through the detail-settings window); OK has nothing to
// check and writes only its flag.
#include "CF/Bundle.h"
#include "FinishingKeys.h"
#include "FinishingPlugin.h"
#include "FinishingRules.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"

#include <algorithm>

namespace {

constexpr SInt32 kPosition = 8002;
constexpr SInt32 kOption = 8003;

CFStringRef Localized(std::string_view key) {
    return CFBundleCopyLocalizedString(PDECoreGetBundle(), std::string(key), "Localizable");
}

// The radio group follows the option: none for its first choice.
void PositionFromOption(PDEDialogRecord* record) {
    PDEControlData* position = PDEDialogRecordFor(record, kPosition);
    PDEControlData* option = PDEDialogRecordFor(record, kOption);
    if (position && option && option->currentValue > 1) position->currentValue = option->currentValue - 1;
}

// The radio group starts from the option's choice, and that is its default.
void Created(PDEDialogRecord* record) {
    PDEControlData* position = PDEDialogRecordFor(record, kPosition);
    PDEControlData* option = PDEDialogRecordFor(record, kOption);
    if (!position || !option) return;
    position->currentValue = position->defaultValue = std::max<SInt32>(option->currentValue - 1, 0);
}

// A radio button moves the option with it; every change runs the update.
OSStatus Changed(PDEDialogRecord* record, WindowRef window, PDEControlData* data) {
    PDEControlDataUpdateSetting(data);
    if (PDEControlData* option = PDEDialogRecordFor(record, kOption); option && data == PDEDialogRecordFor(record, kPosition)) {
        option->currentValue = data->currentValue + 1;
        PDEControlDataUpdateControl(option);
    }
    return PDEDialogUpdate(record, window ? window : record->window);
}

// Nothing to check: the controls into the records, the passes once more.
Boolean CheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    PDEDialogUpdate(record, record->window);
    return true;
}

// The option's choice: the radio group's on wide or custom paper, else the
// first one.
OSStatus SaveData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32 target, Boolean* refused) {
    if (refused) *refused = false;
    if (!dict) return kPDENoErr;
    CFDictionaryRemoveValue(dict, "PrintPosition");
    if (target == kPDETargetUserPList && !PDEDialogFlag(record, record->form->saveBoxID)) return kPDENoErr;
    PDEControlData* position = PDEDialogRecordFor(record, kPosition);
    PDEControlData* option = PDEDialogRecordFor(record, kOption);
    if (!position || !option) return kPDENoErr;
    option->currentValue = FinishingPaperIsWideOrCustom(record->session) ? position->currentValue + 1 : 1;
    if (!option->enabled) return kPDENoErr;
    if (CFStringRef choice = PDEControlDataGetPPDValueString(option))
        CFDictionarySetValue(dict, "PrintPosition", CFStringCreateCopy(choice));
    return kPDENoErr;
}

// A stored choice sets the option and, beyond the first, the radio group.
OSStatus LoadData(PDEDialogRecord* record, const CFMutableDictionaryRef& dict, SInt32) {
    PDEControlData* option = PDEDialogRecordFor(record, kOption);
    CFStringRef value = CFAsString(CFDictionaryGetValue(dict, "PrintPosition"));
    if (option && option->enabled && value && CFStringGetLength(value) > 0) {
        PDEControlDataSetPPDValueString(option, value);
        PositionFromOption(record);
    }
    PDEDialogLoadPlist(record, true);
    return kPDENoErr;
}

// The setting as the model dictionary holds it: "Top", "Center" and
// "Bottom" by their own texts, any other choice (the first, which every
// paper but a wide or custom one gets) by its text in the PPD.
OSStatus GetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                    SInt32) {
    CFStringRef setting;
    if (PDECustomGetJobTicketPPDDict(record->session, CFSTR("PrintPosition"), &setting) != 0 || !setting)
        return kPDENoErr;
    const std::string& choice = CFStringUTF8(setting);
    CFStringRef value;
    if (choice == "Top") value = Localized("Position1M_Top");
    else if (choice == "Center") value = Localized("Position1M_Center");
    else if (choice == "Bottom") value = Localized("Position1M_Bottom");
    else {
        ppd_file_t* ppd = nullptr;
        GetPPDReference(record->session, &ppd);
        CFStringRef alias = PDECustomGetPPDAliasItem(CFSTR("PrintPosition"), setting, ppd);
        value = Localized(CFStringUTF8(alias ? alias : setting));
    }
    CFStringRef title = Localized("Position1M_PrintPosition");
    if (title && value) {
        CFArrayAppendValue(titles, title);
        CFArrayAppendValue(values, value);
    }
    return kPDENoErr;
}

const PDEDialogForm kPrintPosition1MForm = {
    .groupName = "PrintPosition",
    .table = PDEControlTable(kFinishingPrintPosition1MRows),
    .rules = cstDefinitionPrintPostion1M.data(),
    .keys = SetupPPDKeyTableFinishingMain1M.data(),
    .keyCount = iCountSetupPPDKeyTableFinishingMain1M,
    .saveBoxID = 8302,
    .saveFlagKey = "PrintPositionSaveSettings",
    .titleKey = "Position1M_Title",
    .savedBy = PDEDialogSavedBy::never,
    .resetFlags = PDEDialogResetFlags::off,
    .okWrites = PDEDialogOKWrites::nothing,
    .created = Created,
    .changed = Changed,
    .checkOK = CheckOK,
    .saveData = SaveData,
    .loadData = LoadData,
    .getSummary = GetSummary,
};

}  // namespace

const DialogVTable* PrintPosition1MDlgQueryInterface() { return PDEDialogShapeVTable<kPrintPosition1MForm>(); }
