// The counters of QVCONTRL.DAT, as the snapshot manager and the tracked-object manager
// use them.
#include <win32/kernel.h>

#include "ControlObjectManager.h"
#include "datbox_test.h"

namespace datbox_test {
namespace {

// Checks the counters kept per tag in the control file: their defaults, the IDs they hand out,
// their end numbers and the errors they give. The fixture's manager works on a data directory that
// holds no control file at first, so a test either calls CreateControlRecords or writes the file's
// bytes itself before it expects answers. Second managers and a child process then use the same
// file, which shows that the counts live on disk and not in an object.
class ControlObjectTest : public DatboxTest {
protected:
    CControlObjectManager m_controls{kDataDirectory};
};

TEST_F(ControlObjectTest, TheControlFileIsCreatedEmptyAndThenGetsItsDefaults) {
    EXPECT_FALSE(m_controls.IsFileExist());
    EXPECT_TRUE(m_controls.IsControlFileEmpty()) << "a missing file holds no records";
    // Creating the file alone writes no records; the defaults come with CreateControlRecords
    // below.
    ASSERT_TRUE(m_controls.CreateFileA());
    EXPECT_TRUE(m_controls.IsFileExist());
    EXPECT_TRUE(m_controls.IsControlFileEmpty());
    ASSERT_TRUE(m_controls.CreateControlRecords());
    EXPECT_FALSE(m_controls.IsControlFileEmpty());

    EXPECT_EQ(m_controls.GetFrequency(CONTROL_TAG_SHOT), 10u) << "snapshots per group";
    EXPECT_EQ(m_controls.GetFrequency(CONTROL_TAG_SCOU), 100u) << "largest number of snapshots to keep";
    EXPECT_EQ(m_controls.GetEndNo(CONTROL_TAG_SCOU), 30u) << "snapshots kept";
    EXPECT_EQ(m_controls.GetEndNo(CONTROL_TAG_REST), 0u) << "no restore completed";
    EXPECT_EQ(m_controls.GetErrorCode(), 0u);
}

TEST_F(ControlObjectTest, EachTagCountsItsOwnIDsAndTheCountsOutliveTheManager) {
    ASSERT_TRUE(m_controls.CreateControlRecords());
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 1u);
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 2u);
    // The object counter starts at 9 and is not moved by the two snapshot IDs taken before it.
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_COMP), 9u) << "above the built-in objects 1 to 8";
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 3u);

    CControlObjectManager later(kDataDirectory);
    EXPECT_EQ(later.GenerateNewID(CONTROL_TAG_SHOT), 4u);
    EXPECT_EQ(later.GenerateNewID(CONTROL_TAG_COMP), 10u);
    int childID = RunChild(
        [] { return static_cast<int>(CControlObjectManager(kDataDirectory).GenerateNewID(CONTROL_TAG_SHOT)); });
    EXPECT_EQ(childID, 5) << "another process counts on";
    // This manager last handed out 3, yet it answers 6, because another manager took 4 and a child
    // process took 5. A count cached in the object would repeat an ID here.
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 6u);
}

TEST_F(ControlObjectTest, AnEndNumberSetByOneManagerIsReadByAnother) {
    ASSERT_TRUE(m_controls.CreateControlRecords());
    ASSERT_TRUE(m_controls.SetEndNo(CONTROL_TAG_REST, 1));
    ASSERT_TRUE(m_controls.SetEndNo(CONTROL_TAG_SCOU, 12));
    CControlObjectManager other(kDataDirectory);
    EXPECT_EQ(other.GetEndNo(CONTROL_TAG_REST), 1u);
    EXPECT_EQ(other.GetEndNo(CONTROL_TAG_SCOU), 12u);
    // SetEndNo changes one field of the record, so the default frequency beside it must survive.
    EXPECT_EQ(other.GetFrequency(CONTROL_TAG_SCOU), 100u) << "the frequency is kept";
}

TEST_F(ControlObjectTest, CreatingTheRecordsAgainAddsMissingTagsAndKeepsTheCounters) {
    // The file starts with a single record whose next ID is 42 and whose frequency is 5, both
    // unlike the defaults, so that overwriting them would show.
    tagCONTROLINFO shot = {CONTROL_TAG_SHOT, 42, 5, 0};
    WriteHostFile("C:\\DATA\\QVCONTRL.DAT", std::string(reinterpret_cast<const char*>(&shot), sizeof shot));
    ASSERT_TRUE(m_controls.CreateControlRecords());
    // The stored number is the next ID to hand out, not the last one used: 42 comes back as 42.
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 42u);
    EXPECT_EQ(m_controls.GetFrequency(CONTROL_TAG_SHOT), 5u);
    EXPECT_EQ(m_controls.GetEndNo(CONTROL_TAG_SCOU), 30u);
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_COMP), 9u);
    // One record was there and three tags were missing, which makes four; a second record for the
    // existing tag would make five.
    EXPECT_EQ(ReadHostFile("C:\\DATA\\QVCONTRL.DAT").size(), 4 * sizeof(tagCONTROLINFO));
}

TEST_F(ControlObjectTest, AMissingFileOrTagAnswersZeroWithTheReason) {
    // Since 0 stands for failure, callers need the error code to tell a missing file from a tag
    // that has no record.
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 0u);
    EXPECT_EQ(m_controls.GetErrorCode(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(m_controls.CreateControlRecords());
    const DWORD unknown = 0x58585858;  // "XXXX"
    EXPECT_EQ(m_controls.GenerateNewID(unknown), 0u);
    EXPECT_EQ(m_controls.GetErrorCode(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_EQ(m_controls.GetFrequency(unknown), 0u);
    EXPECT_FALSE(m_controls.SetEndNo(unknown, 1));
    EXPECT_EQ(m_controls.GetErrorCode(), static_cast<DWORD>(ERROR_NOT_FOUND));
}

// Eight decimal digits name the snapshot directories and backup files.
TEST_F(ControlObjectTest, IDsStopAtEightDigits) {
    tagCONTROLINFO shot = {CONTROL_TAG_SHOT, CONTROL_MAX_ID, 10, 0};
    WriteHostFile("C:\\DATA\\QVCONTRL.DAT", std::string(reinterpret_cast<const char*>(&shot), sizeof shot));
    // The largest ID is still handed out; the call after it fails instead of wrapping round or
    // growing to nine digits.
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 99999999u);
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 0u);
    EXPECT_EQ(m_controls.GetErrorCode(), static_cast<DWORD>(ERROR_ARITHMETIC_OVERFLOW));
    EXPECT_EQ(m_controls.GenerateNewID(CONTROL_TAG_SHOT), 0u) << "and stay used up";
}

}  // namespace
}  // namespace datbox_test
