/*
 * Builds a data directory without the installer: control records, an empty snapshot list and a
 * track file with one INI file. Snapshots are then added through the engine's own component and
 * file classes, so their backups and reference counts are real. Each added snapshot takes over the
 * backup location, date, time and size that the previous one left in the fixture, so snapshots
 * must be added in the order they are meant to have. The remaining helpers read the files anew at
 * each call and so show what is on disk, not what a manager holds in memory.
 */
#include "manager_test.h"

#include <cstdio>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "TrackFile.h"
#include "component_errors.h"
#include "snapshot_component.h"

namespace qvxdll_test {

std::vector<CSnapshot*> TestableManager::Snapshots() {
    std::vector<CSnapshot*> snapshots;
    DWORD dwPosition = 0;
    for (CSnapshot* pSnapshot = GetFirst(dwPosition); pSnapshot; pSnapshot = GetNext(dwPosition))
        snapshots.push_back(pSnapshot);
    return snapshots;
}

// Walks the whole list for each lookup and gives null for an ID that is not listed, which callers
// have to check.
CSnapshot* TestableManager::Snapshot(DWORD dwObjectID) {
    for (CSnapshot* pSnapshot : Snapshots())
        if (pSnapshot->GetObjectID() == dwObjectID) return pSnapshot;
    return nullptr;
}

void ManagerTest::SetUp() {
    TestMachine::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test starts on a half-built
    // directory.
    ASSERT_TRUE(CreateDirectoryA("C:\\QVDATA", nullptr));
    CControlObjectManager control(kDataDir);
    ASSERT_TRUE(control.CreateControlRecords());
    CSnapshotFile list(kDataDir);
    ASSERT_TRUE(list.Create(CFileManager::MODE_READWRITE));
    CTrackFile tracked(kDataDir);
    ASSERT_TRUE(tracked.Create(CFileManager::MODE_READWRITE));
    tagTRACKINFO object = {};
    object.dwObjectID = kFileID;
    object.wObjectType = COMP_TYPE_INI;
    lstrcpynA(object.szFileName, kTrackedFile, sizeof object.szFileName);
    lstrcpynA(object.szFileDescription, "Tracked settings", sizeof object.szFileDescription);
    ASSERT_TRUE(tracked.Add(&object));
    // Writes version 1, so the tracked file exists before the first snapshot is taken.
    ChangeTrackedFile();
}

// Each call gives the file both new contents and a later time: version 1 is stamped 889963202 and
// version 2 889963204. Versions with the same number of digits have the same size, so size alone
// would not show the change.
void ManagerTest::ChangeTrackedFile() {
    ++m_nContentsVersion;
    WriteHostFile(kTrackedFile, "[Settings]\r\nVersion=" + std::to_string(m_nContentsVersion) + "\r\n");
    // A second apart per version, so that the stamp tells the change.
    SetHostFileTime(kTrackedFile, 889963200 + 2 * m_nContentsVersion);
}

// ID 7 gives "00000007.QVS". The width is a minimum: the largest DWORD has ten digits and makes 14
// characters, which still fit with the terminator.
std::string ManagerTest::Location(DWORD id) {
    char name[16];
    std::snprintf(name, sizeof name, "%08lu.QVS", static_cast<unsigned long>(id));
    return name;
}

// Works in the order backup, catalogue, list record, so the list names a snapshot only once its
// directory is complete. A fatal assertion leaves only this method; the calling test goes on.
void ManagerTest::AddSnapshot(DWORD id, BYTE byStartOfGroup, WORD wPreserved, const char* description) {
    const std::string location = Location(id);
    ASSERT_TRUE(CreateDirectoryA((std::string(kDataDir) + location).c_str(), nullptr));
    CSnapshot snapshot(kDataDir);
    snapshot.SetObjectID(id);
    snapshot.SetLocation(location.c_str());
    CSnapshotComponent* file = snapshot.AddComponent(kFileID, COMP_TYPE_INI);
    ASSERT_NE(file, nullptr);
    file->SetObjectType(COMP_TYPE_INI);
    file->SetFileName(kTrackedFile);
    // Starts the component from the previous snapshot's backup, against which Backup() can tell
    // whether the file has changed. For the first snapshot these values are empty and zero.
    file->SetBackupLocation(m_sharedBackupLocation.c_str());
    file->SetDate(m_wBackupDate);
    file->SetTime(m_wBackupTime);
    file->SetSize(m_dwBackupSize);
    file->IsCurrentFileExist();
    // The start of a group needs a backup of its own, and so does the first snapshot, which has
    // none to share. Otherwise Backup() decides between a new copy and the shared one.
    if (byStartOfGroup || m_sharedBackupLocation.empty()) {
        ASSERT_TRUE(file->ForceBackup(location.c_str(), 0)) << file->GetErrorCode();
    } else {
        ASSERT_TRUE(file->Backup(location.c_str(), 0)) << file->GetErrorCode();
    }
    char backupLocation[16];
    // Read back after the backup, because the location may be this snapshot's or still an earlier
    // one's; the next snapshot has to start from whichever it is.
    file->GetBackupLocation(backupLocation, sizeof backupLocation);
    m_sharedBackupLocation = backupLocation;
    m_wBackupDate = file->GetDate();
    m_wBackupTime = file->GetTime();
    m_dwBackupSize = file->GetSize();
    // Nothing backed up: deleting it touches no file, and its record shows it was kept.
    CSnapshotComponent* registry = snapshot.AddComponent(kRegistryID, COMP_TYPE_REGISTRY);
    ASSERT_NE(registry, nullptr);
    registry->SetObjectType(COMP_TYPE_REGISTRY);
    ASSERT_TRUE(snapshot.CreateComponentFile());
    ASSERT_EQ(snapshot.WriteComponents(), 1);

    tagSNAPSHOTINFO info = {};
    info.dwObjectID = id;
    // Every record gets this same date and time, so tests can tell snapshots apart by ID and
    // position but not by age.
    info.wDate = 0x246F;
    info.wTime = 0x6000;
    lstrcpynA(info.szDescription, description, sizeof info.szDescription);
    lstrcpynA(info.szLocation, location.c_str(), sizeof info.szLocation);
    info.wPreserved = wPreserved;
    info.byStartOfGroup = byStartOfGroup;
    CSnapshotFile list(kDataDir);
    ASSERT_TRUE(list.Open(CFileManager::MODE_READWRITE));
    ASSERT_TRUE(list.Add(&info));
}

void ManagerTest::AddSnapshots(DWORD first, DWORD last, DWORD groupLength) {
    // IDs 1 to 5 with a length of 2 start groups at 1, 3 and 5. The length must not be 0, since it
    // is the divisor.
    for (DWORD id = first; id <= last; ++id) AddSnapshot(id, (id - first) % groupLength == 0 ? 1 : 0);
}

std::vector<tagSNAPSHOTINFO> ManagerTest::Records() {
    std::vector<tagSNAPSHOTINFO> records;
    CSnapshotFile list(kDataDir);
    if (!list.Open(CFileManager::MODE_READ)) return records;
    tagSNAPSHOTINFO info;
    DWORD dwPosition = 0;
    for (int bMore = list.GetFirst(&info, &dwPosition); bMore; bMore = list.GetNext(&info, &dwPosition))
        records.push_back(info);
    return records;
}

std::vector<DWORD> ManagerTest::RecordIDs() {
    std::vector<DWORD> ids;
    for (const tagSNAPSHOTINFO& info : Records()) ids.push_back(DWORD{info.dwObjectID});
    return ids;
}

// Leaves out records that are still in the list but have a virtual status other than 0, so it can
// be shorter than RecordIDs().
std::vector<DWORD> ManagerTest::LiveIDs() {
    std::vector<DWORD> ids;
    for (const tagSNAPSHOTINFO& info : Records())
        if (info.wVirtualStatus == 0) ids.push_back(DWORD{info.dwObjectID});
    return ids;
}

WORD ManagerTest::BackupCount(DWORD id) const {
    char name[16];
    std::snprintf(name, sizeof name, "%08lu.QVB", static_cast<unsigned long>(kFileID));
    const std::string path = std::string(kDataDir) + Location(id) + "\\" + name;
    if (!HostFileExists(path)) return 0;
    const std::string bytes = ReadHostFile(path);
    if (bytes.size() < 14) return 0;
    // The count is a 16-bit number at offset 12, low byte first: bytes 2 and 1 give 2 + 256 = 258.
    // The casts to BYTE keep a char above 127 from being sign-extended into the result.
    return static_cast<WORD>(static_cast<BYTE>(bytes[12]) | static_cast<BYTE>(bytes[13]) << 8);
}

std::vector<DWORD> ManagerTest::CatalogueIDs(DWORD id) {
    std::vector<DWORD> ids;
    CSnapshot snapshot(kDataDir);
    snapshot.SetLocation(Location(id).c_str());
    // Only the location is needed to find the catalogue. One that cannot be read gives an empty
    // vector, like one without components.
    if (!snapshot.ReadComponents()) return ids;
    DWORD dwPosition = 0;
    for (CSnapshotComponent* c = snapshot.GetFirst(dwPosition); c; c = snapshot.GetNext(dwPosition))
        ids.push_back(c->GetObjectID());
    return ids;
}

bool ManagerTest::SnapshotDirectoryExists(DWORD id) const {
    return HostFileExists(std::string(kDataDir) + Location(id));
}

tagCONTROLINFO ManagerTest::Control(DWORD dwTag) {
    CControlFile control(kDataDir);
    tagCONTROLINFO info = {};
    info.dwTag = dwTag;
    // Non-fatal checks, because a fatal one cannot be used in a method that returns a value. On
    // failure the test is marked failed and the caller gets a record with little more than its
    // tag.
    EXPECT_TRUE(control.Open(CFileManager::MODE_READ));
    EXPECT_TRUE(control.GetObjectInfo(&info));
    return info;
}

void ManagerTest::WriteControl(const tagCONTROLINFO& info) {
    CControlFile control(kDataDir);
    ASSERT_TRUE(control.Open(CFileManager::MODE_READWRITE));
    ASSERT_TRUE(control.Update(&info));
}

void ManagerTest::SetControl(DWORD dwTag, DWORD dwFrequency, DWORD dwEndNo) {
    // Reads the record first, so that the fields not named here keep their values when it is
    // written back.
    tagCONTROLINFO info = Control(dwTag);
    info.dwFrequency = dwFrequency;
    info.dwEndNo = dwEndNo;
    WriteControl(info);
}

}  // namespace qvxdll_test
