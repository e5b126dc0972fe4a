#include "advapi32/watch/registry_watch_reporter.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "advapi32/watch/registry_event_record.h"
#include "advapi32/watch/registry_replay_log.h"
#include "advapi32/watch/registry_watch_channel.h"

namespace w95 {
namespace {

// How long a report waits for room in its connection (its listener is busy taking
// records) before the record is kept for replay instead.
constexpr suseconds_t kRoomWaitMicroseconds = 200 * 1000;
// Room for a few thousand records in a connection, so that a listener that falls behind
// for a moment does not hold its reporters up.
constexpr int kConnectionBuffer = 1 << 20;

std::atomic<pid_t> g_listenerProcess{0};

bool IsListenerProcess() {
    pid_t listener = g_listenerProcess.load(std::memory_order_relaxed);
    return listener != 0 && listener == getpid();
}

// What the process knows of the channel of the machine it last reported on, and its
// connection to that channel's listener. Never destroyed, as a program may still make
// registry calls while it ends. A forked child shares the connection with its parent,
// which a sequenced-packet socket allows: each record arrives whole.
struct ChannelCache {
    std::mutex mutex;
    std::string root;
    std::string socketPath;
    bool present = false;  // the channel's file has been seen
    int connection = -1;
    // A socket that failed to connect, kept for the next try: a machine whose listener
    // has ended costs one attempt per call, not a new socket.
    int unconnected = -1;
};

ChannelCache& Cache() {
    static auto* cache = new ChannelCache;
    return *cache;
}

void Disconnect(ChannelCache& cache) {
    if (cache.connection >= 0) close(cache.connection);
    cache.connection = -1;
}

// Brings the cache to the machine and looks for the channel until it has been seen.
// The caller holds the cache's mutex.
bool ChannelPresent(ChannelCache& cache, const Machine& machine) {
    if (cache.root != machine.Root()) {
        Disconnect(cache);
        cache.root = machine.Root();
        cache.socketPath = RegistryWatchSocketPath(machine);
        cache.present = false;
    }
    if (!cache.present) cache.present = access(cache.socketPath.c_str(), F_OK) == 0;
    return cache.present;
}

enum class Delivery { Sent, NoChannel, Unheard };

int NewConnectionSocket() {
    int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    timeval wait{0, kRoomWaitMicroseconds};
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &kConnectionBuffer, sizeof kConnectionBuffer);
    return socket;
}

// False when no listener takes connections: `failure` tells whether the channel is gone.
bool Connect(ChannelCache& cache, Delivery& failure) {
    failure = Delivery::Unheard;
    sockaddr_un address;
    socklen_t length = 0;
    if (!SocketAddressOf(cache.socketPath, address, length)) return false;
    if (cache.unconnected < 0) cache.unconnected = NewConnectionSocket();
    if (cache.unconnected < 0) return false;
    int result;
    while ((result = connect(cache.unconnected, reinterpret_cast<const sockaddr*>(&address), length)) != 0 &&
           errno == EINTR) {
    }
    if (result != 0) {
        // Gone, or refused: the socket of a listener that has stopped or ended.
        if (errno == ENOENT) failure = Delivery::NoChannel;
        return false;
    }
    cache.connection = cache.unconnected;
    cache.unconnected = -1;
    return true;
}

// The caller holds the cache's mutex, so that no other thread closes the connection
// while it is used.
Delivery Send(ChannelCache& cache, const std::vector<BYTE>& record, bool waitForRoom) {
    if (record.size() > kLargestChannelRecord) return Delivery::Unheard;
    int flags = MSG_NOSIGNAL | (waitForRoom ? 0 : MSG_DONTWAIT);
    // A connection whose listener has stopped or ended is made again once: a new
    // listener may have started since.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Delivery failure;
        if (cache.connection < 0 && !Connect(cache, failure)) return failure;
        ssize_t sent;
        while ((sent = send(cache.connection, record.data(), record.size(), flags)) < 0 && errno == EINTR) {
        }
        if (sent >= 0) return Delivery::Sent;
        // Otherwise the connection stayed full for too long.
        if (errno != EPIPE && errno != ECONNRESET && errno != ENOTCONN) return Delivery::Unheard;
        Disconnect(cache);
    }
    return Delivery::Unheard;
}

Delivery SendToListener(const Machine& machine, const std::vector<BYTE>& record, bool waitForRoom) {
    ChannelCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!ChannelPresent(cache, machine)) return Delivery::NoChannel;
    Delivery delivery = Send(cache, record, waitForRoom);
    if (delivery == Delivery::NoChannel) cache.present = false;
    return delivery;
}

void KeepForReplay(const Machine& machine, const std::vector<BYTE>& record) {
    // The key this look names stays right under the lock, unless a listener starts and
    // stops again meanwhile.
    const char* replayKey = ReplayKeyForUnheardRecords(machine);
    MachineLock lock(machine, kRegistryWatchLock);
    if (!lock.Held()) return;
    // A listener that started while this report waited for the lock takes the record
    // itself: it may have replayed the keys already.
    if (SendToListener(machine, record, false) == Delivery::Unheard) AppendReplayRecord(replayKey, record);
}

}  // namespace

bool RegistryWatchWanted() {
    if (IsListenerProcess()) return false;
    std::shared_ptr<Machine> machine = Machine::Current();
    if (!machine) return false;
    ChannelCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    return ChannelPresent(cache, *machine);
}

void ReportToRegistryWatch(const RegistryEvent& event) {
    if (IsListenerProcess()) return;
    std::optional<std::vector<BYTE>> record = BuildRegistryEventRecord(event);
    std::shared_ptr<Machine> machine = Machine::Current();
    if (!record || !machine) return;
    if (SendToListener(*machine, *record, true) == Delivery::Unheard) KeepForReplay(*machine, *record);
}

void SetRegistryWatchListenerProcess(pid_t process) {
    g_listenerProcess.store(process, std::memory_order_relaxed);
}

}  // namespace w95
