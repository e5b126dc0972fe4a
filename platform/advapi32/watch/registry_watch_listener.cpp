#include "advapi32/watch/registry_watch_listener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <win32/errors.h>
#include "kernel32/errors/host_errors.h"
#include "advapi32/watch/registry_replay_log.h"
#include "advapi32/watch/registry_watch_channel.h"
#include "advapi32/watch/registry_watch_reporter.h"

namespace w95 {
namespace {

// Records taken from one connection in one go, so that a busy reporter does not keep
// the others or the stop waiting.
constexpr size_t kRecordsPerWake = 64;

// True when a live listener holds the channel (a socket left by an ended one refuses).
bool SomeoneListens(const sockaddr_un& address, socklen_t length) {
    int probe = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    bool listening = connect(probe, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    close(probe);
    return listening;
}

}  // namespace

RegistryWatchListener::~RegistryWatchListener() {
    if (m_process != getpid()) {
        // A forked child has the memory of its parent's thread, not the thread.
        m_thread.release();
        return;
    }
    Abandon();
    SetRegistryWatchListenerProcess(0);
}

DWORD RegistryWatchListener::Open(Receiver receiver) {
    if (m_thread) return ERROR_ALREADY_EXISTS;
    m_machine = Machine::Current();
    if (!m_machine) return ERROR_PATH_NOT_FOUND;
    // The socket is made under a name of its own and renamed over the channel's, so that
    // reporters never find the channel missing.
    std::string path = RegistryWatchSocketPath(*m_machine);
    std::string temporary = path + "." + std::to_string(getpid());
    sockaddr_un address, temporaryAddress;
    socklen_t length = 0, temporaryLength = 0;
    if (!SocketAddressOf(path, address, length) || !SocketAddressOf(temporary, temporaryAddress, temporaryLength))
        return ERROR_FILENAME_EXCED_RANGE;

    MachineLock lock(*m_machine, kRegistryWatchLock);
    if (!lock.Held()) return ERROR_ACCESS_DENIED;
    if (SomeoneListens(address, length)) return ERROR_SHARING_VIOLATION;
    int listening = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    int wake = eventfd(0, EFD_CLOEXEC);
    unlink(temporary.c_str());
    if (listening < 0 || wake < 0 ||
        bind(listening, reinterpret_cast<sockaddr*>(&temporaryAddress), temporaryLength) != 0 ||
        listen(listening, SOMAXCONN) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        DWORD error = ErrorFromErrno(errno);
        unlink(temporary.c_str());
        if (listening >= 0) close(listening);
        if (wake >= 0) close(wake);
        return error;
    }
    // Without the note, records no listener takes would be kept as the session's start.
    int noted = 0;
    if (!RecordListenerSession(*m_machine, noted)) {
        close(listening);
        close(wake);
        return ErrorFromErrno(noted);
    }
    m_process = getpid();
    SetRegistryWatchListenerProcess(m_process);
    m_listening = listening;
    m_wake = wake;
    m_buffer.resize(kLargestChannelRecord);
    m_receiver = std::move(receiver);
    m_thread = std::make_unique<std::thread>(&RegistryWatchListener::Listen, this);
    return ERROR_SUCCESS;
}

void RegistryWatchListener::Close(Unreported unreported) {
    std::lock_guard<std::mutex> lock(m_stopping);
    m_unreported = std::move(unreported);
    Stop(true);
}

void RegistryWatchListener::Abandon() {
    std::lock_guard<std::mutex> lock(m_stopping);
    Stop(false);
}

// The caller holds m_stopping.
void RegistryWatchListener::Stop(bool keep) {
    if (!m_thread || m_process != getpid()) return;
    m_keep = keep;
    uint64_t one = 1;
    while (write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
    m_thread->join();
    m_thread.reset();
    close(m_wake);
    m_wake = -1;
}

void RegistryWatchListener::Listen() {
    std::vector<pollfd> waits;
    for (;;) {
        waits.assign({{m_wake, POLLIN, 0}, {m_listening, POLLIN, 0}});
        for (int connection : m_connections) waits.push_back({connection, POLLIN, 0});
        if (poll(waits.data(), waits.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents) break;
        if (waits[1].revents) AcceptWaiting();
        for (size_t i = 2; i < waits.size(); ++i) {
            if (!waits[i].revents || ReceiveFrom(waits[i].fd, kRecordsPerWake)) continue;
            close(waits[i].fd);
            std::erase(m_connections, waits[i].fd);
        }
    }
    if (m_keep) KeepUnreported();
    CloseSockets();
}

void RegistryWatchListener::AcceptWaiting() {
    for (;;) {
        int connection = accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            m_connections.push_back(connection);
        } else if (errno != EINTR && errno != ECONNABORTED) {
            return;
        }
    }
}

bool RegistryWatchListener::ReceiveFrom(int connection, size_t limit) {
    for (size_t taken = 0; taken < limit;) {
        iovec part{m_buffer.data(), m_buffer.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        ssize_t size = recvmsg(connection, &message, MSG_DONTWAIT);
        if (size < 0 && errno == EINTR) continue;
        if (size < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        // The reporter has gone (an empty packet, which no reporter sends, counts as
        // going).
        if (size == 0) return false;
        ++taken;
        // A packet larger than any record is no record.
        if (message.msg_flags & MSG_TRUNC) continue;
        m_receiver(std::vector<BYTE>(m_buffer.begin(), m_buffer.begin() + size));
    }
    return true;
}

void RegistryWatchListener::KeepUnreported() {
    MachineLock lock(*m_machine, kRegistryWatchLock);
    // From here new reporters are refused and connected ones can send no more: they keep
    // their records themselves, under this lock, so after the ones kept here. Those
    // that connected before are still taken.
    shutdown(m_listening, SHUT_RD);
    AcceptWaiting();
    for (int connection : m_connections) shutdown(connection, SHUT_RD);
    for (int connection : m_connections) ReceiveFrom(connection, SIZE_MAX);
    std::vector<std::vector<BYTE>> records = m_unreported ? m_unreported() : std::vector<std::vector<BYTE>>{};
    const char* replayKey = ReplayKeyForUnheardRecords(*m_machine);
    for (const auto& record : records) AppendReplayRecord(replayKey, record);
}

void RegistryWatchListener::CloseSockets() {
    for (int connection : m_connections) close(connection);
    m_connections.clear();
    close(m_listening);
    m_listening = -1;
}

}  // namespace w95
