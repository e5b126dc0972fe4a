/*
 * Runs the daemon that owns a machine's session from boot to end. RunSessionLeader prepares the
 * process, then Run takes the session, boots it and serves requests until an end that is not a
 * restart, or until the session record no longer names this process. Socket requests and stop
 * signals both lead to EndSessionFor. The record on disk follows each change of state, and other
 * processes find the leader through it.
 */
#include "host_session/session_leader.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <win32/kernel.h>
#include <win32/session.h>
#include "kernel32/process/leader_channel.h"
#include "host_session/process_termination.h"
#include "host_session/registry_health.h"
#include "host_session/session_end.h"
#include "host_session/startup_programs.h"

namespace w95::session {
namespace {

// How often an idle leader looks whether the session record still names it.
constexpr int kIdleCheckMs = 1000;

// The handler only sets this flag, as little else is allowed in a signal handler; Serve and the
// startup run look at it.
volatile sig_atomic_t g_terminateRequested = 0;

void OnTerminate(int) {
    g_terminateRequested = 1;
}

void RedirectStandardStreams(const Machine& machine) {
    int input = open("/dev/null", O_RDONLY);
    int journal = open((machine.SessionDir() + "/session.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (input >= 0) dup2(input, STDIN_FILENO);
    if (journal >= 0) {
        dup2(journal, STDOUT_FILENO);
        dup2(journal, STDERR_FILENO);
    }
    // Only descriptors above the standard three are closed: if one of those was closed at the
    // start, open may have returned its number, and closing it would undo the redirection. A
    // failed open (-1) is skipped as well.
    for (int fd : {input, journal})
        if (fd > STDERR_FILENO) close(fd);
}

}  // namespace

int SessionLeader::Run() {
    // Installed before the session is taken, so that a stop signal during the boot is remembered
    // and handled in Serve instead of killing the leader halfway.
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::string error;
    if (!TakeSession(error)) {
        m_log.FinishBoot(false, error);
        return 1;
    }
    Boot();
    m_log.FinishBoot(true, "session started (leader pid " + std::to_string(m_record.process.pid) + ")");
    Serve();
    return 0;
}

bool SessionLeader::TakeSession(std::string& error) {
    // The lock is held until the return and covers the check, the socket and the record, so two
    // leaders cannot both find the session free. The check must precede Open, which removes
    // whatever socket file is at the path.
    MachineLock lock(*m_machine, "session");
    if (auto running = RunningLeader(*m_machine)) {
        error = "a session already runs in " + m_machine->Root() + " (leader pid " +
                std::to_string(running->process.pid) + ")";
        return false;
    }
    if (!m_listener.Open(LeaderSocketPath(*m_machine), error)) return false;
    m_record.process = CurrentProcessIdentity();
    m_record.boots = 0;
    // Without a record nobody could find this leader, so a failure here gives the session up.
    // Later state changes only warn.
    if (!SetState(LeaderState::Starting)) {
        error = "cannot write the session record in " + m_machine->SessionDir();
        return false;
    }
    return true;
}

void SessionLeader::Boot() {
    // Counts the boots of this leader: 1 for the first, 2 after one restart, which calls Boot
    // again in the same process.
    ++m_record.boots;
    SetState(LeaderState::Starting);
    m_log.Info("boot " + std::to_string(m_record.boots) + " of " + m_machine->Root());
    ReportDamagedRegistry();
    // The callback reports a waiting request or a stop signal. HasPending only looks, so the
    // request is still there for Serve to take.
    RunStartupPrograms(*m_machine, m_log, [this] { return m_listener.HasPending() || g_terminateRequested; });
    SetState(LeaderState::Running);
}

void SessionLeader::ReportDamagedRegistry() {
    std::vector<DamagedHive> damaged = DamagedHives(*m_machine);
    for (const DamagedHive& hive : damaged)
        m_log.Warning("the registry is damaged: " + hive.file + " cannot be read, so Windows starts without " +
                      hive.root + (hive.root == "HKEY_LOCAL_MACHINE" ? " and none of its Run values starts" : ""));
    if (damaged.empty()) return;
    m_log.Warning(m_options.registryRestoreHint.empty() ? "put a backup of the damaged file in its place"
                                                        : m_options.registryRestoreHint);
}

void SessionLeader::Serve() {
    for (;;) {
        if (g_terminateRequested) {
            // Stopping the leader ends the session as a forced shutdown would.
            g_terminateRequested = 0;
            m_log.Info("the leader was told to stop");
            // With EWX_FORCE no window can refuse, and without EWX_REBOOT no new boot follows, so
            // this ends the leader.
            if (EndSessionFor({EWX_SHUTDOWN | EWX_FORCE, false}, nullptr)) return;
        }
        auto request = m_listener.Next(kIdleCheckMs);
        if (!request) {
            // Next also returns null after an interrupted wait or a client without a proper line,
            // so the record is checked then too, and about once a second when idle.
            if (StillOwnsTheSession()) continue;
            m_log.Info("the machine's session record is gone: ending the session's programs");
            EndSessionProcesses(*m_machine, m_log);
            return;
        }
        EndRequest end;
        if (!ParseEndRequest(request->Line(), end)) {
            m_log.Warning("unknown request \"" + request->Line() + "\"");
            continue;
        }
        if (EndSessionFor(end, request.get())) return;
    }
}

// Returns true when the leader must leave, and false when the session goes on, after a refusal or
// a restart. `requester` is null for an end caused by a signal.
bool SessionLeader::EndSessionFor(const EndRequest& end, PendingRequest* requester) {
    auto answer = [&](const std::string& outcome) {
        if (requester && end.waitForOutcome) requester->Reply(outcome);
    };
    std::string what = DescribeEnd(end.flags);
    m_log.Info(what + " asked (flags " + std::to_string(end.flags) + ")");
    SetState(LeaderState::Ending);
    EndOutcome outcome = EndSession(*m_machine, end.flags, m_log);
    if (!outcome.ended) {
        m_log.Info(what + " cancelled: " + outcome.refusal);
        SetState(LeaderState::Running);
        answer(std::string(kReplyCancelled) + " " + outcome.refusal);
        return false;
    }
    if (IsRestart(end.flags)) {
        Boot();
        // Sent after the new boot, so a client that reads this reply finds the start programs
        // already dealt with.
        AnswerQueuedRequests(kReplyRestarted);
        answer(kReplyRestarted);
        return false;
    }
    m_log.Info("session ended (" + what + ")");
    // Queued requests must be answered while the listener is open, as Next returns nothing after
    // Close.
    AnswerQueuedRequests(kReplyEnded);
    // The socket goes before the record, so that a new leader never loses its own.
    m_listener.Close();
    RemoveLeaderRecord(*m_machine);
    // Answered last, so that a client told of the end can boot a new session at once without
    // meeting the old record.
    answer(kReplyEnded);
    return true;
}

// Requests that arrived while the session was ending share that end's outcome.
void SessionLeader::AnswerQueuedRequests(const std::string& outcome) {
    // A wait of 0 takes only what is already queued. The flags of these requests are not acted on:
    // a shutdown queued during a restart is answered as restarted.
    while (auto queued = m_listener.Next(0)) {
        EndRequest end;
        if (ParseEndRequest(queued->Line(), end) && end.waitForOutcome) queued->Reply(outcome);
    }
}

bool SessionLeader::SetState(LeaderState state) {
    m_record.state = state;
    if (WriteLeaderRecord(*m_machine, m_record)) return true;
    m_log.Warning(std::string("cannot write the session record (") + LeaderStateName(state) + ")");
    return false;
}

bool SessionLeader::StillOwnsTheSession() const {
    auto running = RunningLeader(*m_machine);
    return running && running->process.pid == m_record.process.pid;
}

int RunSessionLeader(const std::string& root, int bootFd, const LeaderOptions& options) {
    LeaderLog log(bootFd);
    char absolute[PATH_MAX];
    // Made absolute because the chdir below would change what a relative root means.
    std::string machineRoot = realpath(root.c_str(), absolute) ? absolute : root;
    setenv("W95_MACHINE", machineRoot.c_str(), 1);
    std::string error;
    auto machine = Machine::Open(machineRoot, &error);
    if (!machine) {
        log.FinishBoot(false, error);
        return 1;
    }
    // Done only once the machine is open, since the journal lies in its session folder; an earlier
    // failure still reaches the boot command through `log`.
    RedirectStandardStreams(*machine);
    // Programs are found from the Windows directory, as the shell finds them.
    ResolvedPath windows;
    DWORD resolveError = 0;
    // The host directory and the Windows one are set as a pair; if the folder is missing or cannot
    // be entered, both stay as they were.
    if (machine->Resolve(machine->WindowsDir(), windows, resolveError) && windows.exists &&
        chdir(windows.hostPath.c_str()) == 0)
        SetCurrentDirectoryA(machine->WindowsDir().c_str());
    SessionLeader leader(machine, log, options);
    return leader.Run();
}

}  // namespace w95::session
