// Fuzzes the reader of PDECustomize.CST.plist: any bytes are parsed as a
// property list, every entry of its root (and the root itself) is built into
// a CST help table, and every rule the plist pass would apply is matched and
// its options collected, against values drawn from the input.
#include "CF/PropertyList.h"
#include "PDEConstraintPlist.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
struct InputValues : ConstraintValueSource {
    explicit InputValues(const std::string& b) : bytes(b) {}
    SInt32 Pick(std::string_view key, int salt) {
        if (bytes.empty()) return 0;
        return SInt32(UInt8(bytes[(key.size() * 7 + size_t(salt)) % bytes.size()])) % 5 - 1;
    }
    std::optional<SInt32> ControlValue(std::string_view key) override {
        SInt32 v = Pick(key, 1);
        return v < 0 ? std::nullopt : std::optional<SInt32>(v);
    }
    std::optional<SInt32> TicketNumber(std::string_view key) override {
        SInt32 v = Pick(key, 2);
        return v < 1 ? std::nullopt : std::optional<SInt32>(v);
    }
    std::optional<std::string> TextValue(std::string_view key) override {
        if (Pick(key, 3) < 1) return std::nullopt;
        return std::string(key.substr(0, key.size() / 2));
    }
    std::optional<SInt32> DefaultValue(std::string_view key) override {
        SInt32 v = Pick(key, 4);
        return v < 2 ? std::nullopt : std::optional<SInt32>(v);
    }
    const std::string& bytes;
};

void Exercise(const CFTypeRef& entry, InputValues& values) {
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
    InputValues values(bytes);
    Exercise(read.value, values);
    if (CFDictionaryRef root = CFAsDictionary(read.value))
        for (const auto& [name, entry] : root->items) Exercise(entry, values);
    return 0;
}
