// The CST help table of a print dialog: built from the pane's section of
// the driver's PDECustomize.CST.plist when the main panel is created, read by
// the plist pass on every update, deleted with the main panel.
#pragma once

#include "PDEConstraintPlist.h"
#include "PDECoreTypes.h"

#include <map>
#include <memory>

// A dialog's constraint state: its CST help table, and the hint texts the
// passes have looked up in the bundle's "Localizable" table (by hint number;
// none where the table has no text), which stay as they are for the dialog.
struct PDEConstraintState {
    std::unique_ptr<CSTHelpTable> cst;
    std::map<SInt32, CFStringRef> hintTexts;
};
// Frees the context's constraint state with its table.
void PDECoreDeleteConstraintState(PDECoreContext* context);

// The pane's entry of PDECustomize.CST.plist (whatever type it has); none
// when the file, its root dictionary or the entry is missing.
CFTypeRef PDECoreCreateCustomDictionary(const CFStringRef& paneName);
CFTypeRef PDECoreCreateCustomDictionaryArgument(PMPrintSession session);

// 0 and no table when the file has no entry for the pane; -50 and the empty
// table when the entry is malformed; 0 and the table otherwise.  A table the
// dialog already had is deleted first.  -50 for a session no slot holds.
OSStatus PDECoreCreateCSTHelpTableArgument(PMPrintSession session);
OSStatus PDECoreDeleteCSTHelpTableArgument(PMPrintSession session);
// The dialog's table, or none.
const CSTHelpTable* PDECoreGetCSTHelpTablePtrArgument(PMPrintSession session);
// The rule step alone into the dialog's table: 0, or -50 when "CST" is
// missing, not an array or empty (or the dialog has no table).
OSStatus iCreateCstTableArgument(const CFTypeRef& paneEntry, PMPrintSession session);
