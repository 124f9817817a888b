#include "DVGTAdminStore.h"

#include "CFHelpers.h"
#include "DVGTScreenDictionary.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"

#include <new>

namespace {

constexpr const char* kFlagKey = "IntermediateFlag";
constexpr const char* kDataKey = "IntermediateData";

// The administrator file's path for the session's dialog; none without one.
CFStringRef AdminPath(PMPrintSession session) {
    PDECoreContext* context = PDECoreGetContextArgument(session);
    if (!context) return nullptr;
    return CreateAdminPListPathString(context->modelKey, context->printerID);
}

// The whole file, written straight to its path (no stamp).
OSStatus WriteAdminFile(PMPrintSession session, const CFMutableDictionaryRef& dict) {
    CFStringRef path = AdminPath(session);
    if (CFStringIsEmpty(path)) return kPDEParamErr;
    return PDECoreSavePList(dict, path, kPDEAdminPListMode);
}

}  // namespace

Boolean LoadCustomDevGateFlag(PMPrintSession session, SInt32* flag) {
    if (!flag || !PDECoreGetContextArgument(session)) return false;
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    return CFNumberGetSInt32(CFDictionaryGetValue(admin, kFlagKey), flag);
}

OSStatus SaveCustomDevGateFlag(PMPrintSession session, SInt32 flag) {
    if (!PDECoreGetContextArgument(session)) return kPDEParamErr;
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    CFDictionarySetValue(admin, kFlagKey, CFNumberCreateInt(flag));
    return WriteAdminFile(session, admin);
}

OSStatus ClearCustomDevGateSaveData(PMPrintSession session) {
    if (!PDECoreGetContextArgument(session)) return kPDEParamErr;
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    CFDictionaryRemoveValue(admin, kFlagKey);
    CFDictionaryRemoveValue(admin, kDataKey);
    return PDECoreSaveAdminPListArgument(session, admin);
}

Boolean LoadCustomDevGateStruct(PMPrintSession session, std::unique_ptr<MiddleServerSetting>* screen) {
    if (!screen || !PDECoreGetContextArgument(session)) return false;
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    CFDictionaryRef data = CFAsDictionary(CFDictionaryGetValue(admin, kDataKey));
    if (!data) return false;
    std::unique_ptr<MiddleServerSetting> record(new (std::nothrow) MiddleServerSetting());
    if (!record || MyDVGTConvertDataFromDict(data, record.get()) != 0) return false;
    *screen = std::move(record);
    return true;
}

OSStatus SaveCustomDevGateStruct(PMPrintSession session, const MiddleServerSetting* screen) {
    if (!PDECoreGetContextArgument(session)) return kPDEParamErr;
    CFMutableDictionaryRef admin = CreateAdminPListDictionaryArgument(session);
    CFDictionaryRef data;
    if (MyDVGTConvertDataToDict(screen, &data) == 0 && data) CFDictionarySetValue(admin, kDataKey, data);
    return WriteAdminFile(session, admin);
}
