// Restores across a restart: the restart list of a registry group, QVRSTART.DAT worked
// off record by record, and the restart mark.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "component_errors.h"
#include "restore_test.h"
#include "snapshot_component.h"

namespace qvxdll_test {
namespace {

using Restarts = std::vector<tagRESTARTINFO>;

// A group of three snapshots of the registry and the tracked file: the first with the
// full hives, the second and third with the logs that set "Step" to 2 and to 3.
class RegistryGroupTest : public RestoreTest {
protected:
    void SetUp() override {
        RestoreTest::SetUp();
        TakeRegistryGroup(3);
        // The tests name snapshots by these IDs; the fatal check stops them if the numbering ever
        // differs.
        ASSERT_EQ(RecordIDs(), (std::vector<DWORD>{1, 2, 3}));
    }
};

TEST_F(RegistryGroupTest, TheRegistryOfTheThirdSnapshotQueuesTheGroupsFirstSecondAndThird) {
    TestableManager manager;
    CSnapshot* pThird = Snapshot(manager, 3);
    CSnapshotComponent* pRegistry = Component(manager, 3, kRegistryID);
    ASSERT_NE(pRegistry, nullptr);
    // Only the registry needs the restart. The tracked file in the same snapshot does not, so the
    // answer depends on the component and not on the snapshot.
    EXPECT_NE(manager.QueryComponentIfItWillReboot(pThird, pRegistry), 0);
    EXPECT_EQ(manager.QueryComponentIfItWillReboot(pThird, Component(manager, 3, kFileID)), 0);

    ASSERT_EQ(manager.AddComponentToRestartList(pThird, pRegistry), 1);
    ASSERT_EQ(manager.WriteTheRestartInformationToFile(), 1);
    // Asking for snapshot 3 queues the whole chain from the group's start: the full hives of 1,
    // then the logs of 2 and 3, each of which builds on the one before. The first record alone
    // carries the 1 in front.
    EXPECT_EQ(RestartRecords(), (Restarts{{1, 1, kRegistryID}, {0, 2, kRegistryID}, {0, 3, kRegistryID}}));
    // Nine bytes for each of the three records; padding or a header would change the size.
    EXPECT_EQ(ReadHostFile(kRestartFile).size(), 27u);

    // A new manager starts with an empty list, and writing it replaces the file: one record is
    // left, not four. Snapshot 1 starts the group, so nothing comes before or after it.
    TestableManager another;
    ASSERT_EQ(another.AddComponentToRestartList(Snapshot(another, 1), Component(another, 1, kRegistryID)), 1);
    ASSERT_EQ(another.WriteTheRestartInformationToFile(), 1);
    EXPECT_EQ(RestartRecords(), (Restarts{{1, 1, kRegistryID}}));
}

TEST_F(RegistryGroupTest, AListThatCannotBeWrittenRestoresNothingAndReportsTheFileError) {
    // A directory in the place of the restart file makes writing the list fail.
    ASSERT_TRUE(CreateDirectoryA(kRestartFile, nullptr));
    const std::string hive = ReadHostFile("C:\\WINDOWS\\System.dat");
    WriteProfileStringA("Windows", "Run", "CLOCK.EXE");

    TestableManager manager;
    EXPECT_EQ(manager.RestoreComponent(Snapshot(manager, 3), Component(manager, 3, kRegistryID)), 0);
    // Only a lower bound is checked, as the part above it depends on the error that the file
    // system reports.
    EXPECT_GT(manager.GetErrorCode(), DWORD{SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_BASE});
    // The hive, the run line and the mark are all as before, so the list has to be written before
    // any of them is touched. Otherwise Windows could restart into a registry whose logs nobody
    // replays.
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\System.dat"), hive);
    EXPECT_EQ(w95::RegistryStep(), "later");
    EXPECT_EQ(RunLine(), "CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "<missing>");
}

// Two snapshots of the tracked file (versions 1 and 2) and of a second file that did not
// exist; the live file is at version 3.
class ReplayTest : public RestoreTest {
protected:
    void SetUp() override {
        RestoreTest::SetUp();
        // The second file is tracked but never created, so both snapshots record it as absent.
        TrackFile(kSecondFileID, kSecondFile);
        Take();
        m_versions.push_back(ReadHostFile(kTrackedFile));
        ChangeTrackedFile();
        Take();
        m_versions.push_back(ReadHostFile(kTrackedFile));
        ChangeTrackedFile();
        // Inserted at the front, so that the index equals the snapshot's ID: 0 is the live version
        // 3, 1 is version 1 and 2 is version 2.
        m_versions.insert(m_versions.begin(), ReadHostFile(kTrackedFile));
    }

    std::vector<std::string> m_versions;  // live, at snapshot 1, at snapshot 2
};

// Each case gives the records to start with, those expected to be left and the version the tracked
// file ends at. With a missing component in second place, the first record is restored and
// removed, giving version 1; the second stops the run and stays, together with the third, which
// could have been restored. A read-only list leaves the file at its live version, so the list must
// prove changeable before a restore touches a file.
TEST_F(ReplayTest, EachRecordIsWorkedOffUntilOneCannotBeFoundOrRestoredAndThatOneStays) {
    const DWORD kGone = 4242;
    const DWORD kLeft = SNAPMAN_RESTART_LIST_LEFT;
    struct Case {
        const char* name;
        bool bFile;
        const char* readOnly;  // a file made read-only, or null
        Restarts records;
        int nResult;
        DWORD dwError;
        Restarts left;
        size_t nVersion;  // of the tracked file afterwards
    } cases[] = {
        {"every record found", true, nullptr, {{1, 1, kFileID}, {0, 2, kFileID}}, 1, 0, {}, 2},
        {"a file that did not exist has nothing to restore", true, nullptr, {{0, 2, kSecondFileID}}, 1, 0, {}, 0},
        {"a component that is not there",
         true,
         nullptr,
         {{1, 1, kFileID}, {0, 2, kGone}, {0, 2, kFileID}},
         0,
         kLeft,
         {{0, 2, kGone}, {0, 2, kFileID}},
         1},
        {"a snapshot that is not there",
         true,
         nullptr,
         {{0, 99, kFileID}, {0, 2, kFileID}},
         0,
         kLeft,
         {{0, 99, kFileID}, {0, 2, kFileID}},
         0},
        {"a list that cannot be changed", true, kRestartFile, {{1, 1, kFileID}}, 0, kLeft, {{1, 1, kFileID}}, 0},
        // Said, not skipped: the records after it would build on a file that is not there.
        {"a restore that fails",
         true,
         kTrackedFile,
         {{1, 1, kFileID}, {0, 2, kFileID}},
         0,
         SNAPMAN_ERROR_BASE + COMP_ERROR_COPY_PAYLOAD,
         {{1, 1, kFileID}, {0, 2, kFileID}},
         0},
        {"no restart file", false, nullptr, {}, 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the live contents, a cleared status and the plain run line, so
        // nothing that an earlier case restored can pass for a result of this one.
        WriteHostFile(kTrackedFile, m_versions[0]);
        SetControl(CONTROL_TAG_REST, 0, 0);
        WriteProfileStringA("Windows", "Run", "CLOCK.EXE");
        if (c.bFile) WriteRestartRecords(c.records);
        if (c.readOnly) {
            ASSERT_TRUE(SetFileAttributesA(c.readOnly, FILE_ATTRIBUTE_READONLY));
        }

        TestableManager manager;
        EXPECT_EQ(manager.RestoreSnapshotOnRestart(), c.nResult);
        EXPECT_EQ(manager.GetErrorCode(), c.dwError);
        EXPECT_EQ(RestartRecords(), c.left);
        // The file itself must go once its last record is worked off; an empty file left behind
        // would fail here.
        EXPECT_EQ(HostFileExists(kRestartFile), !c.left.empty());
        EXPECT_EQ(ReadHostFile(kTrackedFile), m_versions[c.nVersion]);
        // The status was set to 0 above, so a 1 shows that this run wrote it, and it may do so
        // only when no record is left.
        EXPECT_EQ(DWORD{Control(CONTROL_TAG_REST).dwEndNo}, c.nResult ? 1u : 0u);
        // Also with records left: nothing starts the program again.
        EXPECT_EQ(RunLine(), "CLOCK.EXE");
        EXPECT_EQ(RestartMark(), "<missing>");

        // Cleared before the deletion, since DeleteFileA refuses a read-only file, and before the
        // next case writes the tracked file again.
        if (c.readOnly) SetFileAttributesA(c.readOnly, FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(kRestartFile);
    }
}

TEST_F(ReplayTest, AFinishedListWhoseRestoredStatusCannotBeWrittenIsAFailure) {
    WriteRestartRecords({{1, 1, kFileID}});
    // Makes only the last step fail: the record can still be restored and removed, but the
    // finished status cannot be stored.
    ASSERT_TRUE(SetFileAttributesA("C:\\QVDATA\\QVCONTRL.DAT", FILE_ATTRIBUTE_READONLY));
    TestableManager manager;
    EXPECT_EQ(manager.RestoreSnapshotOnRestart(), 0);
    EXPECT_EQ(manager.GetErrorCode(), DWORD{SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_LIST_OR_CONTROL});
    // The file is at version 1 and the list is empty although the call reported failure, so a
    // result of 0 does not mean that nothing was restored.
    EXPECT_EQ(ReadHostFile(kTrackedFile), m_versions[1]);
    EXPECT_TRUE(RestartRecords().empty());
    EXPECT_EQ(RestartMark(), "<missing>");
    SetFileAttributesA("C:\\QVDATA\\QVCONTRL.DAT", FILE_ATTRIBUTE_NORMAL);
}

// The value has to be "1" as a whole: "11" begins with the same digit and "yes" is no number, and
// neither counts.
TEST_F(RestoreTest, RestartModeOnlyWhileTheMarkReadsOne) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;  // null: none written
        int nExpected;
    } cases[] = {
        {"no section", nullptr, nullptr, 0}, {"another key", "Other", "1", 0},    {"one", "Restart Mode", "1", 1},
        {"zero", "Restart Mode", "0", 0},    {"eleven", "Restart Mode", "11", 0}, {"a word", "Restart Mode", "yes", 0},
        {"empty", "Restart Mode", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null key deletes the whole section, so the value of the previous case cannot carry
        // over into this one.
        WriteProfileStringA("Timeloom", nullptr, nullptr);
        if (c.value) WriteProfileStringA("Timeloom", c.key, c.value);
        TestableManager manager;
        EXPECT_EQ(manager.AreWeInRestartMode(), c.nExpected);
    }
}

}  // namespace
}  // namespace qvxdll_test
