/*
 * Walks through a snapshot the way its manager would and reads the result back from disk. SetUp
 * adds control records and track records to the registry fixture. Take asks for a decision, makes
 * the directory and has the snapshot taken; Read then loads its catalogue, and ComponentIDs and
 * BackupCount inspect it and its backup files. Change and Track give a later decision something to
 * find.
 */
#include "take_snapshot_test.h"

#include <cstdio>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "snapshot_component.h"
#include "take_snapshot.h"
#include "track_object_manager.h"

namespace qvcomp_test {

void TakeSnapshotTest::SetUp() {
    RegistryTest::SetUp();
    CControlObjectManager control(kDataDir);
    ASSERT_TRUE(control.CreateControlRecords());
    CTrackObjectManager tracked(kDataDir);
    // A method of the track manager, not the Win32 call; it makes the file that the records then
    // go into.
    ASSERT_TRUE(tracked.CreateFileA());
    ASSERT_EQ(tracked.CreateTrackRecords(), 1);
}

std::string TakeSnapshotTest::Location(DWORD id) {
    char location[TAKE_LOCATION_CHARS];
    std::snprintf(location, sizeof location, "%08u.QVS", static_cast<unsigned>(id));
    return location;
}

TakeOutcome TakeSnapshotTest::Take(CSnapshot* previous, DWORD id, BYTE startOfGroup) {
    CTakeSnapshot taker(kDataDir, nullptr);
    taker.SetSnapShotObject(previous);
    TakeOutcome outcome;
    // Has to come before JustDoIt, which takes only what this decision prepared.
    outcome.due = taker.ShouldWeTakeSnapshot(startOfGroup);
    outcome.code = taker.GetErrorCode();
    if (!outcome.due) return outcome;
    char location[TAKE_LOCATION_CHARS];
    EXPECT_EQ(taker.ComposeLocation(id, location), 1);
    // Fails when the directory exists, so a test can take each id only once.
    EXPECT_TRUE(CreateDirectoryA((std::string(kDataDir) + location).c_str(), nullptr));
    outcome.snapshot.reset(taker.JustDoIt(location, id));
    if (!outcome.snapshot) {
        // Replaces the decision's code only on failure; after a success the code still tells why
        // the snapshot was due.
        outcome.code = taker.GetErrorCode();
        return outcome;
    }
    char description[SNAP_DESCRIPTION_CHARS];
    outcome.snapshot->GetDescription(description, sizeof description);
    outcome.description = description;
    return outcome;
}

std::unique_ptr<CSnapshot> TakeSnapshotTest::Read(DWORD id) {
    auto snapshot = std::make_unique<CSnapshot>(kDataDir);
    snapshot->SetObjectID(id);
    snapshot->SetLocation(Location(id).c_str());
    EXPECT_TRUE(snapshot->ReadComponents()) << snapshot->GetErrorCode();
    return snapshot;
}

std::vector<DWORD> TakeSnapshotTest::ComponentIDs(CSnapshot& snapshot) {
    std::vector<DWORD> ids;
    DWORD pos;
    for (CSnapshotComponent* component = snapshot.GetFirst(pos); component; component = snapshot.GetNext(pos))
        ids.push_back(component->GetObjectID());
    return ids;
}

WORD TakeSnapshotTest::BackupCount(DWORD id, DWORD objectID) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08u.QVB", static_cast<unsigned>(objectID));
    std::string path = std::string(kDataDir) + Location(id) + "\\" + name;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
    std::string bytes = ReadHostFile(path);
    // The count is the word at offset 12, low byte first, so 14 bytes are the least that hold it.
    // 0xFFFF tells a file cut short from a missing one, which gives 0.
    if (bytes.size() < 14) return 0xFFFF;
    return static_cast<WORD>(static_cast<BYTE>(bytes[12]) | static_cast<BYTE>(bytes[13]) << 8);
}

void TakeSnapshotTest::Change(const std::string& path) const {
    WriteHostFile(path, ReadHostFile(path) + "; changed\r\n");
}

void TakeSnapshotTest::Track(const std::string& path) {
    CTrackObjectManager tracked(kDataDir);
    ASSERT_TRUE(tracked.GetTrackObjects());
    ASSERT_NE(tracked.CreateNewTrackObject(path.c_str(), nullptr, 0), nullptr) << tracked.GetErrorCode();
    ASSERT_TRUE(tracked.WriteTrackObjectsToFile());
}

}  // namespace qvcomp_test
