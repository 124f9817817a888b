#include "DevGate.h"

#include "DVGTReplyMapper.h"
#include "MyXMLObject.h"
#include "SOAPClient.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

struct SupportRow {
    SInt32 operation;
    const double* versions;  // ended by 0.0
};

const double kBoth[] = {3.0, 3.1, 0.0};
const double kOnly31[] = {3.1, 0.0};

const SupportRow DVGTSupportTable[] = {
    {kDVGTOpConfigurationCheck, kBoth},
    {kDVGTOpAccessInit, kBoth},
    {kDVGTOpAccessEnd, kBoth},
    {kDVGTOpGetErrorDetail, kBoth},
    {kDVGTOpGetAuthCapability, kBoth},
    {kDVGTOpLogin, kBoth},
    {kDVGTOpLogout, kBoth},
    {1007, kBoth},
    {1008, kBoth},
    {kDVGTOpGetPrinterEncryptionSetting, kBoth},
    {1010, kBoth},
    {1011, kBoth},
    {kDVGTOpGetMiddleServerSetting, kOnly31},
    {0, nullptr},
};

void CopyText(char* field, size_t size, const char* text) {
    size_t n = DVGTUTF8PrefixLength(text, std::strlen(text), size - 1);
    std::memcpy(field, text, n);
    field[n] = 0;
}

// Steps 2 to 6 of the operations that map a reply into a record.
template <class Record, class Send>
SInt32 RunMapped(Record* out, const char* resElement, Send send) {
    std::memset(out, 0, sizeof(Record));
    CFDataRef reply;
    SInt32 code = send(&reply);
    if (code != kDVGTNoErr) return code;
    if (!reply) return kDVGTDevGateErr;
    if (GetStructFromRes(reply->bytes.data(), reply->bytes.size(), resElement, -1, out) != 0)
        code = kDVGTIllegalRequest;
    return code;
}

}  // namespace

DVGTAccess::DVGTAccess() : errorDetail{}, authType{}, version(0) {}
DVGTAccess::~DVGTAccess() = default;

bool DVGTVersionGate(SInt32 operation, double version) {
    for (const SupportRow* row = DVGTSupportTable; row->operation != 0; ++row) {
        if (row->operation != operation) continue;
        if (!row->versions) return false;
        for (const double* v = row->versions; *v != 0.0; ++v)
            if (*v == version) return true;
        return false;
    }
    return false;
}

SInt32 DVGTConfigurationCheck(double version, double configurationVersion, const char* address,
                              DVGTConfiguration* out) {
    if (configurationVersion != 0.21 || !DVGTVersionGate(kDVGTOpConfigurationCheck, version))
        return kDVGTVersionNotSupported;
    if (!out) return kDVGTUnknownErr;
    out->port = 80;
    out->ssl = false;
    if (!address) return kDVGTUnknownErr;
    return soap_ConfigurationCheck(version, configurationVersion, address, out);
}

DVGTAccess* DVGTAccessInit(double version, SInt32, SInt32, const char* address, UInt16 port, Boolean ssl) {
    if (!DVGTVersionGate(kDVGTOpAccessInit, version)) return nullptr;
    DVGTAccess* access = new (std::nothrow) DVGTAccess();
    if (!access) {
        std::printf("memFullErr\n");
        return nullptr;
    }
    access->version = version;
    access->transport = SOAPClient::Create(address, port, ssl);
    access->builder = std::make_unique<MyXMLObject>(version);
    return access;
}

void DVGTAccessEnd(DVGTAccess* access) { delete access; }

const char* DVGTGetErrorDetail(DVGTAccess* access) {
    if (!access || !DVGTVersionGate(kDVGTOpGetErrorDetail, access->version)) return nullptr;
    return access->errorDetail;
}

SInt32 DVGTGetAuthCapability(DVGTAccess* access, AuthCapability* out) {
    if (!out) return kDVGTUnknownErr;
    std::memset(out, 0, sizeof *out);
    if (!access) return kDVGTUnknownErr;
    if (!DVGTVersionGate(kDVGTOpGetAuthCapability, access->version)) return kDVGTVersionNotSupported;
    SInt32 code = RunMapped(out, kDVGTResGetAuthCapability,
                            [&](CFDataRef* reply) { return soap_GetAuthCapability(access, reply); });
    CopyText(access->authType, sizeof access->authType, out->AuthType);
    return code;
}

SInt32 DVGTLogin(DVGTAccess* access, const _OperatorInfo* operatorInfo, const char* language,
                 const void* customSetting) {
    if (!access) return kDVGTUnknownErr;
    if (!DVGTVersionGate(kDVGTOpLogin, access->version)) return kDVGTVersionNotSupported;
    if (access->version <= 3.0) {
        language = nullptr;
        customSetting = nullptr;
    }
    bool middleServer = std::strcmp(access->authType, "MiddleServer") == 0;
    if (!operatorInfo && !middleServer) return kDVGTUnknownErr;
    if (!customSetting && middleServer) return kDVGTUnknownErr;
    if (!middleServer) customSetting = nullptr;
    CFDataRef reply;
    SInt32 code = soap_Login(access, operatorInfo, language, customSetting, &reply);
    if (code != kDVGTNoErr) return code;
    return reply ? kDVGTNoErr : kDVGTDevGateErr;
}

SInt32 DVGTGetPrinterEncryptionSetting(DVGTAccess* access, PrinterEncryptionSetting* out) {
    if (!access) return kDVGTUnknownErr;
    if (!DVGTVersionGate(kDVGTOpGetPrinterEncryptionSetting, access->version)) return kDVGTVersionNotSupported;
    if (!out) return kDVGTUnknownErr;
    return RunMapped(out, kDVGTResGetPrinterEncryptionSetting,
                     [&](CFDataRef* reply) { return soap_GetPrinterEncryptionSetting(access, reply); });
}

SInt32 DVGTLogout(DVGTAccess* access) {
    if (!access || !DVGTVersionGate(kDVGTOpLogout, access->version)) return kDVGTNoErr;
    CFDataRef reply;
    return soap_Logout(access, &reply);
}

SInt32 DVGTGetMiddleServerSetting(DVGTAccess* access, const char* language, MiddleServerSetting* out) {
    if (!access) return kDVGTUnknownErr;
    if (!DVGTVersionGate(kDVGTOpGetMiddleServerSetting, access->version)) return kDVGTVersionNotSupported;
    if (!out) return kDVGTUnknownErr;
    return RunMapped(out, kDVGTResGetMiddleServerSetting,
                     [&](CFDataRef* reply) { return soap_GetMiddleServerSetting(access, language, reply); });
}
