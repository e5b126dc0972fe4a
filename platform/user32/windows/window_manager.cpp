/*
 * Maps handles to window records and keeps each parent's list of children, which is the z-order
 * from top to bottom. One mutex guards all of it: functions that are handed the manager expect the
 * caller to hold it, while LocalWindow, CallProcedureOf and DropWindowsOfThread take it
 * themselves. A window joins its parent's list through LinkLocked and leaves it through
 * UnlinkLocked. Walks up the tree end at the desktop, whose record is made together with the
 * manager.
 */
#include "user32/windows/window_manager.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <win32/kernel.h>
#include "user32/windows/machine_windows.h"
#include "user32/messages/message_queue.h"
#include "user32/windows/window_geometry.h"
#include "user32/windows/window_publishing.h"

namespace w95::user {
namespace {

constexpr DWORD kDesktopHandle = 0x00010000;
// Above the desktop's handle, so a local block cannot include it.
constexpr DWORD kFirstLocalHandle = 0x00010010;
// Handles are taken from the machine in blocks, so that most windows need no file access.
constexpr DWORD kHandleBlock = 64;

HWND ToHandle(DWORD value) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

std::shared_ptr<WindowClass> DesktopClass() {
    static std::shared_ptr<WindowClass> desktopClass = [] {
        auto windowClass = std::make_shared<WindowClass>();
        windowClass->name = "#32769";
        windowClass->scope = ClassScope::System;
        windowClass->atom = 32769;
        windowClass->description.cbSize = sizeof(WNDCLASSEXA);
        windowClass->description.lpfnWndProc = DefWindowProcA;
        windowClass->description.lpszClassName = windowClass->name.c_str();
        return windowClass;
    }();
    return desktopClass;
}

WindowManager* NewManager() {
    auto* manager = new WindowManager;
    auto desktop = std::make_shared<Window>();
    desktop->handle = ToHandle(kDesktopHandle);
    desktop->windowClass = DesktopClass();
    desktop->proc = DefWindowProcA;
    desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // The desktop's parent stays null, which ends walks up the tree, and its client area is the
    // whole 800 by 600 screen.
    desktop->rect = {0, 0, kScreenWidth, kScreenHeight};
    desktop->clientRect = desktop->rect;
    manager->desktop = desktop;
    manager->windows[kDesktopHandle] = desktop;
    return manager;
}

UINT_PTR Key(HWND handle) {
    return reinterpret_cast<UINT_PTR>(handle);
}

}  // namespace

// Never destroyed, so that windows alive at exit stay valid while the process ends. A
// forked child gets a new, empty manager: its parent's windows are not its own.
WindowManager& Manager() {
    static std::atomic<WindowManager*> current{nullptr};
    static std::atomic<pid_t> owner{0};
    static std::once_flag once;
    std::call_once(once, [] {
        current = NewManager();
        owner = getpid();
    });
    // After a fork the stored process id no longer matches. The new manager also brings a new
    // mutex, as the copied one may be held by a thread that does not exist in the child.
    if (owner != getpid()) {
        current = NewManager();
        owner = getpid();
    }
    return *current;
}

HWND DesktopHandle() {
    return ToHandle(kDesktopHandle);
}

Window* FindWindowLocked(WindowManager& manager, HWND handle) {
    // The raw pointer is good only under the mutex, unless a shared reference to the same window
    // is held elsewhere.
    auto it = manager.windows.find(Key(handle));
    return it == manager.windows.end() ? nullptr : it->second.get();
}

Window* WindowOrError(WindowManager& manager, HWND handle) {
    Window* window = FindWindowLocked(manager, handle);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

std::shared_ptr<Window> LocalWindow(HWND handle) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    auto it = manager.windows.find(Key(handle));
    return it == manager.windows.end() ? nullptr : it->second;
}

HWND AllocateHandle(WindowManager& manager) {
    std::shared_ptr<Machine> machine = Machine::Current();
    std::string root = machine ? machine->Root() : "";
    for (;;) {
        // Both counters start at 0, so the first call takes a block. Outside a machine that block
        // runs from 0x00010010 up to but not including 0x00010050, and the next starts at
        // 0x00010050. Entering another machine drops what is left of the current block.
        if (root != manager.handleMachine || manager.nextHandle == manager.handleBlockEnd) {
            DWORD first = machine ? MachineWindowTable(machine).TakeHandles(kHandleBlock)
                                  : std::max(manager.handleBlockEnd, kFirstLocalHandle);
            if (first == 0) return nullptr;
            manager.handleMachine = root;
            manager.nextHandle = first;
            manager.handleBlockEnd = first + kHandleBlock;
        }
        HWND handle = ToHandle(manager.nextHandle++);
        // Outside a machine the numbers may meet those of windows made inside one.
        if (!FindWindowLocked(manager, handle)) return handle;
    }
}

bool IsAncestorLocked(WindowManager& manager, HWND ancestor, HWND window) {
    Window* current = FindWindowLocked(manager, window);
    // A window does not count as its own ancestor, and the walk ends at the top-level window, so
    // the desktop never matches and owners are not followed.
    while (current && current->parent && !current->IsTopLevel()) {
        if (current->parent == ancestor) return true;
        current = FindWindowLocked(manager, current->parent);
    }
    return false;
}

HWND TopLevelOfLocked(WindowManager& manager, HWND window) {
    Window* current = FindWindowLocked(manager, window);
    while (current && current->parent && !current->IsTopLevel()) current = FindWindowLocked(manager, current->parent);
    return current ? current->handle : nullptr;
}

std::vector<HWND> SubtreeLocked(WindowManager& manager, HWND window) {
    std::vector<HWND> order;
    Window* root = FindWindowLocked(manager, window);
    if (!root) return order;
    order.push_back(window);
    // Goes depth first, from the top of the z-order down: a window with children A and B, where A
    // has a child C, gives the window, A, C, B.
    for (HWND child : root->children) {
        std::vector<HWND> below = SubtreeLocked(manager, child);
        order.insert(order.end(), below.begin(), below.end());
    }
    return order;
}

void UnlinkLocked(WindowManager& manager, Window& window) {
    Window* parent = FindWindowLocked(manager, window.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    // The window's parent field is kept, so LinkLocked can put it back under the same parent.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

void LinkLocked(WindowManager& manager, Window& window, HWND insertAfter) {
    Window* parent = FindWindowLocked(manager, window.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    auto isTopmost = [&](HWND sibling) {
        Window* other = FindWindowLocked(manager, sibling);
        return other && (other->exStyle & WS_EX_TOPMOST);
    };
    auto position = siblings.end();
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // With topmost T and ordinary A and B listed, an ordinary top-level window lands between T
        // and A, a topmost one before T. The window must not be in the list already, or it would
        // appear twice.
        position = siblings.begin();
        // Among top-level windows, ordinary ones stay below the topmost ones.
        if (window.IsTopLevel() && !(window.exStyle & WS_EX_TOPMOST))
            position = std::find_if_not(siblings.begin(), siblings.end(), isTopmost);
    } else if (insertAfter != HWND_BOTTOM) {
        auto sibling = std::find(siblings.begin(), siblings.end(), insertAfter);
        position = sibling == siblings.end() ? siblings.begin() : sibling + 1;
    }
    siblings.insert(position, window.handle);
}

POINT ClientOriginLocked(WindowManager& manager, HWND window) {
    Window* current = FindWindowLocked(manager, window);
    if (!current || current == manager.desktop.get()) return {0, 0};
    // Adds up from the desktop. A top-level window at (100, 50) with its client area at (4, 23),
    // holding a child at (10, 20) with a client offset of (2, 2), gives 100 + 4 + 10 + 2 = 116
    // across and 50 + 23 + 20 + 2 = 95 down.
    POINT origin = ClientOriginLocked(manager, current->parent);
    return {origin.x + current->rect.left + current->clientRect.left,
            origin.y + current->rect.top + current->clientRect.top};
}

LRESULT CallProcedureOf(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = nullptr;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, handle);
        if (window) proc = window->proc;
    }
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

void DropWindowsOfThread(const MessageQueue& queue) {
    std::vector<std::shared_ptr<Window>> dropped;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        // The thread's windows whose parents are not its own, with everything below them.
        std::vector<HWND> roots;
        // Roots are gathered first, since erasing entries during this loop would invalidate its
        // iterator. The desktop has no queue, so the thread's top-level windows count as roots.
        for (const auto& [key, window] : manager.windows) {
            Window* parent = FindWindowLocked(manager, window->parent);
            if (window->queue.get() == &queue && parent && parent->queue.get() != &queue)
                roots.push_back(window->handle);
        }
        for (HWND root : roots) {
            Window* window = FindWindowLocked(manager, root);
            // An earlier root's subtree may have contained this one and removed it already.
            if (!window) continue;
            UnlinkLocked(manager, *window);
            for (HWND handle : SubtreeLocked(manager, root)) {
                auto it = manager.windows.find(Key(handle));
                it->second->windowClass->windowCount--;
                // Keeps the record alive until WithdrawWindow has run, after the mutex is
                // released.
                dropped.push_back(it->second);
                manager.windows.erase(it);
            }
        }
    }
    for (const auto& window : dropped) WithdrawWindow(*window);
}

}  // namespace w95::user
