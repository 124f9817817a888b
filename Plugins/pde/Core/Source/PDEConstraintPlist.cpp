/*
 * Turns a pane's plist entry into a CSTHelpTable and evaluates the rules held in it. Building
 * reads the conditions, programs, options and rules in that order into slots of fixed capacity,
 * dropping what does not fit. Rules point to the other parts by index, and the indexes are checked
 * when a rule is matched, not when it is read. Matching tests the rule's conditions one by one and
 * lets its program combine the results. If a required section is missing, the table is replaced by
 * one that holds just an end row, so callers find no rules.
 */
#include "PDEConstraintPlist.h"

#include "CFHelpers.h"

#include <cstring>

namespace {

constexpr OSStatus kParamErr = -50;

// A word field: the empty string leaves 0; an unknown word has no code.
std::optional<SInt32> WordField(const CFStringRef& s) {
    if (!s || s->text.empty()) return 0;
    return PDECoreLookupConstraintWord(s->text);
}

CFArrayRef ArrayFor(const CFTypeRef& entry, std::string_view key) {
    return CFAsArray(CFDictionaryGetValueWithType(entry, key, kCFTypeArray));
}

// A missing key or another type gives false and leaves out untouched, so the caller's starting
// value survives.
bool NumberField(const CFTypeRef& dict, std::string_view key, SInt32* out) {
    CFTypeRef n = CFDictionaryGetValueWithType(dict, key, kCFTypeNumber);
    if (!n) return false;
    return CFNumberGetSInt32(n, out);
}

// NumCondition and NumOpt are bytes in the record: a count out of range is
// held at the nearest end rather than wrapped into a different count.
SInt8 ToSInt8(SInt32 v) {
    // A count of 300 becomes 127; plain narrowing would make it 44.
    if (v > 127) return 127;
    if (v < -128) return -128;
    return SInt8(v);
}

// A complete Feature dictionary (a rule's "Object" or "Change").
bool ReadRuleFeature(const CFTypeRef& value, Feature* out) {
    CFDictionaryRef d = CFAsDictionary(value);
    if (!d) return false;
    CFStringRef item = CFAsString(CFDictionaryGetValue(d, "FeatureItem"));
    CFStringRef name = CFAsString(CFDictionaryGetValue(d, "FeatureName"));
    CFNumberRef number = CFAsNumber(CFDictionaryGetValue(d, "FeatureValue"));
    CFStringRef op = CFAsString(CFDictionaryGetValue(d, "wNextOp"));
    // The four fields and the word code are checked before the first write, so a false result
    // leaves the caller's Feature unchanged.
    if (!item || !name || !number || !op) return false;
    std::optional<SInt32> code = WordField(op);
    if (!code) return false;
    PDECoreCopyFeatureText(out->FeatureItem, sizeof out->FeatureItem, item->text);
    PDECoreCopyFeatureText(out->FeatureName, sizeof out->FeatureName, name->text);
    CFNumberGetSInt32(number, &out->FeatureValue);
    out->wNextOp = *code;
    return true;
}

// "CONDITIONS": false when missing, not an array or empty.
bool ReadConditions(const CFTypeRef& entry, CSTHelpTable& t) {
    CFArrayRef groups = ArrayFor(entry, "CONDITIONS");
    if (!groups || groups->items.empty()) return false;
    // Groups beyond the capacity are ignored.
    t.groupCount = SInt32(std::min<size_t>(groups->items.size(), kCstMaxGroups));
    for (SInt32 g = 0; g < t.groupCount; ++g) {
        CFArrayRef group = CFAsArray(groups->items[size_t(g)]);
        // A bad group is skipped but keeps its place, so the indexes that rules use for later
        // groups do not shift.
        if (!group || group->items.empty()) continue;
        // The count is set before the entries are read and is not lowered if one fails.
        // PDECoreCSTRuleConditions therefore also checks for empty slots.
        t.groupEntries[size_t(g)] = SInt32(std::min<size_t>(group->items.size(), kCstMaxGroupEntries));
        auto& slots = t.conditions[size_t(g)];
        bool dropped = false;
        for (SInt32 j = 0; j < t.groupEntries[size_t(g)]; ++j) {
            CFDictionaryRef d = CFAsDictionary(group->items[size_t(j)]);
            if (!d) {
                dropped = true;
                break;
            }
            auto feature = std::make_unique<Feature>();
            std::memset(feature.get(), 0, sizeof(Feature));
            Feature& f = *feature;
            // The table owns the feature before its fields are read, so an early return below
            // leaves a partly filled one in place. The reference f stays valid, because moving the
            // pointer does not move the object.
            slots[size_t(j)] = std::move(feature);
            // Fields are read in this order; a missing text ends the whole
            // list with what was read so far.
            CFStringRef item = CFAsString(CFDictionaryGetValue(d, "FeatureItem"));
            if (!item) return true;
            PDECoreCopyFeatureText(f.FeatureItem, sizeof f.FeatureItem, item->text);
            CFStringRef name = CFAsString(CFDictionaryGetValue(d, "FeatureName"));
            if (!name) return true;
            PDECoreCopyFeatureText(f.FeatureName, sizeof f.FeatureName, name->text);
            CFNumberRef value = CFAsNumber(CFDictionaryGetValue(d, "FeatureValue"));
            if (!value) {
                dropped = true;
                break;
            }
            CFNumberGetSInt32(value, &f.FeatureValue);
            std::optional<SInt32> op;
            if (CFStringRef w = CFAsString(CFDictionaryGetValue(d, "wNextOp"))) op = WordField(w);
            if (!op) {
                dropped = true;
                break;
            }
            f.wNextOp = *op;
        }
        // One bad entry empties the whole group, so a rule that needs any of its conditions cannot
        // match. Later groups are still read.
        if (dropped)
            for (auto& slot : slots) slot.reset();
    }
    return true;
}

SInt32 ProgramToken(const std::string& s) {
    if (s.empty()) return 0;
    // Words are tried before numbers, so only a string that is not a known word is read as digits.
    if (std::optional<SInt32> code = PDECoreLookupConstraintWord(s)) return *code;
    // The extra zero byte keeps the copy terminated even when a longer string is cut to the limit.
    char digits[kCstProgramStringBytes + 1] = {};
    std::memcpy(digits, s.data(), std::min(s.size(), kCstProgramStringBytes));
    return str2num(digits);
}

// "CONDITIONS2ND": false when missing, not an array or empty.
bool ReadPrograms(const CFTypeRef& entry, CSTHelpTable& t) {
    CFArrayRef programs = ArrayFor(entry, "CONDITIONS2ND");
    if (!programs || programs->items.empty()) return false;
    t.programCount = SInt32(std::min<size_t>(programs->items.size(), kCstMaxPrograms));
    for (SInt32 l = 0; l < t.programCount; ++l) {
        CFArrayRef program = CFAsArray(programs->items[size_t(l)]);
        if (!program || program->items.empty()) continue;
        t.programLength[size_t(l)] = SInt32(std::min<size_t>(program->items.size(), kCstMaxProgramLength));
        for (SInt32 i = 0; i < t.programLength[size_t(l)]; ++i) {
            CFStringRef s = CFAsString(program->items[size_t(i)]);
            // A token that is not a string ends this program, but the programs after it are still
            // read.
            if (!s) break;
            t.programs[size_t(l)][size_t(i)] = ProgramToken(s->text);
        }
    }
    return true;
}

void ReadOptions(const CFTypeRef& entry, CSTHelpTable& t) {
    CFArrayRef options = ArrayFor(entry, "OPTION");
    if (!options || options->items.empty()) {
        // Having no options is not an error. Slot 0 gets a plain O_OPE_GOUT, so a rule with lpOpt
        // 0 and NumOpt 1 still has an action to carry out.
        t.options[0] = std::make_unique<ConstraintOption>(ConstraintOption{O_OPE_GOUT, 0});
        return;
    }
    t.optionCount = SInt32(std::min<size_t>(options->items.size(), kCstMaxOptions));
    // Moves on only after a good entry, so the slots fill without gaps: if the second of three
    // entries is bad, the third lands in slot 1. PDECoreCSTRuleOptions stops at the first empty
    // slot.
    size_t next = 0;
    for (SInt32 i = 0; i < t.optionCount; ++i) {
        CFTypeRef d = CFAsDictionary(options->items[size_t(i)]);
        if (!d) continue;
        CFStringRef instruction = CFAsString(CFDictionaryGetValue(CFAsDictionary(d), "instruction"));
        if (!instruction) continue;
        std::optional<SInt32> code = WordField(instruction);
        SInt32 id = 0;
        if (!code || !NumberField(d, "id", &id)) continue;
        t.options[next++] = std::make_unique<ConstraintOption>(ConstraintOption{*code, id});
    }
}

// A rule is read whole or not at all: a required field that is missing or of the wrong type gives
// null.
std::unique_ptr<CSTPlistRule> ReadRule(const CFTypeRef& value) {
    CFDictionaryRef d = CFAsDictionary(value);
    if (!d) return nullptr;
    auto r = std::make_unique<CSTPlistRule>();
    ConstraintRule& rule = r->rule;
    // Clearing also leaves the rule's options pointer null; a plist rule finds its options through
    // lpOpt in the table.
    std::memset(&rule, 0, sizeof rule);
    if (!ReadRuleFeature(CFDictionaryGetValue(d, "Change"), &rule.Change)) return nullptr;
    CFStringRef instruction = CFAsString(CFDictionaryGetValue(d, "instruction"));
    if (!instruction) return nullptr;
    std::optional<SInt32> code = WordField(instruction);
    if (!code) return nullptr;
    rule.instruction = *code;
    if (!NumberField(d, "iStepOfCondition2nd", &rule.iStepOfCondition2nd)) return nullptr;
    if (!NumberField(d, "lpCondition", &rule.lpCondition)) return nullptr;
    if (!NumberField(d, "lpCondition2nd", &r->lpCondition2nd)) return nullptr;
    // The one field that may be absent. hasOpt keeps a missing lpOpt apart from index 0, but one
    // that is present and not a number rejects the rule.
    if (CFDictionaryContainsKey(d, "lpOpt")) {
        if (!NumberField(d, "lpOpt", &r->lpOpt)) return nullptr;
        r->hasOpt = true;
    }
    SInt32 count = 0;
    if (!NumberField(d, "NumCondition", &count)) return nullptr;
    rule.NumCondition = ToSInt8(count);
    if (!NumberField(d, "NumOpt", &count)) return nullptr;
    rule.NumOpt = ToSInt8(count);
    if (!ReadRuleFeature(CFDictionaryGetValue(d, "Object"), &rule.Object)) return nullptr;
    return r;
}

bool InRange(SInt32 index, SInt32 count, SInt32 capacity) { return index >= 0 && index < count && index < capacity; }

}  // namespace

// The end row in slot 0 makes PDECoreCSTHelpTableRules return an empty list.
std::unique_ptr<CSTHelpTable> PDECoreCreateEmptyCSTHelpTable() {
    auto t = std::make_unique<CSTHelpTable>();
    auto end = std::make_unique<CSTPlistRule>();
    std::memset(&end->rule, 0, sizeof end->rule);
    end->rule.instruction = MAIN_OPERATOR_MIN;
    end->rule.Object.wNextOp = IDENT_NONE;
    end->rule.Change.wNextOp = IDENT_NONE;
    t->rules[0] = std::move(end);
    return t;
}

OSStatus iCreateCstTable(const CFTypeRef& paneEntry, CSTHelpTable& t) {
    // Old rules are cleared first, so a failed read does not leave any of them active.
    for (auto& slot : t.rules) slot.reset();
    t.ruleCount = 0;
    CFArrayRef rules = ArrayFor(paneEntry, "CST");
    if (!rules || rules->items.empty()) return kParamErr;
    t.ruleCount = SInt32(std::min<size_t>(rules->items.size(), kCstMaxRules));
    // A rule that cannot be read leaves an empty slot, and the list of active rules ends there: if
    // the third of five is bad, only the first two run. The status is still 0.
    for (SInt32 i = 0; i < t.ruleCount; ++i) t.rules[size_t(i)] = ReadRule(rules->items[size_t(i)]);
    return 0;
}

std::unique_ptr<CSTHelpTable> PDECoreBuildCSTHelpTable(const CFTypeRef& paneEntry, OSStatus* status) {
    if (status) *status = 0;
    // No entry at all means no table and status 0, which callers can tell from a broken entry:
    // that gives an empty table and kParamErr.
    if (!paneEntry) return nullptr;
    auto t = std::make_unique<CSTHelpTable>();
    bool good = CFAsDictionary(paneEntry) && ReadConditions(paneEntry, *t) && ReadPrograms(paneEntry, *t);
    if (good) {
        ReadOptions(paneEntry, *t);
        good = iCreateCstTable(paneEntry, *t) == 0;
    }
    if (good) return t;
    if (status) *status = kParamErr;
    return PDECoreCreateEmptyCSTHelpTable();
}

// The pointers are borrowed from the table and are valid only as long as it lives.
std::vector<const CSTPlistRule*> PDECoreCSTHelpTableRules(const CSTHelpTable& table) {
    std::vector<const CSTPlistRule*> rules;
    for (const auto& slot : table.rules) {
        if (!slot || slot->rule.instruction == MAIN_OPERATOR_MIN) break;
        rules.push_back(slot.get());
    }
    return rules;
}

std::optional<CSTRuleConditions> PDECoreCSTRuleConditions(const CSTHelpTable& t, const CSTPlistRule& r) {
    const SInt32 g = r.rule.lpCondition;
    const SInt32 l = r.lpCondition2nd;
    if (!InRange(g, t.groupCount, kCstMaxGroups) || !InRange(l, t.programCount, kCstMaxPrograms)) return std::nullopt;
    // The count is capped at what the result can hold, and a negative one becomes 0 below.
    const int n = std::min<int>(r.rule.NumCondition, kMaxRuleConditions);
    // A rule that asks for 3 conditions from a group of 2 is refused rather than judged on part of
    // them.
    if (n > t.groupEntries[size_t(g)]) return std::nullopt;
    // The program is a view into the table, not a copy, and so are the condition pointers.
    CSTRuleConditions out{{}, std::max(n, 0), std::span<const SInt32>(t.programs[size_t(l)])};
    for (int i = 0; i < out.count; ++i) {
        out.conditions[size_t(i)] = t.conditions[size_t(g)][size_t(i)].get();
        if (!out.conditions[size_t(i)]) return std::nullopt;
    }
    return out;
}

bool PDECoreMatchPlistRule(const CSTHelpTable& t, const CSTPlistRule& r, ConstraintValueSource& source,
                           ConstraintValueCache& cache) {
    const std::optional<CSTRuleConditions> rule = PDECoreCSTRuleConditions(t, r);
    // A rule whose indexes or conditions cannot be resolved does not match, so it has no effect.
    if (!rule) return false;
    // Starts as zeros, so positions beyond the rule's conditions count as false. The results are
    // all filled in before the program runs.
    ConditionResults results{};
    for (int i = 0; i < rule->count; ++i)
        results[size_t(i)] = PDECoreMatchCondition(*rule->conditions[size_t(i)], source, &cache) ? 1 : 0;
    return PDECoreEvaluateConditionProgram(results, rule->program);
}

std::vector<ConstraintOption> PDECoreCSTRuleOptions(const CSTHelpTable& t, const CSTPlistRule& r) {
    std::vector<ConstraintOption> out;
    if (!r.hasOpt) return out;
    for (SInt32 k = 0; k < r.rule.NumOpt; ++k) {
        // Added in 64 bits, because an lpOpt near the 32-bit maximum plus k would overflow.
        const SInt64 slot = SInt64(r.lpOpt) + k;
        // Options gathered so far are kept when the run ends early: with lpOpt 2, NumOpt 3 and
        // slot 3 empty, only slot 2 is returned.
        if (slot < 0 || slot >= kCstMaxOptions || !t.options[size_t(slot)]) break;
        out.push_back(*t.options[size_t(slot)]);
    }
    return out;
}
