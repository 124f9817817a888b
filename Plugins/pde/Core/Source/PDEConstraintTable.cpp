#include "PDEConstraintTable.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDEPreferences.h"

#include <array>

namespace {
// One table per core-context slot, kept with the context it was built for:
// a later dialog in the same slot never sees an earlier dialog's table.
struct TableSlot {
    const PDECoreContext* owner = nullptr;
    std::unique_ptr<CSTHelpTable> table;
};
std::array<TableSlot, 10> gTables;

std::unique_ptr<CSTHelpTable>* SlotFor(PMPrintSession session) {
    const PDECoreContext* context = PDECoreGetContextArgument(session);
    const SInt32 index = PDECoreGetContextIndexArgument(session);
    if (!context || index < 0 || index >= SInt32(gTables.size())) return nullptr;
    TableSlot& slot = gTables[size_t(index)];
    if (slot.owner != context) {
        slot.table.reset();
        slot.owner = context;
    }
    return &slot.table;
}
}  // namespace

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
    if (!slot || !*slot) return -50;
    return iCreateCstTable(paneEntry, **slot);
}
