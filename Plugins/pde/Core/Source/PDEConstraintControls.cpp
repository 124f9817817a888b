#include "PDEConstraintControls.h"

#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"

#include <algorithm>

namespace constraintpass {

ppd_file_t* PPDOf(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    if (!session || GetPPDReference(session, &ppd) != kPDENoErr) return nullptr;
    return ppd;
}

ControlRef FindControl(WindowRef window, SInt32 id) { return PDEFindPaneControl(window, id); }

std::optional<std::string> ModelString(PMPrintSession session, std::string_view key) {
    if (key.empty()) return std::nullopt;
    CFStringRef value;
    if (PDECustomGetJobTicketPPDDictText(session, key, &value) != kPDENoErr || !value) return std::nullopt;
    return CFStringUTF8(value);
}

ControlRef RadioButton(ControlRef group, SInt32 index) {
    ControlRef button = nullptr;
    if (index < 1 || index > 0xFFFF || GetIndexedSubControl(group, UInt16(index), &button) != kPDENoErr) return nullptr;
    return button;
}

// Items 1..maximum that the control has: no more than its buttons or menu
// items, whatever maximum it was given.
const SetupPPDKeyEntry* KeyRowInWindow(std::span<const SetupPPDKeyEntry> keys, WindowRef window,
                                       std::string_view key, ControlRef* control) {
    for (const SetupPPDKeyEntry& row : keys) {
        if (KeyOf(row) != key || row.controlID == 0) continue;
        if (ControlRef c = FindControl(window, row.controlID)) {
            *control = c;
            return &row;
        }
    }
    return nullptr;
}

void GreyOutObject(std::span<const SetupPPDKeyEntry> keys, WindowRef window, std::string_view object,
                   std::span<const ConstraintOption> options) {
    for (const ConstraintOption& option : options) {
        ControlRef control = nullptr;
        const SetupPPDKeyEntry* key = KeyRowInWindow(keys, window, object, &control);
        if (!key || option.instruction != O_OPE_GOUT) continue;
        DisableControl(control);
        if (!key->related || !key->related->ids) continue;
        const SInt32 count = std::min<SInt32>(key->related->count, kMaxRelatedControls);
        for (SInt32 i = 0; i < count; ++i)
            if (key->related->ids[i] != 0)
                if (ControlRef related = FindControl(window, key->related->ids[i])) DisableControl(related);
    }
}

SInt32 ItemCount(ControlRef control, bool radio) {
    SInt32 have = 0;
    if (radio) {
        UInt16 buttons = 0;
        if (CountSubControls(control, &buttons) == kPDENoErr) have = buttons;
    } else if (MenuRef menu = GetControlPopupMenuHandle(control)) {
        have = CountMenuItems(menu);
    }
    return std::min(GetControl32BitMaximum(control), have);
}

bool ItemEnabled(ControlRef control, bool radio, SInt32 item) {
    if (item < 1 || item > ItemCount(control, radio)) return false;
    if (radio) {
        ControlRef button = RadioButton(control, item);
        return button && IsControlEnabled(button);
    }
    MenuRef menu = GetControlPopupMenuHandle(control);
    return menu && IsMenuItemEnabled(menu, MenuItemIndex(item));
}

void DisableItem(ControlRef control, bool radio, SInt32 item) {
    if (item < 1 || item > ItemCount(control, radio)) return;
    if (radio) {
        if (ControlRef button = RadioButton(control, item)) DisableControl(button);
    } else if (MenuRef menu = GetControlPopupMenuHandle(control)) {
        DisableMenuItem(menu, MenuItemIndex(item));
    }
}

SInt32 FirstEnabledItem(ControlRef control, bool radio) {
    for (SInt32 i = 1, n = ItemCount(control, radio); i <= n; ++i)
        if (ItemEnabled(control, radio, i)) return i;
    return 0;
}

SInt32 EnabledItemCount(ControlRef control, bool radio) {
    SInt32 enabled = 0;
    for (SInt32 i = 1, n = ItemCount(control, radio); i <= n; ++i) enabled += ItemEnabled(control, radio, i) ? 1 : 0;
    return enabled;
}

}  // namespace constraintpass
