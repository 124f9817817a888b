// Constraint rule records, the key table of a main panel, the condition
// program and the matching of one rule's conditions against the current
// values of its settings.
//
// Matching is kept apart from the controls: the passes answer a setting's
// current value through a ConstraintValueSource (the control in the window,
// the tickets, the model dictionary, the PPD, the defaults), so a rule can be
// evaluated against any source of values.
#pragma once

#include "PDEConstraintWords.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr size_t kFeatureTextSize = 64;        // FeatureName, FeatureItem (63 bytes + NUL)
inline constexpr int kMaxRuleConditions = 30;          // conditions evaluated per rule
inline constexpr int kMaxProgramTokens = 60;           // tokens read per condition program
inline constexpr int kConditionStackDepth = 30;        // entries of the program stack
inline constexpr size_t kSetupPPDKeySize = 44;         // key of a key-table row (43 bytes + NUL)
inline constexpr int kMaxRelatedControls = 16;         // related ids the engine uses
inline constexpr size_t kValueCacheTextBytes = 41;     // the PPD keyword limit

// One condition, or a rule's Object or Change.
struct Feature {
    char FeatureName[kFeatureTextSize];  // PPD keyword or setting key, NUL-terminated UTF-8
    char FeatureItem[kFeatureTextSize];  // choice keyword or other text
    SInt32 FeatureValue;                 // control value; -1: FeatureItem as text
    SInt32 wNextOp;                      // a word code (condition operator, IDENT_EVENT/COPY, IDENT_NONE)
};

struct ConstraintOption {
    SInt32 instruction;  // O_OPE_GOUT or O_OPE_HINT
    SInt32 id;           // hint number for O_OPE_HINT, 0 for grey-out
};

struct ConstraintRule {
    SInt32 instruction;                  // M_OPE_VRCHG, M_OPE_DPICO, M_OPE_HINT; MAIN_OPERATOR_MIN ends a table
    SInt32 lpCondition;                  // plist rules: the condition group; 0 in compiled rules
    SInt8 NumCondition;                  // at most kMaxRuleConditions are evaluated
    const Feature* conditions;           // compiled rules: NumCondition records
    SInt32 iStepOfCondition2nd;          // kept with the rule, read by no pass
    const SInt32* program;               // compiled rules: tokens ended by IDENT_NONE
    Feature Object;
    Feature Change;
    SInt8 NumOpt;
    const ConstraintOption* options;     // compiled rules: NumOpt options
};

struct RelatedControlList {
    SInt32 count;
    const SInt32* ids;
};

// A row of a main panel's key table; a table ends with an all-zero row.
struct SetupPPDKeyEntry {
    char key[kSetupPPDKeySize];
    SInt32 controlID;
    const RelatedControlList* related;
};

// The results of a rule's conditions, one byte each (0 or 1).
using ConditionResults = std::array<UInt8, kMaxRuleConditions>;

// Runs a condition program over the results.  At most kMaxProgramTokens of
// `tokens` are read, up to IDENT_NONE; nothing past the span is touched.
// False (the rule does not hold) for a token of 30-999 or a negative one,
// and for a push onto a full stack.
bool PDECoreEvaluateConditionProgram(const ConditionResults& results, std::span<const SInt32> tokens);
// A compiled program: read up to IDENT_NONE or kMaxProgramTokens tokens.
// None counts as an empty program (condition 0 decides).
bool PDECoreEvaluateConditionProgram(const ConditionResults& results, const SInt32* program);

// Operator tests.  Numbers: EQU, NEQU, GRT (current < k), LST (current > k),
// GRTEQ/GRTEQ2 (current <= k), LSTEQ/LSTEQ2 (current >= k); texts: EQU, NEQU,
// EMPTY.  Any other operator never holds.
bool PDECoreCompareConditionNumber(SInt32 op, SInt32 current, SInt32 k);
bool PDECoreCompareConditionText(SInt32 op, std::string_view current, std::string_view item);

// Where the current value of a condition's key comes from, in the order the
// passes ask: the control that shows the key in the window, an SInt32 in the
// print-settings or page-format ticket, a text (model dictionary, the
// document's paper name for "PageSize", the PPD option's current choice), the
// printing system's default.
class ConstraintValueSource {
public:
    virtual ~ConstraintValueSource() = default;
    virtual std::optional<SInt32> ControlValue(std::string_view key) = 0;
    virtual std::optional<SInt32> TicketNumber(std::string_view key) = 0;
    virtual std::optional<std::string> TextValue(std::string_view key) = 0;
    virtual std::optional<SInt32> DefaultValue(std::string_view key) = 0;
};

// The plist pass's cache of text values, newest first, for one pass.  A key
// or value longer than kValueCacheTextBytes is not kept (it is read again
// each time) rather than kept cut short.
class ConstraintValueCache {
public:
    const std::string* Find(std::string_view key) const;
    void Add(std::string_view key, std::string_view value);
    size_t Count() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;  // newest first
};

// One condition against the source; with a cache (the plist pass) texts are
// answered from it first and texts read from the source are added to it.
bool PDECoreMatchCondition(const Feature& condition, ConstraintValueSource& source,
                           ConstraintValueCache* cache = nullptr);

// A compiled rule: its conditions (none: it does not hold), then its program.
bool PDECoreMatchCompiledRule(const ConstraintRule& rule, ConstraintValueSource& source);

// Copies text into a Feature or key field, cut at a character boundary so the
// field always holds NUL-terminated, whole UTF-8.
void PDECoreCopyFeatureText(char* field, size_t fieldSize, std::string_view text);
