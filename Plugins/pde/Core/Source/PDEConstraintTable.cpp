/*
 * Ties a CST help table to a print session. The session leads to its dialog context, whose
 * constraint state owns the table; building, reading and deleting the table go through that one
 * slot. The table is built from the entry that the property list holds under the context's pane
 * name.
 */
#include "PDEConstraintTable.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"


namespace {
// The table lives in the dialog's constraint state, which goes with the
// dialog's context (PDECoreDeleteConstraintState).
std::unique_ptr<CSTHelpTable>* SlotFor(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return nullptr;
    // The state is made on first use, so even a read or a delete creates it; a null slot therefore
    // means that the session has no context.
    if (!context->constraints) context->constraints.reset(new PDEConstraintState);
    return &context->constraints->cst;
}
}  // namespace

void PDECoreDeleteConstraintState(PDECoreContext* context) {
    if (!context) return;
    context->constraints.reset();
}

CFTypeRef PDECoreCreateCustomDictionary(const CFStringRef& paneName) {
    if (CFStringIsEmpty(paneName)) return nullptr;
    CFDictionaryRef root = MyPListCreateDictionaryFromPath(PDECoreCopyCSTPlistPathString());
    if (!root) return nullptr;
    return CFDictionaryGetValue(root, paneName->text);
}

CFTypeRef PDECoreCreateCustomDictionaryArgument(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return nullptr;
    return PDECoreCreateCustomDictionary(context->paneName);
}

OSStatus PDECoreCreateCSTHelpTableArgument(PMPrintSession session) {
    std::unique_ptr<CSTHelpTable>* slot = SlotFor(session);
    if (!slot) return -50;
    // The old table goes before the new one is built, so pointers from
    // PDECoreGetCSTHelpTablePtrArgument end here.
    slot->reset();
    OSStatus status = 0;
    *slot = PDECoreBuildCSTHelpTable(PDECoreCreateCustomDictionaryArgument(session), &status);
    return status;
}

OSStatus PDECoreDeleteCSTHelpTableArgument(PMPrintSession session) {
    if (std::unique_ptr<CSTHelpTable>* slot = SlotFor(session)) slot->reset();
    return 0;
}

const CSTHelpTable* PDECoreGetCSTHelpTablePtrArgument(PMPrintSession session) {
    std::unique_ptr<CSTHelpTable>* slot = SlotFor(session);
    return slot ? slot->get() : nullptr;
}

OSStatus iCreateCstTableArgument(const CFTypeRef& paneEntry, PMPrintSession session) {
    std::unique_ptr<CSTHelpTable>* slot = SlotFor(session);
    // The rules are added to an existing table, so PDECoreCreateCSTHelpTableArgument has to have
    // produced one first.
    if (!slot || !*slot) return -50;
    return iCreateCstTable(paneEntry, **slot);
}
