// The leader's end of the channel in leader_channel.h: the listening socket and the
// requests that arrive on it.
#pragma once
#include <memory>
#include <string>

namespace w95::session {

// One request line and the connection to answer it on (closed when destroyed).
class PendingRequest {
public:
    PendingRequest(int fd, std::string line) : m_fd(fd), m_line(std::move(line)) {}
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
    const std::string& Line() const { return m_line; }
    void Reply(const std::string& text);

private:
    int m_fd;
    std::string m_line;
};

class LeaderListener {
public:
    LeaderListener() = default;
    ~LeaderListener();
    LeaderListener(const LeaderListener&) = delete;
    LeaderListener& operator=(const LeaderListener&) = delete;

    // Listens at `path`, replacing a socket file that a dead leader left.
    bool Open(const std::string& path, std::string& error);
    // Stops listening and removes the socket file.
    void Close();
    // Whether a request waits to be taken.
    bool HasPending() const;
    // The next request, waiting at most `timeoutMs` (0: only one already waiting).
    std::unique_ptr<PendingRequest> Next(int timeoutMs);

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace w95::session
