/*
 * Builds constraint rules by hand and runs them over a small panel of real controls. F and Rule
 * fill the records, the key table ties PPD keys to control ids, and PassesDialog hands both to the
 * two constraint passes, the compiled rules first and the plist rules second. update() does the
 * core update before the passes; runPasses() leaves it out.
 */
#include "PassesPane.h"

#include "PDEConstraintPasses.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "UI/UIDriver.h"

namespace {
constexpr OSType kCoreSignature = FourCC("OVCo");
// A program of one step: 0 is the index of the rule's single condition and IDENT_NONE ends the
// program.
const SInt32 kProgramFirst[] = {0, IDENT_NONE};
const SInt32 kRelatedIDs[] = {12, 13};
const RelatedControlList kRelated{2, kRelatedIDs};
// The pass gets the rules as a bare pointer without a count, so a record with this instruction has
// to close the table.
ConstraintRule End() {
    ConstraintRule r{};
    r.instruction = MAIN_OPERATOR_MIN;
    return r;
}
}  // namespace

Feature F(const char* name, const char* item, SInt32 value, SInt32 op) {
    Feature f{};
    PDECoreCopyFeatureText(f.FeatureName, sizeof f.FeatureName, name);
    PDECoreCopyFeatureText(f.FeatureItem, sizeof f.FeatureItem, item);
    f.FeatureValue = value;
    f.wNextOp = op;
    return f;
}

ConstraintRule Rule(SInt32 instruction, const Feature* conditions, const Feature& object, const Feature& change,
                    const ConstraintOption* options) {
    ConstraintRule r{};
    r.instruction = instruction;
    // Both counts are fixed at 1, so conditions and options must each point at one record or more.
    // The arrays have to outlive the rule; the callers pass constants of namespace scope.
    r.NumCondition = 1;
    r.conditions = conditions;
    r.program = kProgramFirst;
    r.Object = object;
    r.Change = change;
    r.NumOpt = 1;
    r.options = options;
    return r;
}

const SetupPPDKeyEntry kPassesKeys[] = {
    {"OutputMethod", 10, &kRelated},
    {"Collate", 11, nullptr},
    {"JobName", 12, nullptr},
    {"", 0, nullptr},
};
// Leaves out the closing row with the empty key, so it has to change with the rows above.
const SInt32 kPassesKeyCount = 3;
const ConstraintOption kGreyOut[1] = {{O_OPE_GOUT, 0}};
const Feature kCollateOn[1] = {F("Collate", "", 1, IDENT_EQU)};
const Feature kAlways[1] = {F("NoSuchSetting", "", 0, IDENT_EMPTY)};

PassesDialog::PassesDialog() {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session(), &ppd);
    method_ = CreatePPDUIOption(ppd, "OutputMethod");
    collate_ = CreatePPDUIOption(ppd, "Collate");
    table_ = {{
        {10, -1, kControlKindPopupButton, CFSTR("OutputMethod"), -1, method_},
        {11, -1, kControlKindCheckBox, CFSTR("Collate"), -1, collate_},
        {12, -1, kControlKindEditUnicodeText, CFSTR("JobName"), -1, nullptr},
        {13, -1, kControlKindLittleArrows, nullptr, -1, nullptr},
    }};
}

PassesDialog::~PassesDialog() {
    DeletePPDUIOption(method_);
    DeletePPDUIOption(collate_);
}

void PassesDialog::update(const std::vector<ConstraintRule>& rules) {
    PDECoreUpdateArgument(0, session());
    runPasses(rules);
}

void PassesDialog::runPasses(const std::vector<ConstraintRule>& rules) {
    // The closing record goes on a copy, so a caller can add rules to its own list and pass it
    // again.
    std::vector<ConstraintRule> table = rules;
    table.push_back(End());
    UpdateUIConstraintsSOLIDArgument(table_.data(), SInt32(table_.size()), table.data(), kPassesKeys,
                                     kPassesKeyCount, window(), session());
    UpdateUIConstraintsPLISTArgument(table_.data(), SInt32(table_.size()), kPassesKeys, kPassesKeyCount, window(),
                                     session());
}

bool PassesDialog::enabled(SInt32 id) const { return IsControlEnabled(control(id)); }
ControlRef PassesDialog::core(SInt32 id) const { return UIFindControl(window(), kCoreSignature, id); }
std::string PassesDialog::model(const char* key) const {
    CFStringRef v;
    if (PDECustomGetJobTicketPPDDict(session(), CFSTR(key), &v) != 0 || !v) return "<none>";
    return CFStringUTF8(v);
}
bool PassesDialog::itemEnabled(SInt32 item) const {
    return IsMenuItemEnabled(GetControlPopupMenuHandle(control(10)), MenuItemIndex(item));
}
