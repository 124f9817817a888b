// The Finishing forms' compiled constraint rules (the first of the three
// passes of every update), each table ended by the instruction
// MAIN_OPERATOR_MIN.  The rules name controls by key; the main panels' key
// tables (FinishingKeys.h) find them.
#pragma once

#include "PDEConstraintRules.h"

#include <array>

// The main panels have no rule of their own, nor has the print-position
// dialog.
extern const std::array<ConstraintRule, 1> cstDefinitionFinishingMain1M;
extern const std::array<ConstraintRule, 1> cstDefinitionFinishingMain1P;
extern const std::array<ConstraintRule, 1> cstDefinitionPrintPostion1M;
// While the save-settings box is off, the do-not-show box is off and greyed
// out.
extern const std::array<ConstraintRule, 2> cstDefinitionDivideOutput1M;
extern const std::array<ConstraintRule, 2> cstDefinitionChapter1M;
// Under the printer's own setting the direction groups of both sides (with
// their side group boxes) and "BackAutoSetup" are greyed out; while the back
// follows the front, its up-down group and box are; while the save-settings
// box is off, the do-not-show box is.  No rule changes a value.
extern const std::array<ConstraintRule, 6> cstDefinitionImageShift1M;
extern const std::array<ConstraintRule, 6> cstDefinitionImageShift2M;
// The form without the printer's setting keeps the last two rules.
extern const std::array<ConstraintRule, 3> cstDefinitionImageShift3M;
