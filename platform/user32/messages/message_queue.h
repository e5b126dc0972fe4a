// The message queue of a thread: posted messages, messages sent to it by other threads
// and processes, its quit flag and its timers. Internal to USER32.
#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <win32/user.h>
#include "kernel32/handles/handles.h"

namespace w95::user {

using Clock = std::chrono::steady_clock;

// The answer to a message sent to another thread or process.
struct SendReply {
    bool done = false;
    LRESULT result = 0;
    DWORD error = ERROR_SUCCESS;  // set when the message was not processed
};

// A message sent by another thread or process, waiting for the receiving thread.
struct IncomingSend {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Answers the sender; called once, by Complete().
    std::function<void(LRESULT result, DWORD error)> answer;
    bool answered = false;

    void Complete(LRESULT result, DWORD error);
    ~IncomingSend();  // one never processed tells its sender the window is gone
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
};

// Everything is guarded by the kernel's WaitMutex(), and every change is announced with
// NotifyWaiters(), so that a thread can wait for messages and kernel objects at once.
class MessageQueue : public Waitable {
public:
    explicit MessageQueue(DWORD threadId) : threadId(threadId) {}

    // Input of the kinds in `wakeMask` is waiting (MsgWaitForMultipleObjects).
    bool IsSignaled(DWORD) const override;
    bool HasInput(DWORD mask, Clock::time_point now) const;
    // When the earliest timer is due (time_point::max() without timers).
    Clock::time_point NextTimerDue() const;
    // Not looking for messages for a while: SMTO_ABORTIFHUNG gives up at once.
    bool IsHung(Clock::time_point now) const;

    const DWORD threadId;
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<IncomingSend>> incoming;
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    bool alive = true;  // false once its thread has ended
    bool waitingForMessages = false;
    Clock::time_point lastLooked = Clock::now();
    DWORD wakeMask = QS_ALLINPUT;
};

// The calling thread's queue, made on first use. When the thread ends, messages still
// sent to it fail and its windows are dropped.
std::shared_ptr<MessageQueue> CurrentQueue();
// The queue of a thread of this process, or null.
std::shared_ptr<MessageQueue> QueueOfThread(DWORD threadId);

// Adds a posted message; false when the thread has ended.
bool Post(MessageQueue& queue, const MSG& message);
// Hands a sent message to the queue's thread; fails it at once when the thread has ended.
void DeliverSend(MessageQueue& queue, std::shared_ptr<IncomingSend> send);

// Processes the messages sent to the calling thread; true when it processed any.
bool ProcessIncomingSends();

// While alive, the calling thread is processing `send`: a message from another thread or
// process, or null for one it sent or dispatched itself (InSendMessage, ReplyMessage).
class ReceivingScope {
public:
    explicit ReceivingScope(std::shared_ptr<IncomingSend> send);
    ~ReceivingScope();
    ReceivingScope(const ReceivingScope&) = delete;
    ReceivingScope& operator=(const ReceivingScope&) = delete;
};

// The message from another thread or process that the calling thread is processing
// innermost, or null.
std::shared_ptr<IncomingSend> CurrentIncomingSend();

}  // namespace w95::user
