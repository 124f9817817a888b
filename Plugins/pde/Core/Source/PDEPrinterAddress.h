// The printer behind a print queue: the queue's connection type, the
// printer's network address (resolving a Bonjour queue) and the time-outs of
// printer queries from PDECustomize.plist "Timeout".
#pragma once

#include "PDECoreTypes.h"

enum : SInt32 {
    kPDEConnectionUnknown = -1,
    kPDEConnectionLPD = 0,
    kPDEConnectionBonjour = 1,
    kPDEConnectionPAP = 2,
    kPDEConnectionUSB = 3,
};

inline constexpr SInt32 kPDEDefaultSnmpRetries = 3;
inline constexpr SInt32 kPDEDefaultSnmpMilliseconds = 250;
inline constexpr SInt32 kPDEDefaultBonjourMilliseconds = 1000;

// The connection type of a device URI's text, by its leading characters.
SInt32 iGetProtocolByUrl(const CFStringRef& uri);
// The connection type of the session's current printer (-1 without a
// printer or device URI).
SInt32 GetConnectionType(PMPrintSession session);
// The printer's address for connection type 0 (the device URI's host) or 1
// (the Bonjour service resolved to a dotted IPv4 address); none for other
// types or when the address cannot be found.  The caller owns the result.
CFStringRef CopyIPAddressLpdOrBonjour(PMPrintSession session, SInt32 connectionType);

// Retries after the first try; per-try time-out in microseconds; Bonjour
// time-out in seconds.  Read from the file at every call.
SInt32 GetSnmpTimeoutCountArgument(PMPrintSession session);
SInt32 GetSnmpTimeoutArgument(PMPrintSession session);
double GetBonjorTimeoutArgument(PMPrintSession session);

// Replace the context's cached address by a copy of `address` (none clears it).
void PDECoreSetIPAddress(PDECoreContext* context, const CFStringRef& address);
