// Small helpers that the constraint passes share: the pane's controls by
// id, the model dictionary's settings, the PPD of the session, and the items
// of pop-ups and radio groups (1..maximum, never past the items the control
// really has).
#pragma once

#include "PDEConstraintRules.h"
#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

#include <cstring>
#include <cups/ppd.h>
#include <optional>
#include <string>
#include <string_view>

namespace constraintpass {

inline std::string_view FieldText(const char* field, size_t size) { return {field, strnlen(field, size)}; }
inline std::string_view KeyOf(const SetupPPDKeyEntry& row) { return FieldText(row.key, sizeof row.key); }

// The pane's control of that id in the window (none for id 0).
ControlRef FindControl(WindowRef window, SInt32 id);
ppd_file_t* PPDOf(PMPrintSession session);
// The model dictionary's string for the key, or none.
std::optional<std::string> ModelString(PMPrintSession session, std::string_view key);

ControlRef RadioButton(ControlRef group, SInt32 index);
SInt32 ItemCount(ControlRef control, bool radio);
bool ItemEnabled(ControlRef control, bool radio, SInt32 item);
void DisableItem(ControlRef control, bool radio, SInt32 item);
// The first enabled item, or 0.
SInt32 FirstEnabledItem(ControlRef control, bool radio);
SInt32 EnabledItemCount(ControlRef control, bool radio);

}  // namespace constraintpass
