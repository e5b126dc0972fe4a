// Taking snapshots through the engine: numbering, groups, records, roll-out and failures.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "TrackFile.h"
#include "component_errors.h"
#include "manager_test.h"

namespace qvxdll_test {
namespace {

using Ids = std::vector<DWORD>;

// Takes snapshots of a tracked file through the engine and checks what is left behind: records,
// control counters, backups and error codes. Take makes a new manager for each snapshot, so a
// later take builds on stored state and not on an earlier manager's memory. The error code is
// copied to m_dwLastError before that manager goes. Tests shape the outcome beforehand, by setting
// control records or by damaging or blocking files.
class CreateSnapshotTest : public ManagerTest {
protected:
    // A change of the tracked file, then a snapshot through a fresh manager.
    int ChangeAndTake(int bFlag = 0) {
        ChangeTrackedFile();
        return Take(bFlag);
    }
    int Take(int bFlag = 0) {
        TestableManager manager;
        int nResult = manager.TakeSnapshot(bFlag);
        m_dwLastError = manager.GetErrorCode();
        return nResult;
    }
    static std::vector<int> StartsOfGroups() {
        std::vector<int> starts;
        for (const tagSNAPSHOTINFO& info : Records()) starts.push_back(info.byStartOfGroup);
        return starts;
    }
    // PreserveSnapshot toggles the mark, so this works only on a snapshot that is preserved now,
    // as the first one is after its take. A second call would preserve it again.
    void Unpreserve(DWORD id) {
        TestableManager manager;
        manager.ReadSnapshotObjects();
        ASSERT_EQ(manager.PreserveSnapshot(manager.Snapshot(id), id), 1);
    }

    DWORD m_dwLastError = 0;
};

TEST_F(CreateSnapshotTest, TheFirstSnapshotStartsAGroupTakesTheFirstIDAndIsKept) {
    // The take must use this mark up: dwEndNo is expected to be 0 afterwards.
    SetControl(CONTROL_TAG_REST, 0, 1);
    TestableManager manager;
    ASSERT_EQ(manager.TakeSnapshot(0), 1) << manager.GetErrorCode();
    EXPECT_EQ(manager.GetErrorCode(), 0u);

    std::vector<tagSNAPSHOTINFO> records = Records();
    ASSERT_EQ(records.size(), 1u);
    const tagSNAPSHOTINFO& first = records[0];
    EXPECT_EQ(DWORD{first.dwObjectID}, 1u);
    EXPECT_STREQ(first.szDescription, "Initial Settings");
    EXPECT_STREQ(first.szLocation, "00000001.QVS");
    EXPECT_EQ(WORD{first.wPreserved}, 1);
    EXPECT_EQ(WORD{first.wVirtualStatus}, 0);
    EXPECT_EQ(first.byStartOfGroup, 1);
    EXPECT_NE(WORD{first.wDate}, 0);
    EXPECT_EQ(BackupCount(1), 1);
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_SHOT).dwNextID}, 2u);
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_REST).dwEndNo}, 0u);
    EXPECT_EQ(manager.GetRealSnapshotCount(), 1);
}

TEST_F(CreateSnapshotTest, NothingChangedLeavesTheListTheCounterAndTheRollOutAlone) {
    ASSERT_EQ(Take(), 1);
    Unpreserve(1);
    SetControl(CONTROL_TAG_SCOU, 100, 0);  // a roll-out would remove snapshot 1
    const std::vector<tagSNAPSHOTINFO> before = Records();

    ASSERT_EQ(Take(), 1);
    EXPECT_EQ(m_dwLastError, 0u);
    const std::vector<tagSNAPSHOTINFO> after = Records();
    ASSERT_EQ(after.size(), 1u);
    // Comparing the raw bytes catches a change in any field of the record, not just in those a
    // test would name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[0]), sizeof after[0]),
              std::string(reinterpret_cast<const char*>(&before[0]), sizeof before[0]));
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_SHOT).dwNextID}, 2u);
}

TEST_F(CreateSnapshotTest, GroupsFollowTheGroupLengthAndACompletedRestoreStartsOne) {
    // The first number is the group length: three snapshots to a group.
    SetControl(CONTROL_TAG_SHOT, 3, 0);
    ASSERT_EQ(Take(), 1);
    ASSERT_EQ(ChangeAndTake(), 1);
    // Set once, before the loop, so only the first of the four takes finds it.
    SetControl(CONTROL_TAG_REST, 0, 1);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(ChangeAndTake(), 1) << i;

    EXPECT_EQ(RecordIDs(), (Ids{1, 2, 3, 4, 5, 6}));
    // Snapshot 3 starts a group early because of the restore mark, though the group of 1 has only
    // two members. 3, 4 and 5 then fill the length of three, and 6 starts the next group.
    EXPECT_EQ(StartsOfGroups(), (std::vector<int>{1, 0, 1, 0, 0, 1}));
    // A changed file inside a group gets a backup of its own.
    EXPECT_EQ(BackupCount(2), 1);
}

TEST_F(CreateSnapshotTest, TheMonitorsSnapshotStartsAGroupDescribedMonitorEnabled) {
    ASSERT_EQ(Take(), 1);
    ASSERT_EQ(ChangeAndTake(1), 1);
    std::vector<tagSNAPSHOTINFO> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records[1].szDescription, SNAPMAN_MONITOR_DESCRIPTION);
    // Unlike the very first snapshot, which is taken preserved, this one starts a group without
    // being preserved.
    EXPECT_EQ(WORD{records[1].wPreserved}, 0);
    EXPECT_EQ(records[1].byStartOfGroup, 1);
}

TEST_F(CreateSnapshotTest, EachNewSnapshotBeyondTheNumberKeptRollsTheOldestOut) {
    // The second number is how many snapshots are kept, here two, so the third take is the first
    // to roll one out.
    SetControl(CONTROL_TAG_SCOU, 100, 2);
    ASSERT_EQ(Take(), 1);
    Unpreserve(1);
    ASSERT_EQ(ChangeAndTake(), 1);
    ASSERT_EQ(ChangeAndTake(), 1);
    EXPECT_EQ(RecordIDs(), (Ids{1, 2, 3}));  // its group still builds on it
    // Rolling out removes the snapshot's backups and takes it off the live ones, but its record
    // stays while 2 and 3 belong to the same group.
    EXPECT_EQ(LiveIDs(), (Ids{2, 3}));
    EXPECT_EQ(BackupCount(1), 0);
}

TEST_F(CreateSnapshotTest, ABlockedStorageDirectoryFailsWith5091) {
    // An ordinary file now has the name that the directory of snapshot 1 needs.
    WriteHostFile(std::string(kDataDir) + "00000001.QVS", "in the way");
    EXPECT_EQ(Take(), 0);
    EXPECT_EQ(m_dwLastError, 5091u);
    EXPECT_TRUE(Records().empty());
}

TEST_F(CreateSnapshotTest, AnExhaustedCounterReachesTheCallerAs15001) {
    tagCONTROLINFO shot = Control(CONTROL_TAG_SHOT);
    // One past the highest ID, so no number is left to give out. The other fields keep the values
    // just read.
    shot.dwNextID = CONTROL_MAX_ID + 1;
    WriteControl(shot);
    EXPECT_EQ(Take(), 0);
    EXPECT_EQ(m_dwLastError, 15001u);
    EXPECT_TRUE(Records().empty());
}

TEST_F(CreateSnapshotTest, AComparisonThatCannotBeTrustedIsAFailureNotNoChange) {
    ASSERT_EQ(Take(), 1);
    // Without this backup the tracked file has nothing to be compared with.
    ASSERT_TRUE(DeleteFileA((std::string(kDataDir) + "00000001.QVS\\00000007.QVB").c_str()));
    EXPECT_EQ(ChangeAndTake(), 0);
    TestableManager manager;
    // Taken again with no further change: the first failure must not have stored anything that
    // makes this take look like nothing changed.
    EXPECT_EQ(manager.TakeSnapshot(0), 0);
    EXPECT_EQ(manager.GetErrorCode(), 5000u + COMP_ERROR_NO_BACKUP_FILE);
    EXPECT_EQ(RecordIDs(), (Ids{1}));
}

TEST_F(CreateSnapshotTest, NothingTrackedIsNothingToRecordAndNoFailure) {
    ASSERT_EQ(Take(), 1);
    ChangeTrackedFile();
    CTrackFile tracked(kDataDir);
    // Puts a new track file without entries in place of the old one, so the change made above
    // belongs to nothing tracked.
    ASSERT_TRUE(tracked.Create(CFileManager::MODE_READWRITE));
    EXPECT_EQ(Take(), 1);
    EXPECT_EQ(m_dwLastError, 0u);
    EXPECT_EQ(RecordIDs(), (Ids{1}));
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_SHOT).dwNextID}, 2u);
}

// Damaged: cut inside a record, as a file left half written would be.
TEST_F(CreateSnapshotTest, ADamagedSnapshotListOrTrackFileFailsTheTakeAndIsLeftAsItIs) {
    struct Case {
        const char* file;
        DWORD expected;
    };
    const Case cases[] = {
        {"QVSNAPS.DAT", 5000u + ERROR_FILE_CORRUPT},
        {"QVTRACK.DAT", 5000u + 2000u + ERROR_FILE_CORRUPT},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Take(), 1) << c.file;
        ChangeTrackedFile();
        const std::string path = std::string(kDataDir) + c.file;
        const std::string damaged = ReadHostFile(path).substr(0, 150);
        WriteHostFile(path, damaged);
        EXPECT_EQ(Take(), 0) << c.file;
        EXPECT_EQ(m_dwLastError, c.expected) << c.file;
        EXPECT_EQ(ReadHostFile(path), damaged) << c.file;
        EXPECT_FALSE(SnapshotDirectoryExists(2)) << c.file;
        EXPECT_EQ(DWORD{Control(CONTROL_TAG_SHOT).dwNextID}, 2u) << c.file;
        // Run by hand so that the next case starts on a fresh fixture, where its first take gets
        // ID 1 again and the checks for ID 2 hold.
        TearDown();
        SetUp();
    }
}

TEST_F(CreateSnapshotTest, ASnapshotWhoseRecordCannotBeAddedIsAFailureAndLeavesWithTheList) {
    TestableManager manager;
    // The list reads, but no change of it can be written.
    ASSERT_TRUE(CreateDirectoryA("C:\\QVDATA\\QVSNAPS.$$$", nullptr));
    EXPECT_EQ(manager.TakeSnapshot(0), 0);
    EXPECT_GT(manager.GetErrorCode(), 5000u);
    // The failed snapshot is still in this manager's memory. Reading the list again drops it,
    // because no record of it was written.
    EXPECT_EQ(manager.GetRealSnapshotCount(), 1);
    EXPECT_EQ(manager.ReadSnapshotObjects(), 0);
    EXPECT_EQ(manager.GetRealSnapshotCount(), 0);
}

}  // namespace
}  // namespace qvxdll_test
