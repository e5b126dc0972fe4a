#include "kernel32/process/session_state.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace w95::session {
namespace {

using Fields = std::map<std::string, std::string>;

std::string LeaderRecordPath(const Machine& machine) {
    return machine.SessionDir() + "/leader";
}

std::string ProcessFolder(const Machine& machine) {
    return machine.SessionDir() + "/processes";
}

// A value stays on its line.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return text;
}

bool WriteFields(const std::string& path, const Fields& fields) {
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const auto& [key, value] : fields) out << key << '=' << OneLine(value) << '\n';
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

bool ReadFields(const std::string& path, Fields& fields) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        size_t equals = line.find('=');
        if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return true;
}

uint64_t NumberField(const Fields& fields, const std::string& key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0 : std::strtoull(it->second.c_str(), nullptr, 10);
}

std::string TextField(const Fields& fields, const std::string& key) {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

ProcessIdentity IdentityFields(const Fields& fields) {
    return {static_cast<pid_t>(NumberField(fields, "pid")), NumberField(fields, "start")};
}

void PutIdentity(Fields& fields, const ProcessIdentity& process) {
    fields["pid"] = std::to_string(process.pid);
    fields["start"] = std::to_string(process.startTime);
}

}  // namespace

const char* LeaderStateName(LeaderState state) {
    switch (state) {
    case LeaderState::Starting: return "starting";
    case LeaderState::Running: return "running";
    case LeaderState::Ending: return "ending";
    }
    return "unknown";
}

bool WriteLeaderRecord(const Machine& machine, const LeaderRecord& record) {
    mkdir(machine.SessionDir().c_str(), 0777);
    Fields fields;
    PutIdentity(fields, record.process);
    fields["state"] = LeaderStateName(record.state);
    fields["boots"] = std::to_string(record.boots);
    return WriteFields(LeaderRecordPath(machine), fields);
}

void RemoveLeaderRecord(const Machine& machine) {
    std::remove(LeaderRecordPath(machine).c_str());
}

std::optional<LeaderRecord> RunningLeader(const Machine& machine) {
    Fields fields;
    if (!ReadFields(LeaderRecordPath(machine), fields)) return std::nullopt;
    LeaderRecord record;
    record.process = IdentityFields(fields);
    if (!IsAlive(record.process)) return std::nullopt;
    std::string state = TextField(fields, "state");
    for (LeaderState known : {LeaderState::Starting, LeaderState::Running, LeaderState::Ending})
        if (state == LeaderStateName(known)) record.state = known;
    record.boots = static_cast<unsigned>(NumberField(fields, "boots"));
    return record;
}

bool RegisterSessionProcess(const Machine& machine, const SessionProcess& process) {
    std::string folder = ProcessFolder(machine);
    mkdir(machine.SessionDir().c_str(), 0777);
    mkdir(folder.c_str(), 0777);
    Fields fields;
    PutIdentity(fields, process.process);
    fields["path"] = process.windowsPath;
    fields["command"] = process.commandLine;
    return WriteFields(folder + "/" + std::to_string(process.process.pid), fields);
}

void JoinRunningSession(const Machine& machine, pid_t pid, const std::string& windowsPath,
                        const std::string& commandLine) {
    if (!RunningLeader(machine)) return;
    SessionProcess process;
    if (!IdentifyProcess(pid, process.process)) return;  // already over
    process.windowsPath = windowsPath;
    process.commandLine = commandLine;
    RegisterSessionProcess(machine, process);
}

std::vector<SessionProcess> SessionProcesses(const Machine& machine) {
    std::string folder = ProcessFolder(machine);
    std::vector<SessionProcess> processes;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return processes;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string path = folder + "/" + name;
        Fields fields;
        if (!ReadFields(path, fields)) continue;
        SessionProcess process{IdentityFields(fields), TextField(fields, "path"), TextField(fields, "command")};
        if (IsAlive(process.process))
            processes.push_back(process);
        else
            std::remove(path.c_str());
    }
    closedir(dir);
    std::sort(processes.begin(), processes.end(), [](const SessionProcess& a, const SessionProcess& b) {
        return a.process.startTime != b.process.startTime ? a.process.startTime < b.process.startTime
                                                          : a.process.pid < b.process.pid;
    });
    return processes;
}

}  // namespace w95::session
