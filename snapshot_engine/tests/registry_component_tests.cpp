// The registry component's backup, restore of a group's start, and deletion, on real
// hives and change logs.
#include <functional>
#include <memory>

#include "component_factory.h"
#include "registry_test.h"
#include "testing/change_log_writer.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

// Takes a registry component through backup, comparison, restore and deletion on the machine's
// hives. A component made with 1 starts a group and stores both hives and any pending log; one
// made with 0 stores only the consolidated log, or nothing when no change is left, and then marks
// itself unchanged. The live log is the state shared between steps: it has to be written before
// Backup, which removes it once it has been used. Restore, Delete and the comparisons afterwards
// work from what that backup stored, so each test backs up first.
class RegistryComponentTest : public RegistryTest {
protected:
    void WritePendingLog() {
        w95::ChangeLogWriter log(kLiveLog);
        log.CreateKey("HKEY_LOCAL_MACHINE\\SOFTWARE\\Added");
        log.CreateValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Added", "Name", w95::RegData::String("value"));
        log.Stop();
    }
    // A start-of-group component backed up into snapshot 1.
    void BackUpGroupStart(TestableRegistryComponent& component) {
        component.IsCurrentFileExist();
        ASSERT_TRUE(component.Backup(MakeSnapshotDir(1).c_str(), 0));
    }
};

TEST_F(RegistryComponentTest, FactoryMakesTypeFour) {
    // The caller owns the component that the factory returns. The cast below checks its real
    // class, since the type number alone would not show it.
    std::unique_ptr<CSnapshotComponent> component(CreateSnapshotComponent(COMP_TYPE_REGISTRY, kDataDir, 1));
    ASSERT_NE(dynamic_cast<CRegistryComponent*>(component.get()), nullptr);
    EXPECT_EQ(component->TypeOfObject(), COMP_RESTORES_BY_REPLAY);
    EXPECT_EQ(component->GetStartOfGroup(), 1);
}

TEST_F(RegistryComponentTest, GroupStartStoresBothHivesCompressedAndThePendingLog) {
    WritePendingLog();
    TestableRegistryComponent component(1);
    EXPECT_TRUE(component.IsCurrentFileExist());
    BackUpGroupStart(component);
    EXPECT_EQ(component.GetErrorCode(), 0u);
    for (const char* name : {"System.dat", "User.Dat", "Vadidi.Ini"}) {
        EXPECT_EQ(StoredWord("00000001.QVS", name, 12), 1) << name;  // its own count
        EXPECT_EQ(StoredWord("00000001.QVS", name, 14), 1) << name;  // compressed
    }
    // A used log is removed, so that the next snapshot records only the changes made after this
    // one.
    EXPECT_FALSE(HostFileExists(kLiveLog));
    EXPECT_NE(ReadHostFile(kZuravuv).find("Co=Halcyra Inc."), std::string::npos);
    // The size reported is that of System.dat alone; User.Dat and the log are not added.
    EXPECT_EQ(component.GetSize(), ReadHostFile("C:\\WINDOWS\\System.dat").size());
    EXPECT_EQ(component.WillYouRebootAfterRestore(), 1);
    // CompareContents has its answer read from the error code, which therefore holds COMP_CHANGED
    // or COMP_UNCHANGED here and not a failure.
    component.CompareContents();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED));
    // The work directory may stay, but the hive copied into it for the comparison must be gone.
    EXPECT_TRUE(HostFileExists("C:\\WINDOWS\\QVTEMP1"));
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP1\\TEMP.DAT"));
}

TEST_F(RegistryComponentTest, ReadOnlyLiveHivesAreCopiedAgainAndAgain) {
    for (const char* hive : {"C:\\WINDOWS\\System.dat", "C:\\WINDOWS\\User.Dat"})
        ASSERT_TRUE(SetFileAttributesA(hive, FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // The second round is the point of the test: a copy that kept the read-only attribute of the
    // live hive could not be overwritten, so one left over from the first round would stop the
    // second.
    for (int snapshot = 1; snapshot <= 2; ++snapshot) {
        TestableRegistryComponent component(1);
        component.IsCurrentFileExist();
        std::string location = MakeSnapshotDir(snapshot);
        ASSERT_TRUE(component.Backup(location.c_str(), 0));
        EXPECT_TRUE(HostFileExists(StoredPath(location, "System.dat"))) << location;
        EXPECT_TRUE(HostFileExists(StoredPath(location, "User.Dat"))) << location;
    }
}

// A later snapshot without a usable log stores nothing and marks bit 0.
TEST_F(RegistryComponentTest, LaterSnapshotWithoutChangesStoresNothing) {
    // A log whose MaxValueLen is 0 counts as no log, even though it contains a key record.
    struct Case {
        const char* name;
        const char* log;  // null: no log at all
    } cases[] = {
        {"no log", nullptr},
        {"MaxValueLen 0", "[CK 1]\r\nP=HKEY_LOCAL_MACHINE\\SOFTWARE\\X\r\n[RM]\r\nMaxPathLen=30\r\nMaxValueLen=0\r\n"},
    };
    int snapshot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.log) WriteHostFile(kLiveLog, c.log);
        TestableRegistryComponent component(0);
        component.IsCurrentFileExist();
        std::string location = MakeSnapshotDir(snapshot++);
        ASSERT_TRUE(component.Backup(location.c_str(), 0));
        // This bit lets the later calls tell a snapshot that had nothing to store from one whose
        // file is missing. With it set, Restore and Delete succeed below although no file exists.
        EXPECT_EQ(component.GetReservedData() & REGCOMP_UNCHANGED_BIT, 1u);
        EXPECT_FALSE(HostFileExists(std::string(kDataDir) + location + "\\00000007.QVB"));
        EXPECT_EQ(component.WillYouRebootAfterRestore(), 0);
        EXPECT_EQ(component.Restore(), 1);
        EXPECT_EQ(component.Delete(), 1);
        component.CompareContents();
        EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_UNCHANGED));
        if (c.log) {
            // A log that was not usable is left in place, unlike one that was consolidated and
            // came to nothing.
            EXPECT_TRUE(HostFileExists(kLiveLog));  // not consumed
            ASSERT_TRUE(DeleteFileA(kLiveLog));
        }
    }
}

// Changes that cancel out leave a consolidated log with nothing to replay: the snapshot
// stores no log and its registry counts as unchanged, so that it restores.
TEST_F(RegistryComponentTest, ALogWhoseChangesAllCancelOutStoresNothingAndRestores) {
    const char* key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Passing";
    // In the second row the deletion of the key also cancels the value made under it, so three
    // records come to none.
    struct Case {
        const char* name;
        std::function<void(w95::ChangeLogWriter&)> write;
    } cases[] = {
        {"a value created and deleted again",
         [&](w95::ChangeLogWriter& log) {
             log.CreateValue(key, "Name", w95::RegData::String("soon"));
             log.DeleteValue(key, "Name", w95::RegData::String("soon"));
         }},
        {"a key created, given a value and deleted",
         [&](w95::ChangeLogWriter& log) {
             log.CreateKey(key);
             log.CreateValue(key, "Name", w95::RegData::String("soon"));
             log.DeleteKey(key);
         }},
    };
    int snapshot = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            w95::ChangeLogWriter log(kLiveLog);
            c.write(log);
            log.Stop();
        }
        TestableRegistryComponent component(0);
        component.IsCurrentFileExist();
        // Before the backup only the raw log can be judged, and it has records, so the answer is
        // "changed". Backup consolidates the log and finds nothing left, which is why the
        // comparison after it gives the opposite answer.
        component.Compare();
        EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED)) << "the log had records";
        std::string location = MakeSnapshotDir(snapshot++);
        ASSERT_TRUE(component.Backup(location.c_str(), 0));
        EXPECT_EQ(component.GetReservedData() & REGCOMP_UNCHANGED_BIT, 1u);
        EXPECT_FALSE(HostFileExists(std::string(kDataDir) + location + "\\00000007.QVB"));
        EXPECT_FALSE(HostFileExists(kLiveLog)) << "the log was used up";
        EXPECT_EQ(component.Restore(), 1) << component.GetErrorCode();
        component.CompareContents();
        EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_UNCHANGED));
        EXPECT_EQ(component.Delete(), 1);
    }
}

TEST_F(RegistryComponentTest, FailedConsolidationIsRecordedAndStoresNothing) {
    // The last record is a value record without a value name: HIVLER answers 3.
    WriteHostFile(kLiveLog,
                  "[CV 1]\r\nP=HKEY_LOCAL_MACHINE\\SOFTWARE\\X\r\n[RM]\r\nMaxPathLen=30\r\nMaxValueLen=4\r\n");
    TestableRegistryComponent component(0);
    component.IsCurrentFileExist();
    // Kept in a variable because the path is needed again to check that no backup file was made.
    std::string location = MakeSnapshotDir(1);
    EXPECT_TRUE(component.Backup(location.c_str(), 0));  // the snapshot goes on
    EXPECT_EQ(component.GetErrorCode(), 0u);
    // Backup reports success with a clear error code, so this entry is the trace that the failed
    // consolidation leaves.
    EXPECT_EQ(GetPrivateProfileIntA("Exception", "Hivler", 0, "Zuravuv.Ini"), 3u);
    EXPECT_FALSE(HostFileExists(std::string(kDataDir) + location + "\\00000007.QVB"));
    EXPECT_FALSE(HostFileExists(kLiveLog));
    // A snapshot marked unchanged restores without a file, but this one must fail: its changes
    // were lost, and success would hide that.
    EXPECT_EQ(component.Restore(), 0);
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
}

// Each stored file has its own share count. With the extra user, System.dat starts at 2 and the
// other two files at 1, so the first Delete leaves System.dat at 1 and removes the others.
TEST_F(RegistryComponentTest, DeleteGivesUpEachFilesShareAndCleansUp) {
    WritePendingLog();
    TestableRegistryComponent component(1);
    BackUpGroupStart(component);
    // Another user of System.dat only.
    ASSERT_EQ(component.IncrementRefCount_I(StoredPath("00000001.QVS", "System.dat").c_str()), 0);

    EXPECT_EQ(component.Delete(), 1);
    EXPECT_EQ(StoredWord("00000001.QVS", "System.dat", 12), 1);
    EXPECT_FALSE(HostFileExists(StoredPath("00000001.QVS", "User.Dat")));
    EXPECT_FALSE(HostFileExists(StoredPath("00000001.QVS", "Vadidi.Ini")));

    // Gives up the last share of System.dat. The two files that are already gone must not make
    // this call fail, as long as one was still there to release.
    EXPECT_EQ(component.Delete(), 1);
    EXPECT_FALSE(HostFileExists(std::string(kDataDir) + "00000001.QVS"));  // directories with the last file
    // With no stored file left there is nothing to give up, and only now is that an error.
    EXPECT_EQ(component.Delete(), 0);
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
}

// Restore runs in a child process because the restart ends the program that asks for it. The child
// returns 3 or 4 if Restore comes back, so an exit code of 0 shows that the restart was reached.
TEST_F(RegistryComponentTest, GroupStartRestorePutsBothHivesBackAndRestarts) {
    TestableRegistryComponent component(1);
    BackUpGroupStart(component);
    // Kept in files: the restarting child ends without unwinding, so it holds no heap.
    ASSERT_TRUE(CopyFileA("C:\\WINDOWS\\System.dat", "C:\\SYSTEM.OLD", FALSE));
    ASSERT_TRUE(CopyFileA("C:\\WINDOWS\\User.Dat", "C:\\USER.OLD", FALSE));
    // Written after the backup and after the reference copies, so these values must disappear with
    // the restore.
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Later", "v", "after the snapshot");
    WriteString(HKEY_USERS, ".DEFAULT\\Later", "v", "after the snapshot");

    // Without a session the restart ends the program.
    EXPECT_EQ(RunChild([&] { return component.Restore() ? 3 : 4; }), 0);
    // The hives are compared byte for byte with the copies made before the late writes, which also
    // covers the value written under HKEY_LOCAL_MACHINE.
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\System.dat"), ReadHostFile("C:\\SYSTEM.OLD"));
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\User.Dat"), ReadHostFile("C:\\USER.OLD"));
    EXPECT_EQ(ReadString(HKEY_USERS, ".DEFAULT\\Later", "v"), "<missing>");
    w95::UiSession ui(Root());
    // The guard avoids indexing an empty journal; an empty string then fails the two checks below
    // with a readable message.
    std::string first = ui.JournalLines().empty() ? "" : ui.JournalLines()[0];
    EXPECT_NE(first.find("caption=\"Timeloom - Reboot\""), std::string::npos) << first;
    EXPECT_NE(first.find("icon=information"), std::string::npos) << first;

    // The read-only live hives are replaced again by a second restore, and the registry
    // still writes them.
    EXPECT_EQ(RunChild([&] { return component.Restore() ? 3 : 4; }), 0);
    WriteString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Again", "v", "x");
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Again", "v"), "x");
}

}  // namespace
}  // namespace qvcomp_test
