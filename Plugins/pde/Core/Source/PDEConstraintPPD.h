// The third constraint pass of every update: the queue PPD's own
// UIConstraints ("when option 1 has choice 1, option 2 may not have choice
// 2").  The core copies the PPD's constraints when it embeds the core frame;
// each pane picks out, once per print dialog, the constraints that touch one
// of its keys; every update then disables the control, pop-up item or radio
// button of a forbidden choice, moves a selection off it and writes the
// ticket.
#pragma once

#include "PDEConstraintRules.h"
#include "PDEControlData.h"
#include "PDECoreContextRecord.h"
#include "PDECoreTypes.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

// The most constraints of the copy that can reach a pane's list.
inline constexpr SInt32 kPPDConstraintListMax = 4096;

// One node of the context's chain: one pane constraint list made in this
// print dialog.
struct PDEPPDConstraintNode {
    PDEPPDConstraintNode* self;
    PDEPPDConstraintNode* previous;
    PDEPPDConstraintNode* next;
    ppd_const_t* constraints;  // the pane's list; the pane owns it
};

// Copies every UIConstraints entry of the session's PPD into a new array
// (whatever the copy held is freed first).  No PPD, no constraints or no
// memory: an empty copy.  0.
OSStatus UIConstraintsPPDInitializeArgument(PDEPPDConstraintCopy* copy, PMPrintSession session);
// Frees the array and sets the count to 0.  0.
OSStatus UIConstraintsPPDFinalize(PDEPPDConstraintCopy* copy);

// The constraints of the dialog's copy (the first kPPDConstraintListMax of
// them) whose option1 or option2 is a key of the table, in PPD order.  The
// table ends with its first row of an empty key.  The answer is a new array
// of *count entries (never none but when memory runs out or the session has
// no context); the pane frees it with free().  A node for it is appended to
// the context's chain.
ppd_const_t* CreateUIConstrainstPPDListForEveryUserPaneArgument(const SetupPPDKeyEntry* keys, SInt32* count,
                                                               PMPrintSession session);
// Frees the nodes of the context's chain and empties it; the lists stay with
// the panes.  0.
OSStatus ReleaseUIConstrainstPPDListForEveryUserPaneArgument(PMPrintSession session);
// Frees whatever nodes a chain still holds (the context's release).
void UIConstraintsPPDReleaseChain(PDEPPDConstraintChain* chain);

// The pass over a pane's list, with one value cache for the pass.  0.
OSStatus UpdateUIConstraintsPPDArgument(const ControlTableEntry* table, SInt32 rowCount, const ppd_const_t* list,
                                        SInt32 listCount, const SetupPPDKeyEntry* keys, SInt32 keyCount,
                                        WindowRef window, PMPrintSession session);
// The pass itself, with the caller's cache: for each constraint whose
// option1 is an option of the PPD and whose option1 currently holds choice1,
// the first row of the control table with the key option2 is acted on.  0.
OSStatus UpdateUIConstraintsPPDImplementArgument(const ControlTableEntry* table, SInt32 rowCount,
                                                 const ppd_const_t* list, SInt32 listCount,
                                                 const SetupPPDKeyEntry* keys, SInt32 keyCount, WindowRef window,
                                                 PMPrintSession session, ConstraintValueCache& cache);
// Carries out one constraint on the row's control (found by the pane's
// signature in the window; not found: nothing): an empty choice2 disables the
// control; otherwise a pop-up or radio group loses the item of choice2 (the
// selection moving off it when the model dictionary holds it, the ticket
// written; a control left with one item disabled), and a check box showing
// choice2 is switched to the other value, written and disabled.  0.
OSStatus UIConstraintsPPDDisableSingleControlOrItemArgument(WindowRef window, const ControlTableEntry& row,
                                                            ppd_file_t* ppd, const ppd_const_t& constraint,
                                                            PMPrintSession session);
