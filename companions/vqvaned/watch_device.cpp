/*
 * Moves registry event records from the channel's listener to a routine on the monitor's thread.
 * Receive appends each record to m_held; once a routine is registered and reporting is enabled,
 * DeliverHeld moves records from the front into m_delivered and queues their addresses, and
 * ReleaseEvent frees them. m_mutex guards both containers, the registration and the flags, since
 * records arrive on the listener's thread while control calls run on their callers'. A stop is
 * final: nothing is queued after it, and what is still held leaves through TakeHeld.
 */
#include "watch_device.h"

#include <cstring>

#include "vqvaned.h"

namespace {

// Records queued but never released outlive the driver: a queued call may still read
// one after the driver is unloaded.
std::vector<std::vector<BYTE>>& UnreleasedAfterUnload() {
    // Allocated once and never deleted, so no static destructor frees these blocks while the
    // process is ending.
    static auto* records = new std::vector<std::vector<BYTE>>;
    return *records;
}

template <class T>
bool ReadInput(const DIOCPARAMETERS& parameters, T& value) {
    // A larger buffer is accepted and only its first bytes are read; the copy also spares the
    // caller any alignment.
    if (!parameters.lpvInBuffer || parameters.cbInBuffer < sizeof value) return false;
    std::memcpy(&value, parameters.lpvInBuffer, sizeof value);
    return true;
}

void WriteOutput(const DIOCPARAMETERS& parameters, DWORD value) {
    // A missing or too small output buffer is skipped without an error, and the byte count is then
    // left untouched.
    if (!parameters.lpvOutBuffer || parameters.cbOutBuffer < sizeof value) return;
    std::memcpy(parameters.lpvOutBuffer, &value, sizeof value);
    *parameters.lpcbBytesReturned = sizeof value;
}

}  // namespace

WatchDevice::~WatchDevice() {
    // Stop locks m_mutex itself and the mutex is not recursive, so it must run before the lock
    // below.
    Stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_thread) CloseHandle(m_thread);
    // Moving a vector keeps its heap block, so the addresses already queued stay valid.
    for (auto& [address, record] : m_delivered) UnreleasedAfterUnload().push_back(std::move(record));
}

DWORD WatchDevice::Start() {
    return m_listener.Open([this](std::vector<BYTE> record) { Receive(std::move(record)); });
}

DWORD WatchDevice::Control(const DIOCPARAMETERS& parameters) {
    switch (parameters.dwIoControlCode) {
    case IOCTL_VADIDI_SET_CALLBACK: return SetCallback(parameters);
    case IOCTL_VADIDI_RELEASE_EVENT: return ReleaseEvent(parameters);
    case IOCTL_VADIDI_STOP: Stop(); return ERROR_SUCCESS;
    case IOCTL_VADIDI_ENABLE: return Enable(parameters);
    default: return ERROR_NOT_SUPPORTED;
    }
}

void WatchDevice::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The flag is set under the lock, but Close runs outside it: TakeHeld, and a Receive still
        // running on the listener's thread, need the same mutex.
        if (m_stopped) return;
        m_stopped = true;
    }
    m_listener.Close([this] { return TakeHeld(); });
}

void WatchDevice::Abandon() {
    m_listener.Abandon();
}

DWORD WatchDevice::SetCallback(const DIOCPARAMETERS& parameters) {
    PAPCFUNC routine = nullptr;
    if (!ReadInput(parameters, routine) || !routine) return ERROR_INVALID_PARAMETER;
    // The pseudo-handle of the calling thread means whichever thread uses it; the
    // listener's thread needs a real one.
    HANDLE thread = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0, FALSE,
                         DUPLICATE_SAME_ACCESS))
        return GetLastError();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped) {
        CloseHandle(thread);
        return ERROR_INVALID_FUNCTION;
    }
    if (m_thread) CloseHandle(m_thread);
    m_routine = routine;
    m_thread = thread;
    WriteOutput(parameters, 1);
    DeliverHeld();
    return ERROR_SUCCESS;
}

DWORD WatchDevice::ReleaseEvent(const DIOCPARAMETERS& parameters) {
    ULONG_PTR address = 0;
    if (!ReadInput(parameters, address)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    // erase frees the block and returns how many it removed, so releasing the same address twice
    // succeeds once and then fails.
    return m_delivered.erase(reinterpret_cast<const BYTE*>(address)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

DWORD WatchDevice::Enable(const DIOCPARAMETERS& parameters) {
    DWORD enable = 0;
    if (!ReadInput(parameters, enable)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteOutput(parameters, m_enabled ? 1 : 0);
    m_enabled = enable != 0;
    DeliverHeld();
    return ERROR_SUCCESS;
}

void WatchDevice::Receive(std::vector<BYTE> record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Even a record that could go out at once joins the back of the queue, so it cannot overtake
    // older ones.
    m_held.push_back(std::move(record));
    DeliverHeld();
}

void WatchDevice::DeliverHeld() {
    if (!m_routine || !m_enabled || m_stopped) return;
    while (!m_held.empty()) {
        // Entered before it is queued: the routine may release it at once. The block
        // moves with the vector, so its address stays.
        std::vector<BYTE>& record = m_delivered[m_held.front().data()];
        // The emptied front element keeps its place in the deque, so a record that cannot be
        // queued goes back to the same position and the order holds.
        record = std::move(m_held.front());
        if (!QueueUserAPC(m_routine, m_thread, reinterpret_cast<ULONG_PTR>(record.data()))) {
            // The thread has ended: the records wait for a new registration or the stop.
            m_held.front() = std::move(record);
            m_delivered.erase(m_held.front().data());
            return;
        }
        m_held.pop_front();
    }
}

std::vector<std::vector<BYTE>> WatchDevice::TakeHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::vector<BYTE>> held(std::make_move_iterator(m_held.begin()), std::make_move_iterator(m_held.end()));
    m_held.clear();
    return held;
}
