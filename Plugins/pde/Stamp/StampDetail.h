// The Stamp pane's detail list: the core's detail view over the list
// {'OVSt', 2001} of window "DetailInfo2", one block a feature in force.
#pragma once

#include "PDEDetailSettings.h"

// The view's parameters: four groups, labels as the dialogs give them, rows
// kept while the features and their rows stay.
extern const PDEDetailSettingsParams kStampDetailSettings;
// The pane group's "DetailViewType" is "List" (case ignored): only then
// the detail group shows the list.
bool StampDetailIsList(const CFDictionaryRef& paneGroup);
