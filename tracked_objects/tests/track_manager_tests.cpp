// The object list, the track file behind it, new IDs and the error rule.
#include <cstring>
#include <string>

#include <win32/win32.h>

#include "track_test.h"

namespace trail32_test {
namespace {

class TrackManagerTest : public TrackTest {};

// The inner block ends the first manager, whose destructor closes the track file, before a second
// manager opens it. All that the second one knows therefore comes from the file.
TEST_F(TrackManagerTest, TheListGoesToTheTrackFileAndComesBackInOrder) {
    {
        CTrackObjectManager manager(kDataDir);
        EXPECT_EQ(manager.GetErrorCode(), 2000u + ERROR_FILE_NOT_FOUND) << "no track file to open yet";
        ASSERT_TRUE(manager.CreateFileA());
        EXPECT_TRUE(manager.IsFileExist());
        EXPECT_TRUE(manager.IsTrackFileEmpty());
        // ID 12 goes in before ID 3, so the later checks tell list order from ID order.
        tagTRACKINFO record = Record(12, "C:\\NWCLIENT\\NET.CFG");
        record.wNotify = 0x1234;
        std::strcpy(record.szFileDescription, "Network File");
        ASSERT_NE(manager.CreateTrackObject(&record), nullptr);
        ASSERT_NE(Add(manager, 3, "C:\\CONFIG.SYS"), nullptr);
        EXPECT_EQ(manager.WriteTrackObjectsToFile(), 1);
        EXPECT_FALSE(manager.IsTrackFileEmpty());
    }
    CTrackObjectManager manager(kDataDir);
    EXPECT_EQ(manager.GetErrorCode(), 0u);
    // The constructor opens the file but loads nothing; the list stays empty until this call.
    ASSERT_EQ(manager.GetTrackObjects(), 1);
    CTrackObject* first = manager.GetFirst();
    ASSERT_NE(first, nullptr);
    char text[TRACK_FILE_NAME_CHARS];
    EXPECT_EQ(first->GetObjectID(), 12u);
    EXPECT_STREQ(first->GetFileName(text), "C:\\NWCLIENT\\NET.CFG");
    EXPECT_STREQ(first->GetFileDescription(text), "Network File");
    EXPECT_EQ(first->GetNotify(), 0x1234) << "the notify word is handed back unchanged";
    CTrackObject* second = manager.GetNext();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetObjectID(), 3u);
    EXPECT_EQ(manager.GetNext(), nullptr);

    // Writing again replaces the records rather than adding to them.
    ASSERT_EQ(manager.RemoveTrackObject(first), 1);
    // The file held 12 and 3 and the list now holds 3 alone, so a write that only appended would
    // leave 12, 3, 3.
    EXPECT_EQ(manager.WriteTrackObjectsToFile(), 1);
    EXPECT_EQ(IDsOf(TrackRecords()), (std::vector<DWORD>{3}));
}

// Walks through the codes one after another on one manager: 18, 71 and 998 are read back with 2000
// added, and the last step shows that a success sets the code to 0 again.
TEST_F(TrackManagerTest, FailuresReadTwoThousandAndUpAndASuccessClearsThem) {
    CTrackObjectManager manager(kDataDir);
    ASSERT_TRUE(manager.CreateFileA());
    EXPECT_EQ(manager.GetTrackObjects(), 0);
    EXPECT_EQ(manager.GetErrorCode(), 2018u) << "a track file without records";
    EXPECT_EQ(manager.GetFirst(), nullptr);
    EXPECT_EQ(manager.GetErrorCode(), 2071u) << "an empty list";
    // The 0 and the code 2071 both stem from GetFirst, with which the write starts its walk over
    // the list.
    EXPECT_EQ(manager.WriteTrackObjectsToFile(), 0) << "an empty list writes nothing";
    EXPECT_EQ(manager.GetErrorCode(), 2071u);
    // A fresh object has ID 0, which no listed object has; the null pointer below ends in the same
    // code.
    CTrackObject stranger;
    EXPECT_EQ(manager.RemoveTrackObject(&stranger), 0);
    EXPECT_EQ(manager.GetErrorCode(), 2998u);
    EXPECT_EQ(manager.RemoveTrackObject(nullptr), 0);
    EXPECT_EQ(manager.GetErrorCode(), 2998u);
    ASSERT_NE(Add(manager, 5, "C:\\WINDOWS\\WIN.INI", TRACK_TYPE_INI), nullptr);
    EXPECT_EQ(manager.GetErrorCode(), 0u);
}

TEST_F(TrackManagerTest, ADamagedTrackFileIsNeitherReadNorTakenForAnEmptyOne) {
    {
        CTrackObjectManager writer(kDataDir);
        ASSERT_TRUE(writer.CreateFileA());
        ASSERT_NE(Add(writer, 3, "C:\\CONFIG.SYS"), nullptr);
        ASSERT_NE(Add(writer, 5, "C:\\WINDOWS\\WIN.INI", TRACK_TYPE_INI), nullptr);
        ASSERT_EQ(writer.WriteTrackObjectsToFile(), 1);
    }
    const std::string path = std::string(kDataDir) + "QVTRACK.DAT";
    // Keeps one whole record and 100 bytes of the second, so the length is no multiple of the
    // record size.
    const std::string cut = ReadHostFile(path).substr(0, sizeof(tagTRACKINFO) + 100);
    WriteHostFile(path, cut);
    // ERROR_FILE_CORRUPT is 1392, so the manager reports 3392.
    const DWORD kDamaged = 2000u + ERROR_FILE_CORRUPT;

    CTrackObjectManager manager(kDataDir);
    EXPECT_EQ(manager.GetTrackObjects(), 0);
    EXPECT_EQ(manager.GetErrorCode(), kDamaged) << "not 2018: the file has records, only they cannot be read";
    EXPECT_EQ(manager.GetFirst(), nullptr);
    // GetFirst has just set 2071, so the damage code expected next must come from this call and is
    // not left over from the load.
    EXPECT_FALSE(manager.IsTrackFileEmpty());
    EXPECT_EQ(manager.GetErrorCode(), kDamaged);
    ASSERT_NE(Add(manager, 5, "C:\\WINDOWS\\WIN.INI", TRACK_TYPE_INI), nullptr);
    // The write first removes the old records; that step fails on a damaged file, and the manager
    // returns before it adds anything.
    EXPECT_EQ(manager.WriteTrackObjectsToFile(), 0);
    EXPECT_EQ(manager.GetErrorCode(), kDamaged);
    EXPECT_EQ(ReadHostFile(path), cut) << "nothing was written over it";
}

TEST_F(TrackManagerTest, RemovalGoesByIDAndSparesTheBuiltIns) {
    CTrackObjectManager manager(kDataDir);
    // 8 and 9 are the two sides of the limit TRACK_LAST_BUILT_IN_ID. The objects are not in the
    // list, since the check looks at the ID alone.
    const std::pair<DWORD, int> removable[] = {{1, 0}, {8, 0}, {9, 1}, {4000, 1}};
    for (auto [id, expected] : removable) {
        CTrackObject object;
        tagTRACKINFO record = Record(id, "C:\\X.TXT");
        object.SetObjectInfo(&record);
        EXPECT_EQ(manager.IsTrackObjectRemovable(&object), expected) << id;
    }
    EXPECT_EQ(manager.IsTrackObjectRemovable(nullptr), 0);

    CTrackObject* listed = Add(manager, 9, "C:\\LISTED.TXT");
    ASSERT_NE(listed, nullptr);
    ASSERT_NE(Add(manager, 10, "C:\\OTHER.TXT"), nullptr);
    // Shares only the ID 9 with the listed object and lives on the stack: the manager deletes its
    // own object, never the one passed in. After the removal the pointer listed must not be used.
    CTrackObject lookalike;
    tagTRACKINFO record = Record(9, "C:\\ELSEWHERE.TXT");
    lookalike.SetObjectInfo(&record);
    EXPECT_EQ(manager.RemoveTrackObject(&lookalike), 1) << "the listed object with the same ID goes";
    CTrackObject* left = manager.GetFirst();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetObjectID(), 10u);
    EXPECT_EQ(manager.GetNext(), nullptr);
    EXPECT_EQ(manager.RemoveTrackObject(&lookalike), 0) << "it is gone";
}

// The counter starts above the built-ins, so the first two calls get 9 and 10. Both files must
// exist before the calls, because their contents are read to tell the type.
TEST_F(TrackManagerTest, NewObjectsTakeIDsOfTheCompCounterAndATypeFromTheirContents) {
    WriteHostFile("C:\\NWCLIENT\\NET.CFG", "Link Driver NE2000\r\n");
    WriteHostFile("C:\\NWCLIENT\\NWCLIENT.INI", "[Network]\r\n");
    const std::string longDescription(40, 'd');
    CTrackObjectManager manager(kDataDir);
    CTrackObject* text = manager.CreateNewTrackObject("C:\\NWCLIENT\\NET.CFG", longDescription.c_str(), 3);
    CTrackObject* ini = manager.CreateNewTrackObject("C:\\NWCLIENT\\NWCLIENT.INI", nullptr, 0);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(ini, nullptr);
    EXPECT_EQ(text->GetObjectID(), 9u) << "the first ID above the built-ins";
    EXPECT_EQ(ini->GetObjectID(), 10u);
    EXPECT_EQ(text->GetObjectType(), TRACK_TYPE_TEXT);
    EXPECT_EQ(ini->GetObjectType(), TRACK_TYPE_INI);
    EXPECT_EQ(text->GetNotify(), 3);
    char description[TRACK_DESCRIPTION_CHARS];
    // The field has 31 characters with its terminator, so 30 of the 40 letters remain.
    EXPECT_EQ(std::string(text->GetFileDescription(description)), longDescription.substr(0, 30));
    EXPECT_STREQ(ini->GetFileDescription(description), "");

    // The path has 303 characters and is cut to 255. No such file exists, and the object is made
    // all the same.
    const std::string longPath = "C:\\" + std::string(300, 'p');
    CTrackObject* longOne = manager.CreateNewTrackObject(longPath.c_str(), "", 0);
    ASSERT_NE(longOne, nullptr);
    char name[TRACK_FILE_NAME_CHARS];
    EXPECT_EQ(std::string(longOne->GetFileName(name)), longPath.substr(0, 255));
}

TEST_F(TrackManagerTest, WithoutAControlFileNoNewObjectIsMade) {
    // Undoes what SetUp prepared: without the control file there is no counter to draw an ID from,
    // and its error 2 is reported as 2002. Nothing may reach the list.
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\QVCONTRL.DAT"));
    CTrackObjectManager manager(kDataDir);
    EXPECT_EQ(manager.CreateNewTrackObject("C:\\WINDOWS\\WIN.INI", "x", 0), nullptr);
    EXPECT_EQ(manager.GetErrorCode(), 2000u + ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(manager.GetFirst(), nullptr);
}

}  // namespace
}  // namespace trail32_test
