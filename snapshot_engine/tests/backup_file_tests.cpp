// Backup files: name, header, payload, compression, sharing and deletion.
#include <memory>
#include <vector>

#include <win32/win32.h>

#include "component_test.h"

namespace qvcomp_test {
namespace {

// Runs components against real files: a test writes a live file, prepares a component, makes a
// numbered snapshot directory and backs up into it, then inspects the resulting files, error codes
// and reference counts. Together the tests fix the on-disk format, a 16-byte header followed by
// the payload, and the sharing rule, by which an unchanged file adds a reference to an older
// backup instead of a new file. The failure cases check that the specific code is set and, where a
// restore is refused, that the live file is left as it was.
class BackupFileTest : public ComponentTest {};

// 28 bytes, so its uncompressed backup is 44 bytes long with the header.
const std::string kContents = "[boot]\r\nshell=Explorer.exe\r\n";

// Snapshot 12 and the prepared component's ID give the path read back below, both numbers padded
// to eight digits.
TEST_F(BackupFileTest, ForceBackupWritesTheHeaderThenTheFileByteForByte) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    std::string location = MakeSnapshotDir(12);

    ASSERT_TRUE(component.ForceBackup(location.c_str(), 0));
    EXPECT_EQ(component.GetErrorCode(), 0u);

    std::string bytes = ReadHostFile("C:\\QVDATA\\00000012.QVS\\00000007.QVB");
    // The explicit length is needed because the bytes contain zeros; without it the string would
    // end after the first three.
    const std::string header(
        "\x12\x03\x01\x00"
        "\0\0\0\0"
        "\0\0\0\0"
        "\x01\x00\x00\x00",
        16);
    ASSERT_EQ(bytes.size(), 16 + kContents.size());
    EXPECT_EQ(bytes.substr(0, 16), header);
    EXPECT_EQ(bytes.substr(16), kContents);

    char buffer[COMP_BACKUP_LOCATION_CHARS];
    component.GetBackupLocation(buffer, sizeof buffer);
    // The component keeps the directory name relative to the data directory, not a full path.
    EXPECT_STREQ(buffer, "00000012.QVS");
    EXPECT_EQ(component.GetDate(), kNoonDosDate);
    EXPECT_EQ(component.GetTime(), kNoonDosTime);
    EXPECT_EQ(component.GetSize(), kContents.size());
}

TEST_F(BackupFileTest, BackupNameIsTheShortPathOfTheObjectInTheSnapshotDirectory) {
    // A data directory without its trailing backslash gets one.
    ASSERT_TRUE(CreateDirectoryA("C:\\Mendwell Data", nullptr));
    // The backup is written by hand at a fixed path, so the test does not rely on the component's
    // own writer to agree with its reader.
    ASSERT_TRUE(CreateDirectoryA("C:\\Mendwell Data\\00000003.QVS", nullptr));
    const std::string header(
        "\x12\x03\x01\x00"
        "\0\0\0\0"
        "\0\0\0\0"
        "\x01\x00\x00\x00",
        16);
    WriteHostFile("C:\\Mendwell Data\\00000003.QVS\\00012345.QVB", header + "old");

    CBinaryComponent component("C:\\Mendwell Data", 0);
    component.SetObjectID(12345);
    component.SetBackupLocation("00000003.QVS");
    component.SetFileExist(1);
    component.SetFileName(kLiveFile);
    WriteLiveFile("new");
    ASSERT_TRUE(component.Restore()) << component.GetErrorCode();
    // The live file held "new", so finding "old" proves that the backup was located although the
    // data directory was given without its backslash.
    EXPECT_EQ(ReadHostFile(kLiveFile), "old");

    TestableComponent named("C:\\Mendwell Data");
    named.SetObjectID(12345);
    named.SetBackupLocation("00000003.QVS");
    char name[MAX_PATH];
    named.ConstructBackupFileName(name);
    // The long directory name with a space appears in its 8.3 form, while the snapshot and backup
    // names already fit that form.
    EXPECT_STREQ(name, "C:\\MENDWE~1\\00000003.QVS\\00012345.QVB");
}

TEST_F(BackupFileTest, TemporaryFileLiesInQvtempUnderTheWindowsDirectory) {
    TestableComponent component;
    component.SetObjectID(42);
    char name[MAX_PATH];
    component.GetTempFileNameA(name, sizeof name);
    EXPECT_STREQ(name, "C:\\WINDOWS\\QVTEMP\\00000042.QVB");
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\QVTEMP") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);

    // The full path needs 31 characters with its terminator. A buffer of 12 gets an empty string
    // rather than a cut path that would name some other file.
    char small[12];
    component.GetTempFileNameA(small, sizeof small);
    EXPECT_STREQ(small, "");
}

TEST_F(BackupFileTest, CompressedBackupCarriesFlagOneAndRestoresTheOriginalBytes) {
    std::string contents;
    // 200 repeats of a 36-byte line make 7200 bytes that compress well, so the size check below
    // holds even with the header counted.
    for (int i = 0; i < 200; ++i) contents += "device=C:\\WINDOWS\\SYSTEM\\VMM32.VXD\r\n";
    WriteLiveFile(contents);
    TestableComponent component;
    Prepare(component);
    std::string location = MakeSnapshotDir(1);
    ASSERT_TRUE(component.ForceBackup(location.c_str(), 1));
    EXPECT_EQ(BackupCompressed(location), 1);
    EXPECT_LT(ReadHostFile(BackupPath(location)).size(), contents.size());
    // The temporary file used on the way must be gone once the backup is done.
    EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP\\00000007.QVB"));

    // The flag decides, not the class: a binary component expands it too.
    CBinaryComponent binary(kDataDir, 0);
    binary = CBinaryComponent(kDataDir, 0);
    Prepare(binary);
    // This component made no backup itself; it is simply pointed at the one the other component
    // wrote.
    binary.SetBackupLocation(location.c_str());
    WriteLiveFile("overwritten");
    ASSERT_TRUE(binary.Restore());
    EXPECT_EQ(ReadHostFile(kLiveFile), contents);
}

// Follows one file through ten snapshots, as when components are carried over. The first backup
// sets the count to 1 and each of the nine later ones raises it, giving 10 references to a single
// file.
TEST_F(BackupFileTest, UnchangedFileInTenSnapshotsSharesOneBackupUntilTheLastIsDeleted) {
    WriteLiveFile(kContents);
    std::vector<std::unique_ptr<TestableComponent>> components;
    for (int snapshot = 1; snapshot <= 10; ++snapshot) {
        auto component = std::make_unique<TestableComponent>();
        if (components.empty())
            Prepare(*component);
        else
            *component = *components.back();
        std::string location = MakeSnapshotDir(snapshot);
        ASSERT_TRUE(snapshot == 1 ? component->ForceBackup(location.c_str(), 0)
                                  : component->Backup(location.c_str(), 0))
            << "snapshot " << snapshot << ": " << component->GetErrorCode();
        components.push_back(std::move(component));
    }
    EXPECT_EQ(BackupRefCount("00000001.QVS"), 10);
    for (const auto& component : components) {
        char location[COMP_BACKUP_LOCATION_CHARS];
        component->GetBackupLocation(location, sizeof location);
        EXPECT_STREQ(location, "00000001.QVS");
    }
    // Sharing leaves no backup file in the later snapshot's directory.
    EXPECT_FALSE(HostFileExists("C:\\QVDATA\\00000002.QVS\\00000007.QVB"));

    // Nine deletions bring the count from 10 to 1 and the file must survive them. The tenth
    // removes the file and then its directory, which is empty by then.
    for (size_t i = 1; i < components.size(); ++i) ASSERT_TRUE(components[i]->Delete()) << i;
    EXPECT_EQ(BackupRefCount("00000001.QVS"), 1);
    ASSERT_TRUE(components[0]->Delete());
    EXPECT_FALSE(HostFileExists(BackupPath("00000001.QVS")));
    EXPECT_FALSE(HostFileExists("C:\\QVDATA\\00000001.QVS"));
    // A later delete finds no backup.
    EXPECT_FALSE(components[0]->Delete());
    EXPECT_EQ(components[0]->GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
}

TEST_F(BackupFileTest, LastDeletionKeepsASnapshotDirectoryThatHoldsOtherBackups) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    std::string location = MakeSnapshotDir(4);
    ASSERT_TRUE(component.ForceBackup(location.c_str(), 0));
    // A second object's backup in the same directory; removing the directory along with the last
    // reference would lose it.
    WriteHostFile("C:\\QVDATA\\00000004.QVS\\00000008.QVB", "other");
    ASSERT_TRUE(component.Delete());
    EXPECT_FALSE(HostFileExists(BackupPath(location)));
    EXPECT_TRUE(HostFileExists("C:\\QVDATA\\00000004.QVS\\00000008.QVB"));
}

// The second version differs in both length, by 5 bytes, and time stamp. The first backup keeps
// its count of 1, because the component moves to the new location without adding or releasing a
// reference on the old one.
TEST_F(BackupFileTest, ChangedFileGetsANewBackupInTheNewSnapshot) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    // The temporary string returned by MakeSnapshotDir lives until the end of the whole statement,
    // so the pointer stays valid during the call.
    ASSERT_TRUE(component.ForceBackup(MakeSnapshotDir(1).c_str(), 0));
    WriteLiveFile(kContents + "x=1\r\n", kNextMorning);
    ASSERT_TRUE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
    EXPECT_EQ(BackupRefCount("00000001.QVS"), 1);
    EXPECT_EQ(BackupRefCount("00000002.QVS"), 1);
    EXPECT_EQ(ReadHostFile(BackupPath("00000002.QVS")).substr(16), kContents + "x=1\r\n");
}

TEST_F(BackupFileTest, MissingBackupIsReportedAndBackupWritesAFreshOne) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    component.SetBackupLocation("00000001.QVS");  // never written
    EXPECT_FALSE(component.Restore());
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
    EXPECT_FALSE(component.Delete());
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
    // The test reads the outcome of Compare from the error code. The same code makes a snapshot
    // decision stop and report the component.
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));

    // Backup does not fail when the older backup is gone: it writes a new file, whose count starts
    // at 1.
    ASSERT_TRUE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
    EXPECT_EQ(BackupRefCount("00000002.QVS"), 1);
}

// An empty file counts as not existing at capture. Restore and Delete must refuse with a code of
// their own, distinct from a lost backup, and a file created later must not be touched.
TEST_F(BackupFileTest, ComponentWithoutBackupNeitherRestoresNorDeletes) {
    WriteLiveFile("");
    TestableComponent component;
    Prepare(component);  // empty at capture: nothing backed up
    ASSERT_EQ(component.GetFileExist(), 0);
    WriteLiveFile("created later");
    EXPECT_FALSE(component.Restore());
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NOT_BACKED_UP));
    EXPECT_FALSE(component.Delete());
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NOT_BACKED_UP));
    EXPECT_EQ(ReadHostFile(kLiveFile), "created later");
    component.Compare();
    // Nothing at capture and a file with contents now counts as a change, so such a file can make
    // a snapshot due.
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED));
}

TEST_F(BackupFileTest, RestoreWritesTheBackedUpContentsOverTheLiveFile) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    ASSERT_TRUE(component.ForceBackup(MakeSnapshotDir(1).c_str(), 0));
    // At 33 bytes this is longer than the 28-byte backup, so a restore that overwrote without
    // cutting the file would leave 5 stray bytes at the end.
    WriteLiveFile("[boot]\r\nshell=progman.exe\r\nmore\r\n");
    ASSERT_TRUE(component.Restore());
    EXPECT_EQ(ReadHostFile(kLiveFile), kContents);

    // A missing live file is written anew.
    ASSERT_TRUE(DeleteFileA(kLiveFile));
    ASSERT_TRUE(component.Restore());
    EXPECT_EQ(ReadHostFile(kLiveFile), kContents);
}

TEST_F(BackupFileTest, CutHeaderCannotBeRestoredAndTheLiveFileStays) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    std::string location = MakeSnapshotDir(1);
    ASSERT_TRUE(component.ForceBackup(location.c_str(), 0));
    // Leaves 4 of the 16 header bytes, so the header read comes up short.
    WriteHostFile(BackupPath(location), std::string("\x12\x03\x01\x00", 4));
    WriteLiveFile("live");
    EXPECT_FALSE(component.Restore());
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_READ_HEADER));
    // The header has to be read before the live file is opened for writing, or a damaged backup
    // would destroy the contents it cannot replace.
    EXPECT_EQ(ReadHostFile(kLiveFile), "live");
}

// No live file is written here, so there is nothing to read. BackupComponents avoids this error by
// skipping components whose file does not exist.
TEST_F(BackupFileTest, ForceBackupOfAMissingFileWritesNothing) {
    TestableComponent component;
    Prepare(component);
    std::string location = MakeSnapshotDir(1);
    EXPECT_FALSE(component.ForceBackup(location.c_str(), 0));
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_CURRENT_FILE));
    EXPECT_FALSE(HostFileExists(BackupPath(location)));
}

// The component does not create the snapshot directory, so whoever drives the backup must make it
// beforehand.
TEST_F(BackupFileTest, BackupIntoAMissingSnapshotDirectoryFails) {
    WriteLiveFile(kContents);
    TestableComponent component;
    Prepare(component);
    EXPECT_FALSE(component.ForceBackup("00000099.QVS", 0));
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_CREATE_BACKUP));
}

}  // namespace
}  // namespace qvcomp_test
