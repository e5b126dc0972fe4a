// TIMELOOM.EXE on the snapshot list: taking, listing, marking, describing, and how
// many snapshots are kept.
#include <thread>

#include <win32/win32.h>

#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

class TimeloomListTest : public TimeloomMachine {};

TEST_F(TimeloomListTest, TakeTakesASnapshotOnlyWhenSomethingChanged) {
    w95::HostCommandResult first = Timeloom({"take"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "Took snapshot 1: Initial Settings\n");
    // Nothing was written since the first take, so this one succeeds without a snapshot and uses
    // no ID: the next change becomes snapshot 2, not 3.
    w95::HostCommandResult again = Timeloom({"take"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "Nothing tracked changed since the newest snapshot; no snapshot was taken.\n");
    ChangeFile(kWinIni, "[windows]\r\nload=NOTEPAD.EXE\r\n");
    w95::HostCommandResult changed = Timeloom({"take"});
    EXPECT_EQ(changed.out, "Took snapshot 2: Changes in WIN.INI\n") << changed.err;
}

TEST_F(TimeloomListTest, ALostBackupIsNamedAndANewGroupLetsTheHistoryGoOn) {
    ASSERT_EQ(Take(), 1u);
    ChangeFile(kWinIni, "[windows]\r\nload=NOTEPAD.EXE\r\n");
    ASSERT_EQ(Take(), 2u);
    // SYSTEM.INI is unchanged since snapshot 1: snapshot 2 shares snapshot 1's backup.
    ASSERT_TRUE(DeleteFileA((std::string(kDataDir) + "00000001.QVS\\00000006.QVB").c_str()));
    // The change is in WIN.INI, yet the lost backup of SYSTEM.INI is enough to stop the whole
    // take.
    ChangeFile(kWinIni, "[windows]\r\nload=WRITE.EXE\r\n");
    // Run twice to show that a refused take leaves nothing behind that lets the next one through.
    // Refusals use up no ID either, as the new group below is snapshot 3.
    for (int attempt = 0; attempt < 2; ++attempt) {
        w95::HostCommandResult stalled = Timeloom({"take"});
        EXPECT_EQ(stalled.exitCode, 1);
        EXPECT_EQ(stalled.out, "");
        EXPECT_EQ(stalled.err,
                  "timeloom: no snapshot could be taken: The backup of C:\\WINDOWS\\SYSTEM.INI that snapshot 1 "
                  "keeps is missing from the Timeloom data directory, so Timeloom cannot tell what changed in that "
                  "file and takes no snapshot. To go on, start a new group of snapshots with full copies of every "
                  "file: TIMELOOM take --new-group (error 9204)\n");
    }
    w95::HostCommandResult fresh = Timeloom({"take", "--new-group"});
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(fresh.out, "Took snapshot 3: New group: full copies of every file\n");
    const std::string newest = Lines(Timeloom({"list"}).out).at(1);
    EXPECT_EQ(newest.substr(0, 2), "3 ");
    // The first mark is P or - for preserved or not, the second G for a snapshot with a new group:
    // this one has the group but is not preserved.
    EXPECT_NE(newest.find(" -G "), std::string::npos) << newest;
    ChangeFile(kWinIni, "[windows]\r\nload=PAINT.EXE\r\n");
    EXPECT_EQ(Timeloom({"take"}).out, "Took snapshot 4: Changes in WIN.INI\n");
    // WinMain turns this down before the data directory is opened, hence the usage code 2 and not
    // the failure code 1.
    EXPECT_EQ(Timeloom({"list", "--new-group"}).exitCode, 2) << "it goes with take alone";
}

TEST_F(TimeloomListTest, TwoTakesAtOnceTakeTurnsAndStoreAChangeOnce) {
    ASSERT_EQ(Take(), 1u);
    for (int round = 0; round < 4; ++round) {
        // Written before either take starts, so that both compete for the same change.
        ChangeFile(kWinIni, "[windows]\r\nload=ROUND" + std::to_string(round) + ".EXE\r\n");
        w95::HostCommandResult other;
        // The thread fills other by reference, so other may be read only after the join.
        std::thread second([&] { other = Timeloom({"take"}); });
        w95::HostCommandResult first = Timeloom({"take"});
        second.join();
        for (const w95::HostCommandResult* take : {&first, &other}) EXPECT_EQ(take->exitCode, 0) << take->err;
        // One of the two took the change; the other found nothing left to take.
        const std::string taken = "Took snapshot " + std::to_string(round + 2) + ": Changes in WIN.INI\n";
        // Either take may win. Snapshot 1 exists before the loop, so round 0 stores snapshot 2 and
        // round 3 stores snapshot 5.
        const std::string nothing = "Nothing tracked changed since the newest snapshot; no snapshot was taken.\n";
        EXPECT_TRUE((first.out == taken && other.out == nothing) || (first.out == nothing && other.out == taken))
            << first.out << first.err << other.out << other.err;
    }
    // The heading, snapshot 1 and one snapshot for each of the four rounds make 6 lines; a change
    // stored twice would make more.
    EXPECT_EQ(Lines(Timeloom({"list"}).out).size(), 6u);
}

TEST_F(TimeloomListTest, ADamagedSnapshotListOrTrackFileIsReportedAndLeftAsItIs) {
    ASSERT_EQ(Take(), 1u);
    // Leaves a change waiting, so that a missing snapshot 2 below comes from the refusal and not
    // from having nothing to take.
    ChangeFile(kWinIni, "[windows]\r\nload=NOTEPAD.EXE\r\n");
    struct Case {
        const char* file;
        std::vector<std::string> command;
        std::string err;
    };
    const Case cases[] = {
        {"QVSNAPS.DAT",
         {"list"},
         "timeloom: the snapshot list cannot be read: The snapshot list QVSNAPS.DAT in the Timeloom data directory is "
         "damaged."},
        {"QVSNAPS.DAT",
         {"take"},
         "timeloom: the snapshot list cannot be read: The snapshot list QVSNAPS.DAT in the Timeloom data directory is "
         "damaged."},
        {"QVTRACK.DAT",
         {"take"},
         "timeloom: no snapshot could be taken: The list of tracked files QVTRACK.DAT in the Timeloom data directory "
         "is damaged."},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(kDataDir) + c.file;
        const std::string whole = ReadHostFile(path);
        // Cuts the last ten bytes off; the file has to be at least that long for the subtraction
        // to hold.
        const std::string damaged = whole.substr(0, whole.size() - 10);
        WriteHostFile(path, damaged);
        w95::HostCommandResult result = Timeloom(c.command);
        EXPECT_EQ(result.exitCode, 1) << c.file;
        EXPECT_EQ(result.out, "") << c.file;
        // Compares only the start of the error text, so whatever follows the sentence is left
        // open.
        EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
        EXPECT_EQ(ReadHostFile(path), damaged) << c.file;
        EXPECT_FALSE(HostFileExists(std::string(kDataDir) + "00000002.QVS")) << c.file;
        // Each case needs the other file whole: the snapshot list is read before the command runs,
        // so a list still damaged would hide the QVTRACK.DAT error.
        WriteHostFile(path, whole);
    }
}

TEST_F(TimeloomListTest, ListShowsTheNewestFirstWithDatesTimesAndMarks) {
    w95::HostCommandResult empty = Timeloom({"list"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(empty.out, "There are no snapshots.\n");

    ASSERT_EQ(Take(), 1u);
    ChangeFile(kWinIni, "[windows]\r\nload=NOTEPAD.EXE\r\n");
    ASSERT_EQ(Take(), 2u);
    ChangeFile(kSystemIni, "[boot]\r\nshell=PROGMAN.EXE\r\n");
    ASSERT_EQ(Take(), 3u);
    // These are packed DOS dates and times: 0x246F is 18 years after 1980, month 3, day 15; 0x6000
    // is hour 12, and 0x0020 is hour 0, minute 1. Together they cover noon and midnight on the
    // 12-hour clock.
    StampSnapshot(1, 0x246F, 0x6000);  // 03/15/1998, 12:00 PM
    StampSnapshot(2, 0x2470, 0x0020);  // 03/16/1998, 12:01 AM
    StampSnapshot(3, 0, 0);            // no stamp: empty columns
    // Snapshot 1 needs no such call: the first snapshot starts out preserved, as the P in its row
    // shows.
    ASSERT_EQ(Timeloom({"preserve", "2"}).exitCode, 0);

    w95::HostCommandResult list = Timeloom({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out,
              "ID  Date        Time      Marks  Description\n"
              "3                         --     Changes in SYSTEM.INI\n"
              "2   03/16/1998  12:01 AM  P-     Changes in WIN.INI\n"
              "1   03/15/1998  12:00 PM  PG     Initial Settings\n");
}

TEST_F(TimeloomListTest, PreserveSwitchesTheMarkOfEachSnapshotNamed) {
    ASSERT_EQ(Take(), 1u);
    ChangeFile(kWinIni, "[windows]\r\n");
    ASSERT_EQ(Take(), 2u);
    // Snapshot 2 is named twice but switched once; switching it for each mention would leave it
    // unpreserved. Snapshot 1 starts preserved, so the same command clears its mark.
    w95::HostCommandResult both = Timeloom({"preserve", "1", "2", "2"});
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.out, "Snapshot 1 is no longer preserved.\nSnapshot 2 is preserved.\n");
    w95::HostCommandResult again = Timeloom({"preserve", "2"});
    EXPECT_EQ(again.out, "Snapshot 2 is no longer preserved.\n");
    std::vector<std::string> lines = Lines(Timeloom({"list"}).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(" --  "), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" -G  "), std::string::npos) << lines[2];
}

TEST_F(TimeloomListTest, DescribeJoinsTheWordsAndKeepsSixtyCharacters) {
    ASSERT_EQ(Take(), 1u);
    w95::HostCommandResult words = Timeloom({"describe", "1", "Before", "the new printer"});
    EXPECT_EQ(words.exitCode, 0) << words.err;
    EXPECT_EQ(words.out, "Snapshot 1 is described \"Before the new printer\".\n");

    const std::string longText(55, 'x');
    // The 55 x's, a blank and four of the ten y's make up the 60 characters kept.
    w95::HostCommandResult cut = Timeloom({"describe", "1", longText + " yyyyyyyyyy"});
    EXPECT_EQ(cut.exitCode, 0) << cut.err;
    EXPECT_EQ(cut.out, "Snapshot 1 is described \"" + longText + " yyyy\", cut to its first 60 characters.\n");
    std::vector<std::string> lines = Lines(Timeloom({"list"}).out);
    ASSERT_EQ(lines.size(), 2u);
    // The description is the last column and is not padded, so the row's last 60 characters are
    // the whole description.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 60), longText + " yyyy");
}

TEST_F(TimeloomListTest, KeepShowsAndSetsTheNumberOfSnapshotsKept) {
    EXPECT_EQ(Timeloom({"keep"}).out, "Timeloom keeps 30 snapshots (at most 100).\n");
    w95::HostCommandResult set = Timeloom({"keep", "1"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(set.out, "Timeloom now keeps 1 snapshot.\n");
    EXPECT_EQ(Timeloom({"keep", "100"}).exitCode, 0);
    EXPECT_EQ(Timeloom({"keep"}).out, "Timeloom keeps 100 snapshots (at most 100).\n");

    // Both neighbours of the range, a negative number, a word and a number too large for 32 bits
    // are refused as usage errors.
    for (const char* bad : {"0", "101", "-3", "x", "99999999999"}) {
        w95::HostCommandResult refused = Timeloom({"keep", bad});
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_EQ(refused.err, std::string("timeloom: keep takes a number from 1 to 100, not '") + bad +
                                   "' (TIMELOOM --help lists the commands)\n");
    }
    // The refused values have left the 100 set above in place.
    EXPECT_EQ(Timeloom({"keep"}).out, "Timeloom keeps 100 snapshots (at most 100).\n");
}

TEST_F(TimeloomListTest, KeptNumberRollsTheOldestUnpreservedSnapshotOut) {
    ASSERT_EQ(Take(), 1u);
    ASSERT_EQ(Timeloom({"preserve", "1"}).exitCode, 0);  // "Initial Settings" no longer preserved
    // With room for two, the take of snapshot 3 has to drop snapshot 1, which could not be chosen
    // while it was preserved.
    ASSERT_EQ(Timeloom({"keep", "2"}).exitCode, 0);
    for (int version = 2; version <= 3; ++version) {
        ChangeFile(kWinIni, "[windows]\r\nversion=" + std::to_string(version) + "\r\n");
        Take();
    }
    std::vector<std::string> lines = Lines(Timeloom({"list"}).out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 2), "3 ");
    EXPECT_EQ(lines[2].substr(0, 2), "2 ");
}

}  // namespace
}  // namespace timeloom_test
