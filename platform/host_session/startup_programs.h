// Running what Windows runs when the session starts (see startup_entries.h).
#pragma once
#include <functional>

#include "kernel32/machine/machine.h"
#include "host_session/leader_log.h"

namespace w95::session {

// RunOnce programs run one after the other, each value deleted before its program
// starts and each waited for: at most a minute, and no longer once `endRequested`
// says that the session is asked to end (an installer that restarts Windows), then the
// start goes on while it runs. The programs of the other places start without
// waiting. A program that cannot start is told in the log and skipped.
void RunStartupPrograms(const Machine& machine, LeaderLog& log, const std::function<bool()>& endRequested);

}  // namespace w95::session
