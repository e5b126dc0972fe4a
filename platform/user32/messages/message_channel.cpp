/*
 * Carries window messages between processes over Unix domain sockets, using one connection per
 * message, a fixed-size request and a fixed-size reply. On the receiving side a detached thread
 * accepts connections and hands each request to the queue of the window's thread. A post is
 * answered as soon as it is queued, while a send keeps its connection open until the receiving
 * thread completes it. On the sending side a post blocks for its reply, and a send leaves the
 * waiting to a reader thread that fills in a shared SendReply.
 */
#include "user32/messages/message_channel.h"

#include <pthread.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

#include <win32/kernel.h>
#include "user32/windows/window_manager.h"

namespace w95::user {
namespace {

constexpr uint32_t kRequestMagic = 0x4D575957;  // "WYWM"
constexpr uint32_t kReplyMagic = 0x52575957;    // "WYWR"

enum RequestKind : uint32_t { kPost = 1, kSend = 2 };
enum RequestFlags : uint32_t { kAbortIfHung = 1 };
enum ReplyStatus : uint32_t { kDone = 0, kNoWindow = 1, kHung = 2 };

#pragma pack(push, 1)
// These bytes go over the socket as they are, so both processes must agree on the layout. Packing
// keeps the request at 4 * 4 + 2 * 8 + 4 = 36 bytes, with no padding at the end. The window handle
// travels as 32 bits.
struct ChannelRequest {
    uint32_t magic;
    uint32_t kind;
    uint32_t hwnd;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    uint32_t flags;
};
struct ChannelReply {
    uint32_t magic;
    uint32_t status;
    int64_t result;
};
#pragma pack(pop)
static_assert(sizeof(ChannelRequest) == 36, "request layout");
static_assert(sizeof(ChannelReply) == 16, "reply layout");

// A process's address: a name in the abstract socket namespace, which disappears with the
// process, so that nothing stale is left behind by a process that was killed.
sockaddr_un AddressOf(DWORD processId, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string name = "w95-user-" + std::to_string(processId);
    // The first byte of sun_path stays zero, which selects the abstract namespace. Such a name has
    // no terminator, so the length must cover exactly the bytes used: process 42 gives
    // "w95-user-42", 11 characters after the zero byte.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// A stream socket may hand over a record in parts, so this loops until all of it has arrived. It
// returns false when the peer closes, on an error or when a receive timeout expires.
bool ReadExactly(int fd, void* buffer, size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        ssize_t got = recv(fd, bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

bool WriteExactly(int fd, const void* buffer, size_t size) {
    auto* bytes = static_cast<const char*>(buffer);
    while (size > 0) {
        // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

// The limit applies to each recv call, not to a whole record.
void SetReceiveTimeout(int fd, int seconds) {
    timeval timeout{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
}

// Closes the socket as well, so the caller must not use `fd` afterwards. A failed write is
// ignored, as there is nobody left to tell.
void Answer(int fd, uint32_t status, LRESULT result) {
    ChannelReply reply{kReplyMagic, status, static_cast<int64_t>(result)};
    WriteExactly(fd, &reply, sizeof reply);
    close(fd);
}

// Only processes of the same user may talk to our windows.
bool IsSameUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

void Serve(int fd) {
    ChannelRequest request{};
    // Requests are read on the listener's only thread, so a client that connects and stays silent
    // would otherwise hold up those behind it.
    SetReceiveTimeout(fd, 2);
    if (!IsSameUser(fd) || !ReadExactly(fd, &request, sizeof request) || request.magic != kRequestMagic) {
        close(fd);
        return;
    }
    HWND hwnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(request.hwnd));
    std::shared_ptr<Window> window = LocalWindow(hwnd);
    std::shared_ptr<MessageQueue> queue = window ? window->queue : nullptr;
    if (!queue) return Answer(fd, kNoWindow, 0);
    if (request.kind == kPost) {
        MSG message{
            hwnd,           request.message, static_cast<WPARAM>(request.wParam), static_cast<LPARAM>(request.lParam),
            GetTickCount(), {0, 0}};
        return Answer(fd, Post(*queue, message) ? kDone : kNoWindow, 0);
    }
    bool hung = false;
    if (request.flags & kAbortIfHung) {
        // IsHung reads queue fields that WaitMutex() guards. The lock is released before the
        // answer is written to the socket.
        std::lock_guard<std::mutex> lock(WaitMutex());
        hung = queue->IsHung(Clock::now());
    }
    if (hung) return Answer(fd, kHung, 0);
    auto send = std::make_shared<IncomingSend>();
    send->hwnd = hwnd;
    send->message = request.message;
    send->wParam = static_cast<WPARAM>(request.wParam);
    send->lParam = static_cast<LPARAM>(request.lParam);
    // The send now owns the connection. If it is dropped unprocessed, its destructor calls this
    // with an error, so the client still gets a reply and the socket is closed.
    send->answer = [fd](LRESULT result, DWORD error) {
        Answer(fd, error == ERROR_SUCCESS ? kDone : kNoWindow, result);
    };
    // Returns without waiting for the window procedure, which leaves the listener free for the
    // next connection.
    DeliverSend(*queue, std::move(send));
}

struct Listener {
    std::mutex mutex;
    pid_t processId = 0;
    int socket = -1;
};

Listener& TheListener() {
    // Never destroyed, so the fork handler can still use it while statics are being torn down at
    // exit.
    static Listener* listener = new Listener;
    return *listener;
}

// A forked child must not keep its parent's address alive.
void CloseInheritedListener() {
    Listener& listener = TheListener();
    if (listener.socket >= 0) close(listener.socket);
    listener.socket = -1;
    // The parent's listening thread does not exist in the child. Clearing the id makes the child's
    // next StartListening open a socket under its own process id.
    listener.processId = 0;
}

void Listen(int socket) {
    for (;;) {
        int fd = accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            Serve(fd);
        else if (errno != EINTR && errno != ECONNABORTED)
            return;
    }
}

// Returns a connected socket that the caller must close, or -1 with `error` set.
int Connect(DWORD processId, DWORD& error) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = ERROR_NO_SYSTEM_RESOURCES;
        return -1;
    }
    socklen_t length;
    sockaddr_un address = AddressOf(processId, length);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        close(fd);
        error = ERROR_INVALID_WINDOW_HANDLE;  // the process has ended
        return -1;
    }
    return fd;
}

// On success the request has been written and the reply is still to be read from the returned
// socket, which the caller owns.
int SendRequest(DWORD processId, uint32_t kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, uint32_t flags,
                DWORD& error) {
    int fd = Connect(processId, error);
    if (fd < 0) return -1;
    ChannelRequest request{kRequestMagic,
                           kind,
                           static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(hwnd)),
                           message,
                           static_cast<uint64_t>(wParam),
                           static_cast<int64_t>(lParam),
                           flags};
    if (!WriteExactly(fd, &request, sizeof request)) {
        close(fd);
        error = ERROR_INVALID_WINDOW_HANDLE;
        return -1;
    }
    return fd;
}

DWORD ErrorOf(const ChannelReply& reply) {
    if (reply.magic != kReplyMagic || reply.status == kNoWindow) return ERROR_INVALID_WINDOW_HANDLE;
    return reply.status == kHung ? ERROR_TIMEOUT : ERROR_SUCCESS;
}

}  // namespace

void StartListening() {
    static std::once_flag atFork;
    // Registered only once, because each pthread_atfork call adds another handler. A forked child
    // inherits both the handler and the flag.
    std::call_once(atFork, [] { pthread_atfork(nullptr, nullptr, CloseInheritedListener); });
    Listener& listener = TheListener();
    std::lock_guard<std::mutex> lock(listener.mutex);
    // The id is stored only after bind and listen have succeeded, so a failed attempt is tried
    // again on the next call.
    if (listener.processId == getpid()) return;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    socklen_t length;
    sockaddr_un address = AddressOf(static_cast<DWORD>(getpid()), length);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, 64) != 0) {
        close(fd);
        return;
    }
    listener.socket = fd;
    listener.processId = getpid();
    std::thread(Listen, fd).detach();
}

DWORD PostToProcess(DWORD processId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD error = ERROR_SUCCESS;
    int fd = SendRequest(processId, kPost, hwnd, message, wParam, lParam, 0, error);
    if (fd < 0) return error;
    // The post waits for its reply to learn whether the window took the message. Running out of
    // time is reported as an invalid window handle.
    SetReceiveTimeout(fd, 5);
    ChannelReply reply{};
    error = ReadExactly(fd, &reply, sizeof reply) ? ErrorOf(reply) : ERROR_INVALID_WINDOW_HANDLE;
    close(fd);
    return error;
}

std::unique_ptr<RemoteSend> RemoteSend::Start(DWORD processId, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              bool abortIfHung, std::shared_ptr<SendReply> reply, DWORD& error) {
    int fd =
        SendRequest(processId, kSend, hwnd, message, wParam, lParam, abortIfHung ? uint32_t{kAbortIfHung} : 0u, error);
    if (fd < 0) return nullptr;
    return std::unique_ptr<RemoteSend>(new RemoteSend(fd, std::move(reply)));
}

RemoteSend::RemoteSend(int socket, std::shared_ptr<SendReply> reply) : m_socket(socket) {
    // The thread holds its own reference to `reply`. No receive timeout is set, since a window
    // procedure may take any time to answer; only a reply, a closed connection or the destructor
    // ends the wait.
    m_reader = std::thread([socket, reply] {
        ChannelReply answer{};
        bool received = ReadExactly(socket, &answer, sizeof answer);
        {
            // All three fields change under one lock, so a waiter that sees `done` under it also
            // sees the matching error and result.
            std::lock_guard<std::mutex> lock(WaitMutex());
            reply->done = true;
            reply->error = received ? ErrorOf(answer) : ERROR_INVALID_WINDOW_HANDLE;
            reply->result = received && reply->error == ERROR_SUCCESS ? static_cast<LRESULT>(answer.result) : 0;
        }
        NotifyWaiters();
    });
}

RemoteSend::~RemoteSend() {
    // The order matters: closing before the join could let the descriptor number be reused while
    // the reader is still receiving on it.
    shutdown(m_socket, SHUT_RDWR);  // wakes the reader when no answer came
    m_reader.join();
    close(m_socket);
}

}  // namespace w95::user
