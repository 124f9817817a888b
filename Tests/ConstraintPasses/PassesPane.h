// The main panel of the control tests' pane as a panel with constraint
// rules: its OutputMethod pop-up (10), Collate check box (11), JobName text
// (12) and little arrows (13), with the pop-up's key row naming 12 and 13 as
// its related controls.  Its update runs the core update and then the
// constraint passes with a rule table of the caller's, as a pane's Update
// does.
#pragma once

#include "ControlsPane.h"
#include "PDEConstraintRules.h"

#include <array>
#include <string>
#include <vector>

struct PPDUIOption;

Feature F(const char* name, const char* item, SInt32 value, SInt32 op);
ConstraintRule Rule(SInt32 instruction, const Feature* conditions, const Feature& object, const Feature& change,
                    const ConstraintOption* options);

extern const SetupPPDKeyEntry kPassesKeys[];
extern const SInt32 kPassesKeyCount;
extern const ConstraintOption kGreyOut[1];
extern const Feature kCollateOn[1];
// Holds whatever the panel shows: no control, ticket or default has the key.
extern const Feature kAlways[1];

class PassesDialog : public ControlsDialog {
public:
    PassesDialog();
    ~PassesDialog();
    // The panel's update with the given compiled rules.
    void update(const std::vector<ConstraintRule>& rules);
    // The constraint passes of the update alone.
    void runPasses(const std::vector<ConstraintRule>& rules);
    bool enabled(SInt32 id) const;
    ControlRef core(SInt32 id) const;
    std::string model(const char* key) const;
    bool itemEnabled(SInt32 item) const;

private:
    PPDUIOption* method_ = nullptr;
    PPDUIOption* collate_ = nullptr;
    std::array<ControlTableEntry, 4> table_{};
};
