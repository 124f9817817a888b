// The last intermediate-server screen and its renewal flag in the
// administrator preference file of the print dialog's model and queue:
// "IntermediateData" (the screen's dictionary form) and "IntermediateFlag"
// (the printer's "MiddleServerRenewalFlag" the screen belongs to).
//
// Saving writes the whole file and keeps its owner, group and mode (a file
// the save creates is readable by every user, whose dialogs read the
// screen); a failed save answers its status.
#pragma once

#include "DevGateTypes.h"
#include "PDECoreTypes.h"

#include <memory>

// True and *flag set when the file holds "IntermediateFlag" as a number;
// false (and *flag untouched) without the key or the file.
Boolean LoadCustomDevGateFlag(PMPrintSession session, SInt32* flag);
// Sets "IntermediateFlag" and writes the file without renewing its stamp:
// 0, -50 without the file's path, or the save's status.
OSStatus SaveCustomDevGateFlag(PMPrintSession session, SInt32 flag);
// Removes both keys and writes the file with its stamp: 0 or the save's status.
OSStatus ClearCustomDevGateSaveData(PMPrintSession session);
// True and *screen a new record read from "IntermediateData"; false and
// *screen untouched without it.
Boolean LoadCustomDevGateStruct(PMPrintSession session, std::unique_ptr<MiddleServerSetting>* screen);
// Stores the screen as "IntermediateData" (a null screen stores nothing and
// removes no key) and writes the file without renewing its stamp: 0, -50
// without the file's path, or the save's status.
OSStatus SaveCustomDevGateStruct(PMPrintSession session, const MiddleServerSetting* screen);
