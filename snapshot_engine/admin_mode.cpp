/*
 * Searches the top-level windows for one that passes the class, title and property checks.
 * EnumWindows itself returns FALSE when the callback stops it, so the answer travels through
 * lParam.
 */
#include "admin_mode.h"

#include <win32/win32.h>

static BOOL CALLBACK FindAdminWindow(HWND hwnd, LPARAM lParam) {
    CHAR szText[32];
    if (GetClassNameA(hwnd, szText, sizeof szText) == 0 || lstrcmpiA(szText, "#32770") != 0) return TRUE;
    if (GetWindowTextA(hwnd, szText, sizeof szText) == 0 || lstrcmpiA(szText, "Timeloom") != 0) return TRUE;
    if (!GetPropA(hwnd, "AdminMode")) return TRUE;
    *reinterpret_cast<BOOL*>(lParam) = TRUE;
    return FALSE;
}

BOOL IsTimeloomAdminMode() {
    BOOL bFound = FALSE;
    EnumWindows(FindAdminWindow, reinterpret_cast<LPARAM>(&bFound));
    return bFound;
}
