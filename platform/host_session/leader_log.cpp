#include "host_session/leader_log.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <iostream>

namespace w95::session {
namespace {

// The boot channel is a socket: a boot command that went away must not kill the
// leader with SIGPIPE.
void WriteAll(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        ssize_t written = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<size_t>(written);
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    return text;
}

}  // namespace

void LeaderLog::Info(const std::string& text) {
    Line(kBootInfo, text);
}

void LeaderLog::Warning(const std::string& text) {
    Line(kBootWarning, text);
}

void LeaderLog::FinishBoot(bool ok, const std::string& text) {
    Line(ok ? kBootOk : kBootError, text);
    CloseBoot();
}

void LeaderLog::CloseBoot() {
    if (m_bootFd >= 0) close(m_bootFd);
    m_bootFd = -1;
}

void LeaderLog::Line(const char* kind, const std::string& given) {
    // A line of the boot pipe stays one line whatever a command line held.
    std::string text = given;
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    std::cout << Timestamp() << " [" << getpid() << "] " << kind << ": " << text << std::endl;
    if (m_bootFd >= 0) WriteAll(m_bootFd, std::string(kind) + " " + text + "\n");
}

}  // namespace w95::session
