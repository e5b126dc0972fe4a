// QVANEM32 in a booted machine, started by the session as the installation registers
// it: one monitor per session, its settings, its failures, and what it does when the
// session ends.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <win32/win32.h>

#include "monitor_machine.h"
#include "testing/ui_session.h"
#include "testing/wait_for.h"

namespace monitor_test {
namespace {

// Runs the monitor inside a booted test machine and judges it from outside, by exit codes, the
// journal of shown messages, the live change log and the snapshots left behind. The usual path is
// to prepare settings or files, boot, change a file or a registry key, and then shut down or log
// off. Settings have to be in place before the boot, because the session itself starts the
// monitor. The boot leaves one snapshot, which is the base of the snapshot counts. Registry
// changes reach the log from another process, so tests wait for the records before they compare
// them.
constexpr const char* kSleeping = "[Qvanemon]\r\nSleep=1\r\n";

class MonitorSessionTest : public MonitorMachine {
protected:
    // The result of the removal is ignored, so a file that is already absent does not fail the
    // test.
    void RemoveInstalled(const char* name) const { std::remove(HostPath(ProgramFile(name)).c_str()); }
    // A tracked file changed, so that a snapshot taken now has something to keep.
    void ChangeWinIni() const {
        // The old text is read and written back with a section appended, so the session's own
        // settings in the file survive.
        WriteHostFile("C:\\WINDOWS\\WIN.INI", ReadHostFile("C:\\WINDOWS\\WIN.INI") + "[Changed]\r\nA=1\r\n");
    }
};

TEST_F(MonitorSessionTest, ASecondMonitorEndsAtOnceAndShowsNothing) {
    WriteDetectIni(kSleeping);
    BootAndWaitForMonitor();
    w95::UiSession ui(Root());
    // Counted after the boot, so that messages shown while the first monitor started are not held
    // against the second one.
    size_t shownBefore = ui.JournalLines().size();
    w95::HostCommandResult second = RunSuiteProgram("QVANEM32.EXE");
    EXPECT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_EQ(ui.JournalLines().size(), shownBefore) << ui.LastJournalLine();
    EXPECT_TRUE(MonitorWindowExists());
}

TEST_F(MonitorSessionTest, ASleepingMonitorNeedsNoDriverAndTakesNoSnapshotAtShutdown) {
    WriteDetectIni(kSleeping);
    // Has to happen before the boot, since the monitor would look for its driver as soon as the
    // session starts it.
    RemoveInstalled("VQVANED.VXD");
    BootAndWaitForMonitor();
    // Gives the shutdown something worth keeping. Without it, a count of one snapshot could also
    // mean that nothing had changed.
    ChangeWinIni();
    w95::HostCommandResult shutdown = W95("shutdown");
    EXPECT_EQ(shutdown.exitCode, 0) << shutdown.out << shutdown.err << Journal();
    EXPECT_FALSE(SessionRuns());
    EXPECT_EQ(Snapshots().size(), 1u);
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\VADIDI.INI"));
}

// The machine is not booted here. The program is run directly, so its exit code and its message
// can be read after each run.
TEST_F(MonitorSessionTest, WithoutItsDriverOrItsLibraryTheMonitorSaysSoAndEnds) {
    w95::UiSession ui(Root());
    RemoveInstalled("VQVANED.VXD");
    w95::HostCommandResult run = RunSuiteProgram("QVANEM32.EXE");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(ui.LastJournalLine().find("caption=\"Timeloom Monitor\" text=\"VQVANED.VXD not found\""),
              std::string::npos)
        << ui.LastJournalLine();

    // The driver is still missing in this second run, so the message about the library also shows
    // which of the two absences is reported first.
    RemoveInstalled("QVXDLL32.DLL");
    run = RunSuiteProgram("QVANEM32.EXE");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(ui.LastJournalLine().find("id=101 caption=\"Timeloom Monitor\" text=\"QVXDLL32.DLL not found\""),
              std::string::npos)
        << ui.LastJournalLine();
    // Two runs with one message each: the second run did not go on to report the driver as well.
    EXPECT_EQ(ui.JournalLines().size(), 2u);
    EXPECT_FALSE(MonitorWindowExists());
}

TEST_F(MonitorSessionTest, AnotherProgramsChangesAreLoggedAndTheShutdownSnapshotStoresThemConsolidated) {
    BootAndWaitForMonitor();
    // Each of the three writes logs a key record and a value record, and the deletion below logs
    // one more: 3 * 2 + 1 = 7 records.
    SetStringValue("Software\\Scenario", "Name", "first");
    SetStringValue("Software\\Scenario", "Name", "second");  // creating an existing key logs it again
    SetStringValue("Software\\Scenario\\Passing", "Gone", "soon");
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Scenario\\Passing"), ERROR_SUCCESS);
    ASSERT_TRUE(WaitForRecords(7)) << Journal();
    const std::vector<std::string> logged = {
        "CK 1 HKEY_LOCAL_MACHINE\\Software\\Scenario",
        "CV 2 HKEY_LOCAL_MACHINE\\Software\\Scenario Name",
        "CK 3 HKEY_LOCAL_MACHINE\\Software\\Scenario",
        "MV 4 HKEY_LOCAL_MACHINE\\Software\\Scenario Name",
        "CK 5 HKEY_LOCAL_MACHINE\\Software\\Scenario\\Passing",
        "CV 6 HKEY_LOCAL_MACHINE\\Software\\Scenario\\Passing Gone",
        "DK 7 HKEY_LOCAL_MACHINE\\Software\\Scenario\\Passing",
    };
    EXPECT_EQ(Records(), logged);

    w95::HostCommandResult shutdown = W95("shutdown");
    EXPECT_EQ(shutdown.exitCode, 0) << shutdown.out << shutdown.err << Journal();
    ASSERT_EQ(Snapshots().size(), 2u) << Journal();
    EXPECT_FALSE(HostFileExists(kLiveLog)) << "the snapshot took the log";
    // Consolidated: the key created and deleted again is gone with its records, and the
    // rest is indexed by key path.
    std::string stored = StoredChangeLog(Snapshots()[1].dwObjectID);
    ASSERT_FALSE(stored.empty());
    // Records 5 to 7 all concern the Passing key, which was created and deleted within the same
    // log, so only the first four remain, with their numbers unchanged.
    EXPECT_EQ(Records(stored.c_str()), std::vector<std::string>(logged.begin(), logged.begin() + 4));
    // The four remaining records share one key path, so the index has a single entry.
    EXPECT_EQ(GetPrivateProfileIntA("RPC", "Count", 0, stored.c_str()), 1u);
    char indexed[8];
    // The default is empty, so a path missing from the index would not compare equal to the mark.
    GetPrivateProfileStringA("RP", "HKEY_LOCAL_MACHINE\\Software\\Scenario", "", indexed, sizeof indexed,
                             stored.c_str());
    EXPECT_STREQ(indexed, "X");
    char company[32];
    GetPrivateProfileStringA("Quivane", "Co", "", company, sizeof company, "Zuravuv.Ini");
    EXPECT_STREQ(company, "Halcyra Inc.");
}

TEST_F(MonitorSessionTest, ASnapshotThatCannotBeTakenSaysWhichFileLostItsBackup) {
    BootAndWaitForMonitor();
    // The first snapshot's backup of SYSTEM.INI, which the next decision compares with.
    ASSERT_EQ(std::remove(HostPath(std::string(kDataDir) + "00000001.QVS\\00000006.QVB").c_str()), 0);
    // A tracked file differs, so the shutdown has a reason to try a snapshot and runs into the
    // missing backup.
    ChangeWinIni();
    w95::UiSession ui(Root());
    w95::HostCommandResult shutdown = W95("shutdown");
    EXPECT_EQ(shutdown.exitCode, 0) << shutdown.out << shutdown.err << Journal();
    EXPECT_EQ(Snapshots().size(), 1u);
    std::vector<std::string> shown = ui.JournalLines();
    // Guards the index below: with fewer than two lines, size() - 2 would wrap around to a huge
    // value.
    ASSERT_GE(shown.size(), 2u);
    // Two messages are expected in this order: first the general error with its number, then the
    // explanation that names the file.
    EXPECT_NE(shown[shown.size() - 2].find("id=101 caption=\"Timeloom Monitor\" text=\"Fatal Error [9204] - Cannot "
                                           "take snapshot\""),
              std::string::npos)
        << shown[shown.size() - 2];
    // The journal writes a backslash in a message as two, hence four of them in the literal for
    // each one in the path.
    EXPECT_NE(shown.back().find("caption=\"Timeloom Monitor\" text=\"The backup of C:\\\\WINDOWS\\\\SYSTEM.INI that "
                                "snapshot 1 keeps is missing"),
              std::string::npos)
        << shown.back();
    EXPECT_NE(shown.back().find("TIMELOOM take --new-group"), std::string::npos) << shown.back();
}

TEST_F(MonitorSessionTest, WithNothingTrackedTheShutdownTakesNoSnapshotAndShowsNothing) {
    BootAndWaitForMonitor();
    // Emptied only after the boot, because the first snapshot is made during it and still needs
    // the list.
    WriteHostFile(std::string(kDataDir) + "QVTRACK.DAT", "");
    ChangeWinIni();
    w95::UiSession ui(Root());
    size_t shownBefore = ui.JournalLines().size();
    w95::HostCommandResult shutdown = W95("shutdown");
    EXPECT_EQ(shutdown.exitCode, 0) << shutdown.out << shutdown.err << Journal();
    EXPECT_EQ(Snapshots().size(), 1u);
    EXPECT_EQ(ui.JournalLines().size(), shownBefore) << ui.LastJournalLine();
}

// Snapshots taken while another program changes the registry and the monitor logs it:
// every change reaches exactly one stored change log, and every stored log reads.
TEST_F(MonitorSessionTest, SnapshotsTakenWhileTheMonitorLogsKeepEveryChangeOnce) {
    BootAndWaitForMonitor();
    constexpr int kChanges = 150;
    // Written by the writer thread and read by the loop below, so it has to be atomic.
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; i < kChanges; ++i) {
            // Each pass uses a value name of its own, V0 to V149, so a name can later be matched
            // to exactly one creation record.
            SetStringValue("Software\\Busy", ("V" + std::to_string(i)).c_str(), "set");
            Sleep(4);
        }
        writing = false;
    });
    int takes = 0;
    // Ends when the writer is done or after eight takes. The writer sleeps at least 150 * 4 = 600
    // ms in total, which leaves time for takes to overlap with it.
    while (writing && takes < 8) {
        w95::HostCommandResult take = RunSuiteProgram("TIMELOOM.EXE", {"take"});
        // An expectation and not an assertion: returning from here would destroy a thread that has
        // not been joined, which terminates the program.
        EXPECT_EQ(take.exitCode, 0) << take.out << take.err;
        ++takes;
    }
    writer.join();
    // A last change once no take runs: when it is logged, so is every change before it,
    // whichever take took the log that holds them.
    SetStringValue("Software\\Busy", "Done", "set");
    ASSERT_TRUE(w95::WaitFor([] {
        const std::vector<std::string> records = Records();
        return std::any_of(records.begin(), records.end(), [](const std::string& record) {
            // The value name is what follows the last space, as in "CV 12
            // HKEY_LOCAL_MACHINE\Software\Busy Done". This relies on value names without spaces.
            return record.rfind("CV ", 0) == 0 && record.substr(record.rfind(' ') + 1) == "Done";
        });
    })) << Journal();
    // The shutdown snapshot stores what is still in the live log, so from here on the stored logs
    // alone must account for every change.
    ASSERT_EQ(W95("shutdown").exitCode, 0) << Journal();

    std::map<std::string, int> stored;
    for (const tagSNAPSHOTINFO& snapshot : Snapshots()) {
        std::string log = StoredChangeLog(snapshot.dwObjectID);
        // A take that found no log to store contributes no changes and is not an error.
        if (log.empty()) continue;
        EXPECT_GT(GetPrivateProfileIntA("RPC", "Count", 0, log.c_str()), 0u) << snapshot.dwObjectID;
        EXPECT_GT(GetPrivateProfileIntA("RPC", "SecCount", 0, log.c_str()), 0u) << snapshot.dwObjectID;
        for (const std::string& record : Records(log.c_str()))
            if (record.rfind("CV ", 0) == 0) ++stored[record.substr(record.rfind(' ') + 1)];
    }
    // Looking up an absent name yields 0, so a lost change fails here just as one stored twice
    // does.
    for (int i = 0; i < kChanges; ++i) EXPECT_EQ(stored["V" + std::to_string(i)], 1) << "V" << i;
}

TEST_F(MonitorSessionTest, ALogOffStopsLoggingAndTakesNoSnapshot) {
    BootAndWaitForMonitor();
    // With both a file and the registry changed, a missing second snapshot can only come from the
    // way the session ended.
    ChangeWinIni();
    SetStringValue("Software\\Scenario", "Name", "first");
    ASSERT_TRUE(WaitForRecords(2)) << Journal();
    w95::HostCommandResult logoff = W95("logoff");
    EXPECT_EQ(logoff.exitCode, 0) << logoff.out << logoff.err << Journal();
    EXPECT_FALSE(SessionRuns());
    EXPECT_EQ(Snapshots().size(), 1u);
    // The log stays for the next snapshot, its counters written back at the stop.
    EXPECT_EQ(Records().size(), 2u);
    // The longest value logged is "first": five characters and the terminator make 6.
    EXPECT_EQ(GetPrivateProfileIntA("RM", "MaxValueLen", 0, kLiveLog), 6u);
}

TEST_F(MonitorSessionTest, AnsweringNoInConfirmModeKeepsWindowsRunningWithMonitoringStopped) {
    SetMonitorCommandLine("C");
    w95::UiSession ui(Root());
    // The answer has to be scripted before the shutdown asks, as nobody is there to press a
    // button.
    ui.UseScript("on messagebox caption=\"Quivane Monitor\" text=\"Do you REALLY*\"\n    press No\n");
    BootAndWaitForMonitor();
    ChangeWinIni();
    w95::HostCommandResult shutdown = W95("shutdown");
    // The refused shutdown reports 1, and the session and the monitor's window are still there
    // afterwards.
    EXPECT_EQ(shutdown.exitCode, 1) << shutdown.out << shutdown.err << Journal();
    EXPECT_TRUE(SessionRuns());
    EXPECT_TRUE(MonitorWindowExists());
    EXPECT_NE(ui.LastJournalLine().find("caption=\"Quivane Monitor\" text=\"Do you REALLY want to ShutDown ?\" "
                                        "icon=question buttons=\"Yes\",\"No\""),
              std::string::npos)
        << ui.LastJournalLine();
    EXPECT_NE(ui.LastJournalLine().find("answer=\"No\""), std::string::npos) << ui.LastJournalLine();
    EXPECT_EQ(Snapshots().size(), 2u) << "the snapshot comes before the question";

    // Nobody logs now: the driver keeps the change for the next monitor.
    SetStringValue("Software\\Unheard", "Name", "kept");
    // Waiting for the driver's key first gives the check below its meaning: the change has been
    // recorded by then, and still not in the live log.
    EXPECT_TRUE(w95::WaitFor([] { return KeyExists("RMLogShut"); })) << Journal();
    EXPECT_TRUE(Records().empty());
}

TEST_F(MonitorSessionTest, ARegistryChangeWhileWindowsIsNotRunningReachesTheNextSnapshot) {
    BootAndWaitForMonitor();
    ASSERT_EQ(W95("shutdown").exitCode, 0) << Journal();
    // Counted after the first shutdown, so the test does not depend on whether that shutdown took
    // a snapshot of its own.
    const size_t taken = Snapshots().size();
    w95::HostCommandResult set = W95("reg", {"set", "HKLM\\Software\\Offline", "Name", "kept"});
    ASSERT_EQ(set.exitCode, 0) << set.out << set.err;
    BootAndWaitForMonitor();
    ASSERT_EQ(W95("shutdown").exitCode, 0) << Journal();
    ASSERT_EQ(Snapshots().size(), taken + 1) << Journal();
    std::string stored = StoredChangeLog(Snapshots().back().dwObjectID);
    ASSERT_FALSE(stored.empty());
    std::vector<std::string> records = Records(stored.c_str());
    // The leading space stands between the record number and the path, so the comparison covers
    // the whole path and not just its end.
    const std::string value = " HKEY_LOCAL_MACHINE\\Software\\Offline Name";
    EXPECT_TRUE(std::any_of(records.begin(), records.end(), [&](const std::string& record) {
        // The size is checked first, because the subtraction in the next line would wrap around
        // for a shorter record.
        return record.rfind("CV ", 0) == 0 && record.size() > value.size() &&
               record.compare(record.size() - value.size(), value.size(), value) == 0;
    })) << ::testing::PrintToString(records);
}

TEST_F(MonitorSessionTest, StoppingAgainWithNothingLoggedMakesNoLogAndNoSnapshot) {
    SetMonitorCommandLine("C");
    w95::UiSession ui(Root());
    ui.UseScript("on messagebox caption=\"Quivane Monitor\"\n    press No\n");
    BootAndWaitForMonitor();
    SetStringValue("Software\\Scenario", "Name", "first");
    ASSERT_TRUE(WaitForRecords(2)) << Journal();
    // Answered No, so the session goes on with monitoring stopped and the same monitor can be
    // asked to stop a second time.
    ASSERT_EQ(W95("shutdown").exitCode, 1) << Journal();
    ASSERT_EQ(Snapshots().size(), 2u) << "the snapshot took the log";
    ASSERT_FALSE(HostFileExists(kLiveLog));

    ui.UseScript("on messagebox caption=\"Quivane Monitor\"\n    press Yes\n");
    ASSERT_EQ(W95("shutdown").exitCode, 0) << Journal();
    EXPECT_EQ(Snapshots().size(), 2u) << "nothing changed since";
    char exception[16];
    GetPrivateProfileStringA("Exception", "Hivler", "", exception, sizeof exception, "Zuravuv.Ini");
    EXPECT_STREQ(exception, "") << "no log of a header alone was consolidated";
}

TEST_F(MonitorSessionTest, ChangesMadeWhileNoMonitorListenedAreReplayedAtTheNextStart) {
    // Lower case here, where other tests pass "C": the question is expected to appear either way.
    SetMonitorCommandLine("c");
    w95::UiSession ui(Root());
    ui.UseScript("on messagebox caption=\"Quivane Monitor\"\n    press No\n");
    BootAndWaitForMonitor();
    ASSERT_EQ(W95("shutdown").exitCode, 1) << Journal();
    // After the monitor stopped: kept under RMLogShut.
    SetStringValue("Software\\AfterStop", "Name", "late");
    ASSERT_TRUE(w95::WaitFor([] { return KeyExists("RMLogShut"); })) << Journal();
    // The script would still answer No, so the session is ended by force.
    ASSERT_EQ(W95("shutdown", {"--force"}).exitCode, 0) << Journal();

    // While Windows is not running, and at the next boot, where the session deletes the
    // RunOnce values before the monitor runs: kept under RMLogStart, in that order.
    SetStringValue("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "Scenario", "C:\\NOWHERE.EXE");
    BootAndWaitForMonitor();
    ASSERT_TRUE(WaitForRecords(6)) << Journal();
    const std::string runOnce = "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    // Records 1 and 2 come from the time after the stop, 3 and 4 from the write between the
    // sessions, and 5 and 6 from the boot. Their numbering runs on across both replayed keys.
    EXPECT_EQ(Records(), (std::vector<std::string>{
                             "CK 1 HKEY_LOCAL_MACHINE\\Software\\AfterStop",
                             "CV 2 HKEY_LOCAL_MACHINE\\Software\\AfterStop Name",
                             "CK 3 " + runOnce,
                             "CV 4 " + runOnce + " Scenario",
                             "DV 5 " + runOnce + " Mendwell97Timeloom",  // emptied by the first run
                             "DV 6 " + runOnce + " Scenario",
                         }));
    // Replayed keys have to go, or the next start would log the same changes again.
    EXPECT_FALSE(KeyExists("RMLogShut"));
    EXPECT_FALSE(KeyExists("RMLogStart"));
}

}  // namespace
}  // namespace monitor_test
