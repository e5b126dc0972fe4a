// The listening end of the machine's registry-watch channel (registry_watch_channel.h),
// held by the watch driver: one listener per machine at a time. Internal to the
// personality.
#pragma once
#include <sys/types.h>

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <win32/types.h>
#include "kernel32/machine/machine.h"

namespace w95 {

class RegistryWatchListener {
public:
    using Receiver = std::function<void(std::vector<BYTE> record)>;
    using Unreported = std::function<std::vector<std::vector<BYTE>>()>;

    RegistryWatchListener() = default;
    ~RegistryWatchListener();
    RegistryWatchListener(const RegistryWatchListener&) = delete;
    RegistryWatchListener& operator=(const RegistryWatchListener&) = delete;

    // Takes the current machine's channel and starts receiving: each record goes to
    // `receiver` on the listener's own thread, every process's in the order it sent
    // them. From now on this process reports no registry calls of its own. 0, or
    // ERROR_SHARING_VIOLATION when another process listens, or the error that kept the
    // channel from being made.
    DWORD Open(Receiver receiver);

    // Stops listening: senders keep their records for replay from now on. The records
    // still in the channel go to the receiver first; then `unreported` names the records
    // the receiver's owner has not passed on, which are kept for replay before anything
    // sent later. The process still reports nothing until the listener is destroyed.
    void Close(Unreported unreported);

    // Stops the thread without keeping anything, for a process that ends: what is still
    // in the channel goes with the process.
    void Abandon();
    // Close and Abandon may come from different threads at once; the first one stops.

private:
    void Listen();
    void AcceptWaiting();
    // Hands up to `limit` waiting records of a connection to the receiver; false when
    // the connection has ended.
    bool ReceiveFrom(int connection, size_t limit);
    void KeepUnreported();
    void CloseSockets();
    void Stop(bool keep);

    std::shared_ptr<Machine> m_machine;
    Receiver m_receiver;
    Unreported m_unreported;
    bool m_keep = false;
    int m_listening = -1;
    std::vector<int> m_connections;  // one per reporting process
    int m_wake = -1;                 // an eventfd that ends the thread
    std::vector<BYTE> m_buffer;      // room for the largest record
    pid_t m_process = 0;
    std::mutex m_stopping;
    std::unique_ptr<std::thread> m_thread;
};

}  // namespace w95
