// Fuzzes the reader of PDECustomize.CST.plist: any bytes are parsed as a
// property list, every entry of its root (and the root itself) is built into
// a CST help table, and every rule the plist pass would apply is matched and
// its options collected, against values drawn from the input.
#include "CF/PropertyList.h"
#include "FuzzConstraintValues.h"
#include "PDEConstraintPlist.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
void Exercise(const CFTypeRef& entry, FuzzConstraintValues& values) {
    OSStatus status = 0;
    std::unique_ptr<CSTHelpTable> table = PDECoreBuildCSTHelpTable(entry, &status);
    if (!table) return;
    ConstraintValueCache cache;
    for (const CSTPlistRule* rule : PDECoreCSTHelpTableRules(*table)) {
        (void)PDECoreMatchPlistRule(*table, *rule, values, cache);
        (void)PDECoreCSTRuleOptions(*table, *rule);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PListReadResult read = CFPropertyListCreateFromXMLData(bytes);
    if (read.status != PListReadStatus::Ok) return 0;
    FuzzConstraintValues values(data, size);
    Exercise(read.value, values);
    if (CFDictionaryRef root = CFAsDictionary(read.value))
        for (const auto& [name, entry] : root->items) Exercise(entry, values);
    return 0;
}
