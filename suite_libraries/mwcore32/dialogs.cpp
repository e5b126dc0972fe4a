// Dialogs and controls: modal dialogs, centring, client widths and the selection of a
// multi-select list box.
#include <algorithm>

#include <win32/dialogs.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include "MwCore32.h"

extern "C" INT_PTR WINAPI MwDialogBoxParam(HINSTANCE hModule, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC lpfnDialog,
                                           LPARAM lParam) {
    if (!lpszTemplate || !lpfnDialog) return -1;
    return DialogBoxParamA(hModule, lpszTemplate, hwndOwner, lpfnDialog, lParam);
}

extern "C" int WINAPI MwEndDialog(HWND hwndDialog, INT_PTR nResult) {
    return EndDialog(hwndDialog, nResult) ? 1 : 0;
}

// A child is centred in its parent's client area; a top-level window on its owner, or on
// the screen, and kept on the screen.
extern "C" int WINAPI MwCenterWindow(HWND hwnd) {
    RECT window, area;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &window)) return 0;
    bool isChild = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0;
    HWND parent = isChild ? GetParent(hwnd) : GetWindow(hwnd, GW_OWNER);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (isChild) {
        if (!GetClientRect(parent, &area)) return 0;
        MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&window), 2);
    } else if (!parent || !GetWindowRect(parent, &area)) {
        area = screen;
    }
    LONG width = window.right - window.left, height = window.bottom - window.top;
    LONG x = area.left + (area.right - area.left - width) / 2;
    LONG y = area.top + (area.bottom - area.top - height) / 2;
    if (!isChild) {
        x = std::max(screen.left, std::min(x, screen.right - width));
        y = std::max(screen.top, std::min(y, screen.bottom - height));
    }
    return SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 1 : 0;
}

extern "C" int WINAPI MwGetClientWidth(HWND hwnd) {
    RECT client;
    return IsWindow(hwnd) && GetClientRect(hwnd, &client) ? client.right - client.left : 0;
}

extern "C" int WINAPI MwGetListBoxSelection(HWND hwndListBox, int** lppnItems) {
    if (!lppnItems) return 0;
    *lppnItems = nullptr;
    LRESULT count = SendMessageA(hwndListBox, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return 0;  // none selected, or not a multi-select list box (LB_ERR)
    auto* items = static_cast<int*>(MwAllocate(GHND, static_cast<DWORD>(count * sizeof(int))));
    if (!items) return 0;
    LRESULT got =
        SendMessageA(hwndListBox, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items));
    if (got <= 0) {
        MwFree(items);
        return 0;
    }
    *lppnItems = items;
    return static_cast<int>(got);
}
