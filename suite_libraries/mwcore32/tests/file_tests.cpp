// Files by name and open files, called as the snapshot engine calls them.
#include <cstring>
#include <string>

#include "mwcore_test.h"

namespace mwcore_test {
namespace {

// Exercises the calls on named files and on open handles against files placed in C:\DATA, which
// the fixture makes for each test. Tests plant contents with WriteHostFile, run the Mw calls, and
// check both the returned codes and what is left on the disk. Failure cases matter as much as
// successes: many assert that an output or a destination file stays untouched.
class FileTest : public MwCoreTest {
protected:
    void SetUp() override {
        // The base set-up runs first, since the directory is made through the Win32 calls. A fatal
        // failure here keeps the test body from running.
        MwCoreTest::SetUp();
        ASSERT_TRUE(CreateDirectoryA("C:\\DATA", nullptr));
    }
};

TEST_F(FileTest, ExistenceAndSizeTellFilesFromDirectoriesAndMissingOnes) {
    WriteHostFile("C:\\DATA\\FIVE.TXT", "12345");
    WriteHostFile("C:\\DATA\\EMPTY.TXT", "");
    struct Case {
        const char* path;
        int exists;
        long size;
    };
    // An empty file has size 0 and a missing one -1, so callers can tell them apart. A directory,
    // a wildcard pattern and an empty path all count as no file, and letter case does not matter.
    const Case cases[] = {
        {"C:\\DATA\\FIVE.TXT", 1, 5},
        {"c:\\data\\five.txt", 1, 5},
        {"C:\\DATA\\EMPTY.TXT", 1, 0},
        {"C:\\DATA\\NONE.TXT", 0, -1},
        {"C:\\DATA", 0, -1},
        {"C:\\DATA\\*.TXT", 0, -1},
        {"", 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MwFileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(MwGetFileSize(c.path), c.size) << c.path;
    }
}

TEST_F(FileTest, TheStampIsTheDosTimeDateAndSizeOfTheLastWrite) {
    WriteHostFile("C:\\DATA\\WIN.INI", "[windows]\r\n");
    SetHostFileTime("C:\\DATA\\WIN.INI", 1710498030);  // 2024-03-15 10:20:30 UTC
    MWFILESTAMP stamp = {};
    ASSERT_EQ(MwGetFileStamp("C:\\DATA\\WIN.INI", &stamp), 1);
    EXPECT_EQ(stamp.wDosDate, ((2024 - 1980) << 9) | (3 << 5) | 15);
    // DOS time counts seconds in steps of two, so 30 seconds is stored as 15; an odd second could
    // not be expected back exactly.
    EXPECT_EQ(stamp.wDosTime, (10 << 11) | (20 << 5) | (30 / 2));
    // Nine characters of "[windows]" plus the carriage return and line feed.
    EXPECT_EQ(stamp.dwSize, 11u);
    EXPECT_EQ(MwGetFileStamp("C:\\DATA\\NONE.INI", &stamp), 0);
    EXPECT_EQ(MwGetFileStamp("C:\\DATA", &stamp), 0);
}

TEST_F(FileTest, CopyTakesTheDestinationFirstAndAppendAddsToItsEnd) {
    WriteHostFile("C:\\DATA\\SOURCE.TXT", "payload");
    WriteHostFile("C:\\DATA\\BACKUP.QVB", "header");
    EXPECT_EQ(MwCopyFile("C:\\DATA\\COPY.TXT", "C:\\DATA\\SOURCE.TXT"), 1);
    EXPECT_EQ(ReadHostFile("C:\\DATA\\COPY.TXT"), "payload");
    EXPECT_EQ(MwAppendFile("C:\\DATA\\BACKUP.QVB", "C:\\DATA\\SOURCE.TXT"), 1);
    EXPECT_EQ(ReadHostFile("C:\\DATA\\BACKUP.QVB"), "headerpayload");
    EXPECT_EQ(MwCopyFile("C:\\DATA\\COPY2.TXT", "C:\\DATA\\NONE.TXT"), 0);
    EXPECT_EQ(MwAppendFile("C:\\DATA\\NONE.QVB", "C:\\DATA\\SOURCE.TXT"), 0) << "the destination must exist";
    EXPECT_EQ(MwAppendFile("C:\\DATA\\BACKUP.QVB", "C:\\DATA\\NONE.TXT"), 0);
    // The append with a missing source must not have shortened or extended the destination.
    EXPECT_EQ(ReadHostFile("C:\\DATA\\BACKUP.QVB"), "headerpayload");
    EXPECT_EQ(MwDeleteFile("C:\\DATA\\COPY.TXT"), 1);
    EXPECT_FALSE(HostFileExists("C:\\DATA\\COPY.TXT"));
    EXPECT_EQ(MwDeleteFile("C:\\DATA\\COPY.TXT"), 0);
}

TEST_F(FileTest, WildcardDeletionTakesTheMatchingFilesAndLeavesDirectories) {
    ASSERT_TRUE(CreateDirectoryA("C:\\DATA\\00000012.QVS", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\DATA\\00000012.QVS\\INNER", nullptr));
    WriteHostFile("C:\\DATA\\00000012.QVS\\System.dat", "s");
    WriteHostFile("C:\\DATA\\00000012.QVS\\Vadidi.Ini", "v");
    WriteHostFile("C:\\DATA\\KEEP.DAT", "k");
    // The answer is 1 although INNER remains: a directory that matches the pattern is passed over
    // and is not a failure.
    EXPECT_EQ(MwDeleteMatchingFiles("C:\\DATA\\00000012.QVS\\*.*"), 1);
    EXPECT_FALSE(HostFileExists("C:\\DATA\\00000012.QVS\\System.dat"));
    EXPECT_FALSE(HostFileExists("C:\\DATA\\00000012.QVS\\Vadidi.Ini"));
    EXPECT_TRUE(MwDirectoryExists("C:\\DATA\\00000012.QVS\\INNER"));
    EXPECT_TRUE(HostFileExists("C:\\DATA\\KEEP.DAT"));
    EXPECT_EQ(MwDeleteMatchingFiles("C:\\DATA\\00000012.QVS\\*.DAT"), 1) << "nothing left to match is no failure";
    // A missing directory is a failure, unlike an existing one without matches.
    EXPECT_EQ(MwDeleteMatchingFiles("C:\\NOWHERE\\*.*"), 0);
}

TEST_F(FileTest, AFileIsFoundByNameInTheWindowsFoldersAndThenAnywhereOnTheBootDrive) {
    ASSERT_TRUE(CreateDirectoryA("C:\\NWCLIENT", nullptr));
    ASSERT_TRUE(CreateDirectoryA("C:\\NWCLIENT\\DEEP", nullptr));
    WriteHostFile("C:\\NWCLIENT\\DEEP\\NET.CFG", "cfg");
    WriteHostFile("C:\\WINDOWS\\SYSTEM\\STARTNET.BAT", "bat");
    // A second file of the same name outside the Windows folders: the search must prefer the one
    // in SYSTEM.
    WriteHostFile("C:\\DATA\\STARTNET.BAT", "elsewhere");
    CHAR found[MAX_PATH];
    ASSERT_EQ(MwFindFile("net.cfg", found, sizeof found), 1);
    // Compared without regard to case, so the test does not depend on how the search spells the
    // path.
    EXPECT_EQ(lstrcmpiA(found, "C:\\NWCLIENT\\DEEP\\NET.CFG"), 0) << found;
    ASSERT_EQ(MwFindFile("STARTNET.BAT", found, sizeof found), 1);
    EXPECT_EQ(lstrcmpiA(found, "C:\\WINDOWS\\SYSTEM\\STARTNET.BAT"), 0) << found;
    EXPECT_EQ(MwFindFile("MISSING.CFG", found, sizeof found), 0);
    // The buffer still held the STARTNET.BAT path, so this shows that a failed search empties it.
    EXPECT_STREQ(found, "");
    EXPECT_EQ(MwFindFile("C:\\NWCLIENT\\DEEP\\NET.CFG", found, sizeof found), 0) << "a name, not a path";
    CHAR small[8];
    // The path has 24 characters and needs 25 bytes with its zero; the buffer has 8.
    EXPECT_EQ(MwFindFile("NET.CFG", small, sizeof small), 0) << "the path does not fit";
}

TEST_F(FileTest, AnOpenFileIsWrittenAtOffsetsAndReadBack) {
    long file = MwCreateFile("C:\\DATA\\00000003.QVB");
    ASSERT_NE(file, 0);
    // The payload goes in before the header, past the end of the empty file, so the file grows to
    // 23 bytes; the next write fills the first 16.
    EXPECT_EQ(MwWriteAt(file, 16, "payload", 7), MW_FILE_OK);
    EXPECT_EQ(MwWriteAt(file, 0, "HEADER-HEADER-HH", 16), MW_FILE_OK);
    DWORD size = 0;
    EXPECT_EQ(MwGetOpenFileSize(file, &size), MW_FILE_OK);
    EXPECT_EQ(size, 23u);
    // The last write left the position at 16, so without this the first read would return the
    // payload instead of the header.
    EXPECT_EQ(MwSeekToStart(file), MW_FILE_OK);
    char header[16], rest[32] = {};
    DWORD read = 0;
    EXPECT_EQ(MwReadFile(file, header, sizeof header, &read), MW_FILE_OK);
    EXPECT_EQ(read, 16u);
    EXPECT_EQ(std::string(header, 16), "HEADER-HEADER-HH");
    // Continues where the header read stopped: 32 bytes are asked for and the 7 that remain are
    // returned as a success.
    EXPECT_EQ(MwReadFile(file, rest, sizeof rest, &read), MW_FILE_OK);
    EXPECT_EQ(std::string(rest, read), "payload") << "a read at the end gives what is left";
    EXPECT_EQ(MwCloseFile(file), 1);

    long reader = MwOpenFile("C:\\DATA\\00000003.QVB", 0);
    ASSERT_NE(reader, 0);
    char whole[64];
    EXPECT_EQ(MwReadWholeFile(reader, whole, sizeof whole, &read), MW_FILE_OK);
    EXPECT_EQ(std::string(whole, read), "HEADER-HEADER-HHpayload");
    // One byte short of the 23 in the file. The call also begins with the position at the end,
    // after the previous whole read.
    EXPECT_EQ(MwReadWholeFile(reader, whole, 22, &read), MW_FILE_READ_FAILED) << "larger than the buffer";
    EXPECT_EQ(read, 0u);
    // The seek works on a read-only handle, so the failure comes from the write itself and not as
    // MW_FILE_BAD_HANDLE.
    EXPECT_EQ(MwWriteAt(reader, 0, "x", 1), MW_FILE_WRITE_FAILED) << "opened for reading only";
    EXPECT_EQ(MwCloseFile(reader), 1);
    EXPECT_EQ(ReadHostFile("C:\\DATA\\00000003.QVB"), "HEADER-HEADER-HHpayload");
}

TEST_F(FileTest, EachHandleCallAnswersItsOwnFailureCode) {
    EXPECT_EQ(MwOpenFile("C:\\DATA\\NONE.DAT", 0), 0);
    EXPECT_EQ(MwOpenFile("C:\\DATA\\NONE.DAT", 2), 0);
    WriteHostFile("C:\\DATA\\SOME.DAT", "x");
    EXPECT_EQ(MwOpenFile("C:\\DATA\\SOME.DAT", 3), 0) << "no such mode";
    EXPECT_EQ(MwCreateFile("C:\\NOWHERE\\NEW.DAT"), 0);
    char buffer[4];
    // Both start at 99 so that a change shows: the read calls reset their count to zero at once,
    // while MwGetOpenFileSize stores a size only on success.
    DWORD count = 99, size = 99;
    // Zero is the failed-open value and 12345 a handle nobody opened. MwCopyFileBytes refuses zero
    // at once, but with 12345 it gets as far as its temporary file before the read fails.
    for (long bad : {0L, 12345L}) {
        EXPECT_EQ(MwReadFile(bad, buffer, sizeof buffer, &count), MW_FILE_READ_FAILED);
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(MwReadWholeFile(bad, buffer, sizeof buffer, &count), MW_FILE_READ_FAILED);
        EXPECT_EQ(MwGetOpenFileSize(bad, &size), MW_FILE_READ_FAILED);
        EXPECT_EQ(MwSeekToStart(bad), MW_FILE_SEEK_FAILED);
        EXPECT_EQ(MwWriteAt(bad, 0, "x", 1), MW_FILE_BAD_HANDLE);
        EXPECT_EQ(MwCloseFile(bad), 0);
        EXPECT_EQ(MwCopyFileBytes(bad, 1, "C:\\DATA\\OUT.DAT"), 0);
    }
    EXPECT_EQ(size, 99u);
}

TEST_F(FileTest, ByteRangeCopyStartsAtThePositionAndLeavesTheDestinationOnFailure) {
    // 16 bytes of header and 12 of contents, 28 in all.
    WriteHostFile("C:\\DATA\\00000004.QVB", std::string(16, 'H') + "old contents");
    WriteHostFile("C:\\DATA\\WIN.INI", "live");
    long backup = MwOpenFile("C:\\DATA\\00000004.QVB", 0);
    ASSERT_NE(backup, 0);
    char header[16];
    DWORD read = 0;
    // Reading the header leaves the position at 16, where the range copy has to begin.
    ASSERT_EQ(MwReadFile(backup, header, sizeof header, &read), MW_FILE_OK);
    EXPECT_EQ(MwCopyFileBytes(backup, 13, "C:\\DATA\\WIN.INI"), 0) << "only 12 bytes are left";
    EXPECT_EQ(ReadHostFile("C:\\DATA\\WIN.INI"), "live");
    // The failed copy has used up the remaining 12 bytes, so the position must be brought back to
    // 16 by seeking and reading the header again.
    ASSERT_EQ(MwSeekToStart(backup), MW_FILE_OK);
    ASSERT_EQ(MwReadFile(backup, header, sizeof header, &read), MW_FILE_OK);
    EXPECT_EQ(MwCopyFileBytes(backup, 12, "C:\\DATA\\WIN.INI"), 1);
    EXPECT_EQ(ReadHostFile("C:\\DATA\\WIN.INI"), "old contents");
    // The temporary name is the destination's with its extension replaced; after a failed and a
    // successful copy it must be gone.
    EXPECT_FALSE(HostFileExists("C:\\DATA\\WIN.$MW")) << "no temporary file is left";
    EXPECT_EQ(MwCloseFile(backup), 1);
}

}  // namespace
}  // namespace mwcore_test
