// The texts the host's reports share.
#pragma once

#include "CF/CFBase.h"
#include "Json.h"
#include "PlugIn/PDEInterface.h"
#include "Script.h"

#include <string>

namespace pdehost {

// A short name for the results the panes answer ("pane not shown for this
// printer" for -9530); empty for 0 and for codes without a name.
std::string ResultName(PDEOSStatus code);
// The code with its name when it has one: "-9530 (pane not shown for this printer)".
std::string ResultText(PDEOSStatus code);
// OVOu (or 0x... when the code is not four printable characters).
std::string FourCharCode(PDEOSType code);
// A string quoted and escaped, another value described, "none" for none.
std::string QuotedValue(const CFTypeRef& v);
// A string's own text, another value's description, "" for none.
std::string PlainText(const CFTypeRef& v);
// The JSON object every output of the action starts with: its line and name.
JsonObject ActionObject(const Action& a);

}  // namespace pdehost
