/*
 * Gives each thread a message queue, makes it findable by thread id, and moves posted and sent
 * messages into it. CurrentQueue creates and registers the queue; Post and DeliverSend may then
 * fill it from other threads, changing it under WaitMutex() and notifying afterwards. The owning
 * thread calls ProcessIncomingSends to run window procedures and answer the senders. When the
 * thread ends, its queue is marked dead, its unanswered sends fail and its windows are dropped.
 */
#include "user32/messages/message_queue.h"

#include <unistd.h>

#include <algorithm>
#include <map>

#include <win32/kernel.h>
#include "user32/windows/window_manager.h"

namespace w95::user {
namespace {

// Windows treats a thread that has not looked at its queue for five seconds as hung.
constexpr auto kHungAfter = std::chrono::seconds(5);

struct QueueRegistry {
    pid_t processId;
    // Weak references, so that the registry does not keep a queue alive.
    std::map<DWORD, std::weak_ptr<MessageQueue>> byThread;  // guarded by WaitMutex()
};

// Under WaitMutex(). A forked child starts with a registry of its own: the parent's
// threads are not in it.
QueueRegistry& Registry() {
    static QueueRegistry* registry = new QueueRegistry{getpid(), {}};
    if (registry->processId != getpid()) registry = new QueueRegistry{getpid(), {}};
    return *registry;
}

void EndQueue(const std::shared_ptr<MessageQueue>& queue) {
    // Destroying a send runs its answer, which may write to a socket. The sends are therefore
    // moved out under the lock and destroyed after it is released.
    std::deque<std::shared_ptr<IncomingSend>> unanswered;
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        queue->alive = false;
        unanswered.swap(queue->incoming);
        queue->posted.clear();
        queue->timers.clear();
        Registry().byThread.erase(queue->threadId);
    }
    NotifyWaiters();
    unanswered.clear();  // their senders learn that the window is gone
    DropWindowsOfThread(*queue);
}

struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    pid_t processId = 0;
    ~QueueHolder() {
        // After a fork the child holds a copy of the parent's queue. Ending it there would answer
        // the parent's senders through inherited sockets.
        if (queue && processId == getpid()) EndQueue(queue);
    }
};

thread_local QueueHolder t_queue;
thread_local std::vector<std::shared_ptr<IncomingSend>> t_receiving;

}  // namespace

void IncomingSend::Complete(LRESULT result, DWORD error) {
    // Only the first answer counts. The destructor calls this again after normal processing, and
    // that call must do nothing.
    if (answered) return;
    answered = true;
    if (answer) answer(result, error);
}

IncomingSend::~IncomingSend() {
    Complete(0, ERROR_INVALID_WINDOW_HANDLE);
}

bool MessageQueue::HasInput(DWORD mask, Clock::time_point now) const {
    if ((mask & QS_SENDMESSAGE) && !incoming.empty()) return true;
    // Posted messages are not sorted by kind, so any one of these bits is satisfied by any posted
    // message or by the quit flag.
    if ((mask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE | QS_INPUT)) && (!posted.empty() || quitPosted)) return true;
    if (mask & QS_TIMER)
        return std::any_of(timers.begin(), timers.end(), [&](const Timer& timer) { return timer.due <= now; });
    return false;
}

bool MessageQueue::IsSignaled(DWORD) const {
    return HasInput(wakeMask, Clock::now());
}

Clock::time_point MessageQueue::NextTimerDue() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Timer& timer : timers) next = std::min(next, timer.due);
    return next;
}

bool MessageQueue::IsHung(Clock::time_point now) const {
    // A thread blocked waiting for messages is idle, not hung, however long ago it last looked.
    return !waitingForMessages && now - lastLooked > kHungAfter;
}

std::shared_ptr<MessageQueue> CurrentQueue() {
    // The process id is compared so that a forked child makes a new queue instead of using the one
    // copied from its parent.
    if (!t_queue.queue || t_queue.processId != getpid()) {
        t_queue.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        t_queue.processId = getpid();
        std::lock_guard<std::mutex> lock(WaitMutex());
        Registry().byThread[t_queue.queue->threadId] = t_queue.queue;
    }
    return t_queue.queue;
}

std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId) {
    // The calling thread gets its queue created if needed; another thread is found only if it has
    // already made one.
    if (threadId == GetCurrentThreadId()) return CurrentQueue();
    std::lock_guard<std::mutex> lock(WaitMutex());
    auto it = Registry().byThread.find(threadId);
    return it == Registry().byThread.end() ? nullptr : it->second.lock();
}

bool Post(MessageQueue& queue, const MSG& message) {
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        if (!queue.alive) return false;
        queue.posted.push_back(message);
    }
    NotifyWaiters();
    return true;
}

void DeliverSend(MessageQueue& queue, std::shared_ptr<IncomingSend> send) {
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        // The parameter outlives the inner block, so its failing answer runs after the lock is
        // released.
        if (!queue.alive) return;  // `send` fails as it goes out of scope
        queue.incoming.push_back(std::move(send));
    }
    NotifyWaiters();
}

bool ProcessIncomingSends() {
    std::shared_ptr<MessageQueue> queue = CurrentQueue();
    bool processed = false;
    for (;;) {
        std::shared_ptr<IncomingSend> send;
        {
            // The lock covers only the removal of one message. The window procedure runs without
            // it, and may itself send, post or come back into this function.
            std::lock_guard<std::mutex> lock(WaitMutex());
            if (queue->incoming.empty()) break;
            send = std::move(queue->incoming.front());
            queue->incoming.pop_front();
        }
        processed = true;
        if (!LocalWindow(send->hwnd)) continue;  // destroyed meanwhile: the sender is told
        LRESULT result;
        {
            ReceivingScope scope(send);
            result = CallProcedureOf(send->hwnd, send->message, send->wParam, send->lParam);
        }
        // Does nothing if the send was already completed while the procedure ran.
        send->Complete(result, ERROR_SUCCESS);
    }
    return processed;
}

ReceivingScope::ReceivingScope(std::shared_ptr<IncomingSend> send) {
    t_receiving.push_back(std::move(send));
}

ReceivingScope::~ReceivingScope() {
    t_receiving.pop_back();
}

std::shared_ptr<IncomingSend> CurrentIncomingSend() {
    // A null on top hides any outer send: while a message the thread dispatched itself is being
    // handled, the result is null.
    return t_receiving.empty() ? nullptr : t_receiving.back();
}

}  // namespace w95::user
