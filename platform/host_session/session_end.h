// Ending the session as Windows does: every top-level window of the machine is asked
// with WM_QUERYENDSESSION (unless EWX_FORCE), then told the verdict with WM_ENDSESSION;
// when the session ends, its processes are ended too.
#pragma once
#include <string>

#include <win32/types.h>
#include "kernel32/machine/machine.h"
#include "host_session/leader_log.h"

namespace w95::session {

struct EndOutcome {
    bool ended = false;
    std::string refusal;  // which window kept the session running
};

EndOutcome EndSession(const Machine& machine, UINT flags, LeaderLog& log);

// The end that `flags` ask for, in words: "log-off", "shutdown", "restart".
std::string DescribeEnd(UINT flags);
bool IsRestart(UINT flags);

}  // namespace w95::session
