// The script actions that play the print dialog's window: clicks, typing,
// keys, Print, Preview, Cancel, alerts, window dumps and pictures (see
// docs/host-script.md, "Actions: the print window").
#pragma once

#include "Script.h"

#include <string>
#include <vector>

namespace pdehost {

// Claims the lines of these actions: 1 parsed into *action (verb
// Verb::Window, the words kept), -1 a malformed line (*error says why),
// 0 not one of them.
int ParseWindowAction(const std::vector<std::string>& words, Action* action, std::string* error);
// The help paragraphs of these actions (all, or the one named).
std::string WindowActionsHelp(std::string_view action = {});

}  // namespace pdehost
