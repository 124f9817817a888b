/*
 * Tells from the device URI of a session's printer how it is connected, finds the address for
 * network queries, and reads the timeouts for them. GetConnectionType matches the URI's scheme,
 * and its answer can be passed to CopyIPAddressLpdOrBonjour, which takes the host from an LPD URI
 * or resolves a Bonjour service. Timeouts come from the "Timeout" part of the customisation file,
 * with built-in defaults.
 */
#include "PDEPrinterAddress.h"

#include "CFHelpers.h"
#include "Net/PFNetService.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ProtocolPrefix {
    const char* prefix;
    SInt32 type;
};

// No prefix is the start of another, so the order does not affect the match.
constexpr ProtocolPrefix kProtocolPrefixes[] = {
    {"mdns://", kPDEConnectionBonjour},
    {"lpd://", kPDEConnectionLPD},
    {"pap://", kPDEConnectionPAP},
    {"usb://", kPDEConnectionUSB},
};

CFURLRef CopyDeviceURI(PMPrintSession session) {
    PMPrinter printer = nullptr;
    if (!session || PMSessionGetCurrentPrinter(session, &printer) != kPMNoError || !printer) return nullptr;
    CFURLRef uri;
    if (PMPrinterCopyDeviceURI(printer, &uri) != kPMNoError) return nullptr;
    return uri;
}

// Empty parts are kept, so positions stay fixed: "a..b" gives "a", "" and "b", and an empty string
// gives one empty part.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(separator, start);
        parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The host of a net location as written (escapes kept): without a user part
// and without a port.
std::string RawHost(const std::string& netLocation) {
    std::string host = netLocation;
    // The user part goes first because it may hold a colon itself: "u:p@host:515" becomes
    // "host:515", then "host".
    const size_t at = host.rfind('@');
    if (at != std::string::npos) host.erase(0, at + 1);
    const size_t colon = host.find(':');
    if (colon != std::string::npos) host.erase(colon);
    return host;
}

// Expects name, two type labels and domain: "Laser%2E1._printer._tcp.local." gives the name
// "Laser.1", type "_printer._tcp" and domain "local". Parts after the fourth are ignored.
CFStringRef CopyBonjourAddress(PMPrintSession session, const CFURLRef& uri) {
    const std::vector<std::string> parts = Split(RawHost(CFURLCopyNetLocation(uri)), '.');
    if (parts.size() < 4) return nullptr;
    // The name is unescaped after the split, so an escaped dot stays in it.
    CFNetServiceRef service = CFNetServiceCreate(CFSTR(parts[3]), CFSTR(parts[1] + "." + parts[2]),
                                                 CFSTR(CFURLDecodePercentEscapes(parts[0])), 0);
    if (!service) return nullptr;
    CFStreamError error;
    // Blocks the caller until the service answers or the timeout ends; the addresses are there to
    // read only after this succeeds.
    if (!CFNetServiceResolveWithTimeout(service, GetBonjorTimeoutArgument(session), &error)) return nullptr;
    CFArrayRef addresses = CFNetServiceGetAddressing(service);
    // The first IPv4 address: an IPv6 entry read as IPv4 would give garbage.
    for (CFIndex i = 0; i < CFArrayGetCount(addresses); ++i) {
        CFDataRef data = CFAsData(CFArrayGetValueAtIndex(addresses, i));
        // The size is checked before the copy, and memcpy is used because the bytes need not be
        // aligned for a sockaddr_in.
        if (!data || data->bytes.size() < sizeof(sockaddr_in)) continue;
        sockaddr_in address;
        std::memcpy(&address, data->bytes.data(), sizeof address);
        if (address.sin_family != AF_INET) continue;
        // The address is in network byte order, so its bytes in memory are already in dotted order
        // on any processor.
        const auto* b = reinterpret_cast<const uint8_t*>(&address.sin_addr);
        return CFStringCreateWithFormat("%d.%d.%d.%d", int(b[0]), int(b[1]), int(b[2]),
                                        int(b[3]));
    }
    return nullptr;
}

// The number under "Timeout"/group/key, or none.
bool ReadTimeoutNumber(PMPrintSession session, const char* group, const char* key, SInt64* out) {
    // The session only has to be present; the number itself is the same for every session.
    if (!session) return false;
    CFTypeRef number = PDECoreCopyCustomInfoValue({"Timeout", group, key});
    return CFAsNumber(number) && CFNumberGetSInt64(number, out);
}

SInt32 ClampToSInt32(SInt64 v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return SInt32(v);
}

}  // namespace

// The comparison is case-sensitive and only looks at the start of the text.
SInt32 iGetProtocolByUrl(const CFStringRef& uri) {
    const std::string& text = CFStringUTF8(uri);
    for (const ProtocolPrefix& p : kProtocolPrefixes) {
        if (text.compare(0, std::strlen(p.prefix), p.prefix) == 0) return p.type;
    }
    return kPDEConnectionUnknown;
}

SInt32 GetConnectionType(PMPrintSession session) {
    CFURLRef uri = CopyDeviceURI(session);
    if (!uri) return kPDEConnectionUnknown;
    return iGetProtocolByUrl(CFSTR(CFURLGetString(uri)));
}

// For LPD the result is the host as the URI gives it, which may be a name and not a numeric
// address. Other connection types answer none.
CFStringRef CopyIPAddressLpdOrBonjour(PMPrintSession session, SInt32 connectionType) {
    if (connectionType != kPDEConnectionLPD && connectionType != kPDEConnectionBonjour) return nullptr;
    CFURLRef uri = CopyDeviceURI(session);
    if (!uri) return nullptr;
    if (connectionType == kPDEConnectionBonjour) return CopyBonjourAddress(session, uri);
    // The host alone: a user part or a port in the net location would send
    // the query somewhere else.
    std::string host = CFURLCopyHostName(uri);
    if (host.empty()) return nullptr;
    return CFSTR(host);
}

SInt32 GetSnmpTimeoutCountArgument(PMPrintSession session) {
    SInt64 count;
    return ReadTimeoutNumber(session, "SNMP", "Count", &count) ? ClampToSInt32(count) : kPDEDefaultSnmpRetries;
}

// The setting is in milliseconds and the result in microseconds: 5000 gives 5000000.
SInt32 GetSnmpTimeoutArgument(PMPrintSession session) {
    SInt64 ms;
    if (!ReadTimeoutNumber(session, "SNMP", "MilliSecond", &ms)) ms = kPDEDefaultSnmpMilliseconds;
    // Kept within 32 bits: a huge setting waits long, it does not wrap.
    if (ms > INT32_MAX / 1000) return INT32_MAX;
    // Both limits are tested before multiplying: 2147483 still fits as 2147483000, while 2147484
    // would not and gives INT32_MAX.
    if (ms < INT32_MIN / 1000) return INT32_MIN;
    return SInt32(ms * 1000);
}

// Answers seconds, as the resolve call takes them: 1500 gives 1.5.
double GetBonjorTimeoutArgument(PMPrintSession session) {
    SInt64 ms;
    if (!ReadTimeoutNumber(session, "Bonjour", "MilliSecond", &ms)) ms = kPDEDefaultBonjourMilliseconds;
    return double(ms) / 1000.0;
}

// Stores a copy of its own; passing none clears the address.
void PDECoreSetIPAddress(PDECoreContext* context, const CFStringRef& address) {
    if (!context) return;
    context->printerAddress = address ? CFStringCreateCopy(address) : nullptr;
}
