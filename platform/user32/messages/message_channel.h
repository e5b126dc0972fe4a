// Messages between processes: every process with top-level windows in a machine listens
// on a local socket; a post or send to another process's window travels there and is
// delivered to the window's thread, and a send's answer travels back. Only integer
// messages cross (the caller checks). Internal to USER32.
#pragma once
#include <memory>
#include <thread>

#include <win32/user.h>
#include "user32/messages/message_queue.h"

namespace w95::user {

// Starts this process's listener, once per process.
void StartListening();

// Posts to a window of another process: ERROR_SUCCESS, or the error to report.
DWORD PostToProcess(DWORD processId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A message sent to a window of another process. Its answer is filled into `reply`
// (under WaitMutex(), with NotifyWaiters()) when it arrives; destroying the object stops
// waiting for it.
class RemoteSend {
public:
    // Null, with `error` set, when the process cannot be reached.
    static std::unique_ptr<RemoteSend> Start(DWORD processId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             bool abortIfHung, std::shared_ptr<SendReply> reply, DWORD& error);
    ~RemoteSend();
    RemoteSend(const RemoteSend&) = delete;
    RemoteSend& operator=(const RemoteSend&) = delete;

private:
    RemoteSend(int socket, std::shared_ptr<SendReply> reply);

    int m_socket;
    std::thread m_reader;
};

}  // namespace w95::user
