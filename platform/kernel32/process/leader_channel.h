// How processes of the machine and the host command reach the session leader: a
// Unix-domain socket in the session folder that takes one request line per connection
// and, when asked to, answers with one line. Internal to the personality.
#pragma once
#include <string>

#include <win32/types.h>
#include "kernel32/machine/machine.h"
#include "kernel32/process/process_identity.h"

namespace w95::session {

std::string LeaderSocketPath(const Machine& machine);

// The requests the leader takes.
struct EndRequest {
    UINT flags = 0;               // EWX_*
    bool waitForOutcome = false;  // answer once the session has ended, restarted or not
};
std::string FormatEndRequest(const EndRequest& request);
bool ParseEndRequest(const std::string& line, EndRequest& request);

// Its answers to an end request that waits.
inline constexpr const char* kReplyEnded = "ended";
inline constexpr const char* kReplyRestarted = "restarted";
inline constexpr const char* kReplyCancelled = "cancelled";  // followed by a blank and the reason

// Hands `request` to the running leader `leader`. With `reply`, waits for the answer
// for as long as the leader lives (at most `replyTimeoutMs`). On failure returns
// false with a Windows error code: ERROR_NO_SUCH_LOGON_SESSION when no leader listens,
// ERROR_TIMEOUT, ERROR_BROKEN_PIPE when the leader ended without answering.
bool SendToLeader(const Machine& machine, const ProcessIdentity& leader, const std::string& request, std::string* reply,
                  int replyTimeoutMs, DWORD& error);

}  // namespace w95::session
