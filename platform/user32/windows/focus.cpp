// Keyboard focus and activation, per thread as on Windows: each thread has its own
// focus window and active window. The foreground window is the one of this process
// last brought to the foreground.
#include <win32/kernel.h>
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

namespace {

// Under the lock: the calling thread's focus or active window, if it still exists.
HWND Existing(WindowManager& manager, HWND hwnd) {
    // A stored handle can outlive its window, so it is looked up again when read, and a destroyed
    // window counts as none.
    return hwnd && FindWindowLocked(manager, hwnd) ? hwnd : nullptr;
}

// Call under the lock. Focus and activation belong to the thread that owns the window, so another
// thread's window is refused, as is one that WindowOrError does not find.
bool IsOwnThreadsWindow(WindowManager& manager, HWND hwnd) {
    Window* window = WindowOrError(manager, hwnd);
    if (window && window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return window != nullptr;
}

WPARAM ActivationState(HWND hwnd, WORD state) {
    // The state goes in the low word and the minimized flag in the high word: WA_ACTIVE for a
    // minimized window gives 0x00010001.
    return MAKEWPARAM(state, IsIconic(hwnd) ? 1 : 0);
}

}  // namespace

extern "C" HWND WINAPI GetFocus(void) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    return Existing(manager, manager.input[GetCurrentThreadId()].focus);
}

extern "C" HWND WINAPI GetActiveWindow(void) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    return Existing(manager, manager.input[GetCurrentThreadId()].active);
}

// Changes the record under the lock and sends the messages after releasing it, since their
// handlers may call functions here that lock the same mutex. A child stands for its top-level
// window, and null only deactivates. Null is returned both when there was no active window and
// when the window is refused.
extern "C" HWND WINAPI SetActiveWindow(HWND hWnd) {
    WindowManager& manager = Manager();
    HWND previous;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (hWnd) {
            if (!IsOwnThreadsWindow(manager, hWnd)) return nullptr;
            hWnd = TopLevelOfLocked(manager, hWnd);
        }
        ThreadInput& input = manager.input[GetCurrentThreadId()];
        previous = Existing(manager, input.active);
        if (previous == hWnd) return previous;
        // Stored before any message goes out, so that a handler asking for the active window
        // already gets the new one.
        input.active = hWnd;
    }
    if (previous) {
        SendMessageA(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(previous, WM_ACTIVATE, ActivationState(previous, WA_INACTIVE), reinterpret_cast<LPARAM>(hWnd));
    }
    if (hWnd) {
        // SWP_NOACTIVATE keeps raising the window from asking for another activation while this
        // one is under way.
        SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(hWnd, WM_ACTIVATE, ActivationState(hWnd, WA_ACTIVE), reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}

// Works in two locked steps with the activation between them. Handlers run during activation may
// destroy the window or move the focus, so the window is looked up again and the previous focus is
// read only afterwards.
extern "C" HWND WINAPI SetFocus(HWND hWnd) {
    WindowManager& manager = Manager();
    HWND topLevel = nullptr;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (hWnd) {
            if (!IsOwnThreadsWindow(manager, hWnd)) return nullptr;
            topLevel = TopLevelOfLocked(manager, hWnd);
        }
    }
    // Focus lies inside the active window: activating it first may move the focus itself.
    if (topLevel && GetActiveWindow() != topLevel) SetActiveWindow(topLevel);
    HWND previous;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        if (hWnd && !FindWindowLocked(manager, hWnd)) return nullptr;  // gone while activating
        ThreadInput& input = manager.input[GetCurrentThreadId()];
        previous = Existing(manager, input.focus);
        // Activation may already have put the focus here through DefWindowProcA; returning now
        // keeps WM_SETFOCUS from being sent twice.
        if (previous == hWnd) return previous;
        input.focus = hWnd;
    }
    // The window losing the focus hears first, when GetFocus already answers with the new one.
    if (previous) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

extern "C" BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    WindowManager& manager = Manager();
    bool ownThread;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = WindowOrError(manager, hWnd);
        if (!window) return FALSE;  // another process's windows stay where they are
        // The foreground window is kept for the whole process, but activation is per thread:
        // another thread's window becomes the foreground window without being activated here.
        manager.foreground = TopLevelOfLocked(manager, hWnd);
        ownThread = window->threadId == GetCurrentThreadId();
    }
    if (ownThread) SetActiveWindow(hWnd);
    return TRUE;
}

extern "C" HWND WINAPI GetForegroundWindow(void) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    HWND foreground = Existing(manager, manager.foreground);
    // With no foreground window recorded, or one since destroyed, the calling thread's active
    // window stands in.
    return foreground ? foreground : Existing(manager, manager.input[GetCurrentThreadId()].active);
}

extern "C" BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    WindowManager& manager = Manager();
    bool wasDisabled, loseFocus = false;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = WindowOrError(manager, hWnd);
        if (!window) return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Nothing is sent or republished when the window already has the wanted state. The result
        // is the earlier disabled state, not success.
        if (wasDisabled == !bEnable) return wasDisabled;
        if (bEnable) {
            window->style &= ~WS_DISABLED;
        } else {
            window->style |= WS_DISABLED;
            HWND focus = manager.input[window->threadId].focus;
            loseFocus = focus == hWnd || IsAncestorLocked(manager, hWnd, focus);
        }
    }
    // A disabled window cannot keep the keyboard.
    if (loseFocus && GetFocus()) SetFocus(nullptr);
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    Republish(hWnd);
    return wasDisabled;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    // Only the window's own style bit counts; a disabled parent does not change the answer.
    return IsWindow(hWnd) && !(GetWindowLongA(hWnd, GWL_STYLE) & WS_DISABLED);
}
