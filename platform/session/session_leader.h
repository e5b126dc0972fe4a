// The session leader: the daemon process of a machine that runs what Windows runs at
// start, then waits for requests to end the session, ends it and, on a restart, starts
// it again.
#pragma once
#include <memory>
#include <string>

#include "kernel/machine.h"
#include "session/leader_channel.h"
#include "session/leader_listener.h"
#include "session/leader_log.h"
#include "session/session_state.h"

namespace w95::session {

class SessionLeader {
public:
    SessionLeader(std::shared_ptr<Machine> machine, LeaderLog& log) : m_machine(std::move(machine)), m_log(log) {}

    // Takes the session (fails when another leader runs it), boots, tells the boot
    // command and serves until the session ends. Returns the process exit code.
    int Run();

private:
    bool TakeSession(std::string& error);
    void Boot();
    // A hive that cannot be read keeps the Run values from starting: the start says so,
    // and how to restore it.
    void ReportDamagedRegistry();
    void Serve();
    // Ends the session as asked and answers the requester; true when the leader's
    // work is over (not on a restart or a refusal).
    bool EndSessionFor(const EndRequest& end, PendingRequest* requester);
    void AnswerQueuedRequests(const std::string& outcome);
    void SetState(LeaderState state);
    bool StillOwnsTheSession() const;

    std::shared_ptr<Machine> m_machine;
    LeaderLog& m_log;
    LeaderListener m_listener;
    LeaderRecord m_record;
};

// Becomes the leader of the machine at `root` in this process: the standard streams go
// to the session journal, the process leaves the caller's folder. Start lines and the
// final verdict go through `bootFd`. Returns the exit code for the process.
int RunSessionLeader(const std::string& root, int bootFd);

}  // namespace w95::session
