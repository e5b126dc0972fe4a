/*
 * Gives dialogs and controls direct access to a window's record: its attached state, its stored
 * text and the thread it belongs to. State and text are read and written under the manager's
 * mutex, while republishing happens after it is released. An unknown handle yields null, empty
 * text or false, and writes to it are ignored.
 */
#include "user32/windows/window_internal.h"

#include <atomic>

#include <win32/kernel.h>
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

namespace w95::user {

// Constant-initialised, so that the listener may be set from any static initialiser.
static std::atomic<ShownWindowListener> g_shownWindowListener = nullptr;

void ListenForShownWindows(ShownWindowListener listener) {
    g_shownWindowListener = listener;
}

void AnnounceShownWindow(HWND window) {
    // The local copy makes the null test and the call use the same listener even if another thread
    // replaces it between them.
    if (ShownWindowListener listener = g_shownWindowListener) listener(window);
}

void AttachWindowState(HWND window, std::shared_ptr<void> state) {
    WindowManager& manager = Manager();
    std::shared_ptr<void> previous;  // released outside the lock
    std::lock_guard<std::mutex> lock(manager.mutex);
    if (Window* record = FindWindowLocked(manager, window)) {
        previous = std::move(record->attachedState);
        record->attachedState = std::move(state);
    }
}

std::shared_ptr<void> WindowState(HWND window) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* record = FindWindowLocked(manager, window);
    return record ? record->attachedState : nullptr;
}

std::string StoredWindowText(HWND window) {
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    Window* record = FindWindowLocked(manager, window);
    return record ? record->text : std::string();
}

void StoreWindowText(HWND window, const std::string& text) {
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* record = FindWindowLocked(manager, window);
        if (!record) return;
        record->text = text;
    }
    // The inner block has released the mutex by now; an unknown window has returned already and is
    // not republished.
    Republish(window);
}

bool IsWindowOfCurrentThread(HWND window) {
    std::shared_ptr<Window> record = LocalWindow(window);
    return record && record->queue && record->queue == CurrentQueue();
}

}  // namespace w95::user
