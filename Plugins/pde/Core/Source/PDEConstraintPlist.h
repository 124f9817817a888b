// The CST help table: one pane's section of PDECustomize.CST.plist turned
// into condition groups, condition programs, options and rules, each bounded
// to its fixed size.  A bad entry drops what it belongs to; indexes that lie
// outside the table make the rule fail, never read past it.
#pragma once

#include "PDEConstraintRules.h"

#include <memory>

inline constexpr int kCstMaxGroups = 100;
inline constexpr int kCstMaxGroupEntries = 20;
inline constexpr int kCstMaxPrograms = 100;
inline constexpr int kCstMaxProgramLength = 200;
inline constexpr int kCstMaxRules = 100;
inline constexpr int kCstMaxOptions = 10;
inline constexpr size_t kCstProgramStringBytes = 31;

// A rule read from the file: the record plus where its program and options
// are found.
struct CSTPlistRule {
    ConstraintRule rule{};
    SInt32 lpCondition2nd = 0;
    SInt32 lpOpt = 0;
    bool hasOpt = false;
};

struct CSTHelpTable {
    SInt32 groupCount = 0;
    std::array<SInt32, kCstMaxGroups> groupEntries{};
    std::array<std::array<std::unique_ptr<Feature>, kCstMaxGroupEntries>, kCstMaxGroups> conditions;
    SInt32 programCount = 0;
    std::array<SInt32, kCstMaxPrograms> programLength{};
    std::array<std::array<SInt32, kCstMaxProgramLength>, kCstMaxPrograms> programs{};
    SInt32 ruleCount = 0;
    std::array<std::unique_ptr<CSTPlistRule>, kCstMaxRules> rules;
    SInt32 optionCount = 0;
    std::array<std::unique_ptr<ConstraintOption>, kCstMaxOptions> options;
};

// The table with nothing in it but the end rule: the plist pass does nothing.
std::unique_ptr<CSTHelpTable> PDECoreCreateEmptyCSTHelpTable();

// Builds the table of one pane's entry.  No entry: no table, *status 0.
// An entry that is not a dictionary, or whose "CONDITIONS", "CONDITIONS2ND"
// or "CST" is missing, not an array or empty: the empty table, *status -50.
// Otherwise the table, *status 0.
std::unique_ptr<CSTHelpTable> PDECoreBuildCSTHelpTable(const CFTypeRef& paneEntry, OSStatus* status);

// The "CST" step alone, into a table whose groups, programs and options are
// read: 0, or -50 when "CST" is missing, not an array or empty.
OSStatus iCreateCstTable(const CFTypeRef& paneEntry, CSTHelpTable& table);

// The rules the plist pass applies, in order: from slot 0 up to the first
// empty slot or end rule, at most kCstMaxRules.
std::vector<const CSTPlistRule*> PDECoreCSTHelpTableRules(const CSTHelpTable& table);

// The condition records and the program of a rule, when its group, its
// program and each of its conditions (at most kMaxRuleConditions) lie
// inside the table; none otherwise (the rule does not hold).  Borrowed from
// the table.
struct CSTRuleConditions {
    std::array<const Feature*, kMaxRuleConditions> conditions;
    int count;
    std::span<const SInt32> program;
};
std::optional<CSTRuleConditions> PDECoreCSTRuleConditions(const CSTHelpTable& table, const CSTPlistRule& rule);

// Whether rule slot `index` holds, evaluated against the source with the
// pass's value cache.  An empty slot, a group or program index outside the
// table, more conditions than the group's entries or an empty entry: false.
bool PDECoreMatchPlistRule(const CSTHelpTable& table, const CSTPlistRule& rule, ConstraintValueSource& source,
                           ConstraintValueCache& cache);

// The options a rule reaches: from slot lpOpt, NumOpt slots, stopping at
// the first that is outside the table or empty; none without "lpOpt".
std::vector<ConstraintOption> PDECoreCSTRuleOptions(const CSTHelpTable& table, const CSTPlistRule& rule);
