/*
 * Accepts connections on a Unix socket and turns each into one request line with the connection to
 * answer it on. Open must succeed before Next can yield anything; `m_fd` is -1 whenever nothing is
 * listening. The caller owns what Next returns, may Reply on it, and closes the connection by
 * destroying it.
 */
#include "host_session/leader_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace w95::session {
namespace {

// A client writes its line at once; one that does not is not waited for longer.
constexpr int kRequestReadTimeoutMs = 1000;
constexpr size_t kMaxRequestLength = 256;

// A stream may deliver a line in pieces, so chunks are gathered until a newline; whatever follows
// it is dropped. The timeout applies to each wait, not to the whole line.
bool ReadLine(int fd, std::string& line) {
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, kRequestReadTimeoutMs);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        char buffer[128];
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR) continue;
        // A peer that closes without a newline still makes a request of what it sent.
        if (got <= 0) return !line.empty();
        line.append(buffer, static_cast<size_t>(got));
        size_t end = line.find('\n');
        if (end != std::string::npos) {
            line.resize(end);
            return true;
        }
        // Tested only after a chunk without a newline: 256 bytes may still go on, 257 end the
        // request.
        if (line.size() > kMaxRequestLength) return false;
    }
}

}  // namespace

PendingRequest::~PendingRequest() {
    close(m_fd);
}

// send may take only part of the line, hence the loop. With MSG_NOSIGNAL a client that has gone
// gives an error instead of SIGPIPE, and the reply is dropped.
void PendingRequest::Reply(const std::string& text) {
    std::string line = text + "\n";
    for (size_t done = 0; done < line.size();) {
        ssize_t written = send(m_fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

LeaderListener::~LeaderListener() {
    Close();
}

void LeaderListener::Close() {
    // A second Close, such as the destructor's, must not unlink the path again: another leader may
    // have bound it by then.
    if (m_fd < 0) return;
    close(m_fd);
    m_fd = -1;
    unlink(m_path.c_str());
}

bool LeaderListener::Open(const std::string& path, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        error = "the session folder's path is too long for a socket: " + path;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return false;
    }
    // bind fails on a path that exists, so the caller must first make sure that no live leader
    // listens there.
    unlink(path.c_str());
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_fd, 16) != 0) {
        error = "cannot listen at " + path + ": " + std::strerror(errno);
        close(m_fd);
        m_fd = -1;
        return false;
    }
    m_path = path;
    return true;
}

bool LeaderListener::HasPending() const {
    pollfd ready{m_fd, POLLIN, 0};
    return m_fd >= 0 && poll(&ready, 1, 0) > 0;
}

// Null means no usable request: the time ran out, a signal interrupted the wait, or the client
// sent no proper line.
std::unique_ptr<PendingRequest> LeaderListener::Next(int timeoutMs) {
    if (m_fd < 0) return nullptr;
    pollfd ready{m_fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return nullptr;
    int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return nullptr;
    std::string line;
    if (!ReadLine(client, line)) {
        close(client);
        return nullptr;
    }
    return std::make_unique<PendingRequest>(client, line);
}

}  // namespace w95::session
