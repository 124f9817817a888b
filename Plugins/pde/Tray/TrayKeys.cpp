// The key tables of the Tray pane's main panels, which the dialogs use too,
// and the 2M panel's compiled rule.
#include "TrayPlugin.h"

namespace {

constexpr SInt32 kSourceLabel[] = {1001};
constexpr SInt32 kTypeLabel[] = {1003};
constexpr SInt32 kBinLabel[] = {1011};
constexpr SInt32 kFaceLabel[] = {1013};
constexpr RelatedControlList kSourceRelated = {1, kSourceLabel};
constexpr RelatedControlList kTypeRelated = {1, kTypeLabel};
constexpr RelatedControlList kBinRelated = {1, kBinLabel};
constexpr RelatedControlList kFaceRelated = {1, kFaceLabel};

// The paper-type button of 2M is usable only with the first item (Auto) or
// an item past the seventh: six conditions on the pop-up's position, joined
// by OR.
constexpr Feature kSecondToSeventh[] = {
    {"OVInputSlot", "Tray1", 2, IDENT_EQU}, {"OVInputSlot", "Tray2", 3, IDENT_EQU},
    {"OVInputSlot", "Tray3", 4, IDENT_EQU}, {"OVInputSlot", "Tray4", 5, IDENT_EQU},
    {"OVInputSlot", "Tray5", 6, IDENT_EQU}, {"OVInputSlot", "Manual", 7, IDENT_EQU},
};
constexpr SInt32 kAnyOfSix[] = {0, 1, IDENT_OR, 2, IDENT_OR, 3, IDENT_OR, 4, IDENT_OR, 5, IDENT_OR, IDENT_NONE};
constexpr ConstraintOption kGreyOut[] = {{O_OPE_GOUT, 0}};
constexpr Feature kButton = {"OVMediaTypeButton", "", 0, IDENT_NONE};
constexpr Feature kNone = {"", "", 0, IDENT_NONE};

}  // namespace

const SetupPPDKeyEntry SetupPPDKeyTableTrayMain1M[8] = {
    {"OVInputSlot", 1002, &kSourceRelated}, {"MediaType", 1004, &kTypeRelated}, {"OutputBin", 1012, &kBinRelated},
    {"OutputFaceup", 1014, &kFaceRelated},  {"PileMode", 1015, nullptr},        {"Tandem", 1016, nullptr},
    {"MediaType", 3012, nullptr},           {"", 0, nullptr},
};

const SetupPPDKeyEntry SetupPPDKeyTableTrayMain2M[7] = {
    {"OVInputSlot", 1002, &kSourceRelated}, {"OVMediaTypeButton", 1003, nullptr}, {"OutputBin", 1012, &kBinRelated},
    {"OutputFaceup", 1014, &kFaceRelated},  {"PileMode", 1015, nullptr},          {"Tandem", 1016, nullptr},
    {"", 0, nullptr},
};

const SetupPPDKeyEntry SetupPPDKeyTableTrayMain1P[5] = {
    {"OVInputSlot", 1002, &kSourceRelated}, {"MediaType", 1004, &kTypeRelated}, {"PrintBackside", 1005, nullptr},
    {"TrayChain", 1006, nullptr},           {"", 0, nullptr},
};

const ConstraintRule cstDefinitionTrayMain2M[2] = {
    {M_OPE_VRCHG, 0, 6, kSecondToSeventh, 0, kAnyOfSix, kButton, kButton, 1, kGreyOut},
    {MAIN_OPERATOR_MIN, 0, 0, nullptr, 0, nullptr, kNone, kNone, 0, nullptr},
};
