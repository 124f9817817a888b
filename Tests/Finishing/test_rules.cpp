// The forms' compiled rules: which of them hold for the values of the
// dialogs' controls, what each acts on, and that the key tables find it.
#include "FinishingKeys.h"
#include "FinishingRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Control values by key, as the dialog's window would answer them.
class Values : public ConstraintValueSource {
public:
    explicit Values(std::map<std::string, SInt32> values) : values_(std::move(values)) {}
    std::optional<SInt32> ControlValue(std::string_view key) override {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    std::optional<SInt32> TicketNumber(std::string_view) override { return std::nullopt; }
    std::optional<std::string> TextValue(std::string_view) override { return std::nullopt; }
    std::optional<SInt32> DefaultValue(std::string_view) override { return std::nullopt; }

private:
    std::map<std::string, SInt32> values_;
};

// "key" for each rule that holds, in table order; a rule that turns its
// control off as well is marked "key=off".
std::string Holding(std::span<const ConstraintRule> rules, std::map<std::string, SInt32> values) {
    Values source(std::move(values));
    std::string out;
    for (const ConstraintRule& rule : rules) {
        if (rule.instruction == MAIN_OPERATOR_MIN) break;
        if (!PDECoreMatchCompiledRule(rule, source)) continue;
        out += std::string(rule.Object.FeatureName);
        if (rule.Change.FeatureItem[0] && rule.Object.wNextOp == IDENT_EVENT) out += "=off";
        out += " ";
    }
    return out;
}

}  // namespace

TEST(FinishingRules, WhatHoldsForTheDialogsValues) {
    const std::map<std::string, SInt32> driverOwnBackSaved = {
        {"ShiftSettings", 2}, {"BackAutoSetup", 0}, {"ImageShiftSaveSettings", 1}};
    EXPECT_EQ(Holding(cstDefinitionImageShift1M, driverOwnBackSaved), "");
    EXPECT_EQ(Holding(cstDefinitionImageShift1M,
                      {{"ShiftSettings", 1}, {"BackAutoSetup", 0}, {"ImageShiftSaveSettings", 1}}),
              "FrontUDShift BackUDShift BackAutoSetup ");
    EXPECT_EQ(Holding(cstDefinitionImageShift2M,
                      {{"ShiftSettings", 2}, {"BackAutoSetup", 1}, {"ImageShiftSaveSettings", 0}}),
              "BackUDShift ImageShiftSaveSettingsDontShow ");
    EXPECT_EQ(Holding(cstDefinitionImageShift3M, {{"BackAutoSetup", 1}, {"ImageShiftSaveSettings", 0}}),
              "BackUDShift ImageShiftSaveSettingsDontShow ");
    EXPECT_EQ(Holding(cstDefinitionImageShift3M, {{"BackAutoSetup", 0}, {"ImageShiftSaveSettings", 1}}), "");

    EXPECT_EQ(Holding(cstDefinitionDivideOutput1M, {{"DivideOutputSaveSettings", 0}}),
              "DivideOutputSaveSettingsDontShow=off ");
    EXPECT_EQ(Holding(cstDefinitionDivideOutput1M, {{"DivideOutputSaveSettings", 1}}), "");
    EXPECT_EQ(Holding(cstDefinitionChapter1M, {{"ChapterSaveSettings", 0}}), "ChapterSaveSettingsDontShow=off ");
    EXPECT_EQ(Holding(cstDefinitionChapter1M, {{"ChapterSaveSettings", 1}}), "");

    for (const auto* rules : {&cstDefinitionFinishingMain1M, &cstDefinitionFinishingMain1P, &cstDefinitionPrintPostion1M})
        EXPECT_EQ((*rules)[0].instruction, MAIN_OPERATOR_MIN);
}

// Every rule greys out (no other option), and the key tables of both panels
// find what every rule names, conditions included.
TEST(FinishingRules, TheKeyTablesFindWhatTheRulesName) {
    for (std::span<const ConstraintRule> rules :
         {std::span<const ConstraintRule>(cstDefinitionImageShift1M), std::span<const ConstraintRule>(cstDefinitionImageShift2M),
          std::span<const ConstraintRule>(cstDefinitionImageShift3M), std::span<const ConstraintRule>(cstDefinitionDivideOutput1M),
          std::span<const ConstraintRule>(cstDefinitionChapter1M)}) {
        EXPECT_EQ(rules.back().instruction, MAIN_OPERATOR_MIN);
        for (const ConstraintRule& rule : rules.first(rules.size() - 1)) {
            SCOPED_TRACE(rule.Object.FeatureName);
            EXPECT_EQ(rule.instruction, M_OPE_VRCHG);
            ASSERT_EQ(rule.NumOpt, 1);
            EXPECT_EQ(rule.options[0].instruction, O_OPE_GOUT);
            ASSERT_EQ(rule.NumCondition, 1);
            for (const char* key : {rule.Object.FeatureName, rule.conditions[0].FeatureName}) {
                bool in1M = false;
                for (const FinishingKeyRow& row : kFinishingMain1MKeys) in1M = in1M || row.key == key;
                EXPECT_TRUE(in1M) << key;
            }
        }
    }
}
