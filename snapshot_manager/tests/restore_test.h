// Snapshots taken through the manager, as the monitor takes them, of tracked files and,
// where a test asks, of the registry with the change logs the monitor writes; and the
// restart list and the settings a restore leaves behind.
#pragma once
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "RestartInfo.h"
#include "manager_test.h"
#include "testing/registry_step.h"

namespace qvxdll_test {

inline constexpr const char* kSecondFile = "C:\\WINDOWS\\SECOND.INI";
inline constexpr DWORD kSecondFileID = 8;
inline constexpr const char* kRestartFile = "C:\\QVDATA\\QVRSTART.DAT";
inline constexpr const char* kRestartProgressFile = "C:\\QVDATA\\QVRSTART.PRG";

class RestoreTest : public ManagerTest {
protected:
    // A snapshot through a fresh manager, as the monitor takes one.
    void Take();
    // Tracks the registry too; both hives exist.
    void TrackRegistry();
    void TrackFile(DWORD id, const char* path);
    // Snapshots 1 (the whole registry) to `last` of one group, each later one with the
    // change log that set "Step" to its number; the live registry moved on since.
    void TakeRegistryGroup(int last);

    // A listed snapshot and one of its components, through the manager.
    static CSnapshot* Snapshot(TestableManager& manager, DWORD id);
    static CSnapshotComponent* Component(TestableManager& manager, DWORD id, DWORD componentID);

    // The records of QVRSTART.DAT still to be worked off: from the one its progress names.
    std::vector<tagRESTARTINFO> RestartRecords() const;
    // Whether the first of them was begun (a restore that restarts Windows).
    bool RestartRecordBegun() const;
    static void WriteRestartRecords(const std::vector<tagRESTARTINFO>& records);
    // QVRSTART.PRG: records worked off, and whether the next one was begun; 0, 0 without it.
    std::pair<DWORD, DWORD> RestartProgress() const;
    static std::string RunLine();
    static std::string RestartMark();
};

}  // namespace qvxdll_test

// Beside the record type, where comparisons of record lists find them.
bool operator==(const tagRESTARTINFO& a, const tagRESTARTINFO& b);
std::ostream& operator<<(std::ostream& out, const tagRESTARTINFO& record);
