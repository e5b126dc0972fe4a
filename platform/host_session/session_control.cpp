/*
 * Boots, inspects and ends a machine's session from a command that does not stay. A boot forks the
 * leader as a daemon and follows its "KIND TEXT" lines over a socket pair until an ok or error
 * line, the end of the stream or the deadline. Status and end first look up the running leader; an
 * end then sends it one request and translates the reply into a verdict.
 */
#include "host_session/session_control.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "host_session/error_text.h"
#include "kernel32/process/leader_channel.h"
#include "host_session/leader_log.h"
#include "host_session/session_leader.h"

namespace w95::session {
namespace {

// Every step of a boot or an end is bounded on the leader's side; these only guard
// against a leader that hangs for reasons of its own.
constexpr auto kBootReportTimeout = std::chrono::minutes(10);
constexpr int kEndReplyTimeoutMs = 10 * 60 * 1000;

// Starts the leader as a grandchild in a session of its own, so that it outlives the
// command and is nobody's zombie. The child end of the channel goes to the leader.
bool StartLeaderDaemon(const Machine& machine, const LeaderOptions& options, int channel[2], std::string& error) {
    // Text still buffered at the fork would be copied into the leader and written a second time
    // when the leader flushes.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The second fork leaves the leader without the role of process session leader, so it
        // cannot gain a controlling terminal. The process in between exits at once, and its status
        // tells the parent whether that fork worked.
        setsid();
        pid_t leader = fork();
        if (leader == 0) _exit(RunSessionLeader(machine.Root(), channel[1], options));
        _exit(leader < 0 ? 1 : 0);
    }
    // While this process held the leader's end open, FollowBoot would never see the end of the
    // stream if the leader died. It is closed before the fork is checked, so that the failure path
    // closes it too.
    close(channel[1]);
    if (child < 0) {
        error = std::string("cannot start the session leader: ") + std::strerror(errno);
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "cannot start the session leader";
        return false;
    }
    return true;
}

// Reads the leader's boot lines until its verdict.
bool FollowBoot(int fd, std::ostream& out, std::ostream& warnings, std::string& error) {
    auto deadline = std::chrono::steady_clock::now() + kBootReportTimeout;
    std::string pending;
    for (;;) {
        // One read may bring several lines or part of one. After "info a\nok b" the first line is
        // printed and "ok b" stays in `pending` until its newline arrives.
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            size_t blank = line.find(' ');
            // Without a blank the whole line is the kind and the text is empty. A kind other than
            // ok, error or warning is printed as plain information.
            std::string kind = line.substr(0, blank);
            std::string text = blank == std::string::npos ? "" : line.substr(blank + 1);
            if (kind == kBootOk) {
                out << text << "\n";
                return true;
            }
            if (kind == kBootError) {
                error = text;
                return false;
            }
            if (kind == kBootWarning)
                warnings << "warning: " << text << "\n";
            else
                out << text << "\n";
        }
        // Computed anew each round, so a leader that keeps sending lines does not extend the
        // deadline. The check below also keeps a negative value from poll, which would take it as
        // no limit.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            error = "the session leader has not finished the start in time";
            return false;
        }
        pollfd ready{fd, POLLIN, 0};
        int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
        char buffer[512];
        // A failed poll is treated like a failed read and ends the wait.
        ssize_t got = polled > 0 ? recv(fd, buffer, sizeof buffer, 0) : -1;
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            error =
                "the session leader ended before the session started (see the session journal "
                "session/session.log)";
            return false;
        }
        pending.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

SessionStatus ReadSessionStatus(const Machine& machine) {
    SessionStatus status;
    if (auto leader = RunningLeader(machine)) {
        status.running = true;
        status.leader = *leader;
        status.processes = SessionProcesses(machine);
    }
    return status;
}

bool BootSession(const Machine& machine, const LeaderOptions& options, std::ostream& out, std::ostream& warnings,
                 std::string& error) {
    // An early answer for the usual case; the leader checks again under the session lock, which
    // decides between two boots at the same moment.
    if (auto running = RunningLeader(machine)) {
        error = "a session already runs in " + machine.Root() + " (leader pid " + std::to_string(running->process.pid) +
                ")";
        return false;
    }
    int channel[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
        error = std::string("cannot talk to a session leader: ") + std::strerror(errno);
        return false;
    }
    // The leader's end is already closed by StartLeaderDaemon. Closing this end after a timeout
    // does not stop the leader: its later boot lines just fail to send.
    bool started = StartLeaderDaemon(machine, options, channel, error) && FollowBoot(channel[0], out, warnings, error);
    close(channel[0]);
    return started;
}

EndResult EndRunningSession(const Machine& machine, UINT flags) {
    auto leader = RunningLeader(machine);
    if (!leader) return {EndVerdict::Failed, "no session runs in " + machine.Root()};
    std::string reply;
    DWORD error = 0;
    // The `true` asks the leader to hold its reply until the outcome is known.
    if (!SendToLeader(machine, leader->process, FormatEndRequest({flags, true}), &reply, kEndReplyTimeoutMs, error))
        return {EndVerdict::Failed, ErrorText(error)};
    if (reply == kReplyEnded) return {EndVerdict::Ended, ""};
    if (reply == kReplyRestarted) return {EndVerdict::Restarted, ""};
    // The blank is part of the prefix, so what follows it is exactly the leader's refusal text.
    std::string cancelled = std::string(kReplyCancelled) + " ";
    if (reply.rfind(cancelled, 0) == 0) return {EndVerdict::Cancelled, reply.substr(cancelled.size())};
    return {EndVerdict::Failed, "the session leader answered \"" + reply + "\""};
}

}  // namespace w95::session
