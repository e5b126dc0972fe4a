// A machine with a data directory whose control file hands out tracked-object IDs, and
// helpers that read back what a manager wrote.
#pragma once
#include <string>
#include <vector>

#include "TrackInfo.h"
#include "testing/test_machine.h"
#include "track_object_manager.h"

namespace trail32_test {

inline constexpr const char* kDataDir = "C:\\QVDATA\\";

class TrackTest : public w95::TestMachine {
protected:
    void SetUp() override;

    // The records of the data directory's track file, in file order.
    static std::vector<tagTRACKINFO> TrackRecords();
    static std::vector<DWORD> IDsOf(const std::vector<tagTRACKINFO>& records);
    // A record as the manager takes it.
    static tagTRACKINFO Record(DWORD dwObjectID, const std::string& fileName, WORD wType = TRACK_TYPE_TEXT);
    // CreateTrackObject of that record.
    static CTrackObject* Add(CTrackObjectManager& manager, DWORD dwObjectID, const std::string& fileName,
                             WORD wType = TRACK_TYPE_TEXT);
};

}  // namespace trail32_test
