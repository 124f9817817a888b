// The script actions that set up the machine the panes run on: the
// measurement system (`metric on|off`) and preference files laid down before
// the panes read them (`seed prefs|admin ...`); see docs/host-script.md,
// "Actions: the machine".
#pragma once

#include "Script.h"

#include <string>
#include <string_view>
#include <vector>

namespace pdehost {

// Claims the lines of these actions: 1 parsed into *action, -1 a malformed
// line (*error says why), 0 not one of them.
int ParseMachineAction(const std::vector<std::string>& words, Action* action, std::string* error);
// The help paragraphs of these actions (all, or the one named).
std::string MachineActionsHelp(std::string_view action = {});

}  // namespace pdehost
