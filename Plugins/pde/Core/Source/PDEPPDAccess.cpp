#include "PDEPPDAccess.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

OSStatus GetPPDReference(PMPrintSession session, ppd_file_t** ppd) {
    if (ppd) *ppd = nullptr;
    CFTypeRef data;
    OSStatus err = PMSessionGetDataFromSession(session, kPMPPDReferenceKey, &data);
    if (err != kPMNoError) return err;
    CFDataRef bytes = CFAsData(data);
    if (!bytes || bytes->bytes.size() != sizeof(ppd_file_t*)) return kPDEParamErr;
    if (ppd) std::memcpy(ppd, bytes->bytes.data(), sizeof(ppd_file_t*));
    return kPDENoErr;
}

CFStringRef CreateNickNameCFStringFromPPDArgument(PMPrintSession session) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (!ppd || !ppd->nickname) return nullptr;
    return CFStringCreateWithCString(ppd->nickname, kCFStringEncodingUTF8);
}
