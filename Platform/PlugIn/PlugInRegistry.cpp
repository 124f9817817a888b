// The plug-in service's instance counts: see PlugInRegistry.h.
#include "PlugIn/PlugInRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Counts {
    std::mutex mutex;
    std::map<std::string, int> byFactory;  // canonical (upper-case) UUID string -> live instances
};

Counts& TheCounts() {
    static Counts* c = new Counts;  // never destroyed: instances may be freed during exit
    return *c;
}

// The canonical form of a factory id given as text; text that is no UUID is
// kept as written.
std::string Canonical(const std::string& s) {
    auto u = CFUUIDCreateFromString(s);
    return u ? CFUUIDToString(u) : s;
}

}  // namespace

void CFPlugInAddInstanceForFactory(const CFUUIDRef& factoryID) {
    if (!factoryID) return;
    Counts& c = TheCounts();
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.byFactory[CFUUIDToString(factoryID)];
}

void CFPlugInRemoveInstanceForFactory(const CFUUIDRef& factoryID) {
    if (!factoryID) return;
    Counts& c = TheCounts();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.byFactory.find(CFUUIDToString(factoryID));
    if (it == c.byFactory.end()) return;  // never below zero
    if (--it->second <= 0) c.byFactory.erase(it);
}

int CFPlugInInstanceCount(const std::string& factoryIDString) {
    const std::string key = Canonical(factoryIDString);
    Counts& c = TheCounts();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.byFactory.find(key);
    return it == c.byFactory.end() ? 0 : it->second;
}

int CFPlugInTotalInstanceCount() {
    Counts& c = TheCounts();
    std::lock_guard<std::mutex> lock(c.mutex);
    int total = 0;
    for (const auto& kv : c.byFactory) total += kv.second;
    return total;
}
