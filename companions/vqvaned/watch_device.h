// The driver's state in the process that loaded it: the records it holds, the thread
// they go to, and the listening end of the machine's channel.
#pragma once
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <win32/kernel.h>
#include <win32/vxd.h>
#include "advapi32/watch/registry_watch_listener.h"

class WatchDevice {
public:
    WatchDevice() = default;
    ~WatchDevice();
    WatchDevice(const WatchDevice&) = delete;
    WatchDevice& operator=(const WatchDevice&) = delete;

    // Starts listening; 0 or the error that refuses the load.
    DWORD Start();
    // One DeviceIoControl call: 0 or its error.
    DWORD Control(const DIOCPARAMETERS& parameters);
    // As IOCTL_VADIDI_STOP.
    void Stop();
    // For a process that ends: stops listening, keeping nothing.
    void Abandon();

private:
    DWORD SetCallback(const DIOCPARAMETERS& parameters);
    DWORD ReleaseEvent(const DIOCPARAMETERS& parameters);
    DWORD Enable(const DIOCPARAMETERS& parameters);
    // On the listener's thread.
    void Receive(std::vector<BYTE> record);
    // Queues what is held to the registered thread, when reporting. Under m_mutex.
    void DeliverHeld();
    std::vector<std::vector<BYTE>> TakeHeld();

    std::mutex m_mutex;
    std::deque<std::vector<BYTE>> m_held;                            // not queued yet, in order
    std::unordered_map<const BYTE*, std::vector<BYTE>> m_delivered;  // queued, not released
    PAPCFUNC m_routine = nullptr;
    HANDLE m_thread = nullptr;
    bool m_enabled = true;
    bool m_stopped = false;
    w95::RegistryWatchListener m_listener;
};
