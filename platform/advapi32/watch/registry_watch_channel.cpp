#include "advapi32/watch/registry_watch_channel.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "host/replacement_file.h"
#include "host/whole_file.h"
#include "kernel32/process/session_state.h"

namespace w95 {
namespace {

std::string SessionFilePath(const Machine& machine) {
    return machine.SessionDir() + "/registry-watch.session";
}

// A session is one boot of one leader: a restart begins a new one.
std::optional<std::string> RunningSessionName(const Machine& machine) {
    auto leader = session::RunningLeader(machine);
    if (!leader) return std::nullopt;
    std::ostringstream name;
    name << leader->process.pid << ' ' << leader->process.startTime << ' ' << leader->boots;
    return name.str();
}

}  // namespace

std::string RegistryWatchSocketPath(const Machine& machine) {
    return machine.SessionDir() + "/registry-watch.sock";
}

bool SocketAddressOf(const std::string& path, sockaddr_un& address, socklen_t& length) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(sizeof address);
    return true;
}

bool RecordListenerSession(const Machine& machine, int& error) {
    std::string path = SessionFilePath(machine);
    std::optional<std::string> session = RunningSessionName(machine);
    if (session) return host::ReplaceWholeFile(path, *session + "\n", error);
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = errno;
    return false;
}

const char* ReplayKeyForUnheardRecords(const Machine& machine) {
    std::optional<std::string> session = RunningSessionName(machine);
    // A change while Windows is not running comes before the next session's monitor.
    if (!session) return kReplayStartKey;
    // No note, or one that cannot be read, is no listener in this session.
    std::string note;
    int error = 0;
    bool noted = host::ReadWholeFile(SessionFilePath(machine), note, error);
    return noted && note.substr(0, note.find('\n')) == *session ? kReplayShutKey : kReplayStartKey;
}

}  // namespace w95
