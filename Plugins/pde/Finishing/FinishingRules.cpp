// The Finishing forms' compiled constraint rules.
#include "FinishingRules.h"

namespace {

constexpr SInt32 kOneCondition[] = {IDENT_NONE};  // the condition alone decides
constexpr ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
constexpr Feature kNone = {"", "", 0, IDENT_NONE};
constexpr ConstraintRule kEnd = {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr};

// Conditions on a control's value: a radio group's first choice, a box on,
// a box off.
constexpr Feature kPrinterSetting[] = {{"ShiftSettings", "Printer", 1, IDENT_EQU}};
constexpr Feature kBackFollows[] = {{"BackAutoSetup", "True", 1, IDENT_EQU}};
constexpr Feature kImageShiftNotSaved[] = {{"ImageShiftSaveSettings", "", 0, IDENT_EQU}};
constexpr Feature kDivideOutputNotSaved[] = {{"DivideOutputSaveSettings", "UnChecked", 0, IDENT_EQU}};
constexpr Feature kChapterNotSaved[] = {{"ChapterSaveSettings", "UnChecked", 0, IDENT_EQU}};

// Greys out the control of the key (and its related controls).
constexpr ConstraintRule GreyOut(const Feature (&condition)[1], const char (&key)[kFeatureTextSize]) {
    Feature object = kNone;
    for (size_t i = 0; i < kFeatureTextSize; ++i) object.FeatureName[i] = key[i];
    return {M_OPE_VRCHG, 0, 1, condition, 0, kOneCondition, object, kNone, 1, kGreyOut};
}

// Turns the box of the key off (value 0) and greys it out.
constexpr ConstraintRule TurnOffAndGreyOut(const Feature (&condition)[1], const char (&key)[kFeatureTextSize]) {
    ConstraintRule rule = GreyOut(condition, key);
    rule.Object.wNextOp = IDENT_EVENT;
    rule.Change = rule.Object;
    const char unchecked[] = "UnChecked";
    for (size_t i = 0; i < sizeof unchecked; ++i) rule.Change.FeatureItem[i] = unchecked[i];
    rule.Change.wNextOp = IDENT_NONE;
    return rule;
}

// Keys as fixed-size fields, as a Feature holds them.
struct Key {
    char text[kFeatureTextSize];
};
constexpr Key kFrontUDShift{"FrontUDShift"}, kBackUDShift{"BackUDShift"}, kBackAutoSetup{"BackAutoSetup"},
    kImageShiftDontShow{"ImageShiftSaveSettingsDontShow"}, kDivideOutputDontShow{"DivideOutputSaveSettingsDontShow"},
    kChapterDontShow{"ChapterSaveSettingsDontShow"};

}  // namespace

constexpr std::array<ConstraintRule, 1> cstDefinitionFinishingMain1M = {kEnd};
constexpr std::array<ConstraintRule, 1> cstDefinitionFinishingMain1P = {kEnd};
constexpr std::array<ConstraintRule, 1> cstDefinitionPrintPostion1M = {kEnd};

constexpr std::array<ConstraintRule, 2> cstDefinitionDivideOutput1M = {
    TurnOffAndGreyOut(kDivideOutputNotSaved, kDivideOutputDontShow.text), kEnd};
constexpr std::array<ConstraintRule, 2> cstDefinitionChapter1M = {
    TurnOffAndGreyOut(kChapterNotSaved, kChapterDontShow.text), kEnd};

constexpr std::array<ConstraintRule, 6> cstDefinitionImageShift1M = {
    GreyOut(kPrinterSetting, kFrontUDShift.text),   GreyOut(kPrinterSetting, kBackUDShift.text),
    GreyOut(kPrinterSetting, kBackAutoSetup.text),  GreyOut(kBackFollows, kBackUDShift.text),
    GreyOut(kImageShiftNotSaved, kImageShiftDontShow.text), kEnd};
constexpr std::array<ConstraintRule, 6> cstDefinitionImageShift2M = cstDefinitionImageShift1M;
constexpr std::array<ConstraintRule, 3> cstDefinitionImageShift3M = {
    GreyOut(kBackFollows, kBackUDShift.text), GreyOut(kImageShiftNotSaved, kImageShiftDontShow.text), kEnd};
