// TIMELOOM.EXE taking snapshots from two programs at once: every snapshot it reports is
// in the list once, with its catalogue, and the list still reads.
#include <future>
#include <set>
#include <string>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "timeloom_machine.h"

namespace timeloom_test {
namespace {

class TimeloomConcurrentTakeTest : public TimeloomMachine {
protected:
    // Changes `path` and takes a snapshot, `times` times over; the IDs taken.
    std::vector<DWORD> TakeAfterEachChange(const char* lpszPath, long lFirstStamp, int times) {
        std::vector<DWORD> taken;
        for (int i = 0; i < times; ++i) {
            WriteHostFile(lpszPath, "[boot]\r\nversion=" + std::to_string(i) + "\r\n");
            SetHostFileTime(lpszPath, lFirstStamp + 2 * i);
            w95::HostCommandResult result = Timeloom({"take"});
            EXPECT_EQ(result.exitCode, 0) << result.err;
            unsigned long ulID = 0;
            if (std::sscanf(result.out.c_str(), "Took snapshot %lu:", &ulID) == 1) taken.push_back(ulID);
        }
        return taken;
    }
};

TEST_F(TimeloomConcurrentTakeTest, TakesFromTwoProgramsAtOnceAllLandInTheList) {
    ASSERT_EQ(Take(), 1u);
    constexpr int kTakes = 8;
    auto first = std::async(std::launch::async,
                            [this] { return TakeAfterEachChange(kWinIni, kNoon15March1998 + 1000, kTakes); });
    auto second = std::async(std::launch::async,
                             [this] { return TakeAfterEachChange(kSystemIni, kNoon15March1998 + 5000, kTakes); });
    std::set<DWORD> reported = {1};
    for (auto* copy : {&first, &second})
        for (DWORD id : copy->get()) EXPECT_TRUE(reported.insert(id).second) << "snapshot " << id << " twice";

    CSnapshotFile list(kDataDir);
    ASSERT_TRUE(list.Open(CFileManager::MODE_READ));
    std::set<DWORD> listed;
    tagSNAPSHOTINFO info;
    DWORD pos = 0;
    for (int more = list.GetFirst(&info, &pos); more; more = list.GetNext(&info, &pos)) {
        DWORD id = info.dwObjectID;  // a field of a packed record
        EXPECT_TRUE(listed.insert(id).second) << "listed twice: " << id;
        EXPECT_TRUE(HostFileExists(std::string(kDataDir) + info.szLocation)) << info.szLocation;
    }
    EXPECT_EQ(listed, reported);
    w95::HostCommandResult shown = Timeloom({"list"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(Lines(shown.out).size(), reported.size() + 1) << shown.out;
}

}  // namespace
}  // namespace timeloom_test
