// The end of a window. Internal to USER32.
#pragma once
#include <win32/user.h>

namespace w95::user {

// Sends WM_NCDESTROY to the window's children (innermost first) and to the window, then
// forgets them all: the last step of DestroyWindow, and all of it for a window whose
// WM_NCCREATE failed.
void FinishDestroy(HWND hwnd);

}  // namespace w95::user
