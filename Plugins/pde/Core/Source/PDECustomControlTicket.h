// Writing a control's choice into the model dictionary, pop-up menus built
// from a PPD option, and menu items that the installed options rule out.
#pragma once

#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

struct PPDUIOption;

// The control's choice of the option named by keyword goes into the model
// dictionary.  An absent keyword or control (and, for the check box and the
// radio group, an absent option record of the caller) does nothing; without
// a session there is no PPD and nothing is written.
void PDECustomSetJobTicketWithCheckboxArgument(const CFStringRef& keyword, ControlRef checkbox, PPDUIOption* option,
                                               PMPrintSession session);
void PDECustomSetJobTicketWithRadioButtonArgument(const CFStringRef& keyword, ControlRef radioGroup,
                                                  PPDUIOption* option, PMPrintSession session);
// Unlike the other two, the pop-up leaves the PPD's marks alone.
void PDECustomSetJobTicketWithPopupButtonArgument(const CFStringRef& keyword, ControlRef popup, PPDUIOption* option,
                                                  PMPrintSession session);
// Puts a control back to the option's default (the ticket is not written).
void PDECustomSetPPDItemsForControlArgument(const CFStringRef& keyword, OSType kind, ControlRef control,
                                            PPDUIOption* option, PMPrintSession session);

// The pop-up's menu becomes one item per choice ("--Separator--" a line).
void RebuildPopupMenuWithPPDOption(ControlRef popup, const PPDUIOption* option);
// Disables the items of the option's choices that a UIConstraints entry
// rules out for the current choice of an installable option; an entry with
// no second choice disables the whole menu.
void DisableMenuItemsWithInstallableOption(MenuRef menu, const PPDUIOption* option, PMPrintSession session);
