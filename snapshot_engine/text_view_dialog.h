// The text viewer, dialog 102: every line of the backed-up version against the current
// one, or the backed-up version alone when the file is gone.
#pragma once
#include <win32/win32.h>

#include "comp_display_info.h"

// Runs the dialog owned by hwndParent; the dialog's answer, -1 when it could not be run.
INT_PTR RunTextViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo);
