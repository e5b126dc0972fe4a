// A machine with live hives, a control file and the default tracked set in the data
// directory, and a stand-in for the snapshot manager that drives CTakeSnapshot.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "registry_test.h"
#include "snapshot.h"

namespace qvcomp_test {

// What one decision and, when due, the snapshot taken came to.
struct TakeOutcome {
    int due = 0;
    DWORD code = 0;
    std::string description;
    std::unique_ptr<CSnapshot> snapshot;
};

class TakeSnapshotTest : public RegistryTest {
protected:
    void SetUp() override;

    // Decides against `previous` and, when due, takes the snapshot `id` as the manager does.
    static TakeOutcome Take(CSnapshot* previous, DWORD id, BYTE startOfGroup = 0);
    // Snapshot `id` as the manager reads it back from its catalogue.
    static std::unique_ptr<CSnapshot> Read(DWORD id);
    static std::string Location(DWORD id);
    static std::vector<DWORD> ComponentIDs(CSnapshot& snapshot);
    // The reference count of an object's backup file in snapshot `id`; 0 when it is missing.
    WORD BackupCount(DWORD id, DWORD objectID) const;
    // Rewrites a live file with new contents of another size.
    void Change(const std::string& path) const;
    // Adds a tracked file to the track file, as the user adds one.
    static void Track(const std::string& path);
};

}  // namespace qvcomp_test
