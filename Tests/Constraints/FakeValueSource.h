// A value source made of plain maps, counting what the matcher asks for.
#pragma once

#include "PDEConstraintRules.h"

#include <cstring>
#include <map>
#include <string>

// Each kind of lookup has its own map, so a test decides which source knows a key. A key that is
// absent gives nullopt, which differs from a stored 0 or an empty text.
struct FakeValueSource : ConstraintValueSource {
    std::map<std::string, SInt32> controls, tickets, defaults;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> controlAsks, textAsks;

    std::optional<SInt32> ControlValue(std::string_view key) override {
        // Counted before the lookup, so asking for an unknown key counts too. Ticket and default
        // lookups are not counted.
        ++controlAsks[std::string(key)];
        return Find(controls, key);
    }
    std::optional<SInt32> TicketNumber(std::string_view key) override { return Find(tickets, key); }
    std::optional<std::string> TextValue(std::string_view key) override {
        ++textAsks[std::string(key)];
        auto it = texts.find(std::string(key));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<SInt32> DefaultValue(std::string_view key) override { return Find(defaults, key); }

private:
    static std::optional<SInt32> Find(const std::map<std::string, SInt32>& m, std::string_view key) {
        auto it = m.find(std::string(key));
        if (it == m.end()) return std::nullopt;
        return it->second;
    }
};

inline Feature MakeFeature(const std::string& name, const std::string& item, SInt32 value, SInt32 op) {
    Feature f;
    // Clears the whole record first, so a field that is not set below reads as 0.
    std::memset(&f, 0, sizeof f);
    PDECoreCopyFeatureText(f.FeatureName, sizeof f.FeatureName, name);
    PDECoreCopyFeatureText(f.FeatureItem, sizeof f.FeatureItem, item);
    f.FeatureValue = value;
    f.wNextOp = op;
    return f;
}
