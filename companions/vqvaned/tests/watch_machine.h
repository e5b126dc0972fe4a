// A test machine with the driver in the suite's program directory. The test acts as the
// monitor (it loads the driver and registers a thread that collects the records) and
// starts children as the programs whose registry calls the driver reports.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <win32/registry_watch.h>

#include "VqvanedControl.h"
#include <win32/win32.h>
#include "expected_record.h"
#include "testing/test_machine.h"
#include "testing/wait_for.h"

namespace vqvaned_test {

class WatchMachine : public w95::TestMachine {
protected:
    // The monitor's way: the short program directory after the device prefix.
    static constexpr const char* kDriverDevice = "\\\\.\\C:\\PROGRA~1\\MENDWELL\\VQVANED.VXD";

    void SetUp() override;
    void TearDown() override;

    // Opens the driver as the monitor does (no sharing, CREATE_NEW,
    // FILE_FLAG_DELETE_ON_CLOSE); closing the handle unloads it.
    HANDLE OpenDriver() const;
    bool LoadDriver();
    void UnloadDriver();

    BOOL Control(DWORD code, const void* in, DWORD inSize, DWORD* out = nullptr) const;
    BOOL Enable(DWORD enable, DWORD* before = nullptr) const { return Control(0x8103, &enable, sizeof enable, before); }
    BOOL Stop() const { return Control(0x8102, nullptr, 0); }
    BOOL Release(ULONG_PTR record) const { return Control(0x8101, &record, sizeof record); }

    // A thread that registers with IOCTL_VADIDI_SET_CALLBACK and sleeps alertably, so
    // that the records come to it. False when the driver refused the registration.
    bool StartWatcher();
    void StopWatcher();
    // The addresses of the records delivered so far, in order.
    static std::vector<ULONG_PTR> Delivered();
    static bool WaitForRecords(size_t count, int timeoutMs = w95::kDefaultWaitMs);
    // The delivered records from `first` on, each read as long as its expected record.
    static std::vector<Record> DeliveredAs(const std::vector<Record>& expected, size_t first = 0);

    // Runs `body` in a child process of the machine and returns the handle values it
    // gives back (empty when it failed).
    std::vector<DWORD> InChild(const std::function<std::vector<DWORD>()>& body) const;
    // In a child: makes HKEY_LOCAL_MACHINE\SOFTWARE\<name>, sets its "Value" to the name
    // and closes it (ChangeKeyRecords). Answers the key's handle value, 0 on failure.
    DWORD ChangeKey(const std::string& name) const;

    // Reads of the replay keys are registry calls too, which would be kept themselves:
    // they are made while the test holds the driver, which they load for the read when
    // the test does not hold it.
    // The records under HKEY_LOCAL_MACHINE\<key> in the order the monitor replays them.
    std::vector<Record> ReplayRecords(const char* key) const;
    // The number of records in each numbered sub-key of the key.
    std::vector<DWORD> ReplaySubKeySizes(const char* key) const;
    bool KeyExists(const char* key) const;

    void Boot() const;
    void EndSession(const char* command) const;  // "shutdown", "restart"
    bool ChannelExists() const;

private:
    // The driver, loaded for a read of the replay keys when the machine has a channel and
    // the test does not hold it; INVALID_HANDLE_VALUE otherwise. Closing it unloads it.
    HANDLE HoldDriverForReading() const;

    HANDLE m_driver = INVALID_HANDLE_VALUE;
    HANDLE m_watcher = nullptr;
};

}  // namespace vqvaned_test
