// Timers: each belongs to the queue of its window's thread (or of the calling thread for
// a timer without a window), which makes WM_TIMER when it falls due.
#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"

using namespace w95::user;

namespace {

constexpr UINT kLongestInterval = 0x7FFFFFFF;
// Windows numbers the timers it makes for a null window from here on.
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

std::shared_ptr<MessageQueue> TimerQueue(HWND hwnd) {
    if (!hwnd) return CurrentQueue();
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    if (!window || !window->queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->queue != CurrentQueue()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window->queue;
}

std::vector<Timer>::iterator FindTimer(MessageQueue& queue, HWND hwnd, UINT_PTR id) {
    return std::find_if(queue.timers.begin(), queue.timers.end(),
                        [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
}

}  // namespace

extern "C" UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    std::shared_ptr<MessageQueue> queue = TimerQueue(hWnd);
    if (!queue) return 0;
    UINT interval = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, kLongestInterval);
    {
        std::lock_guard<std::mutex> lock(w95::WaitMutex());
        // A timer without a window gets a new number unless an existing one is named.
        if (!hWnd && (nIDEvent == 0 || FindTimer(*queue, nullptr, nIDEvent) == queue->timers.end())) {
            nIDEvent = kFirstThreadTimerId;
            while (FindTimer(*queue, nullptr, nIDEvent) != queue->timers.end()) ++nIDEvent;
        }
        auto existing = FindTimer(*queue, hWnd, nIDEvent);
        Timer timer{hWnd, nIDEvent, interval, lpTimerFunc, Clock::now() + std::chrono::milliseconds(interval)};
        if (existing != queue->timers.end())
            *existing = timer;
        else
            queue->timers.push_back(timer);
    }
    w95::NotifyWaiters();
    return hWnd && nIDEvent == 0 ? 1 : nIDEvent;
}

extern "C" BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    std::shared_ptr<MessageQueue> queue = TimerQueue(hWnd);
    if (!queue) return FALSE;
    std::lock_guard<std::mutex> lock(w95::WaitMutex());
    auto timer = FindTimer(*queue, hWnd, uIDEvent);
    if (timer == queue->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->timers.erase(timer);
    return TRUE;
}
