// The session leader: the daemon process of a machine that runs what Windows runs at
// start, then waits for requests to end the session, ends it and, on a restart, starts
// it again.
#pragma once
#include <memory>
#include <string>

#include "kernel32/machine/machine.h"
#include "kernel32/process/leader_channel.h"
#include "host_session/leader_listener.h"
#include "host_session/leader_log.h"
#include "kernel32/process/session_state.h"

namespace w95::session {

// What the host command that boots a machine knows of the programs installed in it, for
// the leader to tell at each boot.
struct LeaderOptions {
    // How to restore a registry found damaged; a general hint when empty.
    std::string registryRestoreHint;
};

class SessionLeader {
public:
    SessionLeader(std::shared_ptr<Machine> machine, LeaderLog& log, const LeaderOptions& options)
        : m_machine(std::move(machine)), m_log(log), m_options(options) {}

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
    // Writes the session record in the new state; a failure is told in the journal.
    bool SetState(LeaderState state);
    bool StillOwnsTheSession() const;

    std::shared_ptr<Machine> m_machine;
    LeaderLog& m_log;
    LeaderOptions m_options;
    LeaderListener m_listener;
    LeaderRecord m_record;
};

// Becomes the leader of the machine at `root` in this process: the standard streams go
// to the session journal, the process leaves the caller's folder. Start lines and the
// final verdict go through `bootFd`. Returns the exit code for the process.
int RunSessionLeader(const std::string& root, int bootFd, const LeaderOptions& options);

}  // namespace w95::session
