// The text form of the machine's window records.
#include <gtest/gtest.h>

#include <win32/user.h>
#include "user32/windows/machine_windows.h"

namespace w95::user {
namespace {

TEST(WindowRecordFormat, RoundTripsAwkwardTextsAndProperties) {
    WindowRecord record;
    record.handle = 0x0001002A;
    record.processId = 4321;
    record.threadId = 4322;
    record.processStart = 987654321;
    record.className = "SCHEDMON";
    record.title = "two\nlines = 100%\r";
    record.style = 0x10CF0000;
    record.exStyle = WS_EX_TOPMOST;
    record.zStamp = 17;
    record.properties = {{"Name=With=Equals", 0xFFFFFFFFull}, {"plain", 7}};
    std::string text = MachineWindowTable::Format(record);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << "one line per field";
    std::optional<WindowRecord> parsed = MachineWindowTable::Parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, record);
}

TEST(WindowRecordFormat, RejectsDamagedRecords) {
    EXPECT_FALSE(MachineWindowTable::Parse(""));
    EXPECT_FALSE(MachineWindowTable::Parse("handle=zz\nprocess=1\n"));
    EXPECT_FALSE(MachineWindowTable::Parse("handle=10010\n"));  // no owner
}

}  // namespace
}  // namespace w95::user
