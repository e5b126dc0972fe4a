// The records reach the disk byte for byte as the suite's files lay them out.
#include <cstring>

#include <win32/kernel.h>

#include "ControlObjectManager.h"
#include "RestartInfo.h"
#include "SnapComponentFile.h"
#include "TrackFile.h"
#include "datbox_test.h"

namespace datbox_test {
namespace {

// Stores records through the file classes and compares the raw bytes on disk with fixed offsets
// and sizes, so that a change in a structure's packing or field order is noticed. StoredBytes
// creates a file, adds one record and returns the file's content; NumberAt and TextAt then pick
// fields out of it without using the structures. The restart and control records are written by
// their own calls and checked in the same way. The size is asserted before any field is read,
// since the offsets only make sense in a record of the right length.
class RecordLayoutTest : public DatboxTest {
protected:
    // The file's bytes after the record was added to a new file.
    template <class File, class Record>
    std::string StoredBytes(const char* windowsPath, const Record& record) {
        File file(windowsPath);
        // Create starts with an empty file, so the record begins at offset 0. The checks are
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(file.Create(CFileManager::MODE_READWRITE)) << file.GetErrorCode();
        EXPECT_TRUE(file.Add(&record)) << file.GetErrorCode();
        // The object still has the file open here, so Add must have put the record on disk by the
        // time it returns.
        return ReadHostFile(windowsPath);
    }
};

DWORD NumberAt(const std::string& bytes, size_t offset, size_t width) {
    DWORD value = 0;
    // Puts the lowest byte first: the bytes 51 2A give 0x51 | 0x2A << 8 = 0x2A51. The cast to BYTE
    // keeps a char of 0x80 or more from being sign-extended into the higher bits, and at() throws
    // if the offset lies past the end.
    for (size_t i = 0; i < width; ++i) value |= static_cast<DWORD>(static_cast<BYTE>(bytes.at(offset + i))) << (8 * i);
    return value;
}

std::string TextAt(const std::string& bytes, size_t offset) {
    // Stops at the first zero byte, so a field's text is compared without the padding behind it.
    return std::string(bytes.c_str() + offset);
}

TEST_F(RecordLayoutTest, ASnapshotRecordIsItsTwoHundredAndThreeBytesAtTheirOffsets) {
    tagSNAPSHOTINFO record = {};
    // Four different bytes, so that a swapped byte order or a shifted field cannot give the same
    // number.
    record.dwObjectID = 0x01020304;
    record.wDate = 0x2A51;
    record.wTime = 0x6B2C;
    std::strcpy(record.szDescription, "Initial Settings");
    std::strcpy(record.szLocation, "00000012.QVS");
    record.wPreserved = 1;
    record.wVirtualStatus = 0x0102;
    record.byStartOfGroup = 1;
    std::string bytes = StoredBytes<CSnapshotFile>(kSnapshotFile, record);
    ASSERT_EQ(bytes.size(), 203u);
    EXPECT_EQ(NumberAt(bytes, 0, 4), 0x01020304u);
    EXPECT_EQ(NumberAt(bytes, 4, 2), 0x2A51u);
    EXPECT_EQ(NumberAt(bytes, 6, 2), 0x6B2Cu);
    EXPECT_EQ(TextAt(bytes, 8), "Initial Settings");
    // The description takes the 61 bytes from 8 to 68; the location takes the 129 bytes from 69 to
    // 197.
    EXPECT_EQ(TextAt(bytes, 69), "00000012.QVS");
    EXPECT_EQ(NumberAt(bytes, 198, 2), 1u);
    EXPECT_EQ(NumberAt(bytes, 200, 2), 0x0102u);
    EXPECT_EQ(NumberAt(bytes, 202, 1), 1u);
}

TEST_F(RecordLayoutTest, AComponentRecordIsItsThreeHundredAndTwentyOneBytesAtTheirOffsets) {
    ASSERT_TRUE(CreateDirectoryA("C:\\DATA\\00000012.QVS", nullptr));
    tagSNAPCOMPONENTINFO record = {};
    // A one-byte field comes first, so the ID after it sits at offset 1. Alignment padding would
    // move it to 4 and lengthen the record.
    record.byFileExist = 1;
    record.dwObjectID = 7;
    record.wObjectType = 4;
    std::strcpy(record.szDescription, "Windows Registry");
    std::strcpy(record.szFileName, "C:\\WINDOWS\\Windows Registry");
    std::strcpy(record.szBackupLocation, "00000012.QVS");
    record.wDate = 0x2A51;
    record.wTime = 0x6B2C;
    record.dwSize = 0x00123456;
    record.dwReservedData = 1;
    std::string bytes = StoredBytes<CSnapComponentFile>("C:\\DATA\\00000012.QVS\\QVCOMP.DAT", record);
    ASSERT_EQ(bytes.size(), 321u);
    EXPECT_EQ(NumberAt(bytes, 0, 1), 1u);
    EXPECT_EQ(NumberAt(bytes, 1, 4), 7u);
    EXPECT_EQ(NumberAt(bytes, 5, 2), 4u);
    EXPECT_EQ(TextAt(bytes, 7), "Windows Registry");
    // The description has 31 bytes from 7, the file name 256 from 38, and the backup location 15
    // from 294, which puts the date at 309.
    EXPECT_EQ(TextAt(bytes, 38), "C:\\WINDOWS\\Windows Registry");
    EXPECT_EQ(TextAt(bytes, 294), "00000012.QVS");
    EXPECT_EQ(NumberAt(bytes, 309, 2), 0x2A51u);
    EXPECT_EQ(NumberAt(bytes, 311, 2), 0x6B2Cu);
    EXPECT_EQ(NumberAt(bytes, 313, 4), 0x00123456u);
    EXPECT_EQ(NumberAt(bytes, 317, 4), 1u);
}

TEST_F(RecordLayoutTest, ATrackRecordIsItsTwoHundredAndNinetyFiveBytesAtTheirOffsets) {
    tagTRACKINFO record = {};
    record.dwObjectID = 9;
    record.wObjectType = 2;
    record.wNotify = 0x0304;
    std::strcpy(record.szFileName, "C:\\WINDOWS\\WIN.INI");
    std::strcpy(record.szFileDescription, "Windows Initialization File");
    std::string bytes = StoredBytes<CTrackFile>("C:\\DATA\\QVTRACK.DAT", record);
    ASSERT_EQ(bytes.size(), 295u);
    EXPECT_EQ(NumberAt(bytes, 0, 4), 9u);
    EXPECT_EQ(NumberAt(bytes, 4, 2), 2u);
    EXPECT_EQ(NumberAt(bytes, 6, 2), 0x0304u);
    EXPECT_EQ(TextAt(bytes, 8), "C:\\WINDOWS\\WIN.INI");
    // The file name fills the 256 bytes from 8 to 263, and the last 31 bytes make up the 295.
    EXPECT_EQ(TextAt(bytes, 264), "Windows Initialization File");
}

TEST_F(RecordLayoutTest, ARestartRecordIsItsNineBytesAtTheirOffsets) {
    CFileManager file("C:\\DATA\\QVRSTART.DAT");
    ASSERT_TRUE(file.Create(CFileManager::MODE_READWRITE));
    tagRESTARTINFO record = {1, 12, 7};
    ASSERT_TRUE(file.Write(&record, sizeof record, FILE_END));
    std::string bytes = ReadHostFile("C:\\DATA\\QVRSTART.DAT");
    // One byte and two four-byte numbers; with default alignment the record would be 12 bytes
    // long.
    ASSERT_EQ(bytes.size(), 9u);
    EXPECT_EQ(NumberAt(bytes, 0, 1), 1u);
    EXPECT_EQ(NumberAt(bytes, 1, 4), 12u);
    EXPECT_EQ(NumberAt(bytes, 5, 4), 7u);
}

TEST_F(RecordLayoutTest, ControlRecordsSpellTheirTagsInFileOrder) {
    CControlObjectManager controls(kDataDirectory);
    ASSERT_TRUE(controls.CreateControlRecords()) << controls.GetErrorCode();
    std::string bytes = ReadHostFile("C:\\DATA\\QVCONTRL.DAT");
    // The four records are 16 bytes each: a four-letter tag, then numbers at 4, 8 and 12 from the
    // start of the record.
    ASSERT_EQ(bytes.size(), 4 * sizeof(tagCONTROLINFO));
    EXPECT_EQ(bytes.substr(0, 4), "SHOT");
    EXPECT_EQ(NumberAt(bytes, 4, 4), 1u) << "the first snapshot ID";
    EXPECT_EQ(NumberAt(bytes, 8, 4), 10u) << "the group length";
    EXPECT_EQ(bytes.substr(16, 4), "SCOU");
    // The second record starts at 16, so 28 is its last number, at 12 within the record.
    EXPECT_EQ(NumberAt(bytes, 28, 4), 30u) << "the number of snapshots kept";
    EXPECT_EQ(bytes.substr(32, 4), "REST");
    EXPECT_EQ(bytes.substr(48, 4), "COMP");
    EXPECT_EQ(NumberAt(bytes, 52, 4), 9u) << "the first tracked-object ID";
}

}  // namespace
}  // namespace datbox_test
