// Handing a retrieved message to its window procedure, or a timer's message to its
// timer procedure.
#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"

using namespace w95::user;

// A timer procedure is called only for a timer that really exists: a posted WM_TIMER
// must not make the program call whatever address its lParam holds.
static TIMERPROC TimerProcedureOf(const MSG& message) {
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    std::lock_guard<std::mutex> lock(w95::WaitMutex());
    auto timer = std::find_if(queue->timers.begin(), queue->timers.end(), [&](const Timer& candidate) {
        return candidate.hwnd == message.hwnd && candidate.id == message.wParam &&
               reinterpret_cast<LPARAM>(candidate.proc) == message.lParam;
    });
    return timer == queue->timers.end() ? nullptr : timer->proc;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        if (TIMERPROC proc = TimerProcedureOf(*lpMsg)) proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (!lpMsg->hwnd) return 0;  // a thread message has no window to go to
    std::shared_ptr<Window> window = LocalWindow(lpMsg->hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->queue != CurrentQueue()) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    ReceivingScope scope(nullptr);
    return CallProcedureOf(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}
