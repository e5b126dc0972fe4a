// Posting: a message joins the queue of the window's thread, here or in another process.
#include <win32/kernel.h>
#include "user32/messages/message_channel.h"
#include "user32/messages/message_kinds.h"
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

using namespace w95::user;

// Stamps the message with the current tick count; the cursor position is left at 0, 0.
static MSG MakeMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return MSG{hWnd, Msg, wParam, lParam, GetTickCount(), {0, 0}};
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (IsSendOnly(Msg)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    std::shared_ptr<MessageQueue> queue = QueueOfThread(idThread);
    // The thread can end between the lookup and the post. Post then returns false, and the caller
    // sees the same error as for an unknown thread.
    if (!queue || !Post(*queue, MakeMessage(nullptr, Msg, wParam, lParam))) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // Without a window the message goes to the calling thread's own queue, which is created if it
    // has none yet.
    if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
    if (IsSendOnly(Msg)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    // Windows of this process are tried first, so their messages skip the socket and the
    // CrossesProcesses test below.
    if (std::shared_ptr<Window> window = LocalWindow(hWnd)) {
        if (window->queue && Post(*window->queue, MakeMessage(hWnd, Msg, wParam, lParam))) return TRUE;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::optional<WindowRecord> record = RemoteWindow(hWnd);
    if (!record) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!CrossesProcesses(Msg)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // Blocks until the other process has answered or the wait for its reply has timed out.
    DWORD error = PostToProcess(record->processId, hWnd, Msg, wParam, lParam);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

extern "C" void WINAPI PostQuitMessage(int nExitCode) {
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(w95::WaitMutex());
        // Quitting is a flag, not an entry in the posted messages, so it takes no place among
        // them. A second call only replaces the exit code.
        queue->quitPosted = true;
        queue->quitCode = nExitCode;
    }
    w95::NotifyWaiters();
}
