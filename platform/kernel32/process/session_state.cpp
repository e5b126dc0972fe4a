/*
 * Keeps the session's state as record files in the machine's session folder: one for the leader
 * and one for each registered process, named by its pid. Readers do not take a record at its word:
 * the stored pid and start time must match a live process, so records left by a crash do not
 * count. JoinRunningSession ties the two kinds together, registering a process only while a leader
 * runs. No lock is taken here.
 */
#include "kernel32/process/session_state.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/record_file.h"

namespace w95::session {
namespace {

std::string LeaderRecordPath(const Machine& machine) {
    return machine.SessionDir() + "/leader";
}

std::string ProcessFolder(const Machine& machine) {
    return machine.SessionDir() + "/processes";
}

bool WriteRecord(const std::string& path, const host::Record& record) {
    int error = 0;
    return host::WriteRecordFile(path, record, error);
}

// A record that cannot be read is no record: the process it named is not seen.
bool ReadRecord(const std::string& path, host::Record& record) {
    int error = 0;
    return host::ReadRecordFile(path, record, error);
}

// A missing or unreadable number becomes 0. Pid 0 never passes IsAlive, so a damaged record counts
// as that of a dead process.
ProcessIdentity IdentityFields(const host::Record& record) {
    return {static_cast<pid_t>(record.Number<uint64_t>("pid").value_or(0)),
            record.Number<uint64_t>("start").value_or(0)};
}

void PutIdentity(host::Record& record, const ProcessIdentity& process) {
    record.Add("pid", std::to_string(process.pid));
    record.Add("start", std::to_string(process.startTime));
}

}  // namespace

// These names are also the stored form: RunningLeader finds the state by comparing against them,
// so a new state must be added to its list too.
const char* LeaderStateName(LeaderState state) {
    switch (state) {
    case LeaderState::Starting: return "starting";
    case LeaderState::Running: return "running";
    case LeaderState::Ending: return "ending";
    }
    return "unknown";
}

bool WriteLeaderRecord(const Machine& machine, const LeaderRecord& record) {
    // The result is not looked at, because the folder usually exists already; if it could not be
    // made, writing the record fails and reports it.
    mkdir(machine.SessionDir().c_str(), 0777);
    host::Record fields;
    PutIdentity(fields, record.process);
    fields.Add("state", LeaderStateName(record.state));
    fields.Add("boots", std::to_string(record.boots));
    return WriteRecord(LeaderRecordPath(machine), fields);
}

void RemoveLeaderRecord(const Machine& machine) {
    std::remove(LeaderRecordPath(machine).c_str());
}

std::optional<LeaderRecord> RunningLeader(const Machine& machine) {
    host::Record fields;
    if (!ReadRecord(LeaderRecordPath(machine), fields)) return std::nullopt;
    LeaderRecord record;
    record.process = IdentityFields(fields);
    if (!IsAlive(record.process)) return std::nullopt;
    std::string state = fields.Text("state");
    // A name that matches none of the three leaves the state at the default of LeaderRecord.
    for (LeaderState known : {LeaderState::Starting, LeaderState::Running, LeaderState::Ending})
        if (state == LeaderStateName(known)) record.state = known;
    record.boots = fields.Number<unsigned>("boots").value_or(0);
    return record;
}

bool RegisterSessionProcess(const Machine& machine, const SessionProcess& process) {
    std::string folder = ProcessFolder(machine);
    // mkdir makes one level at a time, so the session folder has to come before the process folder
    // inside it.
    mkdir(machine.SessionDir().c_str(), 0777);
    mkdir(folder.c_str(), 0777);
    host::Record fields;
    PutIdentity(fields, process.process);
    fields.Add("path", process.windowsPath);
    fields.Add("command", process.commandLine);
    return WriteRecord(folder + "/" + std::to_string(process.process.pid), fields);
}

// CreateProcessA calls this before it starts to wait for the child. A child that has ended by then
// is still a zombie, which IdentifyProcess refuses. A failed registration is not reported, and the
// program runs on.
void JoinRunningSession(const Machine& machine, pid_t pid, const std::string& windowsPath,
                        const std::string& commandLine) {
    if (!RunningLeader(machine)) return;
    SessionProcess process;
    if (!IdentifyProcess(pid, process.process)) return;  // already over
    process.windowsPath = windowsPath;
    process.commandLine = commandLine;
    RegisterSessionProcess(machine, process);
}

// Listing also tidies up: the record of a process that no longer lives is deleted on the way.
std::vector<SessionProcess> SessionProcesses(const Machine& machine) {
    std::string folder = ProcessFolder(machine);
    std::vector<SessionProcess> processes;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return processes;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // Passes over ".", ".." and whatever else is not named by digits alone, so such files are
        // never deleted here.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string path = folder + "/" + name;
        host::Record fields;
        if (!ReadRecord(path, fields)) continue;
        SessionProcess process{IdentityFields(fields), fields.Text("path"), fields.Text("command")};
        if (IsAlive(process.process))
            processes.push_back(process);
        else
            std::remove(path.c_str());
    }
    closedir(dir);
    // Oldest first; the pid settles ties, since processes can start within the same clock tick.
    // Start times 5000, 5000 and 4000 for pids 120, 90 and 300 give the order 300, 90, 120.
    std::sort(processes.begin(), processes.end(), [](const SessionProcess& a, const SessionProcess& b) {
        return a.process.startTime != b.process.startTime ? a.process.startTime < b.process.startTime
                                                          : a.process.pid < b.process.pid;
    });
    return processes;
}

}  // namespace w95::session
