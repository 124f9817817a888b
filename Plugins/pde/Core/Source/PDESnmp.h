// Single SNMP version 1 GETs from the printer (net-snmp), the per-dialog
// address cache and the printer-model check.
#pragma once

#include "PDECoreTypes.h"

#include <cstddef>

enum : OSStatus {
    kPDESnmpNotReachable = -9780,    // the session did not open, or no answer in time
    kPDESnmpNoAddress = -30870,      // no printer address, or a send or receive failure
    kPDESnmpNoSession = -30879,      // no print session given
    kPDESnmpRequestFailed = -30887,  // the OID did not parse, or the printer answered an error
    kPDESnmpNoSuchObject = -30896,   // the printer does not know the object
};

// ASN.1 tags of the values a caller may ask for.
enum : SInt32 {
    kPDEMibInteger = 2,           // an SInt32 in the first four bytes of the buffer (-50 for one outside)
    kPDEMibOctetString = 4,       // the bytes, cut to outSize - 1 and followed by a zero byte
    kPDEMibObjectIdentifier = 6,  // the sub-identifiers as 32-bit words; must fit whole
};

inline constexpr const char* kPDEOidDeviceDescr = "1.3.6.1.2.1.25.3.2.1.3.1";
inline constexpr const char* kPDEOidSysObjectID = "1.3.6.1.2.1.1.2.0";
// The read community when PDECustomize.plist "PrinterInfo"/"ReadCommunity"
// names none.
inline constexpr const char* kPDEDefaultReadCommunity = "public";

// One GET of a numeric OID ("1.3.6.1.2.1.25.3.2.1.3.1") into out, a buffer of
// outSize bytes, through the address cached in the context (looked up on
// first use and forgotten after -9780 or -30870).  Any failure leaves the
// buffer as it was.
OSStatus PDECoreGetMibValue(PDECoreContext* context, SInt32 type, const char* oid, void* out, size_t outSize);
// One query of several OIDs: one session and one GET request for all of
// them (after an error answer the request is asked again without the OID
// the answer names).  Each request gets its own status and, on 0, its value
// as PDECoreGetMibValue gives it; the address is cached and forgotten as
// there.  Answers 0 when every request succeeded, else the first failure
// (-50 for any bad request, none then asked).
struct PDEMibRequest {
    SInt32 type = kPDEMibInteger;
    const char* oid = nullptr;
    void* out = nullptr;
    size_t outSize = 0;
    OSStatus status = kPDEParamErr;  // filled in
};
OSStatus PDECoreGetMibValues(PDECoreContext* context, PDEMibRequest* requests, size_t count);
// The GET to a known address, and the GET that finds the address itself.
OSStatus GetMibValueIPv4(PMPrintSession session, SInt32 type, const char* oid, void* out, size_t outSize,
                         const CFStringRef& address);
OSStatus GetMibValueGeneral(PMPrintSession session, SInt32 type, const char* oid, void* out, size_t outSize);

// False only when "PrinterInfo"/"ModelCheck" is on and the printer's
// hrDeviceDescr cannot be read or differs from the PPD's ModelName.
bool PDECoreCheckMibPrinterModel(PDECoreContext* context);
// Whether that check is to be made ("ModelCheck" on and the dialog has a
// PPD), for a caller that reads hrDeviceDescr within a query of its own;
// *ppdModel is then the PPD's ModelName (none when it names none, which no
// printer's model equals).
bool PDECoreMibModelCheckWanted(PDECoreContext* context, const char** ppdModel);

// The read community for the session's queries (caller owns it).
CFStringRef PDECoreCopySnmpCommunityArgument(PMPrintSession session);
