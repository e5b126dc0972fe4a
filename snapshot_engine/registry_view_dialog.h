// The registry viewer, dialog 101: a stored registry change log, key by key, with the
// component's date and time.
#pragma once
#include <win32/win32.h>

#include "comp_display_info.h"
#include "reg_change_viewer.h"

// Runs the dialog owned by hwndParent over the viewer's log; the dialog's answer, -1
// when it could not be run.
INT_PTR RunRegistryViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo, CRegChangeViewer* pViewer);
