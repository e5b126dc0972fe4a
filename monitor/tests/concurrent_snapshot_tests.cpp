// The monitor's shutdown snapshot while two programs take snapshots in a loop: the
// history stays consistent, every snapshot with its catalogue, every ID once.
#include <atomic>
#include <cstdio>
#include <future>
#include <set>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "monitor_machine.h"
#include "testing/wait_for.h"

namespace monitor_test {
namespace {

class ConcurrentSnapshotTest : public MonitorMachine {
protected:
    // Changes the file and runs TIMELOOM's take until told to stop, counting the rounds;
    // the IDs it reported.
    std::vector<DWORD> TakeUntilStopped(const char* lpszPath, const std::atomic<bool>& stop) {
        std::vector<DWORD> taken;
        for (int round = 0; !stop; ++round) {
            WriteHostFile(lpszPath, "[boot]\r\nround=" + std::to_string(round) + "\r\n");
            w95::HostCommandResult result = RunSuiteProgram("TIMELOOM.EXE", {"take"});
            unsigned long ulID = 0;
            if (std::sscanf(result.out.c_str(), "Took snapshot %lu:", &ulID) == 1) taken.push_back(ulID);
            ++m_rounds;
        }
        return taken;
    }
    std::atomic<int> m_rounds{0};
};

TEST_F(ConcurrentSnapshotTest, TakesFromTwoProgramsDuringTheShutdownSnapshotLeaveAConsistentHistory) {
    BootAndWaitForMonitor();
    SetStringValue("Software\\Scenario", "Name", "changed");  // for the shutdown snapshot to keep
    std::atomic<bool> stop{false};
    auto first = std::async(std::launch::async, [&] { return TakeUntilStopped("C:\\WINDOWS\\WIN.INI", stop); });
    auto second = std::async(std::launch::async, [&] { return TakeUntilStopped("C:\\WINDOWS\\SYSTEM.INI", stop); });
    // Both loops well under way before the session ends.
    EXPECT_TRUE(w95::WaitFor([this] { return m_rounds >= 6; }));
    w95::HostCommandResult shutdown = W95("shutdown");
    stop = true;
    EXPECT_EQ(shutdown.exitCode, 0) << shutdown.out << shutdown.err << Journal();
    std::set<DWORD> reported;
    for (auto* copy : {&first, &second})
        for (DWORD id : copy->get()) EXPECT_TRUE(reported.insert(id).second) << "snapshot " << id << " twice";

    std::set<DWORD> listed;
    for (const tagSNAPSHOTINFO& info : Snapshots()) {
        DWORD id = info.dwObjectID;  // a field of a packed record
        EXPECT_TRUE(listed.insert(id).second) << "listed twice: " << id;
        EXPECT_TRUE(HostFileExists(std::string(kDataDir) + info.szLocation)) << info.szLocation;
    }
    for (DWORD id : reported) EXPECT_TRUE(listed.count(id)) << "snapshot " << id << " reported but not listed";
    w95::HostCommandResult list = RunSuiteProgram("TIMELOOM.EXE", {"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    w95::HostCommandResult show = RunSuiteProgram("TIMELOOM.EXE", {"show", std::to_string(*listed.rbegin())});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    w95::HostCommandResult next = RunSuiteProgram("TIMELOOM.EXE", {"take"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

}  // namespace
}  // namespace monitor_test
