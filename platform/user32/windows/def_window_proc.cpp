// Default processing of window messages.
#include <algorithm>
#include <cstring>

#include <win32/kernel.h>
#include "user32/windows/window_geometry.h"
#include "user32/windows/window_internal.h"
#include "user32/windows/window_manager.h"

namespace w95::user {
namespace {

constexpr LRESULT kActivate = 1;  // MA_ACTIVATE

// The size counts the terminator but the result does not: "Hello" with size 4 gives "Hel" and 3.
// Returning early on zero keeps size - 1 from wrapping round.
LRESULT CopyTextOut(HWND hwnd, WPARAM size, LPARAM buffer) {
    if (size == 0 || !buffer) return 0;
    std::string text = StoredWindowText(hwnd);
    size_t count = std::min<size_t>(text.size(), size - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), count);
    reinterpret_cast<char*>(buffer)[count] = '\0';
    return static_cast<LRESULT>(count);
}

void StoreTitle(HWND hwnd, LPCSTR title) {
    // A resource ordinal passed in place of a pointer is no address to read, so it is stored as
    // empty text, as null is.
    StoreWindowText(hwnd, title && !IS_INTRESOURCE(title) ? title : "");
}

LRESULT CalculateClientArea(HWND hwnd, WPARAM full, LPARAM param) {
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window || !param) return 0;
    DWORD style, exStyle;
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        style = window->style;
        exStyle = window->exStyle;
    }
    // Either a rectangle, or the first of NCCALCSIZE_PARAMS' rectangles: the new window.
    RECT* area = full ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(param)->rgrc[0] : reinterpret_cast<RECT*>(param);
    *area = ClientAreaOf(*area, style, exStyle);
    return 0;
}

// Minimized is tested first and wins when a style carries both bits.
WPARAM SizeKind(DWORD style) {
    if (style & WS_MINIMIZE) return SIZE_MINIMIZED;
    return (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Derives WM_MOVE and WM_SIZE from one position change. The values are copied first because a
// window procedure may call back into functions that take the manager's mutex, so nothing may be
// sent while it is held. The client rectangle is relative to the window: left 100 and client left
// 4 report x as 104.
void ReportPositionChange(HWND hwnd, const WINDOWPOS& position) {
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window) return;
    RECT rect, client;
    DWORD style;
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        rect = window->rect;
        client = window->clientRect;
        style = window->style;
    }
    if (!(position.flags & SWP_NOMOVE))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
    if (!(position.flags & SWP_NOSIZE))
        SendMessageA(hwnd, WM_SIZE, SizeKind(style),
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

LRESULT SystemCommand(HWND hwnd, WPARAM command) {
    // The low four bits are reserved for the system and must not affect the comparison: 0xF063
    // still means SC_CLOSE.
    switch (command & 0xFFF0) {
    // Sent as a message rather than destroying the window here, so that its own procedure can
    // decline to close.
    case SC_CLOSE: return SendMessageA(hwnd, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    default: return 0;
    }
}

}  // namespace
}  // namespace w95::user

using namespace w95::user;

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_NCCREATE:
        // The title arrives with the creation data. The TRUE that follows lets creation go on;
        // FALSE would stop it.
        if (lParam) StoreTitle(hWnd, reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpszName);
        return TRUE;
    case WM_NCCALCSIZE: return CalculateClientArea(hWnd, wParam, lParam);
    case WM_SETTEXT: StoreTitle(hWnd, reinterpret_cast<LPCSTR>(lParam)); return TRUE;
    case WM_GETTEXT: return CopyTextOut(hWnd, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(StoredWindowText(hWnd).size());
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_QUERYENDSESSION:
    case WM_NCACTIVATE:
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEACTIVATE: return kActivate;
    case WM_ACTIVATE:
        // SetActiveWindow records the active window before it sends this message, so SetFocus
        // finds the top-level window already active and does not activate it a second time.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hWnd)) SetFocus(hWnd);
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (lParam) ReportPositionChange(hWnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_SYSCOMMAND: return SystemCommand(hWnd, wParam);
    default: return 0;
    }
}

extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}
