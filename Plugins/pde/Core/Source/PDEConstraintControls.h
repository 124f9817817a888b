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
#include <span>
#include <string>
#include <string_view>

namespace constraintpass {

inline std::string_view FieldText(const char* field, size_t size) { return {field, strnlen(field, size)}; }
inline std::string_view KeyOf(const SetupPPDKeyEntry& row) { return FieldText(row.key, sizeof row.key); }
inline std::string_view NameOf(const Feature& f) { return FieldText(f.FeatureName, sizeof f.FeatureName); }
inline std::string_view ItemOf(const Feature& f) { return FieldText(f.FeatureItem, sizeof f.FeatureItem); }

// The pane's control of that id in the window (none for id 0).
ControlRef FindControl(WindowRef window, SInt32 id);
ppd_file_t* PPDOf(PMPrintSession session);
// The model dictionary's string for the key, or none.
std::optional<std::string> ModelString(PMPrintSession session, std::string_view key);

// The first key row with the key whose control is in the window, with that
// control in *control; none when no row's control is there.
const SetupPPDKeyEntry* KeyRowInWindow(std::span<const SetupPPDKeyEntry> keys, WindowRef window,
                                       std::string_view key, ControlRef* control);
// A rule's grey-out options (O_OPE_GOUT) on its object: the control of the
// object's first key row in the window is disabled, and each related control
// of that row that is there (at most 16).
void GreyOutObject(std::span<const SetupPPDKeyEntry> keys, WindowRef window, std::string_view object,
                   std::span<const ConstraintOption> options);

ControlRef RadioButton(ControlRef group, SInt32 index);
SInt32 ItemCount(ControlRef control, bool radio);
bool ItemEnabled(ControlRef control, bool radio, SInt32 item);
void DisableItem(ControlRef control, bool radio, SInt32 item);
// The first enabled item, or 0.
SInt32 FirstEnabledItem(ControlRef control, bool radio);
SInt32 EnabledItemCount(ControlRef control, bool radio);

}  // namespace constraintpass
