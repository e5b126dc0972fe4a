// The snapshot object: its fields, and its catalogue QVCOMP.DAT read, written, replaced
// record by record, and removed with its last component.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "SnapComponentFile.h"
#include "component_test.h"
#include "snapshot.h"
#include "testing/ui_session.h"

namespace qvcomp_test {
namespace {

// Has to be the directory that MakeSnapshotDir(12) makes, because the catalogue path is built from
// it.
constexpr const char* kLocation = "00000012.QVS";
const std::string kCatalogue = std::string(kDataDir) + kLocation + "\\QVCOMP.DAT";

class SnapshotTest : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        MakeSnapshotDir(12);
    }

    // A snapshot of kLocation with components of these IDs (INI files named after them).
    static void Fill(CSnapshot& snapshot, const std::vector<DWORD>& ids, const std::string& description = "first") {
        // A failed ASSERT leaves only this helper, so the calling test runs on with the components
        // added so far.
        snapshot.SetLocation(kLocation);
        for (DWORD id : ids) {
            CSnapshotComponent* component = snapshot.AddComponent(id, COMP_TYPE_INI);
            ASSERT_NE(component, nullptr) << id;
            component->SetObjectType(COMP_TYPE_INI);
            component->SetFileName(("C:\\WINDOWS\\" + std::to_string(id) + ".INI").c_str());
            component->SetDescription(description.c_str());
        }
    }

    // Goes through CSnapComponentFile directly, so that checks on what CSnapshot wrote do not
    // depend on CSnapshot's own reading. A catalogue that does not open gives an empty list, just
    // like one without records.
    static std::vector<tagSNAPCOMPONENTINFO> CatalogueRecords() {
        std::vector<tagSNAPCOMPONENTINFO> records;
        CSnapComponentFile file(kCatalogue.c_str());
        if (!file.Open(CFileManager::MODE_READ)) return records;
        tagSNAPCOMPONENTINFO record;
        DWORD pos = 0;
        // pos carries the place in the file from one call to the next, and a zero result ends the
        // walk.
        for (int more = file.GetFirst(&record, &pos); more; more = file.GetNext(&record, &pos))
            records.push_back(record);
        return records;
    }

    static std::vector<DWORD> ListedIDs(CSnapshot& snapshot) {
        std::vector<DWORD> ids;
        DWORD pos = 0;
        for (CSnapshotComponent* c = snapshot.GetFirst(pos); c; c = snapshot.GetNext(pos))
            ids.push_back(c->GetObjectID());
        return ids;
    }

    // The writing snapshot is local and gone on return, so a test that reads the catalogue
    // afterwards starts with an object of its own and gets its components from the file.
    static void WriteCatalogue(const std::vector<DWORD>& ids) {
        CSnapshot snapshot(kDataDir);
        Fill(snapshot, ids);
        ASSERT_TRUE(snapshot.CreateComponentFile());
        ASSERT_EQ(snapshot.WriteComponents(), 1);
    }
};

// Two limits are at work: the width of the field and the size of the caller's buffer. The
// description keeps 60 of 70 characters and the location 14 of 21.
TEST_F(SnapshotTest, FieldsStartEmptyAndTextsAreCutToTheirWidths) {
    CSnapshot snapshot(kDataDir);
    // Starts with a character in it, so the first check proves that an empty description is really
    // written to the buffer.
    char text[100] = "x";
    snapshot.GetDescription(text, sizeof text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(snapshot.GetObjectID(), 0u);
    EXPECT_EQ(snapshot.GetErrorCode(), 0u);
    EXPECT_EQ(snapshot.GetStartOfGroup(), 0);
    snapshot.SetDescription(std::string(70, 'd').c_str());
    snapshot.GetDescription(text, sizeof text);
    // The buffer has 100 bytes, so the cut at 60 comes from the field.
    EXPECT_EQ(std::string(text), std::string(60, 'd'));
    snapshot.SetLocation("00000012.QVS-and-more");
    snapshot.GetLocation(text, sizeof text);
    EXPECT_STREQ(text, "00000012.QVS-a");
    char small[5];
    // Here the buffer is the limit: 5 bytes hold 4 characters and the terminating zero.
    snapshot.GetLocation(small, sizeof small);
    EXPECT_STREQ(small, "0000");
}

// The catalogue goes from 5, 6 to 5, 6, 9. Record 5 is not in the second list and keeps its old
// text, 6 is overwritten where it stands, and 9 is added at the end.
TEST_F(SnapshotTest, WritingReplacesARecordOfTheSameIDInPlaceAndAppendsNewOnes) {
    WriteCatalogue({5, 6});
    CSnapshot second(kDataDir);
    Fill(second, {6, 9}, "second");
    ASSERT_EQ(second.WriteComponents(), 1);

    std::vector<tagSNAPCOMPONENTINFO> records = CatalogueRecords();
    ASSERT_EQ(records.size(), 3u);
    const std::pair<DWORD, const char*> expected[] = {{5, "first"}, {6, "second"}, {9, "second"}};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(DWORD{records[i].dwObjectID}, expected[i].first) << i;
        EXPECT_STREQ(records[i].szDescription, expected[i].second) << i;
    }

    // One component alone, the same way.
    second.GetComponent(9)->SetDescription("third");
    EXPECT_EQ(second.UpdateComponent(9), 1);
    // Index 2 is still the record of 9, so the single update neither moved it nor added another.
    EXPECT_STREQ(CatalogueRecords()[2].szDescription, "third");
    EXPECT_EQ(second.UpdateComponent(77), 0);
    EXPECT_EQ(second.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_SUCH_COMPONENT));
}

// The writing snapshot lives in an inner scope, so the checks below see what came through the file
// and nothing left over in memory.
TEST_F(SnapshotTest, EveryStoredFieldComesBackFromTheCatalogue) {
    {
        CSnapshot snapshot(kDataDir);
        snapshot.SetLocation(kLocation);
        CSnapshotComponent* component = snapshot.AddComponent(7, COMP_TYPE_BINARY);
        ASSERT_NE(component, nullptr);
        component->SetObjectType(COMP_TYPE_BINARY);
        // Ten characters more than the 30 expected back, to show the cut.
        component->SetDescription(std::string(40, 'd').c_str());
        component->SetFileName("C:\\NET\\PROTOCOL.INI");
        component->SetBackupLocation("00000011.QVS");
        component->SetDate(kNoonDosDate);
        component->SetTime(kNoonDosTime);
        component->SetSize(1234);
        component->SetFileExist(1);
        // Sets the highest and the lowest bit, so losing either half of the value would show.
        component->SetReservedData(0x80000001);
        ASSERT_TRUE(snapshot.CreateComponentFile());
        ASSERT_EQ(snapshot.WriteComponents(), 1);
    }
    // One and the same file is read three times. The component's group mark follows the snapshot
    // that reads it, and only exactly 1 counts: a snapshot marked 2 gives its component 0.
    for (BYTE startOfGroup : {0, 1, 2}) {
        CSnapshot snapshot(kDataDir);
        snapshot.SetLocation(kLocation);
        snapshot.SetStartOfGroup(startOfGroup);
        ASSERT_EQ(snapshot.ReadComponents(), 1);
        DWORD pos = 0;
        CSnapshotComponent* component = snapshot.GetFirst(pos);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(snapshot.GetNext(pos), nullptr);
        char text[COMP_FILE_NAME_CHARS];
        EXPECT_EQ(component->GetObjectID(), 7u);
        EXPECT_EQ(component->GetObjectType(), COMP_TYPE_BINARY);
        component->GetDescription(text, sizeof text);
        EXPECT_EQ(std::string(text), std::string(30, 'd'));
        component->GetFileName(text, sizeof text);
        EXPECT_STREQ(text, "C:\\NET\\PROTOCOL.INI");
        component->GetBackupLocation(text, sizeof text);
        EXPECT_STREQ(text, "00000011.QVS");
        EXPECT_EQ(component->GetDate(), kNoonDosDate);
        EXPECT_EQ(component->GetTime(), kNoonDosTime);
        EXPECT_EQ(component->GetSize(), 1234u);
        EXPECT_EQ(component->GetFileExist(), 1);
        EXPECT_EQ(component->GetReservedData(), 0x80000001u);
        EXPECT_EQ(component->GetStartOfGroup(), startOfGroup == 1 ? 1 : 0) << int(startOfGroup);
    }
}

// Deleting the file between the reads shows which of them touch it. The second read is answered
// from the list in memory; after UnReadComponents the list is gone, so the third has to open the
// file and fails.
TEST_F(SnapshotTest, ASnapshotReadsItsCatalogueOnceUntilUnread) {
    WriteCatalogue({5, 6});
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    ASSERT_EQ(snapshot.ReadComponents(), 1);
    ASSERT_TRUE(DeleteFileA(kCatalogue.c_str()));
    EXPECT_EQ(snapshot.ReadComponents(), 1) << "the list is already read";
    EXPECT_EQ(ListedIDs(snapshot), (std::vector<DWORD>{5, 6}));
    EXPECT_EQ(snapshot.UnReadComponents(), 1);
    EXPECT_EQ(snapshot.ReadComponents(), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_OPEN_CATALOGUE));
    // Starts at 1 to show that GetFirst sets the position back to 0 even when it finds nothing.
    DWORD pos = 1;
    EXPECT_EQ(snapshot.GetFirst(pos), nullptr);
    EXPECT_EQ(pos, 0u);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_COMPONENTS));
}

// Writing an empty list and reading a catalogue without records fail with the same code. Looking
// up one ID in the empty list has a different one.
TEST_F(SnapshotTest, EmptyListsAndCataloguesFailWith3202) {
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    EXPECT_EQ(snapshot.WriteComponents(), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_COMPONENTS));
    // With the file in place, the failed read that follows is due to the missing records and not
    // to a missing catalogue.
    ASSERT_TRUE(snapshot.CreateComponentFile());
    EXPECT_EQ(snapshot.ReadComponents(), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_COMPONENTS));
    EXPECT_EQ(snapshot.GetComponent(5), nullptr);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_SUCH_COMPONENT));
}

// Of the records 5, 6 and 8, the middle one gets type 9. Reading ends there, so 5 stays listed and
// 8 is not reached although its own type is known.
TEST_F(SnapshotTest, AnUnknownTypeStopsReadingAndKeepsWhatWasRead) {
    WriteCatalogue({5, 6, 8});
    {
        CSnapComponentFile file(kCatalogue.c_str());
        ASSERT_TRUE(file.Open(CFileManager::MODE_READWRITE));
        tagSNAPCOMPONENTINFO record = {};
        record.dwObjectID = 6;
        // The record is looked up by the ID set above and filled in first, so that Update writes
        // it back with nothing but the type changed.
        ASSERT_TRUE(file.GetObjectInfo(&record));
        record.wObjectType = 9;
        ASSERT_TRUE(file.Update(&record));
    }
    // Has to exist before the read, whose "Fatal Error" message is looked for in its journal.
    w95::UiSession ui(Root());
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    EXPECT_EQ(snapshot.ReadComponents(), 0);
    EXPECT_EQ(ListedIDs(snapshot), (std::vector<DWORD>{5}));
    EXPECT_NE(ui.LastJournalLine().find("caption=\"Fatal Error\""), std::string::npos) << ui.LastJournalLine();

    // Adding a component of the same unknown type directly fails too, and leaves no entry behind
    // in the list.
    EXPECT_EQ(snapshot.AddComponent(10, 9), nullptr);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_MAKE_OBJECT));
    EXPECT_EQ(ListedIDs(snapshot), (std::vector<DWORD>{5}));
}

// Component 5 is removed in each case. From {5, 6} a record remains, so catalogue and directory
// stay. From {5} none remains, so the catalogue goes, and the directory with it unless a backup
// file still lies there.
TEST_F(SnapshotTest, RemovingTheLastComponentDeletesTheCatalogueAndAnEmptyDirectory) {
    struct Case {
        const char* what;
        std::vector<DWORD> listed;
        bool backupLeft;
        bool catalogueLeft;
        bool directoryLeft;
    };
    const Case cases[] = {
        {"one of two", {5, 6}, false, true, true},
        {"the last, no backup files", {5}, false, false, false},
        {"the last, a backup file left", {5}, true, false, true},
    };
    for (const Case& c : cases) {
        // The second case ends with the directory deleted, so the third needs a new one.
        if (!HostFileExists(std::string(kDataDir) + kLocation)) MakeSnapshotDir(12);
        WriteCatalogue(c.listed);
        if (c.backupLeft) WriteHostFile(std::string(kDataDir) + kLocation + "\\00000006.QVB", "backup");
        CSnapshot snapshot(kDataDir);
        snapshot.SetLocation(kLocation);
        ASSERT_EQ(snapshot.ReadComponents(), 1) << c.what;
        EXPECT_EQ(snapshot.RemoveComponent(5), 1) << c.what;
        EXPECT_EQ(snapshot.GetComponent(5), nullptr) << c.what;
        EXPECT_EQ(HostFileExists(kCatalogue), c.catalogueLeft) << c.what;
        EXPECT_EQ(HostFileExists(std::string(kDataDir) + kLocation), c.directoryLeft) << c.what;
        if (c.catalogueLeft) {
            EXPECT_EQ(CatalogueRecords().size(), c.listed.size() - 1) << c.what;
        }
        // The results are ignored because, depending on the case, one or both files are not there.
        DeleteFileA(kCatalogue.c_str());
        DeleteFileA((std::string(kDataDir) + kLocation + "\\00000006.QVB").c_str());
    }
}

// A removal frees a list position that the next component takes: each ID must still
// name its own component, and an ID listed twice the first of them.
TEST_F(SnapshotTest, ComponentsAreFoundByIDAfterRemovalsAndAdditions) {
    WriteCatalogue({5, 6, 8});
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    ASSERT_EQ(snapshot.ReadComponents(), 1);
    CSnapshotComponent* firstFive = snapshot.GetComponent(5);
    ASSERT_NE(firstFive, nullptr);
    ASSERT_EQ(snapshot.RemoveComponent(6), 1);
    ASSERT_NE(snapshot.AddComponent(9, COMP_TYPE_INI), nullptr);
    // Two components now share ID 5, so only their addresses tell them apart.
    CSnapshotComponent* secondFive = snapshot.AddComponent(5, COMP_TYPE_INI);
    ASSERT_NE(secondFive, nullptr);
    EXPECT_EQ(snapshot.GetComponent(6), nullptr);
    for (DWORD id : {5u, 8u, 9u}) {
        ASSERT_NE(snapshot.GetComponent(id), nullptr) << id;
        EXPECT_EQ(snapshot.GetComponent(id)->GetObjectID(), id);
    }
    EXPECT_EQ(snapshot.GetComponent(5), firstFive);
    // Takes out the first of the two, after which the lookup reaches the second. The catalogue has
    // a single record 5, since the additions were not written, and this removal uses it up.
    ASSERT_EQ(snapshot.RemoveComponent(5), 1);
    EXPECT_EQ(snapshot.GetComponent(5), secondFive);
}

// The component leaves the list even when the catalogue step fails: after the failed removal of 5
// only 6 is listed. An ID that is not listed fails before that.
TEST_F(SnapshotTest, RemovalFailuresLeaveTheCatalogueAsItIs) {
    CSnapshot snapshot(kDataDir);
    // Builds the list in memory only; no catalogue file exists yet.
    Fill(snapshot, {5, 6});
    EXPECT_EQ(snapshot.RemoveComponent(77), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_NO_SUCH_COMPONENT));
    EXPECT_EQ(snapshot.RemoveComponent(5), 0) << "there is no catalogue";
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_OPEN_CATALOGUE));
    EXPECT_EQ(ListedIDs(snapshot), (std::vector<DWORD>{6}));

    ASSERT_TRUE(snapshot.CreateComponentFile());
    EXPECT_EQ(snapshot.RemoveComponent(6), 0) << "listed but not in the catalogue";
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_REMOVE_RECORD));
    // The check for an empty catalogue still takes place after the record could not be removed,
    // and deletes the file.
    EXPECT_FALSE(HostFileExists(kCatalogue)) << "the catalogue was found empty";
}

// With 0 the call refuses while a record is left; with 1 it deletes regardless. The forced
// deletion takes the empty directory along, which is why it is made again before the last part.
TEST_F(SnapshotTest, DeletingTheCatalogueWaitsForItsLastRecordUnlessForced) {
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    EXPECT_EQ(snapshot.DeleteComponentFile(0), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_OPEN_CATALOGUE));

    WriteCatalogue({5});
    // This snapshot's own list was never filled, so the refusal rests on the record in the file,
    // which another object wrote.
    EXPECT_EQ(snapshot.DeleteComponentFile(0), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_CATALOGUE_NOT_EMPTY));
    EXPECT_TRUE(HostFileExists(kCatalogue));
    EXPECT_EQ(snapshot.DeleteComponentFile(1), 1);
    EXPECT_FALSE(HostFileExists(std::string(kDataDir) + kLocation));

    MakeSnapshotDir(12);
    ASSERT_TRUE(snapshot.CreateComponentFile());
    EXPECT_EQ(snapshot.DeleteComponentFile(0), 1);
    // The code of the earlier refusal does not linger after a success.
    EXPECT_EQ(snapshot.GetErrorCode(), 0u);
    EXPECT_FALSE(HostFileExists(kCatalogue));
}

// The read-only attribute makes the deletion itself fail. The catalogue has no records, so the
// unforced round gets past the check for them and ends at the same error as the forced one.
TEST_F(SnapshotTest, ACatalogueThatCannotBeDeletedSaysSo) {
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    for (int bForce : {1, 0}) {
        ASSERT_TRUE(snapshot.CreateComponentFile());
        ASSERT_TRUE(SetFileAttributesA(kCatalogue.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(snapshot.DeleteComponentFile(bForce), 0) << bForce;
        EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_DELETE_CATALOGUE)) << bForce;
        EXPECT_TRUE(HostFileExists(kCatalogue)) << bForce;
        // Without this the forced deletion below would fail as well.
        ASSERT_TRUE(SetFileAttributesA(kCatalogue.c_str(), FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(snapshot.DeleteComponentFile(1), 1) << bForce;
        // That deletion took the directory along, and the next round's CreateComponentFile needs
        // one.
        MakeSnapshotDir(12);
    }
}

TEST_F(SnapshotTest, TheSnapshotTakesTheDateAndTimeOfItsCatalogue) {
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(kLocation);
    EXPECT_EQ(snapshot.UpdateDateTime(), 0);
    EXPECT_EQ(snapshot.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_CATALOGUE_STAMP));
    ASSERT_TRUE(snapshot.CreateComponentFile());
    // A fixed file time lets the result be compared with constant DOS values and not with the time
    // of the run.
    SetHostFileTime(kCatalogue, kNoon);
    EXPECT_EQ(snapshot.UpdateDateTime(), 1);
    EXPECT_EQ(snapshot.GetDate(), kNoonDosDate);
    EXPECT_EQ(snapshot.GetTime(), kNoonDosTime);

    // Directory 99 was never made, and CreateComponentFile does not make it on its own.
    CSnapshot elsewhere(kDataDir);
    elsewhere.SetLocation("00000099.QVS");
    EXPECT_EQ(elsewhere.CreateComponentFile(), 0) << "no snapshot directory";
    EXPECT_EQ(elsewhere.GetErrorCode(), static_cast<DWORD>(SNAP_ERROR_CREATE_CATALOGUE));
}

}  // namespace
}  // namespace qvcomp_test
