/*
 * Decides whether a constraint rule holds. Each condition looks up the current value of its key
 * through a ConstraintValueSource and compares it by the condition's operator, which gives one
 * result byte per condition. A token program then combines those bytes into a single answer. For a
 * compiled rule both steps run here in one call; a caller that holds a ConstraintValueCache can
 * match conditions one by one, so that a text read once is reused.
 */
#include "PDEConstraintRules.h"

#include <cstring>

// One accumulator and one pending operand, with operators written after their operands. For (c0 or
// c1) and (c2 or c3) the program is 0 1 OR PUSH 2 3 OR POP AND: PUSH saves the first group and
// makes 2 load afresh, POP brings the saved group back as the pending operand, and AND joins the
// two.
bool PDECoreEvaluateConditionProgram(const ConditionResults& results, std::span<const SInt32> tokens) {
    // Starting from condition 0 lets an empty program answer with that condition alone; otherwise
    // the first index token overwrites it.
    UInt8 accumulator = results[0] ? 1 : 0;
    UInt8 pending = 0;
    bool load = true;
    std::array<UInt8, kConditionStackDepth> stack{};
    size_t depth = 0;

    const size_t limit = std::min(tokens.size(), size_t(kMaxProgramTokens));
    for (size_t i = 0; i < limit; ++i) {
        const SInt32 token = tokens[i];
        if (token == IDENT_NONE) break;
        if (token >= 0 && token < kMaxRuleConditions) {
            const UInt8 r = results[size_t(token)] ? 1 : 0;
            if (load) {
                accumulator = r;
                load = false;
            } else {
                pending = r;
            }
            continue;
        }
        switch (token) {
        case IDENT_AND:
            accumulator = (accumulator && pending) ? 1 : 0;
            // The operand is used up here, so a further AND without a new one gives 0 and a
            // further OR changes nothing.
            pending = 0;
            break;
        case IDENT_OR:
            accumulator = (accumulator || pending) ? 1 : 0;
            pending = 0;
            break;
        case IDENT_PUSH:
            if (depth >= stack.size()) return false;
            stack[depth++] = accumulator;
            load = true;
            break;
        case IDENT_POP:
            // A POP without a matching PUSH leaves the pending operand as it was.
            if (depth > 0) {
                --depth;
                pending = stack[depth];
                stack[depth] = 0;
            }
            break;
        case IDENT_NOT:
            accumulator = accumulator != 1 ? 1 : 0;
            break;
        default:
            if (token < IDENTIFIER_MIN) return false;  // 30-999 or negative
            break;                                      // other words are skipped
        }
    }
    return accumulator != 0;
}

bool PDECoreEvaluateConditionProgram(const ConditionResults& results, const SInt32* program) {
    if (!program) return PDECoreEvaluateConditionProgram(results, std::span<const SInt32>{});
    // The count is tested before program[n] is read, so a program without IDENT_NONE is read for
    // 60 tokens at most.
    size_t n = 0;
    while (n < size_t(kMaxProgramTokens) && program[n] != IDENT_NONE) ++n;
    return PDECoreEvaluateConditionProgram(results, std::span<const SInt32>(program, n));
}

bool PDECoreCompareConditionNumber(SInt32 op, SInt32 v, SInt32 k) {
    switch (op) {
    case IDENT_EQU: return v == k;
    case IDENT_NEQU: return v != k;
    case IDENT_GRT: return v < k;
    case IDENT_LST: return v > k;
    case IDENT_GRTEQ:
    case IDENT_GRTEQ2: return v <= k;
    case IDENT_LSTEQ:
    case IDENT_LSTEQ2: return v >= k;
    default: return false;
    }
}

bool PDECoreCompareConditionText(SInt32 op, std::string_view t, std::string_view item) {
    switch (op) {
    case IDENT_EQU: return t == item;
    case IDENT_NEQU: return t != item;
    case IDENT_EMPTY: return t.empty();
    default: return false;
    }
}

const std::string* ConstraintValueCache::Find(std::string_view key) const {
    // The newest entry comes first, so it wins over an older one with the same key. The returned
    // pointer holds only until the next Add, which shifts the entries.
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

void ConstraintValueCache::Add(std::string_view key, std::string_view value) {
    if (key.size() > kValueCacheTextBytes || value.size() > kValueCacheTextBytes) return;
    entries_.insert(entries_.begin(), {std::string(key), std::string(value)});
}

namespace {
std::string_view FieldText(const char* field, size_t size) {
    // A field filled to its last byte without a NUL yields its full size instead of running on.
    return std::string_view(field, strnlen(field, size));
}
}  // namespace

// FeatureValue selects the sources. From 0 up: control, ticket, default. For -1: ticket, cache,
// text, default. Below -1: the default alone. The first source that has a value decides, even when
// the comparison then fails.
bool PDECoreMatchCondition(const Feature& c, ConstraintValueSource& source, ConstraintValueCache* cache) {
    const std::string_view name = FieldText(c.FeatureName, sizeof c.FeatureName);
    const SInt32 k = c.FeatureValue;
    if (k >= 0 || k == -1) {
        if (k >= 0) {
            if (auto v = source.ControlValue(name)) return PDECoreCompareConditionNumber(c.wNextOp, *v, k);
        }
        if (auto v = source.TicketNumber(name)) return PDECoreCompareConditionNumber(c.wNextOp, *v, k);
        if (k == -1) {
            const std::string_view item = FieldText(c.FeatureItem, sizeof c.FeatureItem);
            if (cache) {
                if (const std::string* t = cache->Find(name)) return PDECoreCompareConditionText(c.wNextOp, *t, item);
            }
            if (auto t = source.TextValue(name)) {
                if (cache) cache->Add(name, *t);
                return PDECoreCompareConditionText(c.wNextOp, *t, item);
            }
        }
    }
    if (auto v = source.DefaultValue(name)) return PDECoreCompareConditionNumber(c.wNextOp, *v, k);
    // No source knows the key, and only IDENT_EMPTY holds for that. A key with a number never
    // counts as empty, since the number comparison has no such operator.
    return c.wNextOp == IDENT_EMPTY;
}

bool PDECoreMatchCompiledRule(const ConstraintRule& rule, ConstraintValueSource& source) {
    ConditionResults results{};
    const int n = std::min<int>(rule.NumCondition, kMaxRuleConditions);
    if (!rule.conditions) return false;
    // Slots past n keep 0, so a program that names a condition the rule lacks reads it as false.
    for (int i = 0; i < n; ++i) results[size_t(i)] = PDECoreMatchCondition(rule.conditions[i], source) ? 1 : 0;
    return PDECoreEvaluateConditionProgram(results, rule.program);
}

void PDECoreCopyFeatureText(char* field, size_t fieldSize, std::string_view text) {
    if (!field || fieldSize == 0) return;
    size_t n = std::min(text.size(), fieldSize - 1);
    // text[n] is the first byte left out. With a 4-byte field and "ab" plus a two-byte character,
    // n starts at 3 on the second byte of that character and backs off to 2, so just "ab" is
    // copied.
    if (n < text.size()) {
        // Do not end inside a character: back off over continuation bytes.
        while (n > 0 && (UInt8(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}
