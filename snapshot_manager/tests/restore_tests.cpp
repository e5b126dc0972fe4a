// Restores that need no restart: files put back at once, and a registry group without
// full copies replayed at once.
#include <string>

#include <win32/win32.h>

#include "component_errors.h"
#include "restore_test.h"
#include "snapshot_component.h"

namespace qvxdll_test {
namespace {

constexpr const char* kWinIni = "C:\\WINDOWS\\WIN.INI";

class DirectRestoreTest : public RestoreTest {
protected:
    // Gives a missing file a value of its own, so a before and after comparison also holds when
    // WIN.INI does not exist on either side.
    std::string FileOrNone(const char* path) const { return HostFileExists(path) ? ReadHostFile(path) : "<none>"; }
};

TEST_F(DirectRestoreTest, AnAllFileSnapshotIsRestoredAtOnceWithoutTouchingWinIniOrDetectIni) {
    TrackFile(kSecondFileID, kSecondFile);  // absent when the snapshots are taken
    Take();
    // This is the content at snapshot 1. The file changes twice more, with snapshot 2 in between,
    // so neither the live file nor the newest backup can pass for the right result.
    const std::string atFirst = ReadHostFile(kTrackedFile);
    ChangeTrackedFile();
    Take();
    ChangeTrackedFile();
    WriteHostFile(kSecondFile, "made later");
    // Read after all preparation and right before the restore, so a difference can only come from
    // the restore.
    const std::string winIni = FileOrNone(kWinIni);

    TestableManager manager;
    ASSERT_EQ(manager.RestoreSnapshot(Snapshot(manager, 1)), 1) << manager.GetErrorCode();
    EXPECT_EQ(manager.GetErrorCode(), 0u);
    EXPECT_EQ(ReadHostFile(kTrackedFile), atFirst);
    EXPECT_EQ(ReadHostFile(kSecondFile), "made later") << "a file that did not exist has nothing to put back";
    EXPECT_EQ(FileOrNone(kWinIni), winIni);
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\detect.ini"));
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(manager.AreWeInRestartMode(), 0);
}

TEST_F(DirectRestoreTest, AFailedFileFailsTheRestoreWhileTheOtherFilesAreStillPutBack) {
    TrackFile(kSecondFileID, kSecondFile);
    WriteHostFile(kSecondFile, "second at the snapshot");
    Take();
    ChangeTrackedFile();
    WriteHostFile(kSecondFile, "second later");
    // Only the first tracked file loses its backup; the second keeps its own and must still be put
    // back.
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\00000001.QVS\\00000007.QVB"));
    // The code that failed, as the manager stores it, passed on once more.
    const DWORD dwExpected = SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_BASE + COMP_ERROR_NO_BACKUP_FILE;

    TestableManager manager;
    CSnapshot* pFirst = Snapshot(manager, 1);
    EXPECT_EQ(manager.RestoreSnapshot(pFirst), 0);
    EXPECT_EQ(manager.GetErrorCode(), dwExpected);
    EXPECT_EQ(ReadHostFile(kSecondFile), "second at the snapshot");

    // The restore of the whole snapshot has already put this file back. It is changed again so
    // that the restore of the single component has something to do.
    WriteHostFile(kSecondFile, "second later");
    EXPECT_EQ(manager.RestoreComponent(pFirst, Component(manager, 1, kFileID)), 0);
    EXPECT_EQ(manager.GetErrorCode(), dwExpected);
    EXPECT_EQ(manager.RestoreComponent(pFirst, Component(manager, 1, kSecondFileID)), 1);
    // A restore that succeeds clears the code that the failed one before it left.
    EXPECT_EQ(manager.GetErrorCode(), 0u);
    EXPECT_EQ(ReadHostFile(kSecondFile), "second at the snapshot");
    EXPECT_EQ(manager.RestoreComponent(pFirst, nullptr), 0);
}

TEST_F(DirectRestoreTest, ARegistryGroupWhoseStartLostItsCopiesFailsBeforeAnyLogIsReplayed) {
    TakeRegistryGroup(3);
    // Without both hive copies of snapshot 1 the group has no full registry to start from, and
    // snapshot 3 is reachable only through the logs that build on it.
    for (const char* hive : {"System.dat", "User.Dat"})
        ASSERT_TRUE(DeleteFileA((std::string("C:\\QVDATA\\00000001.QVS\\00000001.QVB\\") + hive).c_str()));
    const std::string winIni = FileOrNone(kWinIni);

    TestableManager manager;
    CSnapshot* pThird = Snapshot(manager, 3);
    CSnapshotComponent* pRegistry = Component(manager, 3, kRegistryID);
    ASSERT_NE(pRegistry, nullptr);
    // With no hive copy left there is nothing to swap in at a restart, so the query answers 0 and
    // the restore takes the direct way. The next test keeps one hive and gets a nonzero answer.
    EXPECT_EQ(manager.QueryComponentIfItWillReboot(pThird, pRegistry), 0);
    EXPECT_EQ(manager.RestoreComponent(pThird, pRegistry), 0);
    EXPECT_EQ(manager.GetErrorCode(), SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_BASE + COMP_ERROR_NO_BACKUP_FILE);
    EXPECT_EQ(w95::RegistryStep(), "later") << "the later logs alone would make a registry no snapshot had";
    EXPECT_EQ(FileOrNone(kWinIni), winIni);
    EXPECT_FALSE(HostFileExists(kRestartFile));
}

TEST_F(DirectRestoreTest, AGroupStartThatCannotBePutBackFailsTheRestoreInsteadOfRestarting) {
    TakeRegistryGroup(2);
    // One hive copy is left: the restore needs a restart, and fails on the other hive.
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\00000001.QVS\\00000001.QVB\\User.Dat"));

    TestableManager manager;
    CSnapshot* pSecond = Snapshot(manager, 2);
    CSnapshotComponent* pRegistry = Component(manager, 2, kRegistryID);
    ASSERT_NE(pRegistry, nullptr);
    // Makes sure that the restore takes the path with the restart; otherwise the checks below
    // would pass without testing it.
    ASSERT_NE(manager.QueryComponentIfItWillReboot(pSecond, pRegistry), 0);
    EXPECT_EQ(manager.RestoreComponent(pSecond, pRegistry), 0);
    EXPECT_EQ(manager.GetErrorCode(), SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_BASE + COMP_ERROR_NO_BACKUP_FILE);
    // A restart list or mark left over from the failed attempt would make the next start of the
    // program work on a restore that was reported as failed.
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(RestartMark(), "<missing>") << "nothing is left pending";
}

}  // namespace
}  // namespace qvxdll_test
