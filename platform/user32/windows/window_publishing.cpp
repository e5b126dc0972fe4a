/*
 * Turns live windows into records for the machine's window table and merges that table with this
 * process's windows into one ordered list. A new top-level window is first adopted, which marks it
 * published, then restamped, which writes its first record; later changes go through Republish
 * until WithdrawWindow removes it. The manager's mutex guards the live windows, so Republish and
 * RestampTopLevelWindows copy records under it and write them once it is released. Functions
 * ending in Locked expect the caller to hold that mutex, while the others that use it take it
 * themselves and must be called without it.
 */
#include "user32/windows/window_publishing.h"

#include <unistd.h>

#include <algorithm>

#include <win32/kernel.h>
#include "user32/messages/message_channel.h"
#include "kernel32/process/process_identity.h"

namespace w95::user {
namespace {

// Records carry handles as 32-bit numbers, and HandleOf widens them again with zeros. The round
// trip is exact only for handles that fit in 32 bits.
DWORD HandleValue(HWND handle) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(handle));
}

HWND HandleOf(DWORD value) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

unsigned long long OwnStartTime() {
    static pid_t cachedFor = 0;
    static unsigned long long start = 0;
    // The cache is keyed by process id because a forked child inherits the statics: its getpid()
    // differs from cachedFor, so it looks up its own start time instead of reporting its parent's.
    if (cachedFor != getpid()) {
        start = session::CurrentProcessIdentity().startTime;
        cachedFor = getpid();
    }
    return start;
}

bool InCurrentMachine(const Window& window, const std::shared_ptr<Machine>& current) {
    // A window without a machine matches only when the process has none either; if just one side
    // has a machine, they differ.
    if (!window.machine || !current) return !window.machine && !current;
    // Roots are compared rather than pointers, so two Machine objects with the same root count as
    // one machine.
    return window.machine->Root() == current->Root();
}

}  // namespace

// Copies everything it needs, so the record stays usable after the lock is released and the window
// has changed or gone.
WindowRecord RecordOfLocked(const Window& window) {
    WindowRecord record;
    record.handle = HandleValue(window.handle);
    record.processId = static_cast<DWORD>(getpid());
    record.threadId = window.threadId;
    record.processStart = OwnStartTime();
    record.className = window.windowClass->name;
    record.title = window.text;
    record.style = window.style;
    record.exStyle = window.exStyle;
    record.zStamp = window.zStamp;
    for (const auto& [name, value] : window.properties)
        record.properties.emplace_back(name, reinterpret_cast<ULONG_PTR>(value));
    return record;
}

void AdoptIntoMachineLocked(Window& window) {
    window.machine = Machine::Current();
    // Outside a machine the published flag is left alone, and that flag is what Republish and
    // WithdrawWindow check before they touch the table.
    if (!window.machine) return;
    window.published = true;
    StartListening();
}

void Republish(HWND handle) {
    std::shared_ptr<Machine> machine;
    WindowRecord record;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        Window* window = FindWindowLocked(manager, handle);
        // Child windows and windows outside a machine end here, so callers can report a change
        // without checking what kind of window it was.
        if (!window || !window->published) return;
        machine = window->machine;
        record = RecordOfLocked(*window);
    }
    // A record that cannot be written leaves the window as it is here; others see its
    // last record until a later change writes it whole again.
    MachineWindowTable(machine).Publish(record);
}

void WithdrawWindow(const Window& window) {
    // Acts only while the flag is still set, so a caller that clears published must do so after
    // this call.
    if (window.published) MachineWindowTable(window.machine).Withdraw(HandleValue(window.handle));
}

// Works in three steps: collect the handles in z-order under the lock, reserve a run of stamps
// with the lock released, then lock again to assign them and copy the records.
void RestampTopLevelWindows() {
    std::shared_ptr<Machine> machine = Machine::Current();
    WindowManager& manager = Manager();
    std::vector<HWND> order;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        for (HWND handle : manager.desktop->children) {
            Window* window = FindWindowLocked(manager, handle);
            if (window && InCurrentMachine(*window, machine)) order.push_back(handle);
        }
        if (!machine) {
            // Only this process orders its windows: plain numbers will do.
            long long stamp = manager.nextLocalStamp += static_cast<long long>(order.size());
            // Higher stamps are nearer the top. If nextLocalStamp was 10 and there are three
            // windows, it becomes 13 and they receive 13, 12 and 11 from the top down. The lookup
            // needs no null check, as the lock has been held since the handles were collected.
            for (HWND handle : order) FindWindowLocked(manager, handle)->zStamp = stamp--;
            return;
        }
    }
    if (order.empty()) return;
    // Without stamps from the machine the windows keep the order last published.
    std::optional<long long> first = MachineWindowTable(machine).TakeStamps(static_cast<long long>(order.size()));
    if (!first) return;
    // The machine hands out the lowest stamp of the run. With a first stamp of 100 and three
    // windows, top starts at 102 and the windows get 102, 101 and 100.
    long long top = *first + static_cast<long long>(order.size()) - 1;
    std::vector<WindowRecord> records;
    {
        std::lock_guard<std::mutex> lock(manager.mutex);
        for (HWND handle : order) {
            // Taken before the check below, so a skipped window uses up its stamp and the others
            // keep the numbers of their positions.
            long long stamp = top--;
            Window* window = FindWindowLocked(manager, handle);
            // The lock was released while the stamps were fetched, so a window collected earlier
            // may have been destroyed or withdrawn since.
            if (!window || !window->published) continue;
            window->zStamp = stamp;
            records.push_back(RecordOfLocked(*window));
        }
    }
    MachineWindowTable table(machine);
    for (const WindowRecord& record : records) table.Publish(record);  // as in Republish
}

std::vector<TopLevelWindow> TopLevelWindows() {
    std::shared_ptr<Machine> machine = Machine::Current();
    std::vector<TopLevelWindow> windows;
    {
        WindowManager& manager = Manager();
        std::lock_guard<std::mutex> lock(manager.mutex);
        for (HWND handle : manager.desktop->children) {
            Window* window = FindWindowLocked(manager, handle);
            if (window && InCurrentMachine(*window, machine))
                windows.push_back({handle, true, RecordOfLocked(*window)});
        }
    }
    // Outside a machine the list is returned unsorted, in the order of the desktop's children.
    if (!machine) return windows;
    for (WindowRecord& record : MachineWindowTable(machine).LiveRecords()) {
        if (record.processId == static_cast<DWORD>(getpid())) continue;  // known above, and current
        windows.push_back({HandleOf(record.handle), false, std::move(record)});
    }
    // Topmost windows first, then by stamp; this process's own keep their order.
    std::stable_sort(windows.begin(), windows.end(), [](const TopLevelWindow& a, const TopLevelWindow& b) {
        // The topmost style outweighs the stamp: a topmost window stamped 5 comes before an
        // ordinary one stamped 90. Equal stamps compare as neither first, which leaves their order
        // to the stable sort.
        bool aTopmost = (a.record.exStyle & WS_EX_TOPMOST) != 0, bTopmost = (b.record.exStyle & WS_EX_TOPMOST) != 0;
        if (aTopmost != bTopmost) return aTopmost;
        return a.record.zStamp > b.record.zStamp;
    });
    return windows;
}

std::optional<WindowRecord> RemoteWindow(HWND handle) {
    std::shared_ptr<Machine> machine = Machine::Current();
    if (!machine) return std::nullopt;
    std::optional<WindowRecord> record = MachineWindowTable(machine).Find(HandleValue(handle));
    // A record of this process does not count as remote, so a handle that is no longer found
    // locally is not revived by its own record in the table.
    if (!record || record->processId == static_cast<DWORD>(getpid())) return std::nullopt;
    return record;
}

}  // namespace w95::user
