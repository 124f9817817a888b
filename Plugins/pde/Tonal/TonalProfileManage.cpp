#include "TonalPlugin.h"
const DialogVTable* Profile1MDlgQueryInterface() { return nullptr; }
