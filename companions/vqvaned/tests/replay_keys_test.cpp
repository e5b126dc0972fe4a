// Records that no monitor takes: kept under HKEY_LOCAL_MACHINE\RMLogStart while no
// session runs and before the session's monitor loads the driver, under \RMLogShut after
// it stopped or ended, and nowhere on a machine where the driver never ran.
#include <algorithm>
#include <string>

#include "watch_machine.h"

namespace vqvaned_test {
namespace {

constexpr const char* kShut = "RMLogShut";
constexpr const char* kStart = "RMLogStart";

class ReplayKeysTest : public WatchMachine {
protected:
    // The driver has run on the machine once, outside any session, and is gone again.
    void LoadDriverOnce() {
        // One load is enough for later registry calls to be kept while no driver is loaded;
        // without it the machine would keep nothing, as the last test shows.
        ASSERT_TRUE(LoadDriver());
        UnloadDriver();
    }
};

std::vector<Record> Joined(std::vector<Record> first, const std::vector<Record>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The run has to appear unbroken and in order; a foreign record in the middle of it counts as no
// match.
bool ContainsRun(const std::vector<Record>& records, const std::vector<Record>& run) {
    return std::search(records.begin(), records.end(), run.begin(), run.end()) != records.end();
}

bool EndsWith(const std::vector<Record>& records, const std::vector<Record>& run) {
    // The size is compared first because stepping back by a longer run would leave the vector.
    return records.size() >= run.size() && std::equal(run.begin(), run.end(), records.end() - run.size());
}

// Looks for the path's bytes anywhere in a record. Of ChangeKey's three records just the creation
// holds the path; the other two name the key by its handle. A longer name that begins the same way
// matches as well.
bool MentionsKey(const std::vector<Record>& records, const std::string& name) {
    std::string path = "SOFTWARE\\" + name;
    return std::any_of(records.begin(), records.end(), [&](const Record& record) {
        return std::search(record.begin(), record.end(), path.begin(), path.end()) != record.end();
    });
}

TEST_F(ReplayKeysTest, AfterTheStopHeldAndLaterRecordsGoUnderRMLogShut) {
    Boot();
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    // Reporting is suspended before the change, so the three records of "Held" are still waiting
    // in the driver when Stop comes. They must then stand before those of "Later".
    ASSERT_TRUE(Enable(0));
    DWORD held = ChangeKey("Held");
    ASSERT_TRUE(Stop());
    DWORD later = ChangeKey("Later");
    ASSERT_NE(later, 0u);
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(ReplayRecords(kShut), Joined(ChangeKeyRecords("Held", held), ChangeKeyRecords("Later", later)));
    EXPECT_FALSE(KeyExists(kStart));
}

// Five changes at five points of the machine's life: "Offline", "Early" and "NextBoot" belong
// under RMLogStart, "Late" under RMLogShut, and "Heard" under neither.
TEST_F(ReplayKeysTest, TheKeyFollowsTheSessionAndItsMonitor) {
    LoadDriverOnce();
    DWORD offline = ChangeKey("Offline");  // no session: Windows is not running
    Boot();
    DWORD early = ChangeKey("Early");
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    DWORD heard = ChangeKey("Heard");
    ASSERT_TRUE(WaitForRecords(3));
    EXPECT_EQ(DeliveredAs(ChangeKeyRecords("Heard", heard)), ChangeKeyRecords("Heard", heard));
    StopWatcher();
    UnloadDriver();  // the monitor has ended
    DWORD late = ChangeKey("Late");
    // The restart also begins a new session, whose monitor has not loaded the driver yet, so the
    // next change goes back to RMLogStart.
    EndSession("restart");
    DWORD nextBoot = ChangeKey("NextBoot");
    EndSession("shutdown");

    std::vector<Record> shut = ReplayRecords(kShut);
    EXPECT_EQ(shut, ChangeKeyRecords("Late", late));
    // The session's own programs (the leader reading its start-up keys) are there too.
    std::vector<Record> start = ReplayRecords(kStart);
    std::vector<Record> offlineRecords = ChangeKeyRecords("Offline", offline);
    EXPECT_TRUE(start.size() >= offlineRecords.size() &&
                std::equal(offlineRecords.begin(), offlineRecords.end(), start.begin()))
        << "a change while Windows is not running comes first, for the next session's monitor";
    EXPECT_TRUE(ContainsRun(start, ChangeKeyRecords("Early", early)));
    EXPECT_TRUE(EndsWith(start, ChangeKeyRecords("NextBoot", nextBoot))) << "a restart is a new session";
    EXPECT_FALSE(MentionsKey(start, "Heard")) << "what the monitor took is not kept";
}

// The child makes 72 records: one creation, 70 values and one close. That is more than one
// sub-key's 64, so at least two are needed; the session's own records may add to them.
TEST_F(ReplayKeysTest, EachNumberedSubKeyHoldsAtMost64Records) {
    LoadDriverOnce();
    Boot();
    std::vector<DWORD> handle = InChild([] {
        HKEY key = nullptr;
        RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Many", &key);
        for (int i = 0; i < 70; ++i) {
            std::string name = "V" + std::to_string(i);
            RegSetValueExA(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&i), sizeof i);
        }
        RegCloseKey(key);
        return std::vector<DWORD>{static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(key))};
    });
    ASSERT_EQ(handle.size(), 1u);
    EndSession("shutdown");
    std::vector<DWORD> sizes = ReplaySubKeySizes(kStart);
    ASSERT_GE(sizes.size(), 2u);
    // The last sub-key is left out because it holds whatever remains.
    EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end() - 1, [](DWORD size) { return size == 64; }));
    std::vector<Record> records = ReplayRecords(kStart);
    EXPECT_TRUE(EndsWith(records, {CloseRecord(handle[0])}));
    int last = 69;
    // The raw bytes of the int, just as the child passed them from its loop variable. The record
    // of "V69" stands directly before the close.
    Value lastValue{REG_BINARY, std::string(reinterpret_cast<char*>(&last), sizeof last)};
    EXPECT_EQ(records[records.size() - 2], SetValExRecord(handle[0], "V69", std::nullopt, lastValue));
}

TEST_F(ReplayKeysTest, AMachineWhereTheDriverNeverRanKeepsNothing) {
    Boot();
    // A handle of 0 would mean that the change itself failed, and then the missing keys would
    // prove nothing.
    ASSERT_NE(ChangeKey("Unwatched"), 0u);
    EndSession("shutdown");
    EXPECT_FALSE(ChannelExists());
    EXPECT_FALSE(KeyExists(kStart));
    EXPECT_FALSE(KeyExists(kShut));
}

}  // namespace
}  // namespace vqvaned_test
