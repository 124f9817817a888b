// The DevGate client's programming interface: one access handle per
// conversation with one printer, a version gate per operation, and the small
// result codes of DevGateTypes.h.
//
// Calling order: DVGTConfigurationCheck -> DVGTAccessInit (with the
// configuration's port and SSL) -> DVGTGetAuthCapability -> either DVGTLogin,
// DVGTGetPrinterEncryptionSetting and DVGTLogout, or DVGTGetMiddleServerSetting
// when the authentication type is "MiddleServer" -> DVGTAccessEnd.
#pragma once

#include "DevGateTypes.h"

#include <memory>

class SOAPClient;
class MyXMLObject;

struct DVGTAccess {
    std::unique_ptr<SOAPClient> transport;
    std::unique_ptr<MyXMLObject> builder;
    char errorDetail[256];
    char authType[32];
    double version;
    DVGTAccess();
    ~DVGTAccess();
};

// True when `operation` exists in interface version `version`.
bool DVGTVersionGate(SInt32 operation, double version);

SInt32 DVGTConfigurationCheck(double version, double configurationVersion, const char* address,
                              DVGTConfiguration* out);
DVGTAccess* DVGTAccessInit(double version, SInt32, SInt32, const char* address, UInt16 port, Boolean ssl);
void DVGTAccessEnd(DVGTAccess* access);
const char* DVGTGetErrorDetail(DVGTAccess* access);
SInt32 DVGTGetAuthCapability(DVGTAccess* access, AuthCapability* out);
SInt32 DVGTLogin(DVGTAccess* access, const _OperatorInfo* operatorInfo, const char* language,
                 const void* customSetting);
SInt32 DVGTGetPrinterEncryptionSetting(DVGTAccess* access, PrinterEncryptionSetting* out);
SInt32 DVGTLogout(DVGTAccess* access);
SInt32 DVGTGetMiddleServerSetting(DVGTAccess* access, const char* language, MiddleServerSetting* out);

// ---------------------------------------------------------------- the exchanges underneath

// Sends one request document and sorts the outcome: 0 (reply in *reply, or
// none), 4 ("ErrorDetails": its text is the handle's error detail), 5 (no
// handle) or 8 (an empty reply; the transport's certificate path, if any, is
// the error detail).
SInt32 mSendAndGetRes(DVGTAccess* access, const char* operation, const CFDataRef& document, const char* debugFile,
                      CFDataRef* reply);
SInt32 soap_GetAuthCapability(DVGTAccess* access, CFDataRef* reply);
SInt32 soap_GetMiddleServerSetting(DVGTAccess* access, const char* language, CFDataRef* reply);
SInt32 soap_Login(DVGTAccess* access, const _OperatorInfo* operatorInfo, const char* language,
                  const void* customSetting, CFDataRef* reply);
SInt32 soap_Logout(DVGTAccess* access, CFDataRef* reply);
SInt32 soap_GetPrinterEncryptionSetting(DVGTAccess* access, CFDataRef* reply);

// The configuration check: 0, 3, 8 or 9.
SInt32 soap_ConfigurationCheck(double wantedVersion, double, const char* address, DVGTConfiguration* configuration);
// The largest device description the configuration check reads; a printer
// sends a few kilobytes.
inline constexpr size_t kDVGTDescriptionMaxBytes = size_t(1) << 20;
// The device description's part of the check, on its bytes: 0 (the printer
// speaks wantedVersion or later, or lists no versions; its "Ssl" and
// "PortNo", when given, are in *configuration), 3 (only older versions) or
// 9 (not XML).  Takes any bytes; the work grows with their length only.
SInt32 DVGTCheckDeviceDescription(const void* bytes, size_t length, double wantedVersion,
                                  DVGTConfiguration* configuration);
SInt32 mCFStringToBoolean(const char* text, Boolean* out);
