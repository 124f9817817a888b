/*
 * Finds a printer by exact vendor and product text in a constant table, and the row number found
 * is what the accessors take to read that row's ticket key and cipher settings. The lookup must
 * succeed first, because the accessors index without a range check.
 */
#include "PrinterModels.h"

#include <cstring>

namespace {
struct PrinterModel {
    const char* vendor;
    const char* product;
    const char* modelKey;
    SInt32 cipherType;
    // Which key material of the cipher's key table this model uses; shared
    // with the printer firmware.
    SInt32 keyID;
    // Rows 0 and 1 share keyID 1 and differ here (0 and 1), so keyID alone does not tell models
    // apart.
    SInt32 modelID;
};

const PrinterModel kMyPrinterModels[] = {
    {"QUORVEL", "Quorvel Q5R-7", "Q5R-7", kCipherAES, 1, 0},
    {"QUORVEL", "Quorvel Q5R-8", "Q5R-8", kCipherAES, 1, 1},
    {"QUORVEL", "Quorvel Q7R-3", "Q7R-3", kCipherAES, 2, 0},
};
constexpr SInt32 kModelCount = SInt32(sizeof(kMyPrinterModels) / sizeof(kMyPrinterModels[0]));

const CFStringRef& ModelKeyString(SInt32 index) {
    // Built once, on the first call, with entries written out by hand: a row added to the table
    // needs its own here.
    static const CFStringRef keys[kModelCount] = {CFSTR(kMyPrinterModels[0].modelKey),
                                                  CFSTR(kMyPrinterModels[1].modelKey),
                                                  CFSTR(kMyPrinterModels[2].modelKey)};
    return keys[index];
}
}  // namespace

bool MyPPDModelIsSupported(const char* manufacturer, const char* modelName, SInt32* index) {
    // Set before the checks, so both failure returns leave -1.
    if (index) *index = -1;
    if (!manufacturer || !modelName || !*manufacturer || !*modelName) return false;
    for (SInt32 i = 0; i < kModelCount; ++i) {
        if (std::strcmp(kMyPrinterModels[i].vendor, manufacturer) == 0 &&
            std::strcmp(kMyPrinterModels[i].product, modelName) == 0) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

CFStringRef MyPPDModelGetJobTicketKey(SInt32 index) { return ModelKeyString(index); }
SInt32 MyPPDModelGetEncryptionType(SInt32 index) { return kMyPrinterModels[index].cipherType; }
SInt32 MyPPDModelGetEncryptionKeyID(SInt32 index) { return kMyPrinterModels[index].keyID; }
SInt32 MyPPDModelGetEncryptionModelID(SInt32 index) { return kMyPrinterModels[index].modelID; }
