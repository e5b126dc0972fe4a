// When records reach the monitor's thread: only while it is registered and reporting is
// on; those that come before wait in order, none is lost.
#include <thread>

#include "watch_machine.h"

namespace vqvaned_test {
namespace {

class ReportingTest : public WatchMachine {
protected:
    // A while for records that should not come; they would come within it.
    static void Linger() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

TEST_F(ReportingTest, RecordsBeforeTheRegistrationWaitForIt) {
    ASSERT_TRUE(LoadDriver());
    DWORD key = ChangeKey("Early");
    ASSERT_NE(key, 0u);
    ASSERT_TRUE(StartWatcher());
    std::vector<Record> expected = ChangeKeyRecords("Early", key);
    ASSERT_TRUE(WaitForRecords(expected.size()));
    EXPECT_EQ(DeliveredAs(expected), expected);
}

TEST_F(ReportingTest, SuspendedReportingKeepsRecordsInOrderUntilResumed) {
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    DWORD before = 99;
    ASSERT_TRUE(Enable(0, &before));
    EXPECT_EQ(before, 1u);
    DWORD first = ChangeKey("First");
    DWORD second = ChangeKey("Second");
    Linger();
    EXPECT_TRUE(Delivered().empty()) << "nothing is reported while suspended";

    ASSERT_TRUE(Enable(1, &before));
    EXPECT_EQ(before, 0u);
    std::vector<Record> expected = ChangeKeyRecords("First", first);
    for (Record& record : ChangeKeyRecords("Second", second)) expected.push_back(record);
    ASSERT_TRUE(WaitForRecords(expected.size()));
    EXPECT_EQ(DeliveredAs(expected), expected);

    DWORD third = ChangeKey("Third");
    ASSERT_TRUE(WaitForRecords(expected.size() + 3)) << "resumed reporting goes on";
    EXPECT_EQ(DeliveredAs(ChangeKeyRecords("Third", third), expected.size()), ChangeKeyRecords("Third", third));
}

TEST_F(ReportingTest, AStoppedDriverReportsNothingAndTakesNoNewRegistration) {
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    ASSERT_TRUE(Stop());
    EXPECT_TRUE(Stop()) << "a second stop does nothing";
    ChangeKey("Late");
    Linger();
    EXPECT_TRUE(Delivered().empty());
    StopWatcher();
    EXPECT_FALSE(StartWatcher());
}

}  // namespace
}  // namespace vqvaned_test
