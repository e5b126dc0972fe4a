// The fixture of the DATBOX32 tests: a machine with an empty data directory C:\DATA\.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

#include "SnapshotFile.h"
#include "testing/test_machine.h"

namespace datbox_test {

inline constexpr const char* kDataDirectory = "C:\\DATA\\";
inline constexpr const char* kSnapshotFile = "C:\\DATA\\QVSNAPS.DAT";

class DatboxTest : public w95::TestMachine {
protected:
    void SetUp() override;

    // A snapshot record whose every field is derived from its ID, so that a record put
    // together from two writes shows.
    static tagSNAPSHOTINFO Snapshot(DWORD dwID, const std::string& description = "");
    static bool IsWholeSnapshot(const tagSNAPSHOTINFO& record);
    // The IDs of the file's records, in walk order.
    static std::vector<DWORD> WalkIDs(CSnapshotFile& file);
    // QVSNAPS.DAT holding records of these IDs, written on the host.
    void WriteSnapshots(const std::vector<DWORD>& ids, const std::string& tail = "") const;
};

}  // namespace datbox_test
