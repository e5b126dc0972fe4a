// Position, size, z-order and visibility. SetWindowPos does all of it, announcing the
// change with WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED; MoveWindow and ShowWindow go
// through it.
#include <algorithm>

#include <win32/kernel.h>
#include "user32/windows/window_geometry.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

namespace {

int Width(const RECT& rect) {
    return rect.right - rect.left;
}

int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

RECT Offset(RECT rect, int dx, int dy) {
    return {rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

// A window this process may move: its own, and not the desktop.
std::shared_ptr<Window> MovableWindow(HWND hwnd) {
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window || window == Manager().desktop) {
        // The desktop and windows of other processes exist but may not be moved, hence
        // ERROR_ACCESS_DENIED; a handle found in neither place gets ERROR_INVALID_WINDOW_HANDLE.
        SetLastError(window || RemoteWindow(hwnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

// Under the lock: moves the window in its parent's z-order; the windows a top-level
// window owns stay just above it.
void Reorder(WindowManager& manager, Window& window, HWND insertAfter) {
    if (insertAfter == window.handle) return;
    if (window.IsTopLevel()) {
        // The style bit changes before the list does, because LinkLocked reads it to decide
        // whether the window goes above or below the topmost ones.
        if (insertAfter == HWND_TOPMOST) window.exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) window.exStyle &= ~WS_EX_TOPMOST;
    }
    bool special = insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
                   insertAfter == HWND_NOTOPMOST;
    Window* parent = FindWindowLocked(manager, window.parent);
    if (!parent) return;
    if (!special && std::find(parent->children.begin(), parent->children.end(), insertAfter) == parent->children.end())
        return;  // not a sibling: nothing to place it after
    UnlinkLocked(manager, window);
    LinkLocked(manager, window, insertAfter);
    if (!window.IsTopLevel()) return;
    std::vector<HWND> owned;
    for (HWND sibling : parent->children) {
        Window* other = FindWindowLocked(manager, sibling);
        if (other && other->owner == window.handle) owned.push_back(sibling);
    }
    for (HWND handle : owned) {
        Window* other = FindWindowLocked(manager, handle);
        UnlinkLocked(manager, *other);
        // Looked up anew each time because the list has shifted. Inserting each one directly above
        // the owner keeps their order: P and Q, owned by W, end as P, Q, W.
        auto position = std::find(parent->children.begin(), parent->children.end(), window.handle);
        parent->children.insert(position, handle);
    }
}

RECT ClientInParent(const Window& window) {
    return Offset(window.clientRect, window.rect.left, window.rect.top);
}

}  // namespace

extern "C" BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    std::shared_ptr<Window> window = MovableWindow(hWnd);
    if (!window) return FALSE;
    WindowManager& manager = Manager();
    RECT old, oldClient;
    DWORD style;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        old = window->rect;
        oldClient = ClientInParent(*window);
        style = window->style;
    }
    WINDOWPOS position{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    auto keepUnchanged = [&] {
        // With SWP_NOMOVE or SWP_NOSIZE the passed numbers mean nothing, so the old ones replace
        // them and the comparisons below see no change.
        if (position.flags & SWP_NOMOVE) position.x = old.left, position.y = old.top;
        if (position.flags & SWP_NOSIZE) position.cx = Width(old), position.cy = Height(old);
    };
    keepUnchanged();
    if (!(uFlags & SWP_NOSENDCHANGING)) {
        SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        keepUnchanged();  // the window may have refused a part of the change
    }
    const UINT flags = position.flags;
    RECT rect{position.x, position.y, position.x + position.cx, position.y + position.cy};
    // Compared with the old rectangle rather than taken from the flags: a move to the same place
    // is no move. Visibility works alike, so showing a visible window does not count as `shown`.
    const bool moved = rect.left != old.left || rect.top != old.top;
    const bool resized = Width(rect) != Width(old) || Height(rect) != Height(old);
    const bool shown = (flags & SWP_SHOWWINDOW) && !(style & WS_VISIBLE);
    const bool hidden = (flags & SWP_HIDEWINDOW) && (style & WS_VISIBLE);
    const bool reordered = !(flags & SWP_NOZORDER);

    // Without a size or frame change the client area just travels along: a window going from left
    // 100 to 130 shifts it by 30.
    RECT client = Offset(oldClient, rect.left - old.left, rect.top - old.top);
    if (resized || (flags & SWP_FRAMECHANGED)) {
        // The handler gets the new window rectangle, the old one and the old client area, and
        // answers by overwriting the first with the new client area.
        NCCALCSIZE_PARAMS sizes{{rect, old, oldClient}, &position};
        SendMessageA(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
        client = sizes.rgrc[0];
    }
    bool topLevel;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        window->rect = rect;
        // Back to window coordinates: a client area at (104, 73) in a window at (100, 50) is
        // stored at (4, 23).
        window->clientRect = Offset(client, -rect.left, -rect.top);
        if (shown) window->style |= WS_VISIBLE;
        if (hidden) window->style &= ~WS_VISIBLE;
        if (reordered) Reorder(manager, *window, position.hwndInsertAfter);
        topLevel = window->IsTopLevel();
    }
    if (topLevel && reordered)
        RestampTopLevelWindows();
    else if (topLevel && (shown || hidden))
        Republish(hWnd);

    // The active window is kept per thread, so a window of another thread is neither activated nor
    // deactivated from here.
    const bool ownThread = window->threadId == GetCurrentThreadId();
    if (topLevel && ownThread && hidden && GetActiveWindow() == hWnd) SetActiveWindow(nullptr);
    if (topLevel && ownThread && !hidden && !(flags & SWP_NOACTIVATE)) SetActiveWindow(hWnd);

    if (moved || resized || shown || hidden || reordered || (flags & SWP_FRAMECHANGED)) {
        // The flags report what happened, not just what was asked: a window kept at (100, 100) but
        // widened from 200 to 300 gets SWP_NOMOVE added, but not SWP_NOSIZE.
        WINDOWPOS changed{hWnd,
                          position.hwndInsertAfter,
                          rect.left,
                          rect.top,
                          Width(rect),
                          Height(rect),
                          flags | (moved ? 0u : SWP_NOMOVE) | (resized ? 0u : SWP_NOSIZE)};
        SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    }
    if (topLevel && shown) AnnounceShownWindow(hWnd);
    return TRUE;
}

extern "C" BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // SWP_NOZORDER makes the null insert-after value count for nothing; without it null would mean
    // HWND_TOP.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

extern "C" BOOL WINAPI BringWindowToTop(HWND hWnd) {
    // Without SWP_NOACTIVATE this also activates a top-level window of the calling thread.
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

extern "C" BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    std::shared_ptr<Window> window = MovableWindow(hWnd);
    if (!window) return FALSE;
    WindowManager& manager = Manager();
    DWORD style, exStyle;
    RECT rect, restored;
    bool topLevel;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        style = window->style;
        exStyle = window->exStyle;
        rect = window->rect;
        restored = window->restoredRect;
        topLevel = window->IsTopLevel();
    }
    // The result of ShowWindow is this earlier visibility, not success: showing a hidden window
    // returns FALSE.
    const bool wasVisible = (style & WS_VISIBLE) != 0;
    if (nCmdShow == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    const bool minimize = nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE;
    const bool maximize = nCmdShow == SW_SHOWMAXIMIZED;
    const bool restore = nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT ||
                         nCmdShow == SW_SHOWNOACTIVATE;
    const bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_MINIMIZE &&
                          nCmdShow != SW_SHOWMINNOACTIVE;
    DWORD state = style & (WS_MINIMIZE | WS_MAXIMIZE);
    // A command that neither minimises, maximises nor restores, such as SW_SHOW or SW_SHOWNA,
    // keeps the present state.
    DWORD newState = minimize ? WS_MINIMIZE : maximize ? WS_MAXIMIZE : restore ? 0 : state;
    RECT target = rect;
    if (newState != state) {
        // Only a normal rectangle is remembered. A window at (100, 100) that is maximised and then
        // minimised still restores to (100, 100), not to its maximised place.
        if (state == 0) restored = rect;
        if (newState == WS_MINIMIZE) {
            // Gives (-32000, -32000) to (-31840, -31976), a 160 by 24 rectangle.
            target = {kMinimizedPosition, kMinimizedPosition, kMinimizedPosition + kMinimizedWidth,
                      kMinimizedPosition + kMinimizedHeight};
        } else if (newState == WS_MAXIMIZE) {
            MINMAXINFO info = DefaultMinMaxInfo(style, exStyle);
            SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
            target = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                      info.ptMaxPosition.y + info.ptMaxSize.y};
        } else {
            target = restored;
        }
        // Held only to the end of this block, before the messages below. The style is read afresh
        // because handling WM_GETMINMAXINFO may have changed other bits of it.
        std::lock_guard<std::mutex> lock(manager.mutex);
        window->restoredRect = restored;
        window->style = (window->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newState;
    }
    if (!wasVisible) SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
    // A new state asks for SWP_FRAMECHANGED so that WM_NCCALCSIZE is sent even if the size stays
    // the same; otherwise the window keeps its place and `target` is ignored.
    UINT flags = SWP_SHOWWINDOW | (newState != state ? SWP_FRAMECHANGED : SWP_NOMOVE | SWP_NOSIZE);
    if (!activate || !topLevel) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    SetWindowPos(hWnd, HWND_TOP, target.left, target.top, Width(target), Height(target), flags);
    // SetWindowPos may have published nothing: minimising a visible window with SW_MINIMIZE
    // neither reorders nor shows it, yet its style bits have changed.
    if (newState != state) Republish(hWnd);
    return wasVisible;
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hWnd) {
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (Window* window = FindWindowLocked(manager, hWnd)) {
            // A window is visible only if its ancestors are too, so a visible button in a hidden
            // dialog gives FALSE. The desktop itself is not tested.
            for (; window && window != manager.desktop.get(); window = FindWindowLocked(manager, window->parent))
                if (!(window->style & WS_VISIBLE)) return FALSE;
            return TRUE;
        }
    }
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    return record && (record->style & WS_VISIBLE);
}

extern "C" BOOL WINAPI IsIconic(HWND hWnd) {
    // GetWindowLongA also answers for the styles of other processes' windows, and returns 0 for an
    // unknown handle, which gives FALSE here.
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

extern "C" BOOL WINAPI IsZoomed(HWND hWnd) {
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

// Nothing is drawn yet, so nothing waits to be painted: both only check the window.
extern "C" BOOL WINAPI UpdateWindow(HWND hWnd) {
    return LocalWindow(hWnd) != nullptr;
}

extern "C" BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL) {
    // A null handle, which stands for all windows, succeeds without a lookup.
    return !hWnd || LocalWindow(hWnd) != nullptr;
}

extern "C" BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* window = FindWindowLocked(manager, hWnd);
    if (!window || !lpRect) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The stored rectangle is relative to the parent's client area: with that area at (104, 73) on
    // the screen, a child at (10, 20) is reported at (114, 93).
    POINT origin = ClientOriginLocked(manager, window->parent);
    *lpRect = Offset(window->rect, origin.x, origin.y);
    return TRUE;
}

// Only the size carries over from the record, as client coordinates start at the client area
// itself: a stored (4, 23) to (396, 296) is reported as (0, 0) to (392, 273).
extern "C" BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* window = FindWindowLocked(manager, hWnd);
    if (!window || !lpRect) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = {0, 0, Width(window->clientRect), Height(window->clientRect)};
    return TRUE;
}
