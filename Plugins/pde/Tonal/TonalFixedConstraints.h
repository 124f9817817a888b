// The profile-management dialog's own rules ("ProfileManage"/"FixedCST" of
// PDECustomize.plist): each rule names one of a fixed set of conditions on
// the two profile lists and the edit area, and actions that grey out
// controls, show a hint, or put a focus limit in force that keeps the user
// in the entry being edited.  The rules are judged afresh at every update
// of the dialog from the state it hands in; what they decide is a value the
// dialog then shows.
#pragma once

#include "TonalProfileTables.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// Control ids of the profile-management dialog.
enum : SInt32 {
    kProfileTypePopup = 5001,
    kProfilePrinterList = 5003,
    kProfileRegisteredList = 5101,
    kProfileNewButton = 5102,
    kProfileDeleteButton = 5103,
    kProfileRegisterButton = 5200,
    kProfileRegisterAllButton = 5201,
    kProfileHintIcon = 5203,
    kProfileHintText = 5204,
    kProfileEditBox = 5300,
    kProfileFileNameLabel = 5301,
    kProfileFileNameField = 5302,
    kProfileBrowseButton = 5303,
    kProfileNameLabel = 5304,
    kProfileNameField = 5305,
    kProfileLocationLabel = 5306,
    kProfileLocationPopup = 5307,
    kProfileCancelButton = 5403,
    kProfileOKButton = 5404,
};

// The two lists allow one selected item, reset the selection on a click and
// never have an empty selection while they have items.  A reselection that
// the focus limit forces switches to reset-selection for its time and then
// comes back to these flags, not to 0x42 (which loses reset-on-click).
inline constexpr UInt32 kProfileListSelectionFlags = 0x46;

// What every update enables before the rules run: the edit area and OK, the
// lists and the list buttons (and every item of the type pop-up).
inline constexpr std::array<SInt32, 15> kProfileRuleControls = {
    kProfileEditBox,      kProfileFileNameLabel, kProfileFileNameField,  kProfileBrowseButton,    kProfileNameLabel,
    kProfileNameField,    kProfileLocationLabel, kProfileLocationPopup,  kProfileOKButton,        kProfilePrinterList,
    kProfileRegisteredList, kProfileNewButton,   kProfileDeleteButton,   kProfileRegisterButton,  kProfileRegisterAllButton,
};
// What a focus limit blocks.
inline constexpr std::array<SInt32, 7> kProfileLimitedControls = {
    kProfileTypePopup,  kProfilePrinterList,   kProfileRegisteredList,    kProfileNewButton,
    kProfileRegisterButton, kProfileRegisterAllButton, kProfileOKButton,
};
// The most entries a registered list holds, as the full-list hint says.
inline constexpr SInt32 kProfileMaxRegistered = kUserProfileTableCapacity;

struct ProfileRuleName {
    SInt32 id;
    std::string_view name;
};
// Conditions 1 to 13 and actions 1 to 28, matched by name without regard
// to case.
inline constexpr std::array<ProfileRuleName, 13> kProfile1MConditionKeyTable = {{
    {1, "Condition_None"}, {2, "Condition_001"},  {3, "Condition_002"},  {4, "Condition_003"}, {5, "Condition_004"},
    {6, "Condition_005"},  {7, "Condition_006"},  {8, "Condition_007"},  {9, "Condition_008"}, {10, "Condition_009"},
    {11, "Condition_010"}, {12, "Condition_011"}, {13, "Condition_012"},
}};
inline constexpr std::array<ProfileRuleName, 28> kProfile1MActionKeyTable = {{
    {1, "GrayOut_001"},     {2, "GrayOut_002"},     {3, "GrayOut_003"},     {4, "GrayOut_004"},
    {5, "GrayOut_005"},     {6, "GrayOut_006"},     {7, "GrayOut_007"},     {8, "GrayOut_008"},
    {9, "GrayOut_009"},     {10, "GrayOut_010"},    {11, "GrayOut_011"},    {12, "LimitFocus_001"},
    {13, "LimitFocus_002"}, {14, "LimitFocus_003"}, {15, "LimitFocus_004"}, {16, "LimitFocus_005"},
    {17, "Hint_000"},       {18, "Hint_001"},       {19, "Hint_002"},       {20, "Hint_003"},
    {21, "Hint_004"},       {22, "Hint_005"},       {23, "Hint_006"},       {24, "Hint_007"},
    {25, "Hint_008"},       {26, "Hint_009"},       {27, "Hint_010"},       {28, "Hint_011"},
}};

struct FixedCSTRule {
    SInt32 condition = 0;         // 1 to 13
    std::vector<SInt32> actions{};  // 1 to 28, in the file's order; never empty
};
struct FixedCSTContext {
    std::vector<FixedCSTRule> rules;  // in the file's order
};

// The rules of the "ProfileManage" dictionary: none when "FixedCST" is no
// array.  Elements that are no dictionary with the string "Condition" and
// the array "Actions", unknown condition names, and rules left without a
// known action are dropped; unknown action names are skipped.
std::optional<FixedCSTContext> Profile1MDlgReadFixedCST(const CFTypeRef& profileManage);

// The minimum and maximum byte length of a text field's rule (0 and 0
// without one), as the hints that name them are formatted with.
struct ProfileTextLengths {
    SInt32 minimum = 0;
    SInt32 maximum = 0;
};

// What the conditions look at, as the dialog has it when it updates.
struct ProfileDialogState {
    SInt32 printerItems = 0;         // items of the printer list
    SInt32 printerSelection = 0;     // its selection anchor (1-based; 0 none)
    SInt32 registeredItems = 0;      // items of the registered list
    SInt32 registeredSelection = 0;  // the selected entry's place + 1; 0 none
    const UserProfileTable* usable = nullptr;      // the current type's tables
    const UserProfileTable* registered = nullptr;
    SInt32 locationEnabledItems = -1;  // enabled items of the location pop-up; -1 when its menu cannot be had
    CFStringRef fileName;              // the file-name field's text
    CFStringRef profileName;           // the profile-name field's text
    bool fileNameFocused = false;      // the file-name field has the keyboard focus
    bool fileNameValid = true;         // the field's text passes its rule
    bool profileNameValid = true;
    ProfileTextLengths fileNameLengths;
    ProfileTextLengths profileNameLengths;
    SInt32 profileTypeValue = 1;  // the type pop-up's value in its record (1-based)
};

// Whether a condition (1 to 13) holds; false for another number.  The
// conditions on the entry being edited hold only for a selected entry that
// was not found on the printer.
bool Profile1MDlgConditionHolds(SInt32 condition, const ProfileDialogState& state);

// A "Localizable" key and the integers it is formatted with.
struct ProfileHint {
    std::string key;
    std::vector<SInt32> arguments;
    bool operator==(const ProfileHint&) const = default;
};
inline constexpr std::string_view kProfileDefaultHintKey = "ProfileHint_000";

// What the rules decided in one update.
struct FixedCSTOutcome {
    std::set<SInt32> disabled;          // greyed-out controls, every rule's together
    SInt32 typeItemKept = 0;            // GrayOut_010: the type pop-up's only enabled item; 0: all enabled
    std::optional<ProfileHint> hint;    // none: the default hint is shown
    bool focusLimited = false;
    std::optional<ProfileHint> limitMessage;  // the limit's text, when it has one
};

// Every rule whose condition holds runs its actions in order.  Greying adds
// up; the first hint and the first focus limit stay, except that Hint_000
// shows the default hint over any hint before it.  No context: nothing.
FixedCSTOutcome Profile1MDlgApplyFixedConstraints(const FixedCSTContext* context, const ProfileDialogState& state);
// Whether an action on the control is refused: a focus limit is in force
// and the control is one it blocks.
bool Profile1MDlgIsFocusLimited(const FixedCSTOutcome& outcome, SInt32 controlID);
// The hint's text: its key localized through the pane's "Localizable"
// table (the key itself when the table lacks it), formatted.
CFStringRef Profile1MDlgCopyHintText(const ProfileHint& hint);
