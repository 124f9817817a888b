// placeholder
#include "TonalPlugin.h"
const DialogVTable* QualityAdjustment1MDlgQueryInterface() { return nullptr; }
const DialogVTable* QualityAdjustment2MDlgQueryInterface() { return nullptr; }
void QualityAdjustment1MDlgSalvageDataFromJobTicketArgument(PMPrintSession) {}
void QualityAdjustment2MDlgSalvageDataFromJobTicketArgument(PMPrintSession) {}
const DialogVTable* Profile1MDlgQueryInterface() { return nullptr; }
