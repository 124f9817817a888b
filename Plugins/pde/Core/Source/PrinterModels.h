// The printer models this driver build supports.
#pragma once

#include "CF/CFBase.h"

enum : SInt32 { kCipherNone = 0, kCipherAES = 1, kCipherDES = 2 };

// True when a row's vendor and product equal the PPD's Manufacturer and
// ModelName exactly; *index (when given) receives the row, or -1.
bool MyPPDModelIsSupported(const char* manufacturer, const char* modelName, SInt32* index);
// Accessors for a row index that MyPPDModelIsSupported answered (0 to 2).
CFStringRef MyPPDModelGetJobTicketKey(SInt32 index);
SInt32 MyPPDModelGetEncryptionType(SInt32 index);
SInt32 MyPPDModelGetEncryptionKeyID(SInt32 index);
SInt32 MyPPDModelGetEncryptionModelID(SInt32 index);
