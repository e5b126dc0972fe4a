// Moving the keyboard focus inside a dialog, as Tab, mnemonics and WM_NEXTDLGCTL do.
#pragma once
#include <win32/user.h>

namespace w95::user {

// Gives the control the focus; a control that takes a selection (an edit) gets all of
// its text selected, as when a person tabs into it.
void FocusDialogControl(HWND control);

}  // namespace w95::user
