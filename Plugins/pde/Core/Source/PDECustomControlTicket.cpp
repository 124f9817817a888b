/*
 * Carries PPD choices between dialog controls and the session's model dictionary. An option record
 * lists the choices; when the caller passes none, the pop-up and the reset make a temporary one
 * from the session's PPD. Controls and menus count choices from 1 but the record counts from 0, so
 * a shift by one recurs, except for the check box, whose value is already the index. The menu
 * functions build a pop-up's items in record order, and the disabling of constrained items relies
 * on that order.
 */
#include "PDECustomControlTicket.h"

#include "CFHelpers.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"

#include "System/System.h"

#include <memory>

namespace {
using TemporaryOption = PPDUIOptionPtr;

// A temporary record of the option from the session's PPD; the keyword must
// fit 41 bytes of UTF-8.
TemporaryOption MakeTemporaryOption(const CFStringRef& keyword, PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    // CFStringGetCString fails instead of truncating, so a longer keyword gives no record and
    // cannot match another option by its first bytes.
    char bytes[42];
    if (!ppd || !CFStringGetCString(keyword, bytes, sizeof bytes, kCFStringEncodingUTF8)) return nullptr;
    return TemporaryOption(CreatePPDUIOption(ppd, bytes));
}

bool IsKind(ControlRef control, OSType kind) {
    ControlKind k{};
    return GetControlKind(control, &k) == noErr && k.kind == kind;
}

// Check box and radio group: the choice of the given index goes into the
// model dictionary and is marked in the PPD.
void SetChoiceAndMark(const CFStringRef& keyword, SInt32 index, PPDUIOption* option, PMPrintSession session) {
    // The choice and the range check come from a fresh record. The caller's option only receives
    // the marked index.
    TemporaryOption temporary = MakeTemporaryOption(keyword, session);
    if (!temporary) return;
    // A radio group with no button on has value 0 and arrives here as -1, so it is stored as the
    // first choice. An index past the end writes nothing.
    if (index < 0) index = 0;
    if (index >= temporary->itemCount) return;
    CFStringRef choice = temporary->items[size_t(index)].keyword;
    if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
        CFDictionarySetValue(model, keyword->text, choice);
    option->markedIndex = SInt16(index);
    if (!CFStringIsEmpty(keyword) && !CFStringIsEmpty(choice)) PDECustomMarkPPDChoice(session, keyword, choice);
}
}  // namespace

void PDECustomSetJobTicketWithCheckboxArgument(const CFStringRef& keyword, ControlRef checkbox, PPDUIOption* option,
                                               PMPrintSession session) {
    if (!keyword || !checkbox || !option || !IsKind(checkbox, kControlKindCheckBox)) return;
    // Off (0) stores items[0] and on (1) stores items[1].
    SetChoiceAndMark(keyword, GetControl32BitValue(checkbox), option, session);
}

void PDECustomSetJobTicketWithRadioButtonArgument(const CFStringRef& keyword, ControlRef radioGroup,
                                                  PPDUIOption* option, PMPrintSession session) {
    if (!keyword || !radioGroup || !option || !IsKind(radioGroup, kControlKindRadioGroup)) return;
    // The group's value counts buttons from 1: the third button gives 3 - 1 = 2 and stores
    // items[2].
    SetChoiceAndMark(keyword, GetControl32BitValue(radioGroup) - 1, option, session);
}

void PDECustomSetJobTicketWithPopupButtonArgument(const CFStringRef& keyword, ControlRef popup, PPDUIOption* option,
                                                  PMPrintSession session) {
    if (!keyword || !popup || !IsKind(popup, kControlKindPopupButton)) return;
    // Declared outside the branch because option points into it until the function returns.
    TemporaryOption temporary;
    if (!option) {
        temporary = MakeTemporaryOption(keyword, session);
        if (!temporary) return;
        option = temporary.get();
    }
    SInt32 index = GetControl32BitValue(popup) - 1;
    // With five choices the values 1 to 5 pass as 0 to 4. A pop-up with nothing chosen gives -1
    // and, unlike the radio group, writes nothing.
    if (index < 0 || index >= option->itemCount) return;
    option->markedIndex = SInt16(index);
    CFStringRef choice = option->items[size_t(index)].keyword;
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (choice && model) CFDictionarySetValue(model, keyword->text, choice);
}

void PDECustomSetPPDItemsForControlArgument(const CFStringRef& keyword, OSType kind, ControlRef control,
                                            PPDUIOption* option, PMPrintSession session) {
    if (!keyword || !control) return;
    TemporaryOption temporary;
    if (!option) {
        temporary = MakeTemporaryOption(keyword, session);
        if (!temporary) return;
        option = temporary.get();
    }
    if (kind == kControlKindPopupButton) {
        // The rebuild comes first because it sets the range the value must lie in: default index 2
        // becomes value 3. Kinds other than pop-up and check box are left as they are.
        RebuildPopupMenuWithPPDOption(control, option);
        SetControl32BitValue(control, option->defaultIndex + 1);
    } else if (kind == kControlKindCheckBox) {
        SetControl32BitValue(control, option->defaultIndex != 0 ? 1 : 0);
    }
}

void RebuildPopupMenuWithPPDOption(ControlRef popup, const PPDUIOption* option) {
    MenuRef menu = GetControlPopupMenuHandle(popup);
    if (!menu || !option) return;
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    for (const PPDUIOptionItem& item : option->items) {
        // A separator takes a menu position like any other item, so item number = choice index + 1
        // holds for the whole menu. Ignoring meta characters keeps signs such as "(" or "/" in a
        // choice's text literal.
        bool separator = CFStringEqualTo(item.keyword, CFSTR("--Separator--"), false);
        UInt32 attributes = separator ? kMenuItemAttrSeparator : kMenuItemAttrIgnoreMeta;
        AppendMenuItemTextWithCFString(menu, separator ? CFSTR("") : (item.text ? item.text : CFSTR("")), attributes,
                                       0, nullptr);
    }
    SetControl32BitMinimum(popup, 1);
    SetControl32BitMaximum(popup, option->itemCount);
}

// Only disables: items switched off by an earlier call stay off until the menu is rebuilt or they
// are enabled elsewhere.
void DisableMenuItemsWithInstallableOption(MenuRef menu, const PPDUIOption* option, PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!menu || !option || !ppd) return;
    CFDictionaryRef installed = CreatePPDInstallableOptionDict(ppd);
    CFArrayRef constraints = CreatePPDConstraintsArray(ppd);
    if (!installed || !constraints) return;
    for (const CFTypeRef& entry : constraints->items) {
        CFStringRef option1 = CFAsString(CFDictionaryGetValueWithType(entry, "option1", kCFTypeString));
        CFStringRef choice1 = CFAsString(CFDictionaryGetValueWithType(entry, "choice1", kCFTypeString));
        CFStringRef option2 = CFAsString(CFDictionaryGetValueWithType(entry, "option2", kCFTypeString));
        CFStringRef choice2 = CFAsString(CFDictionaryGetValueWithType(entry, "choice2", kCFTypeString));
        if (!option1 || !option2) continue;
        // An entry counts when its first option currently has the entry's first choice and its
        // second option is the one in this menu. If the second choice is then at index 2 of the
        // option, menu item 3 is disabled.
        CFStringRef current = CFAsString(CFDictionaryGetValue(installed, option1->text));
        if (!current || !CFStringEqualTo(current, choice1 ? choice1 : CFSTR(""), false)) continue;
        if (!CFStringEqualTo(option2, option->keyword, false)) continue;
        if (CFStringIsEmpty(choice2)) {
            DisableMenuItem(menu, 0);  // the whole option
            continue;
        }
        // A named choice the option does not have rules out nothing (it must
        // not fall through to item 0, which would disable the whole menu).
        SInt16 index = PPDUIOptionKeyToIndex(option, choice2);
        if (index >= 0) DisableMenuItem(menu, MenuItemIndex(index + 1));
    }
}
