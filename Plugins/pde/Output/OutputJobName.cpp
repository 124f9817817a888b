// The job-name dialog "1P": an automatic name or the user's own, with a
// save-settings box.  Opened only from the detail-settings window.  A form
// of the shared dialog shape.
#include "CF/Bundle.h"
#include "OutputHelpers.h"
#include "OutputPlugin.h"
#include "OutputSettingRules.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEDialogShape.h"
#include "PDEPlugin.h"
#include "PDECustomTicket.h"

namespace {

enum : SInt32 { kName = 8003, kType = 8002, kSave = 8004 };

constexpr PDEControlRow kJobName1PRows[] = {
    {.controlID = 8001, .kind = kStaticText},
    {.controlID = kName, .record = 0, .kind = kEditText, .key = "JobName"},
    {.controlID = kType, .record = 1, .kind = kRadioGroup, .key = "JobNameType"},
    {.controlID = kSave, .record = 2, .kind = kCheckBox},
    {.controlID = 8201, .kind = kPush},
    {.controlID = 8202, .kind = kPush},
    {.controlID = 8204, .kind = kPush},
    {.controlID = 8203, .kind = kRound},
    {.controlID = 8501, .kind = kIcon},
    {.controlID = 8502, .kind = kIcon},
    {.controlID = 8504, .kind = kIcon},
};
static_assert(std::size(kJobName1PRows) == 11);

// The automatic name (the radio group's first button) greys the name; its
// text stays.
const SInt32 kProgramEnd[] = {IDENT_NONE};
const ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
const Feature kAutomatic[] = {{"JobNameType", "Auto", 1, IDENT_EQU}};
const Feature kNameGreyed = {"JobName", "", 0, IDENT_NONE};
const ConstraintRule cstDefinitionJobName1P[] = {
    {M_OPE_VRCHG, 0, 1, kAutomatic, 0, kProgramEnd, kNameGreyed, kNameGreyed, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, {}, {}, 0, nullptr},
};

// Only a name of the user's own is checked, with its whole rule.
Boolean JobName1PCheckOK(PDEDialogRecord* record) {
    PDEDialogReadControls(record);
    PDEControlData* type = PDEDialogRecordFor(record, kType);
    CFStringRef choice = type && type->option ? PDEControlDataGetPPDValueString(type) : CFStringRef();
    if (!OutputRuleHolds(OutputRule::CustomJobName, choice)) return true;
    PDEControlData* name = PDEDialogRecordFor(record, kName);
    return !name || PDEDialogCheckText(record, *name, "JobName1P_JobName");
}

// One row, never indented (the main panel lists it at the top level): none
// while the model dictionary has no "JobNameType"; in mode 2 the value is a
// line of its own.
OSStatus JobName1PGetSummary(PDEDialogRecord* record, const CFMutableArrayRef& titles, const CFMutableArrayRef& values,
                             SInt32 mode) {
    CFStringRef type = CFAsString(CFDictionaryGetValue(PDECoreGetModelDictionary(record->session), "JobNameType"));
    if (!type) return kPDENoErr;
    CFBundleRef bundle = PDECoreGetBundle();
    CFStringRef value;
    if (OutputRuleHolds(OutputRule::AutomaticJobName, type)) {
        value = CFBundleCopyLocalizedString(bundle, "JobName1P_Auto", "Localizable");
    } else {
        PDEControlData* name = PDEDialogRecordFor(record, kName);
        CFStringRef text = name ? CFStringRef(name->currentText) : CFStringRef();
        value = text && CFStringGetLength(text) > 0 ? CFStringCreateCopy(text)
                                                    : CFBundleCopyLocalizedString(bundle, "NoSetting", "Localizable");
    }
    CFStringRef title = CFBundleCopyLocalizedString(bundle, "JobName1P_JobName", "Localizable");
    if (!title || !value) return kPDENoErr;
    if (mode == 2) {
        CFArrayAppendValue(titles, value);
        CFArrayAppendValue(values, CFSTR(""));
    } else {
        CFArrayAppendValue(titles, title);
        CFArrayAppendValue(values, value);
    }
    return kPDENoErr;
}

// Once taken, the dialog counts as saved for the rest of the print dialog.
Boolean JobName1PIsSaved(PDEDialogRecord* record) { return record->confirmed || PDEDialogFlag(record, kSave); }

// The name's label for the shape's alerts (the row is JobName1PGetSummary's).
constexpr PDEDialogSummaryRow kJobName1PSummary[] = {{.titleKey = "JobName1P_JobName", .controlID = kName}};

const PDEDialogForm kJobName1PForm = {
    .groupName = "JobName",
    .table = PDEControlTable(kJobName1PRows),
    .rules = cstDefinitionJobName1P,
    .keys = SetupPPDKeyTableOutputMain1MP,
    .keyCount = iCountSetupPPDKeyTableOutputMain1MP,
    .saveBoxID = kSave,
    .saveFlagKey = "JobNameSaveConfig",
    .summary = kJobName1PSummary,
    .titleKey = "JobName1P_Title",
    .choicesWriteAtChange = true,
    .getControlValues = PDEDialogReadControls,
    .checkOK = JobName1PCheckOK,
    .getSummary = JobName1PGetSummary,
    .isSaved = JobName1PIsSaved,
};

}  // namespace

const DialogVTable* JobName1PDlgQueryInterface() { return PDEDialogShapeVTable<kJobName1PForm>(); }
