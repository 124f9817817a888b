// Edit-text queries that the toolkit's data tags do not answer.
#pragma once

#include "UI/UIToolkit.h"

// True for a password edit text (its text is never shown); false for any
// other control or none.
bool UIIsPasswordEditText(ControlRef control);
