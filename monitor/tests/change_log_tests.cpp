// The change log's counters: read once at start, continued, raised only upwards, and on
// disk with every record; and the maker's mark.
#include <string>

#include <win32/win32.h>

#include "change_log_test.h"

namespace monitor_test {
namespace {

using w95::ChangeLogWriter;
using w95::RegData;

constexpr DWORD kKey = 0x2100;

class ChangeLogCountersTest : public ChangeLogTest {
protected:
    // What another process sees: the file on disk, without flushing this one's cache.
    std::string OnDisk() const { return ReadHostFile(kLog); }
};

TEST_F(ChangeLogCountersTest, AFreshLogStartsAtOneWithEachRecordCountedOnDisk) {
    Log().ReadCounters();
    Handle(CreateKey(kLocalMachine, "Software\\A", kKey));
    EXPECT_NE(OnDisk().find("LogCount=1\r\n"), std::string::npos) << OnDisk();
    EXPECT_NE(OnDisk().find("MaxPathLen=30\r\n"), std::string::npos) << OnDisk();
    EXPECT_NE(OnDisk().find("[CK 1]\r\nP=HKEY_LOCAL_MACHINE\\Software\\A\r\n"), std::string::npos) << OnDisk();
    Handle(SetValueEx(kKey, "Name", nullptr, Text("value")));
    EXPECT_NE(OnDisk().find("LogCount=2\r\n"), std::string::npos) << OnDisk();
    EXPECT_NE(OnDisk().find("MaxValueLen=6\r\n"), std::string::npos) << OnDisk();
    EXPECT_NE(OnDisk().find("[CV 2]\r\nP=HKEY_LOCAL_MACHINE\\Software\\A\r\nVN=Name\r\nNDT=1\r\nNDL=6\r\nND=value\r\n"),
              std::string::npos)
        << OnDisk();
}

TEST_F(ChangeLogCountersTest, AnExistingLogIsContinuedAndItsLargestLengthsKept) {
    ChangeLogWriter earlier(kLog);
    earlier.CreateKey("HKEY_LOCAL_MACHINE\\Software\\A rather long key path of an earlier session");
    earlier.CreateValue("HKEY_LOCAL_MACHINE\\Software\\A", "Big", RegData::Binary(std::string(300, 'x')));
    earlier.Stop();

    Log().ReadCounters();
    Handle(CreateKey(kLocalMachine, "Software\\B", kKey));
    Handle(SetValueEx(kKey, "Small", nullptr, Dword(1)));
    EXPECT_EQ(Log().GetLogCount(), 4u);
    EXPECT_EQ(LogValue("CK 3", "P"), "HKEY_LOCAL_MACHINE\\Software\\B");
    EXPECT_EQ(LogValue("CV 4", "VN"), "Small");
    EXPECT_EQ(LogValue("RM", "MaxPathLen"), "73");
    EXPECT_EQ(LogValue("RM", "MaxValueLen"), "300");
}

TEST_F(ChangeLogCountersTest, ALogTakenAwayDuringTheSessionGoesOnWithTheNextNumber) {
    Log().ReadCounters();
    Handle(CreateKey(kLocalMachine, "Software\\A", kKey));
    DeleteFileA(kLog);  // as a snapshot stores and deletes it
    Handle(DeleteKey(kLocalMachine, "Software\\A"));
    EXPECT_EQ(LogValue("DK 2", "P"), "HKEY_LOCAL_MACHINE\\Software\\A");
    EXPECT_EQ(LogValue("RM", "LogCount"), "2");
}

TEST_F(ChangeLogCountersTest, CountersWrittenAfterTheLogWasTakenMakeNoLog) {
    Log().ReadCounters();
    Handle(CreateKey(kLocalMachine, "Software\\A", kKey));
    Log().WriteCounters();
    Log().WriteCompanyMark();        // a stop: the counters are on disk
    ASSERT_TRUE(DeleteFileA(kLog));  // as a snapshot stores and deletes it
    Log().WriteCounters();
    Log().WriteCompanyMark();
    EXPECT_EQ(GetFileAttributesA(kLog), INVALID_FILE_ATTRIBUTES) << "a header alone would read as changes";
}

TEST_F(ChangeLogCountersTest, TheCompanyMarkFollowsTheLogsPendingWrites) {
    Log().ReadCounters();
    Handle(CreateKey(kLocalMachine, "Software\\A", kKey));
    Log().WriteCounters();
    Log().WriteCompanyMark();
    EXPECT_NE(OnDisk().find("MaxValueLen=0\r\n"), std::string::npos) << OnDisk();
    char company[64];
    GetPrivateProfileStringA("Quivane", "Co", "", company, sizeof company, "Zuravuv.Ini");
    EXPECT_STREQ(company, "Halcyra Inc.");
}

// Record i of a long log: every kind in turn, key paths growing, texts with a line break
// and binary data with zero bytes.
std::string LongLogPath(int i) {
    return "HKEY_LOCAL_MACHINE\\S" + std::string(static_cast<size_t>(i), 'k');
}

RegData LongLogValue(int i) {
    return i % 2 == 1 ? RegData::String("first line\r\nsecond " + std::string(static_cast<size_t>(i), 'v'))
                      : RegData::Binary(std::string("\x00\x01\xFE\x00", 4));
}

REG_VALUE_DATA Data(const RegData& value) {
    return REG_VALUE_DATA{value.dwType, static_cast<DWORD>(value.bytes.size()),
                          reinterpret_cast<const BYTE*>(value.bytes.data())};
}

// A session of the monitor's log writing records first to last.
void LogSession(CChangeLog& log, int first, int last) {
    log.ReadCounters();
    for (int i = first; i < last; ++i) {
        std::string path = LongLogPath(i);
        RegData previous = LongLogValue(i - 1);
        RegData value = LongLogValue(i);
        switch (i % 4) {
        case 0: log.LogCreateKey(path.c_str()); break;
        case 1: log.LogCreateValue(path.c_str(), "V", Data(value)); break;
        case 2: log.LogModifyValue(path.c_str(), "V", Data(previous), Data(value)); break;
        default: log.LogDeleteValue(path.c_str(), "V", Data(value)); break;
        }
    }
    log.WriteCounters();
}

void WriteReference(ChangeLogWriter& log, int first, int last) {
    for (int i = first; i < last; ++i) {
        switch (i % 4) {
        case 0: log.CreateKey(LongLogPath(i)); break;
        case 1: log.CreateValue(LongLogPath(i), "V", LongLogValue(i)); break;
        case 2: log.ModifyValue(LongLogPath(i), "V", LongLogValue(i - 1), LongLogValue(i)); break;
        default: log.DeleteValue(LongLogPath(i), "V", LongLogValue(i)); break;
        }
    }
}

// The counters gain digits on the way (the count past 9 and 99, the lengths too), and a
// second session continues the log: the bytes the profile functions would write.
TEST_F(ChangeLogCountersTest, ALongLogHoldsTheBytesOfTheProfileFunctions) {
    const std::string expected = ExpectedLog([](ChangeLogWriter& log) {
        WriteReference(log, 0, 120);
        log.Stop();
    });
    LogSession(Log(), 0, 60);
    CChangeLog secondSession;
    LogSession(secondSession, 60, 120);
    EXPECT_EQ(LogText(), expected);
}

}  // namespace
}  // namespace monitor_test
