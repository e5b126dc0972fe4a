// Sending messages: a window of the calling thread gets a direct call; a window of
// another thread or process gets the message through its thread's queue while the
// caller waits, meanwhile processing the messages sent to its own thread.
#include <win32/kernel.h>
#include "user32/messages/message_channel.h"
#include "user32/messages/message_kinds.h"
#include "user32/messages/message_queue.h"
#include "user32/windows/window_manager.h"
#include "user32/windows/window_publishing.h"

namespace w95::user {
namespace {

// Carries a message to a window and brings back the answer. Deliver picks the way: a direct
// procedure call, an IncomingSend on another thread's queue, or a RemoteSend to another process.
// The last two share a SendReply, which AwaitReply watches under WaitMutex(). Unless SMTO_BLOCK is
// set, AwaitReply also runs the sends arriving at its own thread, so two threads sending to each
// other can both finish.
bool AwaitReply(const std::shared_ptr<SendReply>& reply, UINT flags, UINT timeout, LRESULT& result) {
    const bool processSends = (flags & SMTO_BLOCK) == 0;
    const bool limited = timeout != INFINITE;
    const Clock::time_point deadline =
        limited ? Clock::now() + std::chrono::milliseconds(timeout) : Clock::time_point();
    std::shared_ptr<MessageQueue> own = CurrentQueue();
    for (;;) {
        if (processSends) ProcessIncomingSends();
        std::unique_lock<std::mutex> lock(WaitMutex());
        // Checked before the deadline, so an answer that is there when the time runs out still
        // counts as success.
        if (reply->done) {
            if (reply->error != ERROR_SUCCESS) {
                SetLastError(reply->error);
                return false;
            }
            result = reply->result;
            return true;
        }
        // A send that slipped in after ProcessIncomingSends() is run before sleeping; otherwise
        // its sender and this thread could wait for each other.
        if (processSends && !own->incoming.empty()) continue;
        if (limited && Clock::now() >= deadline) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        // A thread that processes what is sent to it while it waits is not hung.
        own->waitingForMessages = processSends;
        if (limited)
            WaitCondition().wait_until(lock, deadline);
        else
            WaitCondition().wait(lock);
        own->waitingForMessages = false;
    }
}

bool SendToOtherThread(MessageQueue& queue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                       UINT timeout, LRESULT& result) {
    if (flags & SMTO_ABORTIFHUNG) {
        std::lock_guard<std::mutex> lock(WaitMutex());
        // Tested before anything is queued, so a hung thread does not get the message later. The
        // caller sees the same error as for an expired wait.
        if (queue.IsHung(Clock::now())) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
    }
    auto reply = std::make_shared<SendReply>();
    auto send = std::make_shared<IncomingSend>();
    send->hwnd = hwnd;
    send->message = message;
    send->wParam = wParam;
    send->lParam = lParam;
    // The lambda holds its own share of reply, so an answer that comes after AwaitReply has timed
    // out still writes to a living object.
    send->answer = [reply](LRESULT answer, DWORD error) {
        {
            std::lock_guard<std::mutex> lock(WaitMutex());
            // All three fields change under one lock, so the waiter cannot see done without the
            // result and error that belong to it.
            reply->done = true;
            reply->result = answer;
            reply->error = error;
        }
        NotifyWaiters();
    };
    DeliverSend(queue, std::move(send));
    return AwaitReply(reply, flags, timeout, result);
}

bool SendToOtherProcess(const WindowRecord& record, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                        UINT timeout, LRESULT& result) {
    // Refused before anything is started; WM_SETTEXT, whose lParam is a pointer, ends here.
    if (!CrossesProcesses(message)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    auto reply = std::make_shared<SendReply>();
    DWORD error = ERROR_SUCCESS;
    std::unique_ptr<RemoteSend> remote = RemoteSend::Start(record.processId, hwnd, message, wParam, lParam,
                                                           (flags & SMTO_ABORTIFHUNG) != 0, reply, error);
    if (!remote) {
        SetLastError(error);
        return false;
    }
    return AwaitReply(reply, flags, timeout, result);
}

bool Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeout, LRESULT& result) {
    // SendMessageA ignores the returned bool, so this is what makes it return 0 on failure.
    result = 0;
    if (std::shared_ptr<Window> window = LocalWindow(hwnd)) {
        // A window without a queue is treated like one of the calling thread and called directly.
        if (window->queue && window->queue != CurrentQueue())
            return SendToOtherThread(*window->queue, hwnd, message, wParam, lParam, flags, timeout, result);
        ReceivingScope scope(nullptr);
        // Flags and timeout play no part in a direct call: a slow procedure is not cut off when
        // uTimeout has passed.
        result = CallProcedureOf(hwnd, message, wParam, lParam);
        return true;
    }
    if (std::optional<WindowRecord> record = RemoteWindow(hwnd))
        return SendToOtherProcess(*record, hwnd, message, wParam, lParam, flags, timeout, result);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

}  // namespace
}  // namespace w95::user

using namespace w95::user;

extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result;
    // A returned 0 can be the window's answer or a failure; the result alone does not tell them
    // apart.
    Deliver(hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, result);
    return result;
}

extern "C" LRESULT WINAPI SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                              UINT uTimeout, PDWORD_PTR lpdwResult) {
    LRESULT result;
    // On failure *lpdwResult is left as it was.
    if (!Deliver(hWnd, Msg, wParam, lParam, fuFlags, uTimeout, result)) return 0;
    if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(result);
    return 1;
}

extern "C" BOOL WINAPI InSendMessage(void) {
    return CurrentIncomingSend() != nullptr;
}

extern "C" BOOL WINAPI ReplyMessage(LRESULT lResult) {
    std::shared_ptr<IncomingSend> send = CurrentIncomingSend();
    // A send is answered once, so a second ReplyMessage for it gives FALSE. The first lets the
    // sender go on while the window procedure is still running.
    if (!send || send->answered) return FALSE;
    send->Complete(lResult, ERROR_SUCCESS);
    return TRUE;
}
