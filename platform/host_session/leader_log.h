// What the session leader tells: each line goes to the session journal
// (ROOT/session/session.log, the leader's standard output) and, while `w95 boot` waits
// for the start programs, to that command as well.
#pragma once
#include <string>

namespace w95::session {

class LeaderLog {
public:
    // Lines to the waiting boot command go through the socket `bootFd` until CloseBoot().
    explicit LeaderLog(int bootFd = -1) : m_bootFd(bootFd) {}
    ~LeaderLog() { CloseBoot(); }
    LeaderLog(const LeaderLog&) = delete;
    LeaderLog& operator=(const LeaderLog&) = delete;

    void Info(const std::string& text);
    void Warning(const std::string& text);
    // The last word to the boot command: "ok" or an error, then the pipe closes.
    void FinishBoot(bool ok, const std::string& text);
    void CloseBoot();

private:
    void Line(const char* kind, const std::string& text);
    int m_bootFd;
};

// The protocol of the boot pipe: one "KIND TEXT" line each.
inline constexpr const char* kBootInfo = "info";
inline constexpr const char* kBootWarning = "warning";
inline constexpr const char* kBootOk = "ok";
inline constexpr const char* kBootError = "error";

}  // namespace w95::session
