// Record files walked, added to, updated and emptied as the snapshot manager, the
// snapshot catalogue and the track file use them.
#include <cstring>

#include <win32/kernel.h>

#include "RestartInfo.h"
#include "SnapComponentFile.h"
#include "datbox_test.h"

namespace datbox_test {
namespace {

using IDs = std::vector<DWORD>;

// Starts each test with a snapshot list holding the IDs 5, 2 and 9, already open for reading and
// writing. The IDs are deliberately unsorted, so a walk that sorted them would show.
class RecordFileTest : public DatboxTest {
protected:
    void SetUp() override {
        DatboxTest::SetUp();
        WriteSnapshots({5, 2, 9});
        ASSERT_TRUE(m_file.Open(CFileManager::MODE_READWRITE)) << m_file.GetErrorCode();
    }

    CSnapshotFile m_file{kDataDirectory};
};

TEST_F(RecordFileTest, RecordsWalkInFileOrderAndTheEndAnswersZero) {
    EXPECT_EQ(WalkIDs(m_file), (IDs{5, 2, 9}));
    EXPECT_EQ(m_file.GetTotalRecords(), 3u);
    EXPECT_EQ(m_file.GetTotalRecords(sizeof(tagSNAPSHOTINFO)), 3u);

    tagSNAPSHOTINFO record;
    // Positions are byte offsets. Three records of 203 bytes end at 609, where no further record
    // starts.
    DWORD pos = 3 * sizeof record;
    EXPECT_FALSE(m_file.GetNext(&record, &pos));
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_HANDLE_EOF));
    EXPECT_EQ(pos, 3 * sizeof record) << "the position stays at the end";
}

TEST_F(RecordFileTest, AddAppendsUpdateReplacesInPlaceAndRemoveKeepsTheOrder) {
    // The list goes from 5, 2, 9 to 5, 2, 9, 4 with the addition, keeps that order through the
    // update, and becomes 2, 9, 4 once 5 is removed.
    tagSNAPSHOTINFO added = Snapshot(4);
    ASSERT_TRUE(m_file.Add(&added));
    tagSNAPSHOTINFO changed = Snapshot(2, "changed description");
    ASSERT_TRUE(m_file.Update(&changed));
    ASSERT_TRUE(m_file.Remove(5));
    EXPECT_EQ(WalkIDs(m_file), (IDs{2, 9, 4}));

    tagSNAPSHOTINFO found = {};
    // Only the ID is filled in, as the key of the lookup; the call must supply the rest of the
    // record.
    found.dwObjectID = 2;
    ASSERT_TRUE(m_file.GetObjectInfo(&found));
    EXPECT_EQ(std::memcmp(&found, &changed, sizeof found), 0);
    // One record added and one removed leave three, so the file must have shrunk again after the
    // removal.
    EXPECT_EQ(ReadHostFile(kSnapshotFile).size(), 3 * sizeof(tagSNAPSHOTINFO));
}

TEST_F(RecordFileTest, AnIDThatIsNotThereIsReportedAndChangesNothing) {
    // The whole content is kept for comparison, so that even a rewrite with the same number of
    // records would be noticed.
    std::string before = ReadHostFile(kSnapshotFile);
    tagSNAPSHOTINFO missing = Snapshot(77);
    EXPECT_FALSE(m_file.Update(&missing));
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_FALSE(m_file.Remove(77));
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_FALSE(m_file.GetObjectInfo(&missing));
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_EQ(ReadHostFile(kSnapshotFile), before);

    tagSNAPSHOTINFO record;
    DWORD pos = 0;
    // The last call before this one failed, so the zero below can only come from this success.
    EXPECT_TRUE(m_file.GetFirst(&record, &pos));
    EXPECT_EQ(m_file.GetErrorCode(), 0u) << "a success clears the last failure";
}

TEST_F(RecordFileTest, RemoveAllAndCreateLeaveAnEmptyFile) {
    // Emptying keeps the file itself: it still exists, with no records in it.
    ASSERT_TRUE(m_file.RemoveAll());
    EXPECT_TRUE(m_file.IsFileExist());
    EXPECT_EQ(WalkIDs(m_file), IDs());
    // The walk of an empty file stops at its first read, with the same end-of-file code as a walk
    // past the last record.
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_HANDLE_EOF));

    // Puts a record back, so that Create has something to discard.
    WriteSnapshots({1});
    CSnapshotFile again(kDataDirectory);
    // Create empties an existing file even when the object is opened for reading only.
    ASSERT_TRUE(again.Create(CFileManager::MODE_READ));
    EXPECT_EQ(again.GetTotalRecords(), 0u);
    EXPECT_EQ(ReadHostFile(kSnapshotFile), "");
}

TEST_F(RecordFileTest, ChangesOfAnotherObjectOrProcessAreSeenByTheNextCall) {
    // A second object on the same file, while m_file stays open from SetUp. The file must
    // therefore allow two writers at once, and m_file may not go on answering from what it read
    // earlier.
    CSnapshotFile other(kDataDirectory);
    ASSERT_TRUE(other.Open(CFileManager::MODE_READWRITE));
    tagSNAPSHOTINFO added = Snapshot(11);
    ASSERT_TRUE(other.Add(&added));
    EXPECT_EQ(WalkIDs(m_file), (IDs{5, 2, 9, 11}));

    // The child answers 0 only if both the open and the removal succeed, so a failure in the other
    // process fails the test here.
    EXPECT_EQ(RunChild([] {
                  CSnapshotFile child(kDataDirectory);
                  return child.Open(CFileManager::MODE_READWRITE) && child.Remove(2) ? 0 : 1;
              }),
              0);
    EXPECT_EQ(WalkIDs(m_file), (IDs{5, 9, 11}));
}

TEST_F(RecordFileTest, AWalkSeesOneStateOfTheFileWhileAnotherProcessReplacesIt) {
    tagSNAPSHOTINFO record;
    DWORD pos = 0;
    // Reads record 5 and moves the position to the second record. This is also the moment that
    // fixes what the rest of this walk will see.
    ASSERT_TRUE(m_file.GetFirst(&record, &pos));
    EXPECT_EQ(RunChild([] {
                  CSnapshotFile child(kDataDirectory);
                  tagSNAPSHOTINFO added = Snapshot(11);
                  // Leaves 5, 9, 11 on disk. A walk reading the disk record by record would now
                  // find 9 at the second position and miss 2.
                  return child.Open(CFileManager::MODE_READWRITE) && child.Remove(2) && child.Add(&added) ? 0 : 1;
              }),
              0);
    // Collects what follows record 5, so the expected list does not contain 5 itself.
    IDs rest;
    while (m_file.GetNext(&record, &pos)) rest.push_back(static_cast<DWORD>(record.dwObjectID));
    EXPECT_EQ(rest, (IDs{2, 9})) << "the walk goes on over what GetFirst read";
    EXPECT_EQ(WalkIDs(m_file), (IDs{5, 9, 11})) << "the next walk reads the file again";
}

TEST_F(RecordFileTest, ADirectoryOrAFullPathNamesTheFile) {
    ASSERT_TRUE(CreateDirectoryA("C:\\DATA\\00000012.QVS", nullptr));
    struct Case {
        const char* given;
        const char* fileName;
    };
    // A directory, with or without its trailing backslash, gets the default file name added; a
    // path that already names a file is used as given.
    const Case cases[] = {
        {"C:\\DATA\\", "C:\\DATA\\QVSNAPS.DAT"},
        {"C:\\DATA", "C:\\DATA\\QVSNAPS.DAT"},
        {"C:\\DATA\\OTHER.DAT", "C:\\DATA\\OTHER.DAT"},
    };
    for (const Case& c : cases) {
        CSnapshotFile file(c.given);
        char name[MAX_PATH];
        EXPECT_STREQ(file.GetFileName(name, sizeof name), c.fileName) << c.given;
    }
    CSnapComponentFile catalogue("C:\\DATA\\00000012.QVS\\");
    char name[MAX_PATH];
    EXPECT_STREQ(catalogue.GetFileName(name, sizeof name), "C:\\DATA\\00000012.QVS\\QVCOMP.DAT");
    // Eight bytes take the seven characters of "C:\DATA" and the terminator; the longer name is
    // cut, not refused.
    EXPECT_STREQ(catalogue.GetFileName(name, 8), "C:\\DATA");
}

TEST_F(RecordFileTest, AFileMustBeOpenedAndOpenedForWritingToBeChanged) {
    tagSNAPSHOTINFO record = Snapshot(3);
    CSnapshotFile file(kDataDirectory);
    // The object has been constructed but not opened, which is reported as an invalid handle,
    // unlike the refusal of a write in read mode below.
    EXPECT_FALSE(file.Add(&record));
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    ASSERT_TRUE(file.Open(CFileManager::MODE_READ));
    EXPECT_FALSE(file.Add(&record));
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(file.RemoveAll());
    EXPECT_EQ(WalkIDs(file), (IDs{5, 2, 9})) << "reading works";
    // Closing brings back the unopened state: even reading is an invalid handle again.
    file.Close();
    DWORD pos = 0;
    EXPECT_FALSE(file.GetFirst(&record, &pos));
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(file.Open(1)) << "modes are 0 and 2";
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(RecordFileTest, AMissingOrReadOnlyFileIsRefusedAndLeftAsItIs) {
    CSnapshotFile missing("C:\\DATA\\NONE\\");
    EXPECT_FALSE(missing.IsFileExist());
    EXPECT_FALSE(missing.Open(CFileManager::MODE_READ));
    EXPECT_NE(missing.GetErrorCode(), 0u);
    // Create makes the file but not the directory it belongs in.
    EXPECT_FALSE(missing.Create(CFileManager::MODE_READWRITE)) << "its directory is missing";

    std::string before = ReadHostFile(kSnapshotFile);
    // From here on the attribute forbids changes to the file that m_file already holds open.
    ASSERT_TRUE(SetFileAttributesA(kSnapshotFile, FILE_ATTRIBUTE_READONLY));
    CSnapshotFile file(kDataDirectory);
    EXPECT_FALSE(file.Open(CFileManager::MODE_READWRITE));
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Create would empty the file, so it has to be refused before it touches the content; the
    // comparison with the earlier bytes below covers this.
    EXPECT_FALSE(file.Create(CFileManager::MODE_READWRITE));
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Opened for writing before it became read-only: the change is refused all the same.
    tagSNAPSHOTINFO record = Snapshot(3);
    EXPECT_FALSE(m_file.Add(&record));
    EXPECT_EQ(m_file.GetErrorCode(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadHostFile(kSnapshotFile), before);
    EXPECT_FALSE(HostFileExists("C:\\DATA\\QVSNAPS.$$$")) << "the refused change leaves nothing behind";
    // The attribute blocks writing only, and the same object can be opened after its earlier
    // attempts failed.
    EXPECT_TRUE(file.Open(CFileManager::MODE_READ));
}

// The restart list is worked off by reading the first record and removing it.
TEST_F(RecordFileTest, RemovingAtThePositionOfAReadRemovesTheRecordJustRead) {
    // Uses the base class directly, so the record size is passed with each call.
    CFileManager file("C:\\DATA\\QVRSTART.DAT");
    ASSERT_TRUE(file.Create(CFileManager::MODE_READWRITE));
    // The component IDs are out of order, so that the order of removal can be told from a sorted
    // one.
    for (DWORD component : {7u, 3u, 8u}) {
        tagRESTARTINFO record = {1, 12, component};
        ASSERT_TRUE(file.Write(&record, sizeof record, FILE_END));
    }
    EXPECT_EQ(file.GetTotalRecords(sizeof(tagRESTARTINFO)), 3u);

    tagRESTARTINFO record;
    DWORD pos = 0;
    // The position after a read is the end of the record read: 9 after the first nine-byte record,
    // 18 after the second.
    ASSERT_TRUE(file.GetFirst(&record, sizeof record, &pos));
    ASSERT_TRUE(file.GetNext(&record, sizeof record, &pos));
    // Removes the nine bytes that end at 18, which is component 3, and leaves 7 and 8.
    ASSERT_TRUE(file.Remove(pos, sizeof record)) << "removes the second record, just read";
    std::vector<DWORD> order;
    // GetFirst sets the position anew to the end of the first record, so each round removes the
    // head of the list and the next record moves up. The loop ends when GetFirst finds the file
    // empty.
    while (file.GetFirst(&record, sizeof record, &pos)) {
        order.push_back(static_cast<DWORD>(record.dwComponentID));
        ASSERT_TRUE(file.Remove(pos, sizeof record));
    }
    EXPECT_EQ(order, (IDs{7, 8}));
    EXPECT_EQ(file.GetTotalRecords(sizeof record), 0u);

    EXPECT_FALSE(file.Remove(0, sizeof record)) << "no record ends at 0";
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The position is a valid record end, but the file is empty by now, so the error is end of
    // file and not a bad parameter.
    EXPECT_FALSE(file.Remove(sizeof record, sizeof record)) << "past the last record";
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_HANDLE_EOF));
    EXPECT_FALSE(file.Write(&record, sizeof record, FILE_BEGIN)) << "records are only appended";
    EXPECT_EQ(file.GetErrorCode(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace datbox_test
