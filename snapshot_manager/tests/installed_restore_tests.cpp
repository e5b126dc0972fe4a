// Restores by the snapshot program of the installed suite, TIMELOOM.EXE (see
// installed_restore_test.h).
#include <string>
#include <vector>

#include <win32/win32.h>

#include "installed_restore_test.h"
#include "testing/wait_for.h"

namespace qvxdll_test {
namespace {

using Restarts = std::vector<tagRESTARTINFO>;

TEST_F(InstalledRestoreTest, AnAllFileSnapshotIsRestoredWithoutTouchingTheRunLineOrDetectIni) {
    Take();
    const std::string atFirst = ReadHostFile(kTrackedFile);
    ChangeTrackedFile();
    SetRunLine("CLOCK.EXE");
    // Read after the run line is set, so the later comparison of the whole file covers that line
    // too.
    const std::string winIni = ReadHostFile("C:\\WINDOWS\\WIN.INI");

    w95::HostCommandResult restored = Timeloom({"restore", "1"});
    EXPECT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(restored.out, "Restored snapshot 1.\n");
    EXPECT_EQ(ReadHostFile(kTrackedFile), atFirst);
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\WIN.INI"), winIni);
    // Neither file exists beforehand, so their absence shows that a restore of files alone goes
    // straight through, with no restart prepared.
    EXPECT_FALSE(HostFileExists(kDetectIni));
    EXPECT_FALSE(HostFileExists(kRestartFile));
}

TEST_F(InstalledRestoreTest, ARestartDuringTheRegistryRestoreLeavesTheRestForTheProgramToFinish) {
    TakeRegistryGroup(3);
    SetRunLine("CLOCK.EXE");

    // No session runs: the restart ends the program before it can answer.
    w95::HostCommandResult interrupted = Timeloom({"--yes", "restore", "3", kRegistryName});
    // An exit code of 0 with empty output is not yet success here: the program was ended before it
    // could print. Only the state on disk shows how far it came.
    EXPECT_EQ(interrupted.exitCode, 0) << interrupted.err;
    EXPECT_EQ(interrupted.out, "");
    EXPECT_EQ(w95::RegistryStep(), "<missing>") << "the group's full copies are back";
    // The first record, begun, put the hives back before the restart cut it short.
    EXPECT_EQ(RestartRecords(), (Restarts{{1, 1, kRegistryID}, {0, 2, kRegistryID}, {0, 3, kRegistryID}}));
    EXPECT_TRUE(RestartRecordBegun());
    // The program puts its own short path in front of the old run line, with a space between, so
    // CLOCK.EXE still starts and can be left alone on the line afterwards.
    EXPECT_EQ(RunLine(), std::string(kEntry) + " CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "1");
    // While the restore waits, the two Flush values read 900 and 1 and Sleep reads 1. The
    // finishing run below leaves 999, 0 and 0; Run stays 1 throughout.
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "900");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "1");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "1");

    // Started as the run line starts it.
    w95::HostCommandResult finished = Timeloom();
    EXPECT_EQ(finished.exitCode, 0) << finished.err;
    EXPECT_EQ(finished.out, std::string(kFinished) + "\n");
    // The first record alone had put back the full hives, without "Step"; the value 3 appears once
    // the logs of snapshots 2 and 3 are replayed on top.
    EXPECT_EQ(w95::RegistryStep(), "3");
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(RunLine(), "CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "<missing>");
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "999");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "0");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "0");
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_REST).dwEndNo}, 1u);

    ChangeTrackedFile();
    Take();
    std::vector<tagSNAPSHOTINFO> records = Records();
    // Three snapshots of the group and the new one; the check is fatal because the next line reads
    // index 3.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].byStartOfGroup, 1) << "after a completed restore the next snapshot starts a group";
}

TEST_F(InstalledRestoreTest, InABootedMachineTheRestartStartsTheProgramByTheRunLineAndItReplaysTheLaterLogs) {
    // Snapshot 4 lies past the one restored, so a replay that ran on to the end of the group would
    // not give the 3 expected below.
    TakeRegistryGroup(4);
    // Set before booting and without the program in it, so a later start from the run line can
    // only come from the entry that the restore adds.
    SetRunLine("CLOCK.EXE");
    w95::HostCommandResult boot = w95::RunW95({"boot", Root()});
    ASSERT_EQ(boot.exitCode, 0) << boot.out << boot.err << w95::SessionJournal(Root());

    // Started inside the session, as a user starts it: the restart it causes ends it.
    Timeloom({"--yes", "restore", "3", kRegistryName});
    // The restore finishes inside the session, after the call above has returned, so its result
    // has to be polled for.
    ASSERT_TRUE(w95::WaitFor([] { return DWORD{Control(CONTROL_TAG_REST).dwEndNo} == 1; }))
        << w95::SessionJournal(Root());
    // A second wait, because the status in the control record and the message in the journal are
    // separate writes and the first does not prove the second.
    ASSERT_TRUE(w95::WaitFor([this] { return w95::SessionJournal(Root()).find(kFinished) != std::string::npos; }))
        << w95::SessionJournal(Root());

    EXPECT_EQ(w95::RegistryStep(), "3") << "snapshot 1's registry with the logs of 2 and 3 replayed";
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(RunLine(), "CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "<missing>");
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "999");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "0");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "0");
    // The session restarted Windows and ended the restoring copy; the copy the run line
    // started, once, finished the restore.
    const std::string journal = w95::SessionJournal(Root());
    const size_t restart = journal.find("restart asked");
    const size_t ended = journal.find(std::string("ending ") + kProgram);
    const size_t secondBoot = journal.find("boot 2 of");
    const std::string started = std::string("WIN.INI run: started ") + kEntry;
    const size_t firstStart = journal.find(started);
    // A missing entry gives npos, the largest size_t, so it fails the comparison where it stands
    // on the left. The message of the last comparison never does, but the wait above has already
    // found it.
    ASSERT_NE(restart, std::string::npos) << journal;
    EXPECT_LT(restart, ended) << journal;
    EXPECT_LT(ended, secondBoot) << journal;
    EXPECT_LT(secondBoot, firstStart) << journal;
    EXPECT_LT(firstStart, journal.find(kFinished)) << journal;
    // Searching from one character past the first match finds a second start, if there is one;
    // npos means the copy was started once.
    EXPECT_EQ(journal.find(started, firstStart + 1), std::string::npos) << journal;
}

}  // namespace
}  // namespace qvxdll_test
