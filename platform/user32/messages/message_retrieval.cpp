// Taking messages from the calling thread's queue. Sent messages are processed first,
// then posted messages are returned in order, then WM_QUIT, then due timers.
#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/keyboard.h"
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"

namespace w95::user {
namespace {

// Hands the calling thread its next message, or waits until there is one. GetMessageA and
// PeekMessageA build a Filter and share one loop, which runs incoming sends without the lock and
// then, under WaitMutex(), searches posted messages, the quit flag and the timers. WaitMessage and
// MsgWaitForMultipleObjects wait for input but hand out no message, so the caller has to fetch it
// afterwards. A blocking wait is cut short at the next timer that counts for it.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// Stamp of the last message Retrieve gave this thread, peeked ones included; 0 until there has
// been one.
thread_local LONG t_lastMessageTime = 0;

struct Filter {
    HWND hwnd = nullptr;
    std::vector<HWND> windows;  // the filter window and its descendants
    UINT first = 0;
    UINT last = 0;

    // A null hwnd skips the window test, so messages of any window and of the thread itself pass.
    // The range includes both ends and is off only when both are 0: first = WM_USER with last = 0
    // matches nothing.
    bool Matches(HWND target, UINT message) const {
        if (hwnd == kThreadMessagesOnly) {
            if (target) return false;
        } else if (hwnd && std::find(windows.begin(), windows.end(), target) == windows.end()) {
            return false;
        }
        return (first == 0 && last == 0) || (message >= first && message <= last);
    }
};

// False, with ERROR_INVALID_WINDOW_HANDLE, when the filter names no window.
bool MakeFilter(HWND hwnd, UINT first, UINT last, Filter& filter) {
    filter.hwnd = hwnd;
    filter.first = first;
    filter.last = last;
    if (!hwnd || hwnd == kThreadMessagesOnly) return true;
    WindowManager& manager = Manager();
    std::lock_guard<std::mutex> lock(manager.mutex);
    // The list is a snapshot. A child window created while GetMessageA is already waiting is not
    // in it, so its messages do not match until the next call.
    filter.windows = SubtreeLocked(manager, hwnd);
    if (filter.windows.empty()) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return !filter.windows.empty();
}

// Under WaitMutex(): the next message the filter lets through, removed when asked.
bool Take(MessageQueue& queue, const Filter& filter, bool remove, Clock::time_point now, MSG& out) {
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (!filter.Matches(it->hwnd, it->message)) continue;
        out = *it;
        // Erasing invalidates the iterator, so the message is copied out first and the search ends
        // here. Messages that were skipped keep their places.
        if (remove) queue.posted.erase(it);
        return true;
    }
    // WM_QUIT passes every filter.
    if (queue.quitPosted) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, GetTickCount(), {0, 0}};
        if (remove) queue.quitPosted = false;
        return true;
    }
    for (Timer& timer : queue.timers) {
        // A timer's message is made at the moment of looking, so missed intervals do not pile up:
        // a 10 ms timer left alone for 35 ms gives one message.
        if (timer.due > now || !filter.Matches(timer.hwnd, WM_TIMER)) continue;
        out = MSG{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), GetTickCount(), {0, 0}};
        // The next interval counts from now, not from the old due time. Without removal the timer
        // stays due and the next look finds it again.
        if (remove) timer.due = now + std::chrono::milliseconds(timer.interval);
        return true;
    }
    return false;
}

// Under WaitMutex(): when the first timer the filter lets through is due.
Clock::time_point NextDue(const MessageQueue& queue, const Filter& filter) {
    // max() stands for "no matching timer"; Retrieve then waits without a time limit.
    Clock::time_point next = Clock::time_point::max();
    for (const Timer& timer : queue.timers)
        if (filter.Matches(timer.hwnd, WM_TIMER)) next = std::min(next, timer.due);
    return next;
}

// Gives false only when wait is false and nothing matches; a waiting call returns once it has a
// message.
bool Retrieve(MSG& out, const Filter& filter, bool remove, bool wait) {
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    for (;;) {
        ProcessIncomingSends();
        std::unique_lock<std::mutex> lock(WaitMutex());
        Clock::time_point now = Clock::now();
        queue->lastLooked = now;
        // A send may arrive between ProcessIncomingSends() and the lock. Going round again handles
        // it before any posted message, and releases the lock, which a send's answer has to take
        // for itself.
        if (!queue->incoming.empty()) continue;
        if (Take(*queue, filter, remove, now, out)) {
            lock.unlock();
            t_lastMessageTime = static_cast<LONG>(out.time);
            // Only a removed message counts as a key event, so peeking at the same key press and
            // then taking it notes it once.
            if (remove) NoteKeyMessage(out);
            return true;
        }
        if (!wait) return false;
        Clock::time_point due = NextDue(*queue, filter);
        // Set and cleared under the lock; other threads get to see it while the wait has the lock
        // released.
        queue->waitingForMessages = true;
        if (due == Clock::time_point::max())
            WaitCondition().wait(lock);
        else
            WaitCondition().wait_until(lock, due);
        queue->waitingForMessages = false;
    }
}

}  // namespace
}  // namespace w95::user

using namespace w95::user;

extern "C" BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    Filter filter;
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The -1 for an error is neither TRUE nor FALSE and counts as true in a plain while condition,
    // so callers must test for it.
    if (!MakeFilter(hWnd, wMsgFilterMin, wMsgFilterMax, filter)) return -1;
    Retrieve(*lpMsg, filter, true, true);
    return lpMsg->message != WM_QUIT;
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    Filter filter;
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!MakeFilter(hWnd, wMsgFilterMin, wMsgFilterMax, filter)) return FALSE;
    return Retrieve(*lpMsg, filter, (wRemoveMsg & PM_REMOVE) != 0, false);
}

extern "C" BOOL WINAPI WaitMessage(void) {
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    for (;;) {
        ProcessIncomingSends();
        std::unique_lock<std::mutex> lock(w95::WaitMutex());
        Clock::time_point now = Clock::now();
        queue->lastLooked = now;
        if (!queue->incoming.empty()) continue;
        if (queue->HasInput(QS_ALLEVENTS, now)) return TRUE;
        Clock::time_point due = queue->NextTimerDue();
        queue->waitingForMessages = true;
        if (due == Clock::time_point::max())
            w95::WaitCondition().wait(lock);
        else
            w95::WaitCondition().wait_until(lock, due);
        queue->waitingForMessages = false;
    }
}

extern "C" DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                                  DWORD dwMilliseconds, DWORD dwWakeMask) {
    // One place is kept free for the queue, so at most MAXIMUM_WAIT_OBJECTS - 1 handles fit. With
    // nCount 0 a null pHandles is allowed.
    if (nCount >= MAXIMUM_WAIT_OBJECTS || (nCount && !pHandles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    {
        std::lock_guard<std::mutex> lock(w95::WaitMutex());
        queue->wakeMask = dwWakeMask;
    }
    // The queue joins the wait as one more object.
    std::vector<HANDLE> handles(pHandles, pHandles + nCount);
    HANDLE queueHandle = w95::AddHandle(queue);
    // Being last, the queue has index nCount: with two handles from the caller, input is reported
    // as WAIT_OBJECT_0 + 2.
    handles.push_back(queueHandle);
    const bool limited = dwMilliseconds != INFINITE;
    const Clock::time_point deadline =
        limited ? Clock::now() + std::chrono::milliseconds(dwMilliseconds) : Clock::time_point::max();
    DWORD result;
    // Nothing announces a timer falling due, so the wait ends at the next one and looks again.
    for (;;) {
        Clock::time_point until = deadline;
        {
            std::lock_guard<std::mutex> lock(w95::WaitMutex());
            queue->lastLooked = Clock::now();
            if (dwWakeMask & QS_TIMER) until = std::min(until, queue->NextTimerDue());
        }
        DWORD slice = INFINITE;
        if (until != Clock::time_point::max()) {
            // Rounded up, because 0.4 ms cut down to 0 would make the loop spin until the timer is
            // due. A time already past gives 0.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
            slice = static_cast<DWORD>(std::max<long long>(left, 0));
        }
        result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), fWaitAll, slice);
        // A slice that ended at a timer is not the caller's timeout: with a limit of 1000 ms and a
        // timer due in 10 ms, the first wait times out after 10 ms and the loop looks again.
        if (result != WAIT_TIMEOUT || (limited && Clock::now() >= deadline)) break;
    }
    w95::RemoveHandle(queueHandle);
    return result;
}

extern "C" LONG WINAPI GetMessageTime(void) {
    return t_lastMessageTime;
}
