/*
 * Prepares a machine with a data directory and a control file, and gives the tests ways to make
 * records and to read them back. Reading goes through a separate CTrackFile, so it sees the file
 * and not a manager's list.
 */
#include "track_test.h"

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "TrackFile.h"

namespace trail32_test {

void TrackTest::SetUp() {
    // The machine must exist before the directory, and the directory before the control file
    // created in it.
    TestMachine::SetUp();
    ASSERT_TRUE(CreateDirectoryA(kDataDir, nullptr));
    CControlObjectManager control(kDataDir);
    ASSERT_TRUE(control.CreateControlRecords());
}

std::vector<tagTRACKINFO> TrackTest::TrackRecords() {
    std::vector<tagTRACKINFO> records;
    CTrackFile file(kDataDir);
    // A track file that cannot be opened gives an empty vector, the same as one without records.
    if (!file.Open(CFileManager::MODE_READ)) return records;
    tagTRACKINFO record;
    DWORD pos = 0;
    for (int more = file.GetFirst(&record, &pos); more; more = file.GetNext(&record, &pos)) records.push_back(record);
    return records;
}

std::vector<DWORD> TrackTest::IDsOf(const std::vector<tagTRACKINFO>& records) {
    std::vector<DWORD> ids;
    for (const tagTRACKINFO& record : records) ids.push_back(DWORD{record.dwObjectID});
    return ids;
}

tagTRACKINFO TrackTest::Record(DWORD dwObjectID, const std::string& fileName, WORD wType) {
    tagTRACKINFO record = {};
    record.dwObjectID = dwObjectID;
    record.wObjectType = wType;
    lstrcpynA(record.szFileName, fileName.c_str(), sizeof record.szFileName);
    return record;
}

CTrackObject* TrackTest::Add(CTrackObjectManager& manager, DWORD dwObjectID, const std::string& fileName, WORD wType) {
    tagTRACKINFO record = Record(dwObjectID, fileName, wType);
    return manager.CreateTrackObject(&record);
}

}  // namespace trail32_test
