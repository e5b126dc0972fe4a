/*
 * Plays the monitor for the tests and starts the children whose registry calls are recorded. After
 * LoadDriver, StartWatcher runs a thread that registers TakeRecord; the record addresses gather in
 * g_inbox, which Delivered copies and WaitForRecords and DeliveredAs build on. UnloadDriver gives
 * the records back before it closes the driver, so their bytes have to be read earlier. Records
 * that no monitor took are read through the registry instead, with the driver held open meanwhile.
 */
#include "watch_machine.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "testing/host_command.h"
#include "testing/suite_machine.h"

namespace vqvaned_test {
namespace {

// The watcher's thread appends to the inbox while the test's thread copies it, so both take this
// lock.
std::mutex g_inboxMutex;
std::vector<ULONG_PTR> g_inbox;
std::atomic<bool> g_watcherQuits{false};

// Runs on the watcher's thread during its alertable sleep. It keeps the address alone and releases
// nothing, so that the test can still read the record's bytes.
void WINAPI TakeRecord(ULONG_PTR record) {
    std::lock_guard<std::mutex> lock(g_inboxMutex);
    g_inbox.push_back(record);
}

// Queued to the watcher's own thread: running it ends the SleepEx there, and the loop then sees
// the flag.
void WINAPI QuitWatching(ULONG_PTR) {
    g_watcherQuits = true;
}

// Lives on the stack of StartWatcher, which waits for `ready` before it returns.
struct WatcherStart {
    HANDLE driver;
    HANDLE ready;
    BOOL registered = FALSE;
};

DWORD WINAPI Watch(LPVOID parameter) {
    auto* start = static_cast<WatcherStart*>(parameter);
    PAPCFUNC routine = TakeRecord;
    DWORD answer = 0, returned = 0;
    // The registration counts when the call succeeds and the driver's answer is not zero.
    BOOL registered = DeviceIoControl(start->driver, IOCTL_VADIDI_SET_CALLBACK, &routine, sizeof routine, &answer,
                                      sizeof answer, &returned, nullptr) &&
                      answer != 0;
    start->registered = registered;
    // The last use of `start`, which may be gone as soon as the event is set. The loop below
    // therefore tests the local `registered`.
    SetEvent(start->ready);
    while (registered && !g_watcherQuits) SleepEx(INFINITE, TRUE);
    return 0;
}

// A handle closed when it goes out of scope, if it was opened.
struct ClosedAtEnd {
    HANDLE handle;
    ~ClosedAtEnd() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};

}  // namespace

void WatchMachine::SetUp() {
    TestMachine::SetUp();
    {
        // The inbox is global and outlives a test, so addresses from the test before would
        // otherwise count as delivered.
        std::lock_guard<std::mutex> lock(g_inboxMutex);
        g_inbox.clear();
    }
    std::string programDir = HostPath("C:\\Program Files") + "/Mendwell";
    std::filesystem::create_directories(programDir);
    std::filesystem::copy_file(BuildDir() + "/suite/VQVANED.VXD", programDir + "/VQVANED.VXD");
}

// Both calls do nothing when the test has already unloaded the driver or stopped the watcher. The
// leftover session is ended while the machine still exists.
void WatchMachine::TearDown() {
    UnloadDriver();
    StopWatcher();
    w95::EndLeftoverSession(Root());
    TestMachine::TearDown();
}

HANDLE WatchMachine::OpenDriver() const {
    return CreateFileA(kDriverDevice, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// Must not be called while the driver is loaded, since the handle held so far would be overwritten
// and stay open.
bool WatchMachine::LoadDriver() {
    m_driver = OpenDriver();
    return m_driver != INVALID_HANDLE_VALUE;
}

void WatchMachine::UnloadDriver() {
    if (m_driver == INVALID_HANDLE_VALUE) return;
    // The records it gave are released first, as the monitor releases each one.
    for (ULONG_PTR record : Delivered()) Release(record);
    CloseHandle(m_driver);
    m_driver = INVALID_HANDLE_VALUE;
}

BOOL WatchMachine::Control(DWORD code, const void* in, DWORD inSize, DWORD* out) const {
    DWORD returned = 0;
    return DeviceIoControl(m_driver, code, const_cast<void*>(in), inSize, out, out ? sizeof *out : 0, &returned,
                           nullptr);
}

bool WatchMachine::StartWatcher() {
    // The flag is global too: left set by an earlier watcher, it would end the new one at once.
    g_watcherQuits = false;
    WatcherStart start{m_driver, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    m_watcher = CreateThread(nullptr, 0, Watch, &start, 0, nullptr);
    // Waits until the thread knows the driver's answer; before that, `registered` has no result to
    // return. A refused thread ends by itself, and its handle is kept for StopWatcher.
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(start.ready);
    return start.registered;
}

void WatchMachine::StopWatcher() {
    if (!m_watcher) return;
    // Setting the flag from this thread would not wake an endless sleep; the queued call does. If
    // the watcher has already ended, the wait below returns at once.
    QueueUserAPC(QuitWatching, m_watcher, 0);
    WaitForSingleObject(m_watcher, INFINITE);
    CloseHandle(m_watcher);
    m_watcher = nullptr;
}

std::vector<ULONG_PTR> WatchMachine::Delivered() {
    std::lock_guard<std::mutex> lock(g_inboxMutex);
    return g_inbox;
}

bool WatchMachine::WaitForRecords(size_t count, int timeoutMs) {
    return w95::WaitFor([count] { return Delivered().size() >= count; }, timeoutMs);
}

// A record is handed over as a bare address, so its length comes from the expected one. With
// `first` 6 and three expected records it reads numbers 6 to 8; if fewer have arrived the result
// is shorter and the comparison fails.
std::vector<Record> WatchMachine::DeliveredAs(const std::vector<Record>& expected, size_t first) {
    std::vector<ULONG_PTR> delivered = Delivered();
    std::vector<Record> records;
    for (size_t i = 0; i < expected.size() && first + i < delivered.size(); ++i) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(delivered[first + i]);
        records.emplace_back(bytes, bytes + expected[i].size());
    }
    return records;
}

// The child has its own memory, so what `body` assigns to captured variables is lost; its values
// come back through a file, one per line. The old file is removed first so that a failed child
// cannot leave an earlier answer to be read.
std::vector<DWORD> WatchMachine::InChild(const std::function<std::vector<DWORD>()>& body) const {
    std::string answer = Root() + "/child-answer";
    std::filesystem::remove(answer);
    int status = RunChild([&] {
        std::vector<DWORD> values = body();
        std::ofstream out(answer);
        for (DWORD value : values) out << value << '\n';
        // A write that fails turns into a failed child instead of a shortened list.
        return out.flush() ? 0 : 1;
    });
    std::vector<DWORD> values;
    if (status != 0) return values;
    std::ifstream in(answer);
    for (DWORD value; in >> value;) values.push_back(value);
    return values;
}

DWORD WatchMachine::ChangeKey(const std::string& name) const {
    std::vector<DWORD> handles = InChild([&] {
        HKEY key = nullptr;
        std::string path = "SOFTWARE\\" + name;
        // The three calls are chained so that a handle is returned only when all three records are
        // due. The size counts the terminator, as ChangeKeyRecords expects.
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
                ERROR_SUCCESS ||
            RegSetValueExA(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                           static_cast<DWORD>(name.size() + 1)) != ERROR_SUCCESS ||
            RegCloseKey(key) != ERROR_SUCCESS)
            return std::vector<DWORD>{};
        return std::vector<DWORD>{static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(key))};
    });
    return handles.size() == 1 ? handles[0] : 0;
}

HANDLE WatchMachine::HoldDriverForReading() const {
    // While the test holds the driver a second open is not needed. Without a channel the driver
    // has not run, and loading it for a read would change the very state being examined.
    return m_driver == INVALID_HANDLE_VALUE && ChannelExists() ? OpenDriver() : INVALID_HANDLE_VALUE;
}

std::vector<Record> WatchMachine::ReplayRecords(const char* key) const {
    // Taken before the first read and kept to the end of the function, so it also covers the reads
    // of ReplaySubKeySizes should that function's own attempt to open the driver be refused.
    const ClosedAtEnd held{HoldDriverForReading()};
    std::vector<Record> records;
    size_t subKeys = ReplaySubKeySizes(key).size();
    for (size_t i = 1; i <= subKeys; ++i) {
        HKEY subKey = nullptr;
        std::string path = std::string(key) + "\\" + std::to_string(i);
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &subKey) != ERROR_SUCCESS) break;
        // Counts the names up from "Log1" and stops at the first one missing. Sorting them by name
        // would put "Log10" before "Log2" and lose the order of the records.
        for (DWORD j = 1;; ++j) {
            std::string name = "Log" + std::to_string(j);
            DWORD size = 0;
            // The first query, without a buffer, asks for the size; the second fills a record of
            // exactly that length.
            if (RegQueryValueExA(subKey, name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) break;
            Record record(size);
            RegQueryValueExA(subKey, name.c_str(), nullptr, nullptr, record.data(), &size);
            records.push_back(record);
        }
        RegCloseKey(subKey);
    }
    return records;
}

std::vector<DWORD> WatchMachine::ReplaySubKeySizes(const char* key) const {
    const ClosedAtEnd held{HoldDriverForReading()};
    std::vector<DWORD> sizes;
    HKEY replay = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &replay) == ERROR_SUCCESS) {
        for (DWORD i = 1;; ++i) {
            HKEY subKey = nullptr;
            if (RegOpenKeyExA(replay, std::to_string(i).c_str(), 0, KEY_READ, &subKey) != ERROR_SUCCESS) break;
            // The number of values stands for the number of records, one value to a record.
            DWORD values = 0;
            RegQueryInfoKeyA(subKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr);
            sizes.push_back(values);
            RegCloseKey(subKey);
        }
        RegCloseKey(replay);
    }
    return sizes;
}

bool WatchMachine::KeyExists(const char* key) const {
    const ClosedAtEnd held{HoldDriverForReading()};
    HKEY opened = nullptr;
    bool exists = RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) == ERROR_SUCCESS;
    if (exists) RegCloseKey(opened);
    return exists;
}

void WatchMachine::Boot() const {
    w95::HostCommandResult boot = w95::RunW95({"boot", Root()});
    // A failed ASSERT_EQ leaves just this helper, so the test goes on, already marked as failed,
    // with the session's journal in the message.
    ASSERT_EQ(boot.exitCode, 0) << boot.out << boot.err << w95::SessionJournal(Root());
}

void WatchMachine::EndSession(const char* command) const {
    w95::HostCommandResult end = w95::RunW95({command, Root()});
    ASSERT_EQ(end.exitCode, 0) << end.out << end.err << w95::SessionJournal(Root());
}

bool WatchMachine::ChannelExists() const {
    struct stat st;
    // Looks at the host's file and makes no registry call, so it needs no hold on the driver and
    // HoldDriverForReading can ask it first.
    return stat((Root() + "/session/registry-watch.sock").c_str(), &st) == 0;
}

}  // namespace vqvaned_test
