// What the host command does with a machine's session: boot it, read its state and
// end it. A thin client of the leader and of the session folder.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include <win32/types.h>
#include "kernel32/machine/machine.h"
#include "kernel32/process/session_state.h"
#include "host_session/session_leader.h"

namespace w95::session {

struct SessionStatus {
    bool running = false;
    LeaderRecord leader;
    std::vector<SessionProcess> processes;
};

SessionStatus ReadSessionStatus(const Machine& machine);

// Starts the leader of the machine as a daemon and returns once it has run the start
// programs (true) or failed to take the session (false, with `error`). What the leader
// started goes to `out`, what it could not start to `warnings`.
bool BootSession(const Machine& machine, const LeaderOptions& options, std::ostream& out, std::ostream& warnings,
                 std::string& error);

enum class EndVerdict { Ended, Restarted, Cancelled, Failed };

struct EndResult {
    EndVerdict verdict = EndVerdict::Failed;
    std::string detail;  // why it was cancelled or failed
};

// Asks the running session to end with ExitWindowsEx flags and waits for the outcome.
EndResult EndRunningSession(const Machine& machine, UINT flags);

}  // namespace w95::session
