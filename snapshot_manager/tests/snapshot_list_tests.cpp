// The snapshot list: reading QVSNAPS.DAT, groups, roll-out, marks, descriptions and the
// two stages of deletion.
#include <ostream>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "FileManager.h"
#include "manager_test.h"

namespace qvxdll_test {
namespace {

using Ids = std::vector<DWORD>;

class SnapshotListTest : public ManagerTest {};

TEST_F(SnapshotListTest, TheListIsReadFromTheFileInOrderWithEveryField) {
    // The IDs have gaps, so a list that confused an ID with a position would show.
    AddSnapshot(3, 1, 0, "first");
    // The start mark and the preserved mark are the reverse of those of both neighbours, so a
    // mix-up of the two fields or of the records is caught.
    AddSnapshot(5, 0, 1, "second");
    AddSnapshot(9, 1, 0, "third");
    TestableManager manager;
    ASSERT_EQ(manager.GetErrorCode(), 0u);
    EXPECT_EQ(manager.IsThereAnySnapshotAlreadyTaken(), 1);
    ASSERT_EQ(manager.ReadSnapshotObjects(), 1);

    std::vector<CSnapshot*> snapshots = manager.Snapshots();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0]->GetObjectID(), 3u);
    EXPECT_EQ(snapshots[2]->GetObjectID(), 9u);
    const CSnapshot& second = *snapshots[1];
    char text[64];
    EXPECT_EQ(second.GetObjectID(), 5u);
    EXPECT_EQ(second.GetDate(), 0x246F);
    EXPECT_EQ(second.GetTime(), 0x6000);
    second.GetDescription(text, sizeof text);
    EXPECT_STREQ(text, "second");
    second.GetLocation(text, sizeof text);
    EXPECT_STREQ(text, "00000005.QVS");
    EXPECT_EQ(second.GetPreserved(), 1);
    EXPECT_EQ(second.GetVirtualStatus(), 0);
    EXPECT_EQ(second.GetStartOfGroup(), 0);

    // A record written back from its object is the record that was read.
    tagSNAPSHOTINFO* info = manager.Object2Info(snapshots[1], nullptr);
    ASSERT_NE(info, nullptr);
    // The records are compared as raw bytes, so whatever stands behind the end of a text counts as
    // well.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info), sizeof *info),
              std::string(reinterpret_cast<const char*>(&Records()[1]), sizeof *info));
    // Given null as its second argument, Object2Info allocates the record, and the caller has to
    // delete it.
    delete info;

    // Reading again replaces the list rather than adding to it.
    ASSERT_EQ(manager.ReadSnapshotObjects(), 1);
    EXPECT_EQ(manager.Snapshots().size(), 3u);
    EXPECT_EQ(manager.GetRealSnapshotCount(), 3);
}

TEST_F(SnapshotListTest, AnEmptyFileGivesAnEmptyListAndAWalkOnItFailsWith5071) {
    TestableManager manager;
    EXPECT_EQ(manager.IsThereAnySnapshotAlreadyTaken(), 0);
    // Reading an empty file answers 0, the same as a failure, so callers that allow an empty list
    // cannot treat this result as an error.
    EXPECT_EQ(manager.ReadSnapshotObjects(), 0);
    EXPECT_EQ(manager.GetRealSnapshotCount(), 0);
    // Snapshots walks the list from its first entry. On an empty list that walk sets the code
    // checked below.
    EXPECT_TRUE(manager.Snapshots().empty());
    EXPECT_EQ(manager.GetErrorCode(), 5071u);
}

TEST_F(SnapshotListTest, TheManagerNeedsQvsnapsDatAndCanCreateIt) {
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\QVSNAPS.DAT"));
    // Without its trailing backslash the data directory is the same directory.
    CSnapshotManager manager("C:\\QVDATA");
    // Windows codes are passed on with 5000 added: ERROR_FILE_NOT_FOUND is 2, so this is 5002. The
    // manager object stays usable and can create the file next.
    EXPECT_EQ(manager.GetErrorCode(), 5000u + ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(manager.IsFileExist(), 0);
    ASSERT_EQ(manager.CreateFileA(), 1);
    // Creating the file clears the code that the constructor left.
    EXPECT_EQ(manager.GetErrorCode(), 0u);
    EXPECT_TRUE(HostFileExists("C:\\QVDATA\\QVSNAPS.DAT"));
    EXPECT_EQ(manager.IsThereAnySnapshotAlreadyTaken(), 0);
}

TEST_F(SnapshotListTest, TheNumberKeptIsTheScouEndNumberAndItsLimitTheFrequency) {
    CSnapshotManager manager(kDataDir);
    EXPECT_EQ(manager.GetNoofSnapshotsConfigured(), 30u);
    EXPECT_EQ(manager.GetMaxNoofSnapshots(), 100u);
    ASSERT_EQ(manager.SetNoofSnapshotsToConfigure(12), 1);
    EXPECT_EQ(manager.GetNoofSnapshotsConfigured(), 12u);

    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\QVCONTRL.DAT"));
    // Without the control file the number reads as 0, which is also a number that can be
    // configured. Only the error code tells the two apart.
    EXPECT_EQ(manager.GetNoofSnapshotsConfigured(), 0u);
    EXPECT_EQ(manager.GetErrorCode(), 5999u);
    EXPECT_EQ(manager.GetMaxNoofSnapshots(), 0u);
    EXPECT_EQ(manager.SetNoofSnapshotsToConfigure(5), 0);
    EXPECT_EQ(manager.GetErrorCode(), 5999u);
}

// One list of snapshots, and whether the next snapshot has to start a new group after it.
struct GroupCase {
    const char* name;
    DWORD groupLength;         // "SHOT" frequency
    DWORD restored;            // "REST" end number
    std::vector<BYTE> starts;  // start-of-group marks of the listed snapshots
    DWORD hiddenID;            // a snapshot deleted virtually beforehand, 0 for none
    int expected;
};

// GoogleTest finds this overload through the namespace of the type and prints the name of the case
// instead of its bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupStartTest : public ManagerTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupStartTest, ANewSnapshotStartsAGroupWhenTheGroupIsFull) {
    const GroupCase& c = GetParam();
    SetControl(CONTROL_TAG_SHOT, c.groupLength, 0);
    SetControl(CONTROL_TAG_REST, 0, c.restored);
    // IDs count from 1 in the order of the marks, so a hiddenID of 2 names the second mark.
    for (size_t i = 0; i < c.starts.size(); ++i) AddSnapshot(static_cast<DWORD>(i + 1), c.starts[i]);
    TestableManager manager;
    // The result is not asserted because the empty case answers 0 here.
    manager.ReadSnapshotObjects();
    if (c.hiddenID) {
        ASSERT_EQ(manager.DeleteSnapshotVirtually(manager.Snapshot(c.hiddenID)), 1);
    }
    std::vector<CSnapshot*> snapshots = manager.Snapshots();
    // The question is put with the last listed snapshot, after which the new one would come, or
    // with null when the list is empty.
    EXPECT_EQ(manager.IsStartOfGroup(snapshots.empty() ? nullptr : snapshots.back()), c.expected);
}

// Members are counted from the last start mark. With a length of 3, marks 1, 0 make two members
// and the new snapshot joins them, while 1, 0, 0 is full and a new group begins. After 1, 0, 0, 1
// the count is back to one. A length lowered to 2 finds three members, so the test must be for at
// least the length and not for an exact match. A pending mark from a restore, or a list without
// any start, begins a group regardless of the count.
INSTANTIATE_TEST_SUITE_P(Cases, GroupStartTest,
                         ::testing::Values(GroupCase{"EmptyList", 3, 0, {}, 0, 1},
                                           GroupCase{"OneOfThree", 3, 0, {1}, 0, 0},
                                           GroupCase{"TwoOfThree", 3, 0, {1, 0}, 0, 0},
                                           GroupCase{"ThreeOfThree", 3, 0, {1, 0, 0}, 0, 1},
                                           GroupCase{"SecondGroupHasOne", 3, 0, {1, 0, 0, 1}, 0, 0},
                                           GroupCase{"HiddenMembersCount", 3, 0, {1, 0, 0}, 2, 1},
                                           GroupCase{"AfterARestore", 3, 1, {1}, 0, 1},
                                           GroupCase{"GroupLongerThanALoweredLength", 2, 0, {1, 0, 0}, 0, 1},
                                           GroupCase{"NoGroupStartInTheList", 3, 0, {0}, 0, 1},
                                           GroupCase{"GroupLengthOne", 1, 0, {1}, 0, 1}),
                         [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

// Six snapshots in groups of one length, the number to keep, and what a single roll-out leaves of
// them.
struct RollOutCase {
    const char* name;
    DWORD configured;   // "SCOU" end number
    DWORD groupLength;  // snapshots 1..6 in groups of this length
    std::vector<DWORD> preservedIDs;
    int expectedResult;
    Ids expectedLive;  // snapshots live afterwards
};

void PrintTo(const RollOutCase& c, std::ostream* os) {
    *os << c.name;
}

class RollOutTest : public ManagerTest, public ::testing::WithParamInterface<RollOutCase> {};

TEST_P(RollOutTest, OneNewSnapshotRemovesAtMostTheOldestRemovable) {
    const RollOutCase& c = GetParam();
    SetControl(CONTROL_TAG_SCOU, 100, c.configured);
    for (DWORD id = 1; id <= 6; ++id) {
        WORD wPreserved = 0;
        // The comparison gives 1 when the ID is among the preserved ones, so the mark stays set
        // once one entry matches.
        for (DWORD preserved : c.preservedIDs) wPreserved |= preserved == id;
        // The first ID of each group gets the start mark: a length of 3 marks 1 and 4, a length of
        // 2 marks 1, 3 and 5, and a length of 6 only 1.
        AddSnapshot(id, (id - 1) % c.groupLength == 0 ? 1 : 0, wPreserved);
    }
    TestableManager manager;
    manager.ReadSnapshotObjects();
    // Snapshot 6 plays the new one. It is not removed in any of the cases, even when the number to
    // keep is 0.
    EXPECT_EQ(manager.RollOut(manager.Snapshot(6)), c.expectedResult);
    EXPECT_EQ(LiveIDs(), c.expectedLive);
}

// With 4 to keep, six snapshots are two too many, yet only snapshot 1 goes. Preserving 3 protects
// 1 to 3, so 4 is the oldest that may go. With 2 and 4 preserved both groups are protected,
// nothing can go and the result is 0. In the last case the groups are 1-2, 3-4 and 5-6; the first
// two hold a preserved member, so 5 goes and the new 6 stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RollOutTest,
    ::testing::Values(RollOutCase{"NotMoreThanKept", 6, 3, {}, 1, {1, 2, 3, 4, 5, 6}},
                      RollOutCase{"TwoOverTheLimitRemovesOnlyOne", 4, 3, {}, 1, {2, 3, 4, 5, 6}},
                      RollOutCase{"APreservedMemberProtectsItsGroup", 4, 3, {3}, 1, {1, 2, 3, 5, 6}},
                      RollOutCase{"EveryOtherGroupPreserved", 1, 3, {2, 4}, 0, {1, 2, 3, 4, 5, 6}},
                      RollOutCase{"OneLongGroupLosesItsOldest", 0, 6, {}, 1, {2, 3, 4, 5, 6}},
                      RollOutCase{"PreservedGroupsBeforeAnOpenOne", 2, 2, {1, 4}, 1, {1, 2, 3, 4, 6}}),
    [](const ::testing::TestParamInfo<RollOutCase>& info) { return std::string(info.param.name); });

TEST_F(SnapshotListTest, HiddenSnapshotsAreNotCountedNorRemovedAgain) {
    SetControl(CONTROL_TAG_SCOU, 100, 2);
    // A group length of 10 puts all four into one group, so deleting one only hides it and its
    // record remains in the list.
    AddSnapshots(1, 4, 10);
    TestableManager manager;
    manager.ReadSnapshotObjects();
    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(1)), 1);
    EXPECT_EQ(manager.GetRealSnapshotCount(), 3);
    // Three snapshots are live and two are to be kept, so one has to go. It must be 2: choosing
    // the hidden 1 again would leave three live.
    EXPECT_EQ(manager.RollOut(manager.Snapshot(4)), 1);
    EXPECT_EQ(LiveIDs(), (Ids{3, 4}));

    // With every other snapshot hidden, the new one is the only candidate and stays.
    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(3)), 1);
    SetControl(CONTROL_TAG_SCOU, 100, 0);
    // One live snapshot is more than the 0 to keep, but there is nothing else to remove. That
    // counts as success, unlike the case where preserved groups stand in the way and the result is
    // 0.
    EXPECT_EQ(manager.RollOut(manager.Snapshot(4)), 1);
    EXPECT_EQ(LiveIDs(), (Ids{4}));
}

TEST_F(SnapshotListTest, WithoutTheNumberKeptNothingIsRolledOut) {
    AddSnapshots(1, 3, 10);
    TestableManager manager;
    manager.ReadSnapshotObjects();
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\QVCONTRL.DAT"));
    // The number to keep reads as 0 without the control file. Taken at its word it would cost a
    // snapshot, so the roll-out has to stop on the error.
    EXPECT_EQ(manager.RollOut(manager.Snapshot(3)), 0);
    EXPECT_EQ(LiveIDs(), (Ids{1, 2, 3}));
}

TEST_F(SnapshotListTest, DeletionHidesMembersUntilTheLastOfTheGroupThenRemovesTheGroup) {
    AddSnapshots(1, 3, 3);  // one group; 2 and 3 share the backup of 1
    AddSnapshot(4, 1);
    // The backup of snapshot 1 counts its users: snapshots 1, 2 and 3.
    ASSERT_EQ(BackupCount(1), 3);
    TestableManager manager;
    manager.ReadSnapshotObjects();

    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(2)), 1);
    EXPECT_EQ(manager.GetErrorCode(), 0u);
    // Deleting a member gives up its share of the backup, so the count falls from 3 to 2, but the
    // file must stay while 1 and 3 need it.
    EXPECT_EQ(BackupCount(1), 2);
    EXPECT_EQ(CatalogueIDs(2), (Ids{kRegistryID}));  // later members build on it
    EXPECT_EQ(RecordIDs(), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(LiveIDs(), (Ids{1, 3, 4}));
    // The object in memory gets the mark as well as the record, so the open list agrees with the
    // file without being read again.
    EXPECT_EQ(manager.Snapshot(2)->GetVirtualStatus(), 1);

    // The start of the group can go before its later members. It is only hidden, because snapshot
    // 3 still needs its registry copy and its backup.
    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(1)), 1);
    EXPECT_EQ(BackupCount(1), 1);  // snapshot 3 still shares it
    EXPECT_EQ(CatalogueIDs(1), (Ids{kRegistryID}));
    EXPECT_EQ(RecordIDs(), (Ids{1, 2, 3, 4}));

    // This was the last live member, so the records and directories of all three go together,
    // including those of the two hidden earlier.
    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(3)), 1);
    EXPECT_EQ(RecordIDs(), (Ids{4}));
    for (DWORD id : {1, 2, 3}) EXPECT_FALSE(SnapshotDirectoryExists(id)) << id;
    // The neighbouring group keeps its backup and its whole catalogue; the removal has to stop at
    // the next start mark.
    EXPECT_EQ(BackupCount(4), 1);
    EXPECT_EQ(CatalogueIDs(4), (Ids{kFileID, kRegistryID}));
}

TEST_F(SnapshotListTest, DeletingAChangedMemberRemovesOnlyItsOwnBackup) {
    AddSnapshot(1, 1);
    ChangeTrackedFile();
    AddSnapshot(2, 0);  // a new backup of its own
    AddSnapshot(3, 0);  // shares 2's
    ASSERT_EQ(BackupCount(1), 1);
    // The count is kept where the backup lies: snapshot 3 has no backup of its own and adds to the
    // count of snapshot 2.
    ASSERT_EQ(BackupCount(2), 2);
    TestableManager manager;
    manager.ReadSnapshotObjects();
    ASSERT_EQ(manager.DeleteSnapshot(manager.Snapshot(1)), 1);
    // Snapshot 1 was the only user of its backup, so the count falls to 0, while the two users of
    // the other backup are untouched.
    EXPECT_EQ(BackupCount(1), 0);
    EXPECT_TRUE(SnapshotDirectoryExists(1));  // its catalogue keeps the registry record
    EXPECT_EQ(BackupCount(2), 2);
}

TEST_F(SnapshotListTest, DeletingASnapshotWithoutCatalogueFailsWithTheSnapshotsCode) {
    AddSnapshot(1, 1);
    ASSERT_TRUE(DeleteFileA("C:\\QVDATA\\00000001.QVS\\QVCOMP.DAT"));
    TestableManager manager;
    manager.ReadSnapshotObjects();
    EXPECT_EQ(manager.DeleteSnapshot(manager.Snapshot(1)), 0);
    // The manager adds its base of 5000 to the code that the snapshot reported.
    EXPECT_EQ(manager.GetErrorCode(), 5000u + SNAP_ERROR_OPEN_CATALOGUE);
    // A deletion that fails must not hide the snapshot, or it would vanish from the list with its
    // files still there.
    EXPECT_EQ(LiveIDs(), (Ids{1}));
    EXPECT_EQ(manager.DeleteSnapshot(nullptr), 0);
}

TEST_F(SnapshotListTest, PreserveTogglesTheMarkInTheRecordAndTheObject) {
    AddSnapshot(1, 1);
    TestableManager manager;
    manager.ReadSnapshotObjects();
    CSnapshot* snapshot = manager.Snapshot(1);
    ASSERT_EQ(manager.PreserveSnapshot(snapshot, 1), 1);
    EXPECT_EQ(WORD{Records()[0].wPreserved}, 1);
    EXPECT_EQ(snapshot->GetPreserved(), 1);
    EXPECT_EQ(manager.IsSnapshotGroupPreserved(snapshot), 1);
    // The second argument picks the record and is not the wanted mark: the same call again turns
    // the mark back to 0.
    ASSERT_EQ(manager.PreserveSnapshot(snapshot, 1), 1);
    EXPECT_EQ(WORD{Records()[0].wPreserved}, 0);
    EXPECT_EQ(snapshot->GetPreserved(), 0);

    // No record fits 42, so nothing is toggled, neither in the file nor in the object that was
    // passed along.
    EXPECT_EQ(manager.PreserveSnapshot(snapshot, 42), 0);
    EXPECT_EQ(manager.GetErrorCode(), 5000u + ERROR_NOT_FOUND);
    EXPECT_EQ(snapshot->GetPreserved(), 0);
}

// A description as given, and the part of it that should be left in the record.
struct DescriptionCase {
    std::string text;
    std::string stored;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DescriptionTest : public ManagerTest, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(DescriptionTest, ADescriptionIsStoredCutToSixtyCharacters) {
    // The first text is long on purpose: a shorter one written over it would leave its tail in the
    // field unless the rest is cleared.
    AddSnapshot(1, 1, 0, "a long first description that leaves bytes behind it");
    TestableManager manager;
    manager.ReadSnapshotObjects();
    CSnapshot* snapshot = manager.Snapshot(1);
    ASSERT_EQ(manager.ChangeDescription(snapshot, GetParam().text.c_str()), 1);
    const tagSNAPSHOTINFO record = Records()[0];
    // The whole field is compared, with nulls expected from the end of the text to the end of the
    // field. For the empty text that means nothing but nulls.
    EXPECT_EQ(std::string(record.szDescription, sizeof record.szDescription),
              GetParam().stored + std::string(sizeof record.szDescription - GetParam().stored.size(), '\0'));
    char text[64];
    snapshot->GetDescription(text, sizeof text);
    EXPECT_EQ(text, GetParam().stored);
}

// The lengths are 22, 0, 60 and 63. Sixty characters fit exactly, and of 63 the last three are
// cut. The test names are built from the length, so a further case needs a length not used yet, as
// GoogleTest demands distinct names.
INSTANTIATE_TEST_SUITE_P(Cases, DescriptionTest,
                         ::testing::Values(DescriptionCase{"Before the new printer", "Before the new printer"},
                                           DescriptionCase{"", ""},
                                           DescriptionCase{std::string(60, 'x'), std::string(60, 'x')},
                                           DescriptionCase{std::string(61, 'y') + "zz", std::string(60, 'y')}),
                         [](const ::testing::TestParamInfo<DescriptionCase>& info) {
                             return "Length" + std::to_string(info.param.text.size());
                         });

TEST_F(SnapshotListTest, ADescriptionOfAnUnknownSnapshotIsRefused) {
    CSnapshot stranger(kDataDir);
    stranger.SetObjectID(77);
    CSnapshotManager manager(kDataDir);
    EXPECT_EQ(manager.ChangeDescription(&stranger, "text"), 0);
    EXPECT_EQ(manager.GetErrorCode(), 5000u + ERROR_NOT_FOUND);
    EXPECT_EQ(manager.ChangeDescription(&stranger, nullptr), 0);
    // The snapshot is as unknown as before, yet the code differs: the null text is refused before
    // the record is looked for.
    EXPECT_EQ(manager.GetErrorCode(), 5000u + ERROR_INVALID_PARAMETER);
}

TEST_F(SnapshotListTest, TheGroupOfASnapshotRunsFromItsStartToTheNextStart) {
    // Groups of three give 1 to 3 and 4 to 5, with start marks on 1 and 4.
    AddSnapshots(1, 5, 3);
    TestableManager manager;
    manager.ReadSnapshotObjects();
    DWORD dwPosition = 0;
    // The search goes back from the given snapshot to the nearest start and also hands out the
    // position of that start in the list.
    EXPECT_EQ(manager.GetStartOfGroupSnapshot(manager.Snapshot(3), dwPosition), manager.Snapshot(1));
    EXPECT_NE(dwPosition, 0u);
    // A snapshot that starts a group is its own start; the search must not run on into the group
    // before it.
    EXPECT_EQ(manager.GetStartOfGroupSnapshot(manager.Snapshot(4), dwPosition), manager.Snapshot(4));
    EXPECT_EQ(manager.GetStartOfGroupSnapshot(nullptr, dwPosition), nullptr);
    // On null the position is set to 0, so the one from the call before does not linger and pass
    // for a valid place in the list.
    EXPECT_EQ(dwPosition, 0u);

    CSnapshot stranger(kDataDir);
    // This object was never read from the list, so it has no position in it and no group either.
    EXPECT_EQ(manager.GetSnapshotListPosition(&stranger, dwPosition), 0);
    EXPECT_EQ(manager.GetStartOfGroupSnapshot(&stranger, dwPosition), nullptr);
    EXPECT_EQ(manager.GetErrorCode(), 5999u);
}

}  // namespace
}  // namespace qvxdll_test
