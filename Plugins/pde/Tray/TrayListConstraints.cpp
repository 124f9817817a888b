/*
 * Applies the plist constraint rules to the tray-list dialog as if the selected tray's media were
 * the job's. The update entry walks the rules in table order, drops those whose object is not a
 * key of the dialog, evaluates each remaining rule's conditions, then greys out a control,
 * disables pop-up items or shows a hint. Disabling an item can move the pop-up to another choice,
 * which is written back to the tray model at once, so a later rule in the same walk is judged
 * against the new value.
 */
#include "TrayListConstraints.h"

#include "PDEConstraintControls.h"
#include "PDEConstraintPasses.h"
#include "PDEConstraintPlist.h"
#include "PDEConstraintTable.h"
#include "PDECustomTicket.h"
#include "PDEPPDOption.h"
#include "UI/UIDataBrowser.h"

#include <algorithm>
#include <span>

namespace {

using namespace constraintpass;

// The keys the list shows; only the first two come from the selected tray.
constexpr std::array<std::string_view, 5> gstPPDinDB = {"OVInputSlot", "MediaType", "OVMediaColor", "Prepunched",
                                                         "OVMediaWeight"};

// One walk's arguments, all borrowed from the caller, so a Pass must not outlive the call that
// builds it. The selection is const, yet the tray model it points to is changed through it.
struct Pass {
    std::span<const ControlTableEntry> table;
    std::span<const SetupPPDKeyEntry> keys;
    const TrayCstSelection& selection;
    WindowRef window;
    PMPrintSession session;

    const ControlTableEntry* RowWithID(SInt32 id) const {
        return ControlTableFindRow(table.data(), SInt32(table.size()), id);
    }
    // Rows without a key, such as buttons and labels, never match.
    bool IsDialogKey(std::string_view key) const {
        for (const ControlTableEntry& row : table)
            if (row.key && CFStringUTF8(row.key) == key) return true;
        return false;
    }
};

// The selected tray takes the pop-up's choice for the attribute of the
// pop-up's key, and its row of the list shows it.
void TrayFollowsPopup(const Pass& pass, const SetupPPDKeyEntry& key, ControlRef popup) {
    const ControlTableEntry* row = pass.RowWithID(key.controlID);
    // Pop-up values count from 1 and option indexes from 0: the third item, value 3, is index 2.
    const SInt32 index = GetControl32BitValue(popup) - 1;
    CFStringRef choice;
    if (row && row->option) choice = PPDUIOptionIndexToKey(row->option, index);
    else choice = PDECustomGetJobTicketPPDDictByValue(CFSTR(KeyOf(key)), PPDOf(pass.session), index);
    const auto attribute = std::find_if(kTrayAttributeNames.begin(), kTrayAttributeNames.end(),
                                        [&](const TrayAttributeName& n) { return n.settingKey == KeyOf(key); });
    // A key that is no tray attribute, or an item with no PPD choice, leaves the model as it was.
    if (!choice || attribute == kTrayAttributeNames.end()) return;
    TrUtilSetTrayOption(pass.selection.model, pass.selection.tray, attribute->code, choice);
    if (pass.selection.list) {
        const DataBrowserItemID item = DataBrowserItemID(pass.selection.tray);
        // The list's columns use the attribute codes as property IDs, so this redraws one cell of
        // the tray's row.
        UpdateDataBrowserItems(pass.selection.list, 0, 1, &item, kDataBrowserItemNoProperty, attribute->code);
    }
}

void DisableChoiceNumber(const Pass& pass, const SetupPPDKeyEntry& key, ControlRef popup, SInt32 item) {
    // Disabled before the search below, so that the search cannot return this same item.
    DisableItem(popup, false, item);
    if (GetControl32BitValue(popup) != item) return;
    if (const SInt32 first = FirstEnabledItem(popup, false)) SetControl32BitValue(popup, first);
    TrayFollowsPopup(pass, key, popup);
}

// Here the rule names the choice by its PPD keyword. The keyword's index plus 1 is the menu item,
// so index 0 disables item 1; a keyword the PPD does not list changes nothing.
void DisableChoiceKeyword(const Pass& pass, const ConstraintRule& rule, const SetupPPDKeyEntry& key,
                          ControlRef popup) {
    const SInt32 choice = UIConstraintsPPDChoiceIndex(PPDOf(pass.session), std::string(NameOf(rule.Object)).c_str(),
                                                      ItemOf(rule.Change));
    if (choice < 0) return;
    DisableItem(popup, false, choice + 1);
    const CFStringRef current = TrayList1MGetJobTicketPPDDict(pass.selection, NameOf(rule.Change), pass.session);
    if (!current) return;
    if (CFStringUTF8(current) == ItemOf(rule.Change)) {
        if (const SInt32 first = FirstEnabledItem(popup, false)) {
            SetControl32BitValue(popup, first);
        } else {
            // With no item left enabled, the pop-up rests on item 1 and is switched off, and the
            // tray takes that item's choice.
            SetControl32BitValue(popup, 1);
            DisableControl(popup);
        }
        TrayFollowsPopup(pass, key, popup);
    }
    // A single enabled item leaves nothing to choose, so the pop-up goes off together with its
    // label.
    if (EnabledItemCount(popup, false) == 1) {
        DisableControl(popup);
        if (const ControlTableEntry* row = pass.RowWithID(key.controlID))
            UIConstraintsPPDDisableRelatedControl(pass.window, *row, pass.keys.data(), SInt32(pass.keys.size()));
    }
}

void DisableMenuItems(const Pass& pass, const ConstraintRule& rule, std::span<const ConstraintOption> options) {
    for (const ConstraintOption& option : options) {
        ControlRef control = nullptr;
        // MediaType has two rows in the 1M key table, controls 1004 and 3012, so the lookup needs
        // the window as well as the name.
        const SetupPPDKeyEntry* key = KeyRowInWindow(pass.keys, pass.window, NameOf(rule.Object), &control);
        if (!key || option.instruction != O_OPE_GOUT) continue;
        if (UIGetControlKind(control) != kControlKindPopupButton) continue;
        // A value from 0 up is a menu item number; a negative one means the choice is given as
        // text.
        if (rule.Change.FeatureValue >= 0) DisableChoiceNumber(pass, *key, control, rule.Change.FeatureValue);
        else DisableChoiceKeyword(pass, rule, *key, control);
    }
}

// Hints show only where the key table's first control is: the main panel.
void Hint(const Pass& pass, std::span<const ConstraintOption> options) {
    for (const ConstraintOption& option : options) {
        if (option.instruction != O_OPE_HINT || pass.keys.empty()) continue;
        ControlRef first = FindControl(pass.window, pass.keys.front().controlID);
        if (first && UIGetControlKind(first) != 0) PDECoreCSTShowHintArgument(option.id, pass.session);
    }
}

}  // namespace

// Null means an empty key or a failed ticket read, and callers must test for it.
CFStringRef TrayList1MGetJobTicketPPDDict(const TrayCstSelection& selection, std::string_view key,
                                          PMPrintSession session) {
    if (key == gstPPDinDB[0]) return TrUtilGetTrayOption(selection.model, selection.tray, FourCC("name"));
    if (key == gstPPDinDB[1]) return TrUtilGetTrayOption(selection.model, selection.tray, FourCC("type"));
    CFStringRef value;
    if (key.empty() || PDECustomGetJobTicketPPDDict(session, CFSTR(key), &value) != kPDENoErr) return nullptr;
    return value;
}

bool bTrayCstMatchConditionArgument(const CSTHelpTable& table, const CSTPlistRule& rule,
                                    const TrayCstSelection& selection, PMPrintSession session) {
    const std::optional<CSTRuleConditions> conditions = PDECoreCSTRuleConditions(table, rule);
    if (!conditions) return false;
    ConditionResults results{};
    for (int i = 0; i < conditions->count; ++i) {
        const Feature& c = *conditions->conditions[size_t(i)];
        if (c.wNextOp != IDENT_EQU && c.wNextOp != IDENT_NEQU) continue;
        const CFStringRef value = TrayList1MGetJobTicketPPDDict(selection, NameOf(c), session);
        // Each result keeps its condition's index because the program refers to conditions by
        // number: if only the second of three holds, the results are 1 for index 1 and 0 for the
        // others. A missing value gives 0 even for a "not equal" test.
        results[size_t(i)] = value && PDECoreCompareConditionText(c.wNextOp, CFStringUTF8(value), ItemOf(c)) ? 1 : 0;
    }
    return PDECoreEvaluateConditionProgram(results, conditions->program);
}

OSStatus oTrayCstUpdateUIConstraintsArgument(const ControlTableEntry* table, SInt32 rowCount,
                                             const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                             const TrayCstSelection& selection, WindowRef window,
                                             PMPrintSession session) {
    const CSTHelpTable* cst = PDECoreGetCSTHelpTablePtrArgument(session);
    if (!cst) return 0;
    Pass pass{{}, {}, selection, window, session};
    // A null or empty table leaves the span empty, and then no rule passes the key test below.
    if (table && rowCount > 0) pass.table = {table, size_t(rowCount)};
    if (keys && keyCount > 0) pass.keys = {keys, size_t(keyCount)};
    for (const CSTPlistRule* rule : PDECoreCSTHelpTableRules(*cst)) {
        if (!pass.IsDialogKey(NameOf(rule->rule.Object))) continue;
        if (!bTrayCstMatchConditionArgument(*cst, *rule, selection, session)) continue;
        const std::vector<ConstraintOption> options = PDECoreCSTRuleOptions(*cst, *rule);
        switch (rule->rule.instruction) {
        case M_OPE_VRCHG: GreyOutObject(pass.keys, window, NameOf(rule->rule.Object), options); break;
        case M_OPE_DPICO: DisableMenuItems(pass, rule->rule, options); break;
        case M_OPE_HINT: Hint(pass, options); break;
        default: break;
        }
    }
    return 0;
}
