/*
 * Builds the data directory and the sample records that the record file tests share. Snapshot
 * derives the fields from the ID, and IsWholeSnapshot derives them again to compare, so the two
 * have to change together.
 */
#include "datbox_test.h"

#include <cstdio>
#include <cstring>

#include <win32/kernel.h>

namespace datbox_test {

void DatboxTest::SetUp() {
    // The base class goes first, since the directory is made on the machine it sets up.
    TestMachine::SetUp();
    ASSERT_TRUE(CreateDirectoryA(kDataDirectory, nullptr));
}

tagSNAPSHOTINFO DatboxTest::Snapshot(DWORD dwID, const std::string& description) {
    // Zeroing the record first fixes the bytes behind each string's end, which the memcmp in
    // IsWholeSnapshot also compares.
    tagSNAPSHOTINFO record = {};
    record.dwObjectID = dwID;
    record.wDate = static_cast<WORD>(dwID * 3);
    record.wTime = static_cast<WORD>(dwID * 5);
    std::string text = description.empty() ? "snapshot " + std::to_string(dwID) : description;
    std::snprintf(record.szDescription, sizeof record.szDescription, "%s", text.c_str());
    // ID 7 gives "00000007.QVS".
    std::snprintf(record.szLocation, sizeof record.szLocation, "%08u.QVS", dwID);
    record.wPreserved = dwID % 2;
    record.byStartOfGroup = dwID % 3 == 0;
    return record;
}

bool DatboxTest::IsWholeSnapshot(const tagSNAPSHOTINFO& record) {
    tagSNAPSHOTINFO expected = Snapshot(record.dwObjectID);
    // Tests choose their own descriptions, so that field is taken over from the record and not
    // checked.
    std::memcpy(expected.szDescription, record.szDescription, sizeof expected.szDescription);
    return std::memcmp(&expected, &record, sizeof record) == 0;
}

std::vector<DWORD> DatboxTest::WalkIDs(CSnapshotFile& file) {
    std::vector<DWORD> ids;
    tagSNAPSHOTINFO record;
    DWORD pos = 0;
    for (int more = file.GetFirst(&record, &pos); more; more = file.GetNext(&record, &pos))
        ids.push_back(static_cast<DWORD>(record.dwObjectID));
    return ids;
}

void DatboxTest::WriteSnapshots(const std::vector<DWORD>& ids, const std::string& tail) const {
    std::string bytes;
    for (DWORD id : ids) {
        tagSNAPSHOTINFO record = Snapshot(id);
        bytes.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    WriteHostFile(kSnapshotFile, bytes + tail);
}

}  // namespace datbox_test
