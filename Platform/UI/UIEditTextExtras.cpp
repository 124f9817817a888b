/*
 * Tells whether a control is a live edit text marked as a password.
 */
#include "UI/UIEditTextExtras.h"

#include "UI/UIInternal.h"

bool UIIsPasswordEditText(ControlRef control) {
    return uiimpl::LiveControl(control) && control->kind == kControlKindEditUnicodeText && control->password;
}
