#include "DVGTSession.h"

#include "CFHelpers.h"
#include "DevGate.h"
#include "PDECertificateRegistration.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "PDEPrinterAddress.h"
#include "System/System.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The interface and configuration versions every conversation speaks.
constexpr double kInterfaceVersion = 3.1;
constexpr double kConfigurationVersion = 0.21;

// The "DevGate" group of PDECustomize.plist, read anew; none without it.
CFDictionaryRef DevGateGroup() {
    CFDictionaryRef root = MyPListCreateDictionaryFromPath(PDECoreCopyPDEPlistPathString());
    if (!root) return nullptr;
    return CFAsDictionary(CFDictionaryGetValue(root, "DevGate"));
}

CFStringRef GroupString(const char* key) {
    CFDictionaryRef group = DevGateGroup();
    return group ? CFAsString(CFDictionaryGetValue(group, key)) : nullptr;
}

// Closes the handle however the conversation ends.
struct AccessCloser {
    void operator()(DVGTAccess* access) const { DVGTAccessEnd(access); }
};
using AccessHandle = std::unique_ptr<DVGTAccess, AccessCloser>;

// Installs the toolkit's alert as the authorization prompt while it lives,
// unless another prompt (a test's, a host's) is installed already.
class AlertPromptScope {
public:
    AlertPromptScope() {
        PFAuthorizationPrompt before = PFSetAuthorizationPrompt(DVGTAskWithAlert);
        if (before) {
            PFSetAuthorizationPrompt(std::move(before));
            installed_ = false;
        }
    }
    ~AlertPromptScope() {
        if (installed_) PFSetAuthorizationPrompt(nullptr);
    }
    AlertPromptScope(const AlertPromptScope&) = delete;
    AlertPromptScope& operator=(const AlertPromptScope&) = delete;

private:
    bool installed_ = true;
};

// Step 9: the printer's certificate is not trusted.  Offers to register the
// file the transport saved and asks the set-up once more; 8 unless that
// second request got through.
SInt32 RegisterCertificateAndRetry(PMPrintSession session, DVGTAccess* access, AuthCapability* setUp) {
    const char* detail = DVGTGetErrorDetail(access);
    if (!detail || detail[0] != '/') return kDVGTInternetCannotConnect;
    const char* slash = std::strrchr(detail, '/');
    std::string name = slash ? slash + 1 : detail;
    CFBundleRef bundle = PDECoreGetBundle();
    if (name.empty() || !bundle) return kDVGTInternetCannotConnect;
    CFStringRef format = CFBundleCopyLocalizedString(bundle, "DevGate_CertifyAlert", "Core");
    if (CFStringIsEmpty(format) || format->text == "DevGate_CertifyAlert") return kDVGTInternetCannotConnect;
    CFStringRef message = CFStringCreateWithFormat(format->text, CFSTR(name));
    if (MyShowAlertForActEvtArgument(kAlertCautionAlert, message, nullptr, 2, 1, nullptr, nullptr, nullptr, false,
                                     session) != 1)
        return kDVGTInternetCannotConnect;
    SInt32 cancelled = 0;
    OSStatus registered;
    {
        AlertPromptScope prompt;
        registered = entryKeyChain(detail, &cancelled);
    }
    if (registered != 0 || cancelled) return kDVGTInternetCannotConnect;
    return DVGTGetAuthCapability(access, setUp);
}

}  // namespace

PFAuthorizationAnswer DVGTAskWithAlert(const PFAuthorizationRequest& request) {
    std::string details;
    for (const auto& [label, value] : request.details) {
        if (!details.empty()) details += "\n";
        details += label + ": " + value;
    }
    SInt16 item = MyShowAlertArgument(kAlertCautionAlert, CFSTR(request.message),
                                      details.empty() ? nullptr : CFSTR(details), 2, 1, nullptr, nullptr, nullptr,
                                      false, nullptr);
    return item == 1 ? PFAuthorizationAnswer::Allow : PFAuthorizationAnswer::Cancel;
}

SInt16 CustomDevGateEntryCheck(PMPrintSession) {
    CFStringRef entry = GroupString("EntryType");
    if (!entry) return kDVGTEntryDisabled;
    if (entry->text == "Enable") return kDVGTEntryEnabled;
    if (entry->text == "Simulate") return kDVGTEntrySimulated;
    return kDVGTEntryDisabled;
}

CFStringRef MyCopySimuratorIPAddress(PMPrintSession) {
    CFStringRef address = GroupString("SimIPAddress");
    return address ? CFStringCreateCopy(address) : nullptr;
}

UInt16 MyGetSimuratorPortNo(PMPrintSession) {
    CFStringRef port = GroupString("SimPortNo");
    if (CFStringIsEmpty(port)) return 0;
    return UInt16(CFStringGetIntValue(port));
}

std::string GetCutomDevGateIPAddress(PMPrintSession session, SInt16 entryType) {
    CFStringRef address;
    if (entryType == kDVGTEntryEnabled)
        // The host alone (the core strips a user part and a port): an LPD
        // queue's "host:515" must not send the ping, the description and the
        // requests to the LPD port.
        address = CopyIPAddressLpdOrBonjour(session, GetConnectionType(session));
    else if (entryType == kDVGTEntrySimulated)
        address = MyCopySimuratorIPAddress(session);
    else
        return {};
    return address ? address->text : std::string();
}

SInt16 MyDVGTConvertIntServerType(const char* authType) {
    if (!authType) return kDVGTServerNone;
    static constexpr struct {
        const char* text;
        SInt16 type;
    } kTypes[] = {{"None", kDVGTServerNone},
                  {"Server", kDVGTServerServer},
                  {"Device", kDVGTServerDevice},
                  {"MiddleServer", kDVGTServerMiddleServer},
                  {"Unidentified", kDVGTServerUnidentified}};
    for (const auto& row : kTypes)
        if (std::strcmp(authType, row.text) == 0) return row.type;
    return kDVGTServerNone;
}

void CustomDevGateGetLanguage(char* code, SInt16 size) {
    // Room for the longest code ("Zh_Ch") and its NUL, or nothing is written.
    if (!code || size < kDVGTLanguageBufferSize) return;
    static constexpr struct {
        SInt32 region;
        const char* code;
    } kLanguages[] = {{1, "Fr"},  {3, "De"},     {4, "It"},     {5, "Nl"},  {8, "Es"}, {10, "Pt"},
                      {14, "Ja"}, {51, "Ko"},    {52, "Zh_Ch"}, {53, "Zh_Tw"}, {56, "Cs"}};
    const char* language = "En";
    const SInt32 region = PFGetRegionCode();
    for (const auto& row : kLanguages)
        if (row.region == region) language = row.code;
    std::strcpy(code, language);
}

SInt32 MyDVGTGetInformartion(PMPrintSession session, SInt32 type, const _OperatorInfo* input, void* output) {
    const SInt16 entry = CustomDevGateEntryCheck(session);
    if (entry == kDVGTEntryDisabled) return kDVGTNotUsed;
    const std::string address = GetCutomDevGateIPAddress(session, entry);
    if (address.empty()) return kDVGTNotUsed;

    DVGTConfiguration configuration{};
    SInt32 code = DVGTConfigurationCheck(kInterfaceVersion, kConfigurationVersion, address.c_str(), &configuration);
    if (entry == kDVGTEntrySimulated) {
        configuration.port = SInt16(MyGetSimuratorPortNo(session));
        configuration.ssl = false;
        if (code == kDVGTHTTPInvalidServerResponse) code = kDVGTNoErr;
    }
    if (type == kDVGTRequestReachable) {
        if (output) *static_cast<UInt8*>(output) = code == kDVGTNoErr ? 1 : 0;
        return code;
    }
    if (code != kDVGTNoErr) return code;

    AccessHandle access(
        DVGTAccessInit(kInterfaceVersion, 0, 0, address.c_str(), UInt16(configuration.port), configuration.ssl));
    if (!access) return kDVGTUnknownErr;  // no handle: never a success over an unwritten output
    auto setUp = std::make_unique<AuthCapability>();
    code = DVGTGetAuthCapability(access.get(), setUp.get());
    if (code == kDVGTInternetCannotConnect) code = RegisterCertificateAndRetry(session, access.get(), setUp.get());
    if (code != kDVGTNoErr) return code;

    char language[kDVGTLanguageBufferSize] = {};
    CustomDevGateGetLanguage(language, sizeof language);
    switch (type) {
    case kDVGTRequestMiddleServer: {
        if (std::strcmp(setUp->AuthType, "MiddleServer") != 0) return kDVGTNoErr;
        std::unique_ptr<MiddleServerSetting> screen(new (std::nothrow) MiddleServerSetting());
        if (!screen) return kDVGTUnknownErr;
        code = DVGTGetMiddleServerSetting(access.get(), language, screen.get());
        if (output) *static_cast<std::unique_ptr<MiddleServerSetting>*>(output) = std::move(screen);
        return code;
    }
    case kDVGTRequestServerType:
        if (output) *static_cast<SInt16*>(output) = MyDVGTConvertIntServerType(setUp->AuthType);
        return kDVGTNoErr;
    case kDVGTRequestEncryption: {
        // The custom setting an intermediate server's login wants: none of ours.
        char scratch[256] = {};
        code = DVGTLogin(access.get(), input, language, scratch);
        if (code != kDVGTNoErr) return code;
        PrinterEncryptionSetting setting;
        code = DVGTGetPrinterEncryptionSetting(access.get(), &setting);
        DVGTLogout(access.get());
        if (code == kDVGTNoErr && output) std::memcpy(output, &setting, sizeof setting);
        return code;
    }
    case kDVGTRequestRenewalFlag:
        if (output) *static_cast<SInt32*>(output) = setUp->MiddleServerRenewalFlag;
        return kDVGTNoErr;
    default:
        return kDVGTNoErr;
    }
}
