/*
 * Prepares tracked files, registry states and restart lists for restore tests, and reads back what
 * a restore leaves behind. Objects are entered in the track file first, and a snapshot taken
 * afterwards through a fresh manager picks them up. The restart list and its progress file belong
 * together: reading skips as many records as the progress counts, and writing a new list removes
 * the old progress. The run line and the restart mark are read from WIN.INI. The operators at the
 * end let whole lists of records be compared and printed when a test fails.
 */
#include "restore_test.h"

#include <cstring>
#include <ostream>

#include <win32/win32.h>

#include "FileManager.h"
#include "TrackFile.h"
#include "component_errors.h"
#include "snapshot_component.h"

namespace qvxdll_test {

void RestoreTest::Take() {
    TestableManager manager;
    ASSERT_EQ(manager.TakeSnapshot(0), 1) << manager.GetErrorCode();
}

void RestoreTest::TakeRegistryGroup(int last) {
    TrackRegistry();
    Take();
    // The call above made snapshot 1, so the loop starts at 2 and sets the step before each
    // snapshot. With last = 3, snapshot 2 sees step 2 and snapshot 3 sees step 3; with last = 1
    // the loop does not run.
    for (int step = 2; step <= last; ++step) {
        w95::SetRegistryStep(std::to_string(step));
        Take();
    }
    // No snapshot holds this value, so a test that still reads it knows that the restore did not
    // touch the registry.
    w95::SetRegistryStep("later");
}

void RestoreTest::TrackFile(DWORD id, const char* path) {
    CTrackFile tracked(kDataDir);
    ASSERT_TRUE(tracked.Open(CFileManager::MODE_READWRITE));
    tagTRACKINFO object = {};
    object.dwObjectID = id;
    object.wObjectType = COMP_TYPE_INI;
    // lstrcpynA cuts a path that is too long for the field and still ends it with a null.
    lstrcpynA(object.szFileName, path, sizeof object.szFileName);
    lstrcpynA(object.szFileDescription, path, sizeof object.szFileDescription);
    ASSERT_TRUE(tracked.Add(&object));
}

void RestoreTest::TrackRegistry() {
    CTrackFile tracked(kDataDir);
    ASSERT_TRUE(tracked.Open(CFileManager::MODE_READWRITE));
    tagTRACKINFO object = {};
    object.dwObjectID = kRegistryID;
    object.wObjectType = COMP_TYPE_REGISTRY;
    lstrcpynA(object.szFileName, "C:\\WINDOWS", sizeof object.szFileName);
    lstrcpynA(object.szFileDescription, "Windows Registry", sizeof object.szFileDescription);
    ASSERT_TRUE(tracked.Add(&object));
    // Each hive exists once something was written into it.
    HKEY hKey;
    // RegCreateKeyA opens a key that already exists, so the helper does not depend on the state of
    // the registry.
    ASSERT_EQ(RegCreateKeyA(HKEY_USERS, ".DEFAULT\\Control Panel", &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, w95::kRegistryStepKey, &hKey), ERROR_SUCCESS);
    RegCloseKey(hKey);
}

// Reads the list only when the manager has none. Another read replaces the list, while tests keep
// a snapshot pointer from one call and look up the same snapshot again through Component.
CSnapshot* RestoreTest::Snapshot(TestableManager& manager, DWORD id) {
    if (manager.Snapshots().empty()) manager.ReadSnapshotObjects();
    return manager.Snapshot(id);
}

// Gives null when the snapshot is not listed or its components cannot be read, so callers assert
// on the result before they use it.
CSnapshotComponent* RestoreTest::Component(TestableManager& manager, DWORD id, DWORD componentID) {
    CSnapshot* pSnapshot = Snapshot(manager, id);
    if (!pSnapshot || !pSnapshot->ReadComponents()) return nullptr;
    return pSnapshot->GetComponent(componentID);
}

std::pair<DWORD, DWORD> RestoreTest::RestartProgress() const {
    const std::string bytes = HostFileExists(kRestartProgressFile) ? ReadHostFile(kRestartProgressFile) : "";
    DWORD dwWords[2] = {0, 0};
    // A file that is not exactly two DWORDs long counts like a missing one and gives 0, 0.
    if (bytes.size() == sizeof dwWords) std::memcpy(dwWords, bytes.data(), sizeof dwWords);
    return {dwWords[0], dwWords[1]};
}

std::vector<tagRESTARTINFO> RestoreTest::RestartRecords() const {
    std::vector<tagRESTARTINFO> records;
    CFileManager file(kRestartFile);
    if (!file.Open(CFileManager::MODE_READ)) return records;
    const DWORD dwDone = RestartProgress().first;
    tagRESTARTINFO record;
    DWORD dwPosition = 0;
    DWORD dwRecord = 0;
    for (int bMore = file.GetFirst(&record, sizeof record, &dwPosition); bMore;
         bMore = file.GetNext(&record, sizeof record, &dwPosition))
        if (dwRecord++ >= dwDone) records.push_back(record);
    return records;
}

bool RestoreTest::RestartRecordBegun() const {
    return RestartProgress().second != 0;
}

void RestoreTest::WriteRestartRecords(const std::vector<tagRESTARTINFO>& records) {
    // A new list is worked from its first record.
    DeleteFileA(kRestartProgressFile);
    CFileManager file(kRestartFile);
    ASSERT_TRUE(file.Create(CFileManager::MODE_READWRITE));
    // Writing at the end of the file keeps the records in the order of the vector, which is the
    // order they are read in.
    for (const tagRESTARTINFO& record : records) ASSERT_TRUE(file.Write(&record, sizeof record, FILE_END));
}

std::string RestoreTest::RunLine() {
    CHAR szLine[1024] = "";
    GetProfileStringA("Windows", "Run", "<missing>", szLine, sizeof szLine);
    return szLine;
}

std::string RestoreTest::RestartMark() {
    CHAR szMark[64] = "";
    GetProfileStringA("Timeloom", "Restart Mode", "<missing>", szMark, sizeof szMark);
    return szMark;
}

}  // namespace qvxdll_test

bool operator==(const tagRESTARTINFO& a, const tagRESTARTINFO& b) {
    return a.byStartOfGroup == b.byStartOfGroup && a.dwSnapshotID == b.dwSnapshotID &&
           a.dwComponentID == b.dwComponentID;
}

std::ostream& operator<<(std::ostream& out, const tagRESTARTINFO& record) {
    // The first field is widened to int because a byte would be streamed as a character.
    return out << "{" << int{record.byStartOfGroup} << ", " << DWORD{record.dwSnapshotID} << ", "
               << DWORD{record.dwComponentID} << "}";
}
