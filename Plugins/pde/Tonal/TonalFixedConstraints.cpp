/*
 * Evaluates the profile dialog's fixed rules, each a condition with a list of actions. Reading
 * turns the property list's names into numeric ids; applying tests each condition against a
 * snapshot of the dialog and collects the effects in an outcome. That outcome holds the disabled
 * controls, a hint and a focus limit, and no control is touched here. Order matters, because the
 * first hint and the first focus limit normally win.
 */
#include "TonalFixedConstraints.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEPlugin.h"

#include <algorithm>
#include <cstdio>

namespace {

// 0 means no name or an unknown one, so no row of the tables may use 0 as its id.
SInt32 FindRuleName(std::span<const ProfileRuleName> table, const CFStringRef& name) {
    if (!name) return 0;
    for (const ProfileRuleName& row : table)
        if (CFStringEqualsIgnoringCase(row.name, CFStringUTF8(name))) return row.id;
    return 0;
}

// Selections count from 1; 0 or a number past the last item means nothing is selected.
bool Within(SInt32 anchor, SInt32 items) { return anchor >= 1 && anchor <= items; }

// The selected registered entry, or none.
const UserProfile* Selected(const ProfileDialogState& s) {
    if (!Within(s.registeredSelection, s.registeredItems)) return nullptr;
    // From the list's count to the table's index: selection 3 is item 2.
    return UserProfileTableGetItem(s.registered, s.registeredSelection - 1);
}

// A selected entry that was not found on the printer: the one the edit
// area changes.
bool Editable(const ProfileDialogState& s) {
    const UserProfile* entry = Selected(s);
    return entry && entry->kind != kUserProfileKindFound;
}

bool FileNameOfAnotherEntry(const ProfileDialogState& s) {
    if (CFStringIsEmpty(s.fileName) || !s.registered) return false;
    // The smaller of the two counts bounds the loop, so the index stays inside the table when the
    // list's count is larger. The test on i + 1 leaves out the entry being edited: with selection
    // 2, index 1 is skipped, so an entry does not clash with itself.
    const SInt32 items = std::min(s.registeredItems, UserProfileTableGetCount(s.registered));
    for (SInt32 i = 0; i < items; ++i)
        if (i + 1 != s.registeredSelection && CFStringEqualTo(s.registered->items[size_t(i)].fileName, s.fileName, false))
            return true;
    return false;
}

bool FileNameOfAPrinterProfile(const ProfileDialogState& s) {
    // The search answers an index, so 0 is a hit too and only a negative value means none.
    return !CFStringIsEmpty(s.fileName) && UserProfileTableFindFileName(s.usable, 0, s.fileName) >= 0;
}

ProfileHint Hint(std::string_view key, std::vector<SInt32> arguments = {}) {
    return ProfileHint{std::string(key), std::move(arguments)};
}

// An earlier hint stays, so among the rules that hold, the one listed first decides the text.
void ShowHint(FixedCSTOutcome* out, ProfileHint hint) {
    if (!out->hint) out->hint = std::move(hint);
}

// The flag and the message are set together, once; the message therefore belongs to the first
// limit that applied.
void LimitFocus(FixedCSTOutcome* out, ProfileHint message) {
    if (out->focusLimited) return;
    out->focusLimited = true;
    out->limitMessage = std::move(message);
}

// The grey-out actions 1 to 11; false for another action.
bool GreyOut(SInt32 action, const ProfileDialogState& s, FixedCSTOutcome* out) {
    // Ids are added to a set, so rules that overlap do no harm, and no rule can enable a control
    // another one disabled.
    auto disable = [out](std::initializer_list<SInt32> ids) { out->disabled.insert(ids.begin(), ids.end()); };
    switch (action) {
        case 1: disable({kProfilePrinterList}); return true;
        case 2: disable({kProfileRegisteredList}); return true;
        case 3: disable({kProfileRegisterButton, kProfileRegisterAllButton}); return true;
        case 4: disable({kProfileNewButton}); return true;
        case 5: disable({kProfileDeleteButton}); return true;
        case 6:  // the whole edit area
            disable({kProfileEditBox});
            // Reuses actions 7 to 9, so a control added to one of those parts is also disabled
            // with the whole edit area.
            for (SInt32 part : {7, 8, 9}) GreyOut(part, s, out);
            return true;
        case 7: disable({kProfileFileNameLabel, kProfileFileNameField, kProfileBrowseButton}); return true;
        case 8: disable({kProfileNameLabel, kProfileNameField}); return true;
        case 9: disable({kProfileLocationLabel, kProfileLocationPopup}); return true;
        // Disables nothing; it records the present type value in the outcome.
        case 10: out->typeItemKept = s.profileTypeValue; return true;
        case 11: disable({kProfileOKButton}); return true;
        default: return false;
    }
}

void Run(SInt32 action, const ProfileDialogState& s, FixedCSTOutcome* out) {
    // Actions 1 to 11 end here; the switch below sees only the others.
    if (GreyOut(action, s, out)) return;
    const std::vector<SInt32> fileLengths = {s.fileNameLengths.minimum, s.fileNameLengths.maximum};
    const std::vector<SInt32> nameLengths = {s.profileNameLengths.minimum, s.profileNameLengths.maximum};
    switch (action) {
        case 12: LimitFocus(out, Hint("ProfileHint_004")); return;
        case 13: LimitFocus(out, Hint("ProfileHint_005")); return;
        case 14: LimitFocus(out, Hint("ProfileHint_006", fileLengths)); return;
        case 15: LimitFocus(out, Hint("ProfileHint_010")); return;
        case 16: LimitFocus(out, Hint("ProfileHint_011")); return;
        // Assigned directly, unlike the other hints: it replaces a hint set earlier, and later
        // ones do not replace it.
        case 17: out->hint = Hint(kProfileDefaultHintKey); return;
        // Actions 19, 23 and 25 have cases of their own only because their texts take arguments;
        // the keys are those the default branch would build, as 19 - 17 = 2.
        case 19: ShowHint(out, Hint("ProfileHint_002", {kProfileMaxRegistered})); return;
        case 23: ShowHint(out, Hint("ProfileHint_006", fileLengths)); return;
        case 25: ShowHint(out, Hint("ProfileHint_008", nameLengths)); return;
        default:
            // Hint_001 to Hint_011 show "ProfileHint_001" to "ProfileHint_011".
            if (action >= 18 && action <= 28) {
                // Action 18 gives "ProfileHint_001" and 28 gives "ProfileHint_011". The key takes
                // 15 characters and the closing zero, which fits the 20.
                char key[20];
                std::snprintf(key, sizeof key, "ProfileHint_%03d", int(action - 17));
                ShowHint(out, Hint(key));
            }
            return;
    }
}

}  // namespace

std::optional<FixedCSTContext> Profile1MDlgReadFixedCST(const CFTypeRef& profileManage) {
    const CFArrayRef list = CFAsArray(CFDictionaryGetValueWithType(profileManage, "FixedCST", kCFTypeArray));
    // No "FixedCST" array gives no context at all, while an array without usable rules gives an
    // empty one; both lead to an outcome without effects.
    if (!list) return std::nullopt;
    FixedCSTContext context;
    for (const CFTypeRef& element : list->items) {
        const CFStringRef condition = CFAsString(CFDictionaryGetValueWithType(element, "Condition", kCFTypeString));
        const CFArrayRef actions = CFAsArray(CFDictionaryGetValueWithType(element, "Actions", kCFTypeArray));
        if (!condition || !actions) continue;
        FixedCSTRule rule{.condition = FindRuleName(kProfile1MConditionKeyTable, condition)};
        // A rule with an unknown condition is dropped whole, but an unknown action is left out
        // alone and the rest of its rule stays. Rules and actions keep the order of the list, on
        // which the choice of hint depends.
        if (rule.condition == 0) continue;
        for (const CFTypeRef& name : actions->items)
            if (const SInt32 id = FindRuleName(kProfile1MActionKeyTable, CFAsString(name))) rule.actions.push_back(id);
        if (!rule.actions.empty()) context.rules.push_back(std::move(rule));
    }
    return context;
}

bool Profile1MDlgConditionHolds(SInt32 condition, const ProfileDialogState& s) {
    switch (condition) {
        case 1: return true;
        case 2: return !Within(s.printerSelection, s.printerItems);
        case 3: return !Within(s.registeredSelection, s.registeredItems);
        case 4: return s.registeredItems == kProfileMaxRegistered;
        case 5: {
            const UserProfile* entry = Selected(s);
            return entry && entry->kind == kUserProfileKindFound;
        }
        // With one enabled location or none there is nothing to choose between.
        case 6: return s.locationEnabledItems <= 1;
        case 7: return FileNameOfAnotherEntry(s);
        case 8: return Editable(s) && CFStringIsEmpty(s.fileName);
        // Holds only while the file name field has the focus, so it passes as soon as the user
        // leaves the field.
        case 9: return Editable(s) && s.fileNameFocused && !CFStringIsEmpty(s.fileName);
        case 10: return Editable(s) && CFStringIsEmpty(s.profileName);
        case 11: return Editable(s) && !s.profileNameValid;
        case 12: return FileNameOfAPrinterProfile(s);
        case 13: return Editable(s) && !s.fileNameValid;
        default: return false;
    }
}

FixedCSTOutcome Profile1MDlgApplyFixedConstraints(const FixedCSTContext* context, const ProfileDialogState& state) {
    FixedCSTOutcome out;
    if (!context) return out;
    for (const FixedCSTRule& rule : context->rules) {
        // Each condition is tested against the same unchanged state, so what one rule disables
        // does not influence whether a later one holds.
        if (!Profile1MDlgConditionHolds(rule.condition, state)) continue;
        for (SInt32 action : rule.actions) Run(action, state, &out);
    }
    return out;
}

// The limit covers just the controls in kProfileLimitedControls; others stay free even while it is
// on.
bool Profile1MDlgIsFocusLimited(const FixedCSTOutcome& outcome, SInt32 controlID) {
    return outcome.focusLimited && std::find(kProfileLimitedControls.begin(), kProfileLimitedControls.end(), controlID) !=
                                       kProfileLimitedControls.end();
}

CFStringRef Profile1MDlgCopyHintText(const ProfileHint& hint) {
    // The hint carries a key and numbers; the localised text is the format they are filled into,
    // so its placeholders have to match the arguments in number and order.
    const CFStringRef format = CFBundleCopyLocalizedString(PDECoreGetBundle(), hint.key, "Localizable");
    if (!format) return CFSTR("");
    std::vector<CFFormatArg> arguments;
    for (SInt32 a : hint.arguments) arguments.emplace_back(int(a));
    return CFSTR(CFFormatVector(CFStringUTF8(format), arguments));
}
