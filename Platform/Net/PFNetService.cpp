/*
 * Resolves service names from a table held in memory by the process; nothing here asks the
 * network. The PFNetServiceTable functions fill and empty that table, and
 * CFNetServiceResolveWithTimeout looks a service's name up in it, leaving domain and type out of
 * the match. One mutex guards the table, while the addresses found are stored in the service
 * object for CFNetServiceGetAddressing.
 */
#include "Net/PFNetService.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

struct PFNetService {
    CFStringRef domain;
    CFStringRef type;
    CFStringRef name;
    SInt32 port = 0;
    // Set only by a resolve that succeeds; a later failed one leaves the earlier list in place.
    CFArrayRef addressing;
};

namespace {

struct TableEntry {
    bool silent = false;
    std::vector<CFDataRef> addresses;
    int resolveCount = 0;
};

struct Table {
    std::mutex lock;
    std::map<std::string, TableEntry> entries;
};

Table& table() {
    // Never destroyed, so calls made while the process exits still find a live lock and map.
    static Table* t = new Table;
    return *t;
}

// Takes numeric addresses only, IPv4 before IPv6; other text, such as a host name, gives null. The
// structure starts zeroed and only family and address are filled in.
CFDataRef SocketAddressData(const std::string& text) {
    sockaddr_in v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        return CFDataCreate(&v4, sizeof v4);
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        return CFDataCreate(&v6, sizeof v6);
    }
    return nullptr;
}

}  // namespace

CFNetServiceRef CFNetServiceCreate(const CFStringRef& domain, const CFStringRef& serviceType,
                                   const CFStringRef& name, SInt32 port) {
    if (!domain || !serviceType || !name) return nullptr;
    auto service = std::make_shared<PFNetService>();
    service->domain = CFStringCreateCopy(domain);
    service->type = CFStringCreateCopy(serviceType);
    service->name = CFStringCreateCopy(name);
    service->port = port;
    return service;
}

bool CFNetServiceResolveWithTimeout(const CFNetServiceRef& service, double timeoutSeconds, CFStreamError* error) {
    CFStreamError none;
    CFStreamError& err = error ? *error : none;
    err = CFStreamError{};
    if (!service) {
        err = {kCFStreamErrorDomainPOSIX, EINVAL};
        return false;
    }
    bool silent = false;
    std::vector<CFDataRef> addresses;
    {
        // The entry is copied out under the lock, so the sleep for a silent name does not hold up
        // other users of the table. The count rises before silence is checked, so attempts that
        // time out count too.
        Table& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.entries.find(CFStringUTF8(service->name));
        if (it == t.entries.end()) {
            err = {kCFStreamErrorDomainNetServices, kCFNetServicesErrorNotFound};
            return false;
        }
        ++it->second.resolveCount;
        silent = it->second.silent;
        addresses = it->second.addresses;
    }
    if (silent) {
        if (timeoutSeconds > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(timeoutSeconds));
        }
        err = {kCFStreamErrorDomainNetServices, kCFNetServicesErrorTimeout};
        return false;
    }
    CFMutableArrayRef list = CFArrayCreateMutable();
    // Each resolve makes new data objects, so the service does not share the table's own. A known
    // name without addresses still succeeds, with an empty array.
    for (const CFDataRef& a : addresses) CFArrayAppendValue(list, CFDataCreate(a->bytes.data(), a->bytes.size()));
    service->addressing = list;
    return true;
}

CFArrayRef CFNetServiceGetAddressing(const CFNetServiceRef& service) { return service ? service->addressing : nullptr; }
CFStringRef CFNetServiceGetName(const CFNetServiceRef& service) { return service ? service->name : nullptr; }
CFStringRef CFNetServiceGetType(const CFNetServiceRef& service) { return service ? service->type : nullptr; }
CFStringRef CFNetServiceGetDomain(const CFNetServiceRef& service) { return service ? service->domain : nullptr; }

// Replaces the whole entry, which sets the resolve count back to 0 and ends any silence. Texts
// that are not numeric addresses are dropped, but the name is entered even if none remain.
void PFNetServiceTableSetAddresses(const std::string& name, const std::vector<std::string>& addresses) {
    TableEntry entry;
    for (const std::string& text : addresses) {
        if (CFDataRef data = SocketAddressData(text)) entry.addresses.push_back(data);
    }
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries[name] = std::move(entry);
}

void PFNetServiceTableSetSilent(const std::string& name) {
    TableEntry entry;
    entry.silent = true;
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries[name] = std::move(entry);
}

void PFNetServiceTableRemove(const std::string& name) {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries.erase(name);
}

void PFNetServiceTableClear() {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.entries.clear();
}

// 0 means either an unknown name or one not resolved since its entry was last set.
int PFNetServiceTableResolveCount(const std::string& name) {
    Table& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(name);
    return it == t.entries.end() ? 0 : it->second.resolveCount;
}
