// The per-dialog core context: ten slots, the dialog life cycle and the
// accessors that find a dialog's context by its print session.
#pragma once

#include "PDECoreTypes.h"

// ---- life cycle
PDECoreContext* PDECoreCreateContext(const CFStringRef& paneName, const PluginVTable* vtable);
// The context behind an opaque handle the print dialog passes back; none when
// the handle names no live context.
PDECoreContext* PDECoreContextFromHandle(PDEContext handle);
OSStatus PDECoreOnPrologue(PDECoreContext* context, PDEOSType* creator, CFObject** optionKind, CFObject** title,
                           uint32_t* maxWidth, uint32_t* maxHeight);
OSStatus PDECoreOnInitialize(PDECoreContext* context, uint32_t* flags, PDECallback callback, ControlRef userPane,
                             PMPrintSession session);
OSStatus PDECoreOnSync(PDECoreContext* context, PMPrintSession session, bool reinitialize);
OSStatus PDECoreOnOpen(PDECoreContext* context);
OSStatus PDECoreOnClose(PDECoreContext* context);
OSStatus PDECoreOnGetSummaryText(PDECoreContext* context, CFMutableArrayRef* titles, CFMutableArrayRef* values);
OSStatus PDECoreOnTerminate(PDECoreContext* context);
void PDECoreReleaseContext(PDECoreContext* context);
void PDECoreReleaseContextArgument(PMPrintSession session);

// ---- accessors by print session (empty values for a session no slot holds)
PDECoreContext* PDECoreGetContextArgument(PMPrintSession session);
SInt32 PDECoreGetContextIndexArgument(PMPrintSession session);
PDECoreContext* PDECoreGetContextByIndex(SInt32 index);
// The pane's own context of the print dialog (what its CreateContext made),
// or none.
PDEPaneContext PDECoreGetPaneContextArgument(PMPrintSession session);
// The pane's operation table of the print dialog, or none.
const PluginVTable* PDECoreGetPaneVTableArgument(PMPrintSession session);
WindowRef PDECoreGetRootWindowArgument(PMPrintSession session);
CFStringRef PDECoreGetPPDProductNameArgument(PMPrintSession session);
CFStringRef PDECoreGetPrintQueueNameArgument(PMPrintSession session);
SInt32 PDECoreGetViewStateArgument(PMPrintSession session);
bool PDECoreIsInitializedArgument(PMPrintSession session);
bool PDECoreIsEmbededArgument(PMPrintSession session);
bool PDECoreIsOpenPDEArgument(PMPrintSession session);
bool PDECoreIsPrintedArgument(PMPrintSession session);
SInt32 PDECoreGetEncryptionTypeArgument(PMPrintSession session);
SInt32 PDECoreGetEncryptionKeyIDArgument(PMPrintSession session);
SInt32 PDECoreGetEncryptionModelIDArgument(PMPrintSession session);
bool PDECoreIsEncryptionTargetArgument(const CFStringRef& key, PMPrintSession session);
// The core's alert while one runs, or none.
WindowRef PDECoreGetAlertWindowArgument(PMPrintSession session);
bool PDECoreIsUserPListUpdated(PMPrintSession session);
uint64_t PDECoreSyncUserPListTimeStamp(PMPrintSession session);
