// Ending the processes of the session once it ends: a grace period to end on their
// own, then SIGTERM, then SIGKILL.
#pragma once
#include "kernel32/machine/machine.h"
#include "host_session/leader_log.h"

namespace w95::session {

void EndSessionProcesses(const Machine& machine, LeaderLog& log);

}  // namespace w95::session
