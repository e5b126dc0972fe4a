// A machine with a data directory holding the control records and a snapshot list, and
// snapshots made the way the engine leaves them, so that deletions move real backups.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

#include "ControlObjectManager.h"
#include "SnapshotInfo.h"
#include "snapshot.h"
#include "snapshot_manager.h"
#include "testing/test_machine.h"

namespace qvxdll_test {

inline constexpr const char* kDataDir = "C:\\QVDATA\\";
inline constexpr const char* kTrackedFile = "C:\\WINDOWS\\TRACKED.INI";
inline constexpr DWORD kFileID = 7;      // the tracked INI file
inline constexpr DWORD kRegistryID = 1;  // the registry, kept by replay inside a group

// The list walkers and the group decision, opened to the tests.
class TestableManager : public CSnapshotManager {
public:
    TestableManager() : CSnapshotManager(kDataDir) {}
    using CSnapshotManager::IsStartOfGroup;
    // The listed snapshots, oldest first.
    std::vector<CSnapshot*> Snapshots();
    CSnapshot* Snapshot(DWORD dwObjectID);
};

class ManagerTest : public w95::TestMachine {
protected:
    // The data directory tracks kTrackedFile alone.
    void SetUp() override;

    // Snapshot `id`: its directory, a catalogue with the tracked file and the registry,
    // and its record at the end of QVSNAPS.DAT. The file gets a new backup at the start of
    // a group or when it changed since the previous snapshot, else it shares that one's.
    void AddSnapshot(DWORD id, BYTE byStartOfGroup, WORD wPreserved = 0, const char* description = "Changes in");
    // Snapshots first..last, a group starting every `groupLength`.
    void AddSnapshots(DWORD first, DWORD last, DWORD groupLength);
    void ChangeTrackedFile();

    static std::vector<tagSNAPSHOTINFO> Records();
    static std::vector<DWORD> RecordIDs();
    // The IDs of records whose virtual status is 0.
    static std::vector<DWORD> LiveIDs();
    // The reference count of the tracked file's backup in snapshot `id`'s directory, 0
    // when there is none.
    WORD BackupCount(DWORD id) const;
    // Object IDs in snapshot `id`'s catalogue.
    static std::vector<DWORD> CatalogueIDs(DWORD id);
    bool SnapshotDirectoryExists(DWORD id) const;
    static std::string Location(DWORD id);
    // A control record of QVCONTRL.DAT, and changes to it.
    static tagCONTROLINFO Control(DWORD dwTag);
    static void WriteControl(const tagCONTROLINFO& info);
    static void SetControl(DWORD dwTag, DWORD dwFrequency, DWORD dwEndNo);

private:
    // The tracked file's newest backup, as the next snapshot's component copies it.
    std::string m_sharedBackupLocation;
    WORD m_wBackupDate = 0;
    WORD m_wBackupTime = 0;
    DWORD m_dwBackupSize = 0;
    int m_nContentsVersion = 0;
};

}  // namespace qvxdll_test
