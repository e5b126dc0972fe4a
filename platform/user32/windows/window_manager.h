// The process's windows: their records, the tree of parents and children in z-order,
// and handle allocation. Internal to USER32.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <win32/user.h>
#include "kernel32/machine/machine.h"
#include "user32/windows/window_classes.h"

namespace w95::user {

class MessageQueue;

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;  // control id of a child, menu of a top-level window
    LONG_PTR userData = 0;
    std::vector<BYTE> extraBytes;
    std::string text;
    RECT rect{};            // in the parent's client coordinates (screen for top-level windows)
    RECT clientRect{};      // in the window's own coordinates: offset of the client area
    RECT restoredRect{};    // before minimising or maximising
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, top first
    std::vector<std::pair<std::string, HANDLE>> properties;
    DWORD threadId = 0;
    std::shared_ptr<MessageQueue> queue;
    std::shared_ptr<void> attachedState;
    std::shared_ptr<Machine> machine;  // the machine the window was made in, if any
    long long zStamp = 0;              // top-level windows: machine-wide z-order, higher is nearer the top
    bool published = false;            // its record is in the machine's window table
    bool destroying = false;

    bool IsTopLevel() const;  // a child of the desktop
};

// Keyboard focus and the active window of one thread.
struct ThreadInput {
    HWND focus = nullptr;
    HWND active = nullptr;
};

// Everything below is guarded by WindowManager::mutex. Window procedures are never
// called while it is held.
struct WindowManager {
    std::mutex mutex;
    std::unordered_map<UINT_PTR, std::shared_ptr<Window>> windows;
    std::shared_ptr<Window> desktop;               // its children are this process's top-level windows
    std::unordered_map<DWORD, ThreadInput> input;  // by thread id
    HWND foreground = nullptr;
    std::string handleMachine;  // the machine the handle block below came from
    DWORD nextHandle = 0;
    DWORD handleBlockEnd = 0;
    long long nextLocalStamp = 0;
};

// The process's manager; a forked child starts with an empty one of its own.
WindowManager& Manager();

// The fixed handle of the desktop window, the same in every process.
HWND DesktopHandle();

inline bool Window::IsTopLevel() const {
    return parent == DesktopHandle();
}

// Under the manager's lock: the window of this process, or null (sets no error).
Window* FindWindowLocked(WindowManager& manager, HWND handle);
// The window or null with ERROR_INVALID_WINDOW_HANDLE set.
Window* WindowOrError(WindowManager& manager, HWND handle);

// Takes the lock and returns a reference that keeps the window alive after it is released.
std::shared_ptr<Window> LocalWindow(HWND handle);

// A new handle, unique across the machine when the process runs in one.
HWND AllocateHandle(WindowManager& manager);

// Under the lock: true when `ancestor` is a parent, grandparent, ... of `window`, below
// the desktop (as IsChild).
bool IsAncestorLocked(WindowManager& manager, HWND ancestor, HWND window);
// Under the lock: the top-level window that `window` belongs to (itself when top-level).
HWND TopLevelOfLocked(WindowManager& manager, HWND window);
// Under the lock: the window and every descendant, parents before their children.
std::vector<HWND> SubtreeLocked(WindowManager& manager, HWND window);

// Under the lock: removes the child from its parent's z-order list.
void UnlinkLocked(WindowManager& manager, Window& window);
// Under the lock: inserts the child into its parent's list after `insertAfter`
// (HWND_TOP, HWND_BOTTOM or a sibling).
void LinkLocked(WindowManager& manager, Window& window, HWND insertAfter);

// Under the lock: where the window's client area starts, in screen coordinates.
POINT ClientOriginLocked(WindowManager& manager, HWND window);

// Calls the window's current procedure; 0 when the window is gone.
LRESULT CallProcedureOf(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Tells the shown-window listener (ListenForShownWindows) that a top-level window has
// just become visible.
void AnnounceShownWindow(HWND window);

// Forgets the windows of a thread that has ended, without messages, as Windows does.
void DropWindowsOfThread(const MessageQueue& queue);

}  // namespace w95::user
