/*
 * Carries one request line to the session leader over a Unix-domain stream socket and, if the
 * caller wants it, waits for one line back. FormatEndRequest and ParseEndRequest are the two ends
 * of the same text form and must change together. SendToLeader opens a connection for each
 * request, and ReadReply watches both the socket and the leader's process identity, so that a dead
 * leader does not hold the caller for the whole timeout.
 */
#include "kernel32/process/leader_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <win32/errors.h>
#include <win32/session.h>

namespace w95::session {
namespace {

constexpr const char* kEndVerb = "end";
constexpr const char* kWaitWord = "wait";
// How often a waiting client looks whether the leader still lives.
constexpr int kLivenessPollMs = 200;

// Owns the socket, so that each early return of SendToLeader closes it. Copying is ruled out
// because two owners would close the same descriptor twice.
class Connection {
public:
    explicit Connection(int fd) : m_fd(fd) {}
    ~Connection() {
        if (m_fd >= 0) close(m_fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // could end the process. send may take only part of the text, hence the loop.
        ssize_t written = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// Reads one line while the leader lives and the time lasts.
bool ReadReply(int fd, const ProcessIdentity& leader, int timeoutMs, std::string& reply, DWORD& error) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    reply.clear();
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, kLivenessPollMs);
        if (polled < 0 && errno != EINTR) break;
        if (polled > 0) {
            char buffer[256];
            ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EINTR) continue;
            // 0 means that the peer closed before a whole line came; what did arrive stays in the
            // reply, but the call fails.
            if (got <= 0) break;
            reply.append(buffer, static_cast<size_t>(got));
            size_t end = reply.find('\n');
            if (end != std::string::npos) {
                reply.resize(end);
                return true;
            }
            continue;
        }
        // Reached only when the poll brought no data. The deadline is therefore looked at about
        // every 200 ms: with a timeout of 500 and a silent leader, the call gives up after about
        // 600 ms.
        if (!IsAlive(leader)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            error = ERROR_TIMEOUT;
            return false;
        }
    }
    error = ERROR_BROKEN_PIPE;
    return false;
}

}  // namespace

std::string LeaderSocketPath(const Machine& machine) {
    return machine.SessionDir() + "/leader.sock";
}

std::string FormatEndRequest(const EndRequest& request) {
    std::string line = std::string(kEndVerb) + " " + std::to_string(request.flags);
    if (request.waitForOutcome) line += std::string(" ") + kWaitWord;
    return line + "\n";
}

bool ParseEndRequest(const std::string& line, EndRequest& request) {
    char verb[8] = {};
    char wait[8] = {};
    unsigned flags = 0;
    // The widths of 7 leave room for the terminator in the 8-byte buffers. "end 2 wait" gives
    // three fields and "end 2" gives two; the request is written only after all checks pass.
    int fields = std::sscanf(line.c_str(), "%7s %u %7s", verb, &flags, wait);
    if (fields < 2 || std::strcmp(verb, kEndVerb) != 0) return false;
    if (fields == 3 && std::strcmp(wait, kWaitWord) != 0) return false;
    request.flags = flags;
    request.waitForOutcome = fields == 3;
    return true;
}

bool SendToLeader(const Machine& machine, const ProcessIdentity& leader, const std::string& request, std::string* reply,
                  int replyTimeoutMs, DWORD& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = LeaderSocketPath(machine);
    // The path must fit with its terminator, which the copy below includes.
    if (path.size() >= sizeof address.sun_path) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    Connection connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (connection.Fd() < 0) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return false;
    }
    if (connect(connection.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error = ERROR_NO_SUCH_LOGON_SESSION;
        return false;
    }
    if (!WriteAll(connection.Fd(), request)) {
        error = ERROR_BROKEN_PIPE;
        return false;
    }
    // Without a reply, success means only that the socket took the request, not that the leader
    // acted on it.
    if (!reply) return true;
    // Closes the sending half alone: the leader sees the end of the request while its answer can
    // still come back.
    shutdown(connection.Fd(), SHUT_WR);
    return ReadReply(connection.Fd(), leader, replyTimeoutMs, *reply, error);
}

}  // namespace w95::session
