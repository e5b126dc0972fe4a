// Whether a live file changed since its backup: Compare trusts size, date and time;
// CompareContents and CompareContents32 look at the bytes.
#include <string>

#include <win32/win32.h>

#include "component_test.h"
#include "read_only_view.h"

namespace qvcomp_test {
namespace {

// The tests that back up use object id 7, so the backup they look for is 00000007.QVB inside the
// snapshot's folder.
class CompareTest : public ComponentTest {
protected:
    // A component backed up from `contents` at noon into snapshot 1.
    void Capture(TestableComponent& component, const std::string& contents) {
        // The live file must be on disk before Prepare, which calls IsCurrentFileExist and so sets
        // the component's file-exist flag from what it finds there. ForceBackup gets the bare
        // folder name, which MakeSnapshotDir returns after creating the folder.
        WriteLiveFile(contents);
        Prepare(component);
        ASSERT_TRUE(component.ForceBackup(MakeSnapshotDir(1).c_str(), 0));
    }
};

const std::string kOriginal = "[386Enh]\r\nwoafont=dosapp.fon\r\n";
// Differs from kOriginal only in the letter case of the font name. Both are 30 bytes long, so a
// size check can't tell them apart and only an exact comparison of bytes can.
const std::string kSameSize = "[386Enh]\r\nwoafont=DOSAPP.FON\r\n";

struct CompareCase {
    const char* name;
    std::string liveContents;
    std::time_t modified;
    DWORD expected;
};

// With equal sizes, a new date only leads to reading the contents, and these settle the verdict. A
// different size is enough by itself: 31 bytes against 30 gives COMP_CHANGED even under the noon
// stamp. The emptied file is the exception, expected as COMP_UNCHANGED although its size went from
// 30 to 0.
TEST_F(CompareTest, VerdictFollowsSizeDateTimeAndThenContents) {
    const CompareCase cases[] = {
        {"same stamp and contents", kOriginal, kNoon, COMP_UNCHANGED},
        // Equal size, date and time are trusted without reading a byte.
        {"same stamp, other bytes", kSameSize, kNoon, COMP_UNCHANGED},
        {"new date, same contents", kOriginal, kNextMorning, COMP_UNCHANGED},
        {"new date, other bytes", kSameSize, kNextMorning, COMP_CHANGED},
        {"other size", kOriginal + "x", kNoon, COMP_CHANGED},
        {"empty now", "", kNextMorning, COMP_UNCHANGED},
    };
    for (const CompareCase& c : cases) {
        TestableComponent component;
        Capture(component, kOriginal);
        WriteLiveFile(c.liveContents, c.modified);
        component.Compare();
        EXPECT_EQ(component.GetErrorCode(), c.expected) << c.name;
        // Whichever check settled the verdict, Compare must leave no working copy of the backup in
        // QVTEMP.
        EXPECT_FALSE(HostFileExists("C:\\WINDOWS\\QVTEMP\\00000007.QVB")) << c.name;
        // The next case creates 00000001.QVS again, and MakeSnapshotDir expects that to succeed,
        // so Delete has to remove the emptied snapshot folder along with the backup file.
        ASSERT_TRUE(component.Delete()) << c.name;
    }
}

// The rows pin the order of the checks. A missing live file wins over everything else, then comes
// the question whether anything was backed up, then whether the backup file is there. Only after
// that do stamps count, which is why an unchanged file without its backup gives
// COMP_ERROR_NO_BACKUP_FILE.
TEST_F(CompareTest, TheFirstCheckThatFailsGivesTheVerdict) {
    const std::string backup = BackupPath("00000001.QVS");
    struct Case {
        const char* what;
        bool liveGone, liveIsFolder, backupGone, backupIsFolder, nothingBackedUp;
        DWORD expected;
        // Last and with a default, so that rows which don't empty the live file can leave it out.
        bool liveEmptied = false;
    };
    const Case cases[] = {
        {"live file and backup gone", true, false, true, false, false, COMP_ERROR_NO_CURRENT_FILE},
        {"live file gone, nothing backed up", true, false, false, false, true, COMP_ERROR_NO_CURRENT_FILE},
        {"a folder where the live file was", true, true, false, false, false, COMP_ERROR_NO_CURRENT_FILE},
        {"nothing backed up, no backup file", false, false, true, false, true, COMP_CHANGED},
        // As good as missing still: backing it up would record it as missing again.
        {"nothing backed up, the live file empty", false, false, true, false, true, COMP_UNCHANGED, true},
        {"an emptied file whose backup is gone", false, false, true, false, false, COMP_ERROR_NO_BACKUP_FILE, true},
        {"unchanged file, backup gone", false, false, true, false, false, COMP_ERROR_NO_BACKUP_FILE},
        {"a folder where the backup was", false, false, true, true, false, COMP_ERROR_NO_BACKUP_FILE},
    };
    for (const Case& c : cases) {
        TestableComponent component;
        Capture(component, kOriginal);
        if (c.liveGone) {
            ASSERT_TRUE(DeleteFileA(kLiveFile)) << c.what;
        }
        // Works only together with liveGone, because CreateDirectoryA fails while a file of that
        // name exists. The same holds for backupIsFolder and backupGone.
        if (c.liveIsFolder) {
            ASSERT_TRUE(CreateDirectoryA(kLiveFile, nullptr)) << c.what;
        }
        if (c.backupGone) {
            ASSERT_TRUE(DeleteFileA(backup.c_str())) << c.what;
        }
        if (c.backupIsFolder) {
            ASSERT_TRUE(CreateDirectoryA(backup.c_str(), nullptr)) << c.what;
        }
        // Has to follow Capture, since Prepare set the flag from the live file. With the flag at 0
        // the component reads as one whose file was missing at backup time.
        if (c.nothingBackedUp) component.SetFileExist(0);
        if (c.liveEmptied) WriteLiveFile("", kNextMorning);
        component.Compare();
        EXPECT_EQ(component.GetErrorCode(), c.expected) << c.what;
        // Gives the next case a fresh machine. The loop ends with SetUp because the framework runs
        // one more TearDown after the test body.
        TearDown();
        SetUp();
    }
}

// The data directory and the snapshot folder both have long names with spaces. The first Compare
// must find the backup to answer at all, the second has a new date and must open it to see the
// other bytes, and the third must notice that it is gone.
TEST_F(CompareTest, ABackupUnderLongFolderNamesIsFoundAndRead) {
    ASSERT_TRUE(CreateDirectoryA("C:\\Mendwell Data", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\Mendwell Data\\Snapshot One", nullptr));
    TestableComponent component("C:\\Mendwell Data\\");
    WriteLiveFile(kOriginal);
    Prepare(component);
    ASSERT_TRUE(component.ForceBackup("Snapshot One", 0)) << component.GetErrorCode();
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_UNCHANGED));
    WriteLiveFile(kSameSize, kNextMorning);
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED)) << "the contents were read";
    ASSERT_TRUE(DeleteFileA("C:\\Mendwell Data\\Snapshot One\\00000007.QVB"));
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_BACKUP_FILE));
}

TEST_F(CompareTest, MissingLiveFileIsReportedBeforeAnythingElse) {
    TestableComponent component;
    Capture(component, kOriginal);
    ASSERT_TRUE(DeleteFileA(kLiveFile));
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_CURRENT_FILE));
    // Backup ends with the same error as Compare and returns false, so a missing live file isn't
    // recorded as a new backup.
    EXPECT_FALSE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NO_CURRENT_FILE));
}

TEST_F(CompareTest, NewDateWithEqualContentsSharesTheBackupAndTakesTheNewStamp) {
    TestableComponent component;
    Capture(component, kOriginal);
    WriteLiveFile(kOriginal, kNextMorning);
    ASSERT_TRUE(component.Backup(MakeSnapshotDir(2).c_str(), 0));
    // No second copy is made: the file in snapshot 1 now counts two users, the first backup and
    // this one.
    EXPECT_EQ(BackupRefCount("00000001.QVS"), 2);
    // A DOS date packs the year since 1980, month and day as 7, 4 and 5 bits: 18, 3 and 16 give
    // 0x2400 + 0x60 + 0x10 = 0x2470. The time packs hours, minutes and half seconds: 9:30:00 is
    // 0x4800 + 0x3C0 = 0x4BC0.
    EXPECT_EQ(component.GetDate(), 0x2470);
    EXPECT_EQ(component.GetTime(), 0x4BC0);
    // The new stamp is trusted from now on.
    WriteLiveFile(kSameSize, kNextMorning);
    component.Compare();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_UNCHANGED));
}

TEST_F(CompareTest, CompareContentsTrustsNoStamp) {
    TestableComponent component;
    Capture(component, kOriginal);
    // Size, date and time all match the backup here, the very case in which Compare answers
    // COMP_UNCHANGED.
    WriteLiveFile(kSameSize, kNoon);
    component.CompareContents();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED));
    WriteLiveFile(kOriginal, kNextMorning);
    component.CompareContents();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_UNCHANGED));
    // A missing live file counts as a difference here, where Compare reports
    // COMP_ERROR_NO_CURRENT_FILE.
    ASSERT_TRUE(DeleteFileA(kLiveFile));
    component.CompareContents();
    EXPECT_EQ(component.GetErrorCode(), static_cast<DWORD>(COMP_CHANGED));

    // This component was never prepared, so its file-exist flag is still 0 and there is no backup
    // to compare with.
    TestableComponent never;
    never.CompareContents();
    EXPECT_EQ(never.GetErrorCode(), static_cast<DWORD>(COMP_ERROR_NOT_BACKED_UP));
}

TEST_F(CompareTest, CompareContents32LooksAtTheFirstLengthBytesOnly) {
    WriteHostFile("C:\\A.BIN", "abcdefgh");
    WriteHostFile("C:\\B.BIN", "abcdefgX");
    WriteHostFile("C:\\EMPTY1", "");
    WriteHostFile("C:\\EMPTY2", "");
    TestableComponent component;
    // The files differ only at index 7. Length 7 covers indexes 0 to 6 and misses it, length 8
    // reaches it.
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\B.BIN", 7), COMP_UNCHANGED);
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\B.BIN", 8), COMP_CHANGED);
    EXPECT_EQ(component.CompareContents32("C:\\EMPTY1", "C:\\EMPTY2", 0), COMP_UNCHANGED);
    // A file shorter than the length differs instead of being read past its end.
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\EMPTY1", 8), COMP_CHANGED);
    // A file that can't be opened is an error and not a difference, whichever of the two arguments
    // names it.
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\MISSING", 1), COMP_ERROR_OPEN);
    EXPECT_EQ(component.CompareContents32("C:\\MISSING", "C:\\A.BIN", 1), COMP_ERROR_OPEN);
}

TEST_F(CompareTest, CompareContents32FindsADifferenceInAnyWindowOfABigFile) {
    const DWORD window = CReadOnlyView::kWindowBytes;
    // Two full windows and a tail of 100 bytes, so the comparison has to cross two window
    // boundaries and end inside a partly filled window.
    const std::string same(2 * window + 100, 'x');
    WriteHostFile("C:\\A.BIN", same);
    TestableComponent component;
    struct Case {
        DWORD differsAt;
        DWORD length;
        WORD expected;
    };
    // The differences sit on the edges: the first byte, the last byte of the first window, the
    // first byte of the second and the last byte of the tail. In the last two rows the difference
    // lies exactly at the length, one past the last byte compared, and must not be seen.
    for (const Case& c :
         {Case{0, 2 * window + 100, COMP_CHANGED}, Case{window - 1, 2 * window + 100, COMP_CHANGED},
          Case{window, 2 * window + 100, COMP_CHANGED}, Case{2 * window + 99, 2 * window + 100, COMP_CHANGED},
          Case{2 * window + 99, 2 * window + 99, COMP_UNCHANGED}, Case{window, window, COMP_UNCHANGED}}) {
        std::string other = same;
        other[c.differsAt] = 'y';
        WriteHostFile("C:\\B.BIN", other);
        EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\B.BIN", c.length), c.expected)
            << "differing at " << c.differsAt << ", comparing " << c.length;
    }
    WriteHostFile("C:\\B.BIN", same);
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\B.BIN", 2 * window + 100), COMP_UNCHANGED);
}

TEST_F(CompareTest, CompareContents32ReadsFilesThatOthersHoldOpenForWriting) {
    WriteHostFile("C:\\A.BIN", "abc");
    WriteHostFile("C:\\B.BIN", "abc");
    // The writer shares reading and writing, but Windows also checks the other way round: a later
    // open must itself allow sharing for writing, or it fails with a sharing violation while this
    // handle is open.
    HANDLE hWriter = CreateFileA("C:\\B.BIN", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(hWriter, INVALID_HANDLE_VALUE);
    TestableComponent component;
    EXPECT_EQ(component.CompareContents32("C:\\A.BIN", "C:\\B.BIN", 3), COMP_UNCHANGED);
    CloseHandle(hWriter);
}

TEST_F(CompareTest, EmptyOrMissingFileDoesNotCountAsPresent) {
    TestableComponent component;
    Prepare(component);
    EXPECT_FALSE(component.IsCurrentFileExist());
    EXPECT_EQ(component.GetFileExist(), 0);
    // A file of 0 bytes is treated like no file, in the return value and in the flag. Each call
    // sets the flag anew, so one byte is enough to turn it to 1.
    WriteLiveFile("");
    EXPECT_FALSE(component.IsCurrentFileExist());
    EXPECT_EQ(component.GetFileExist(), 0);
    WriteLiveFile("x");
    EXPECT_TRUE(component.IsCurrentFileExist());
    EXPECT_EQ(component.GetFileExist(), 1);
}

}  // namespace
}  // namespace qvcomp_test
