// A machine with the suite installed for the monitor's tests across processes: the
// monitor starts with the session, as the installation registers it, and the helpers
// find its window, its settings, its change log and the snapshots it takes.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

#include "SnapshotInfo.h"
#include "testing/suite_machine.h"

namespace monitor_test {

inline constexpr const char* kLiveLog = "C:\\WINDOWS\\VADIDI.INI";

class MonitorMachine : public w95::SuiteMachine {
protected:
    static std::string ProgramFile(const char* name) { return std::string(kProgramDir) + "\\" + name; }
    // DETECT.INI of the program directory, as given.
    void WriteDetectIni(const std::string& text) const { WriteHostFile(ProgramFile("DETECT.INI"), text); }
    // The monitor's command line in the session's Run key.
    static void SetMonitorCommandLine(const std::string& arguments);
    // Boots, and waits until the first-run program made the first snapshot and the
    // monitor's window is there.
    void BootAndWaitForMonitor();
    static bool MonitorWindowExists();
    static std::vector<tagSNAPSHOTINFO> Snapshots();

    // The records of a change log in file order, each as "SECTION P" or, for value
    // records, "SECTION P VN".
    static std::vector<std::string> Records(const char* log = kLiveLog);
    static bool WaitForRecords(size_t count);
    // The change log that the registry component of snapshot `id` stored, extracted into
    // a file of its own; "" when it stored none.
    static std::string StoredChangeLog(DWORD id);
};

// Registry changes made by this test program, another program than the monitor.
void SetStringValue(const char* keyPath, const char* name, const char* text);
bool KeyExists(const char* keyPath);

}  // namespace monitor_test
