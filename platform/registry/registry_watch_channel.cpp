/*
 * Keeps a note of the session in which the registry listener last recorded itself, and uses it to
 * choose the replay key for changes that nobody heard. RecordListenerSession writes the running
 * session's name to a file; ReplayKeyForUnheardRecords compares that name with the session running
 * now. The socket helpers give the channel's path and turn it into an address.
 */
#include "registry/registry_watch_channel.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "session/session_state.h"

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
    // The path needs room for its terminating null: where sun_path has 108 bytes, 107 characters
    // still fit.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    length = static_cast<socklen_t>(sizeof address);
    return true;
}

void RecordListenerSession(const Machine& machine) {
    std::string path = SessionFilePath(machine);
    std::optional<std::string> session = RunningSessionName(machine);
    if (!session) {
        // Without a running session an old note would say nothing true, so it is dropped.
        std::remove(path.c_str());
        return;
    }
    // Written aside and renamed, so a reader finds the old note or the new one, not half a line.
    // The process id keeps two writers apart.
    std::string temporary = path + ".tmp" + std::to_string(getpid());
    std::ofstream(temporary, std::ios::trunc) << *session << '\n';
    if (std::rename(temporary.c_str(), path.c_str()) != 0) std::remove(temporary.c_str());
}

const char* ReplayKeyForUnheardRecords(const Machine& machine) {
    std::optional<std::string> session = RunningSessionName(machine);
    // A change while Windows is not running comes before the next session's monitor.
    if (!session) return kReplayStartKey;
    std::string listenerSession;
    std::getline(std::ifstream(SessionFilePath(machine)), listenerSession);
    // A missing file leaves the name empty, which matches no session and so gives the start key.
    return listenerSession == *session ? kReplayShutKey : kReplayStartKey;
}

}  // namespace w95
