// What the session folder (ROOT/session) says about the running session: the leader's
// record and one record per process of the session. Plain text files, each written
// atomically, so that every process of the machine and the host command read them
// without asking the leader. Internal to the personality.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "kernel32/machine/machine.h"
#include "kernel32/process/process_identity.h"

namespace w95::session {

enum class LeaderState { Starting, Running, Ending };
const char* LeaderStateName(LeaderState state);

struct LeaderRecord {
    ProcessIdentity process;
    LeaderState state = LeaderState::Starting;
    unsigned boots = 0;  // 1 after the first start, one more for each restart
};

bool WriteLeaderRecord(const Machine& machine, const LeaderRecord& record);
void RemoveLeaderRecord(const Machine& machine);
// The record of a leader that is alive; a record left by a dead leader does not count.
std::optional<LeaderRecord> RunningLeader(const Machine& machine);

struct SessionProcess {
    ProcessIdentity process;
    std::string windowsPath;  // the program file
    std::string commandLine;
};

bool RegisterSessionProcess(const Machine& machine, const SessionProcess& process);
// Records a program just started while a session runs, so that the end of the session
// ends it too, as Windows ends every program at its end; nothing when no session runs.
void JoinRunningSession(const Machine& machine, pid_t pid, const std::string& windowsPath,
                        const std::string& commandLine);
// The processes of the session that still run, oldest first; records of ended ones are
// removed on the way.
std::vector<SessionProcess> SessionProcesses(const Machine& machine);

}  // namespace w95::session
