// The machine's window records: their text form, and the files of the table.
#include <unistd.h>

#include <filesystem>

#include <win32/user.h>
#include "testing/test_machine.h"
#include "user32/windows/machine_windows.h"

namespace w95::user {
namespace {

// Tests the text form of a window record and the files in which the machine's window table is
// kept. The format tests need no machine: they send a record with line breaks, percent and equals
// signs through Format and Parse, then feed Parse damaged texts. The table tests run inside a
// fresh machine and put a folder where a file belongs, to check that a failed read or write is
// reported to the caller.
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
    // Each text breaks one rule and must give no record at all, not a partly filled one. The style
    // is read as hexadecimal, so 100000000 needs 33 bits.
    const char* damaged[] = {
        "",
        "handle=zz\nprocess=1\n",
        "handle=10010\n",  // no owner
        "handle=10010\nprocess=12x\n",
        "handle=10010\nprocess=1\nstyle=100000000\n",  // more than a DWORD
        "handle=10010\nprocess=1\ntitle=100%ZZ\n",
        "handle=10010\nprocess=1\nprop=no value\n",
        "handle=10010\nprocess=1\nprop=Name=-1\n",
    };
    for (const char* text : damaged) EXPECT_FALSE(MachineWindowTable::Parse(text)) << text;
    EXPECT_TRUE(MachineWindowTable::Parse("handle=10010\nprocess=1\nnew=field\n")) << "unknown fields pass";
}

class MachineWindowTableTest : public TestMachine {
protected:
    // Makes a new table object for every call, so numbers that continue from one call to the next
    // cannot come from the object's memory.
    MachineWindowTable Table() const { return MachineWindowTable(Machine::Current()); }
    // A folder where a file of the table belongs: neither read nor replaced, even by root.
    void BlockFile(const std::string& name) const {
        // The inner folder keeps the outer one from being empty, so it cannot simply be replaced
        // by a file.
        std::filesystem::create_directories(Root() + "/session/windows/" + name + "/in-the-way");
    }
};

TEST_F(MachineWindowTableTest, NumbersAreGivenOnlyOnceTheCountersAreKept) {
    DWORD first = Table().TakeHandles(16);
    ASSERT_NE(first, 0u);
    // The first call took 16 handles, so the next block starts right after them; the stamps below
    // advance by 3 in the same way.
    EXPECT_EQ(Table().TakeHandles(16), first + 16);
    std::optional<long long> stamps = Table().TakeStamps(3);
    ASSERT_TRUE(stamps);
    EXPECT_EQ(Table().TakeStamps(1), *stamps + 3);

    // The file has to go first, because a folder cannot be created under a name that a file holds.
    std::filesystem::remove(Root() + "/session/windows/counters");
    BlockFile("counters");
    EXPECT_EQ(Table().TakeHandles(16), 0u) << "handles another process could be given too";
    EXPECT_FALSE(Table().TakeStamps(1));
}

TEST_F(MachineWindowTableTest, ARecordThatCannotBeWrittenIsReported) {
    WindowRecord record;
    record.handle = 0x0001002A;
    record.processId = static_cast<DWORD>(getpid());
    // This succeeds in the same folder, so the failure below is due to the blocked file alone.
    EXPECT_TRUE(Table().Publish(record));
    record.handle = 0x0001002B;
    // The file is named after the handle, written as eight hexadecimal digits.
    BlockFile("0001002B.wnd");
    EXPECT_FALSE(Table().Publish(record));
}

}  // namespace
}  // namespace w95::user
