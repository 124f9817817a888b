// Fuzzes the condition program and the matching of a compiled rule.  The
// input gives the condition results (first 4 bytes), then 2-byte tokens
// spread over -30..1069 so that indexes, words and bad tokens all occur;
// the same bytes also make the rule's conditions and the values they meet.
#include "FuzzConstraintValues.h"
#include "PDEConstraintRules.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConditionResults results{};
    uint32_t bits = 0;
    for (size_t i = 0; i < 4 && i < size; ++i) bits |= uint32_t(data[i]) << (8 * i);
    for (size_t i = 0; i < results.size(); ++i) results[i] = (bits >> i) & 1;

    std::vector<SInt32> tokens;
    for (size_t i = 4; i + 1 < size; i += 2) tokens.push_back(SInt32((data[i] | (data[i + 1] << 8)) % 1100) - 30);
    (void)PDECoreEvaluateConditionProgram(results, std::span<const SInt32>(tokens));

    // The same tokens as a compiled program: copied so that it always ends.
    std::vector<SInt32> program(tokens.begin(), tokens.begin() + std::min<size_t>(tokens.size(), 60));
    program.push_back(IDENT_NONE);

    // Up to 40 conditions, one per 3 input bytes: key length, value, operator.
    std::vector<Feature> conditions;
    for (size_t i = 0; i + 2 < size && conditions.size() < 40; i += 3) {
        Feature f;
        std::memset(&f, 0, sizeof f);
        const std::string key(size_t(data[i] % 70), char('A' + data[i] % 26));
        PDECoreCopyFeatureText(f.FeatureName, sizeof f.FeatureName, key);
        PDECoreCopyFeatureText(f.FeatureItem, sizeof f.FeatureItem, key.substr(0, size_t(data[i + 1] % 8)));
        f.FeatureValue = SInt32(data[i + 1] % 7) - 3;
        f.wNextOp = 1000 + SInt32(data[i + 2] % 46) - 1;
        conditions.push_back(f);
    }
    ConstraintRule rule;
    std::memset(&rule, 0, sizeof rule);
    rule.instruction = M_OPE_VRCHG;
    rule.NumCondition = SInt8(size > 0 ? std::min<size_t>(conditions.size(), data[0] % 41) : 0);
    rule.conditions = conditions.empty() ? nullptr : conditions.data();
    rule.program = program.data();
    FuzzConstraintValues values(data, size);
    (void)PDECoreMatchCompiledRule(rule, values);
    ConstraintValueCache cache;
    for (const Feature& f : conditions) (void)PDECoreMatchCondition(f, values, &cache);
    return 0;
}
