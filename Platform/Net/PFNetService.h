// Bonjour service resolution (the CFNetService calls the core uses).
//
// There is no multicast DNS here: services resolve from a table that the
// host and the tests fill.  A name in the table answers its addresses at
// once; a name marked silent never answers, so resolving it waits the whole
// time-out and fails, as an unanswered query would; a name not in the table
// fails at once.  Names are matched exactly; the service type and domain are
// kept on the service but not matched.
#pragma once

#include "CF/CFBase.h"

#include <memory>
#include <string>
#include <vector>

struct PFNetService;
using CFNetServiceRef = std::shared_ptr<PFNetService>;

struct CFStreamError {
    SInt32 domain = 0;  // 0 none, 1 POSIX (error holds an errno value), 12 the resolver
    SInt32 error = 0;
};

enum : SInt32 {
    kCFStreamErrorDomainPOSIX = 1,
    kCFStreamErrorDomainNetServices = 12,
    kCFNetServicesErrorNotFound = -72008,
    kCFNetServicesErrorTimeout = -72007,
};

CFNetServiceRef CFNetServiceCreate(const CFStringRef& domain, const CFStringRef& serviceType,
                                   const CFStringRef& name, SInt32 port);
// Blocks for at most `timeoutSeconds` (fractions count).  A silent entry with
// a time-out of zero or less fails at once: this stand-in never waits without
// a limit.  false with *error set on failure.
bool CFNetServiceResolveWithTimeout(const CFNetServiceRef& service, double timeoutSeconds, CFStreamError* error);
// The resolved addresses: CFData values each holding one socket address
// (struct sockaddr_in or sockaddr_in6) in the table's order; none before a
// successful resolution.
CFArrayRef CFNetServiceGetAddressing(const CFNetServiceRef& service);
CFStringRef CFNetServiceGetName(const CFNetServiceRef& service);
CFStringRef CFNetServiceGetType(const CFNetServiceRef& service);
CFStringRef CFNetServiceGetDomain(const CFNetServiceRef& service);

// ---- the table

// Numeric IPv4 or IPv6 addresses, in the order resolution answers them; a
// text that is neither is skipped.  Replaces an entry of the same name.
void PFNetServiceTableSetAddresses(const std::string& name, const std::vector<std::string>& addresses);
// An entry that never answers.
void PFNetServiceTableSetSilent(const std::string& name);
void PFNetServiceTableRemove(const std::string& name);
void PFNetServiceTableClear();
// How many resolutions were asked for this name since it was last set
// (whatever their outcome); 0 for a name not in the table.
int PFNetServiceTableResolveCount(const std::string& name);
