// DestroyWindow: owned windows go first; then WM_DESTROY reaches the window before its
// children, and WM_NCDESTROY the children before the window, as on Windows.
#include "user32/windows/window_destroy.h"

#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

namespace w95::user {
namespace {

// Returns a copy, because callers send messages while walking it and handlers may change the real
// list. An unknown window has no children.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* window = FindWindowLocked(manager, hwnd);
    return window ? window->children : std::vector<HWND>();
}

// Owned windows are top-level, so they are found among the desktop's children. Those already being
// destroyed are left to the call that is handling them.
std::vector<HWND> OwnedWindowsOf(HWND hwnd) {
    std::vector<HWND> owned;
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    for (HWND handle : manager.desktop->children) {
        Window* window = FindWindowLocked(manager, handle);
        if (window && window->owner == hwnd && !window->destroying) owned.push_back(handle);
    }
    return owned;
}

// The children are read after the window's own handler has run, so any it destroyed itself are not
// visited.
void SendDestroy(HWND hwnd) {
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd)) SendDestroy(child);
}

// Removes what the queue still holds for the window: its timers and posted messages.
void ClearQueueOf(const Window& window) {
    if (!window.queue) return;
    // The queues have their own mutex. Forget calls this after releasing the manager's, so the two
    // are not held together here.
    std::lock_guard<std::mutex> lock(WaitMutex());
    auto& timers = window.queue->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == window.handle; }),
                 timers.end());
    auto& posted = window.queue->posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window.handle; }),
                 posted.end());
}

// Undoes AddToTree. A window already forgotten is skipped, so the class count drops only once.
void Forget(HWND hwnd) {
    std::shared_ptr<Window> window;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        auto it = manager.windows.find(reinterpret_cast<UINT_PTR>(hwnd));
        if (it == manager.windows.end()) return;
        // Keeps the record alive past the erase, for the two calls at the end.
        window = it->second;
        UnlinkLocked(manager, *window);
        manager.windows.erase(it);
        window->windowClass->windowCount--;
        // Clears the handle from every thread's input state, so that none is left with focus on a
        // window that is gone.
        for (auto& [thread, input] : manager.input) {
            if (input.focus == hwnd) input.focus = nullptr;
            if (input.active == hwnd) input.active = nullptr;
        }
        if (manager.foreground == hwnd) manager.foreground = nullptr;
    }
    ClearQueueOf(*window);
    WithdrawWindow(*window);
}

// Marks the window and everything below it, so that a second DestroyWindow from one of
// their handlers does nothing.
void MarkDestroying(HWND hwnd) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    for (HWND handle : SubtreeLocked(manager, hwnd)) FindWindowLocked(manager, handle)->destroying = true;
}

}  // namespace

void FinishDestroy(HWND hwnd) {
    for (HWND child : ChildrenOf(hwnd)) FinishDestroy(child);
    // Sent before Forget, so that the handler can still use the handle.
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
}

}  // namespace w95::user

using namespace w95::user;

extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
    std::shared_ptr<Window> window = LocalWindow(hWnd);
    if (!window || window == Manager().desktop) {
        // The desktop and windows of other processes exist but may not be destroyed from here; any
        // other handle is invalid.
        SetLastError(window || RemoteWindow(hWnd) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->queue != CurrentQueue()) {
        SetLastError(ERROR_ACCESS_DENIED);  // only the window's own thread may destroy it
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(Manager().mutex);
        // Already under way further up the stack, which counts as success.
        if (window->destroying) return TRUE;
    }
    for (HWND owned : OwnedWindowsOf(hWnd)) DestroyWindow(owned);
    MarkDestroying(hWnd);
    // The parent hears of it while the child still exists and its handle can be used.
    if (!window->IsTopLevel() && !(window->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(window->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, LOWORD(window->id)),
                     reinterpret_cast<LPARAM>(hWnd));
    // Hidden while still whole; the flags leave its position, size and z-order alone.
    if (IsWindowVisible(hWnd))
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Two passes over the tree: every WM_DESTROY is sent before the first WM_NCDESTROY, so a
    // window handling WM_DESTROY still has its children.
    SendDestroy(hWnd);
    FinishDestroy(hWnd);
    return TRUE;
}
