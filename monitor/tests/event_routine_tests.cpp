// The event routine: registry event records as the driver makes them become log records
// in the monitor's format, through the table of open keys.
#include <string>
#include <vector>

#include <win32/win32.h>

#include "change_log_test.h"

namespace monitor_test {
namespace {

using w95::ChangeLogWriter;
using w95::RegData;

// Arbitrary handle numbers. An event that creates or opens a key ties one to a path, and later
// events name the key by the number alone.
constexpr DWORD kMendwellKey = 0x1100;
constexpr DWORD kPanelKey = 0x1200;
constexpr DWORD kDynKey = 0x1300;
constexpr const char* kMendwellPath = "HKEY_LOCAL_MACHINE\\Software\\Mendwell";

class EventRoutineTest : public ChangeLogTest {};

// Feeds one event of each kind through a single handler and compares the whole file with the
// reference writer's. The order matters, since a record's number is its place among the logged
// changes: the thirteen records run from CK 1 to CK 13, and opening a key takes no number.
TEST_F(EventRoutineTest, EachChangeIsLoggedAsTheChangeLogFormatHasIt) {
    const Data version10 = Text("1.0");
    const Data count = Dword(7);
    const Data flags = Binary(std::string("\x01\x00\x02", 3));
    Handle(CreateKey(kLocalMachine, "Software\\Mendwell", kMendwellKey));
    Handle(SetValueEx(kMendwellKey, "Version", nullptr, version10));
    Handle(SetValueEx(kMendwellKey, "Version", &version10, Text("1.1")));
    Handle(SetValueEx(kMendwellKey, "Count", nullptr, count));
    // A null name and an empty one both mean the default value, so the next event modifies the
    // value that this one creates.
    Handle(SetValueEx(kMendwellKey, nullptr, nullptr, flags));
    Handle(SetValueEx(kMendwellKey, "", &flags, Binary("\x03")));
    Handle(DeleteValue(kMendwellKey, "Count", count));
    Handle(DeleteValue(kMendwellKey, nullptr, flags));
    // Here the text argument names a subkey, not a value: the record is for the default value of
    // "Mendwell\\Sub". With null in the next event it is the default value of the key itself.
    Handle(SetValue(kMendwellKey, "Sub", nullptr, "first text"));
    Handle(SetValue(kMendwellKey, nullptr, "old text", "new text"));
    // Logs nothing, but without it the handle in the next event would have no path and the "Beep"
    // record would be missing.
    Handle(OpenKey(kCurrentUser, "Control Panel", kPanelKey));
    Handle(SetValueEx(kPanelKey, "Beep", nullptr, Text("yes")));
    Handle(DeleteKey(kLocalMachine, "Software\\Mendwell"));
    // Logged as a created key below HKEY_DYN_DATA, though the event gives no root handle.
    Handle(DynDataKey(kDynKey, "Config Manager"));

    const std::string expected = ExpectedLog([&](ChangeLogWriter& log) {
        log.CreateKey(kMendwellPath);
        log.CreateValue(kMendwellPath, "Version", RegData::String("1.0"));
        log.ModifyValue(kMendwellPath, "Version", RegData::String("1.0"), RegData::String("1.1"));
        log.CreateValue(kMendwellPath, "Count", RegData::Dword(7));
        log.CreateValue(kMendwellPath, "", RegData::Binary(flags.bytes));
        log.ModifyValue(kMendwellPath, "", RegData::Binary(flags.bytes), RegData::Binary("\x03"));
        log.DeleteValue(kMendwellPath, "Count", RegData::Dword(7));
        log.DeleteValue(kMendwellPath, "", RegData::Binary(flags.bytes));
        log.CreateValue(std::string(kMendwellPath) + "\\Sub", "", RegData::String("first text"));
        log.ModifyValue(kMendwellPath, "", RegData::String("old text"), RegData::String("new text"));
        log.CreateValue("HKEY_CURRENT_USER\\Control Panel", "Beep", RegData::String("yes"));
        log.DeleteKey(kMendwellPath);
        log.CreateKey("HKEY_DYN_DATA\\Config Manager");
    });
    EXPECT_EQ(LogText(), expected);
    // Texts as text, other data as profile structures; the default value as "@".
    EXPECT_EQ(LogValue("CV 2", "ND"), "1.0");
    // The DWORD 7 is stored as its bytes 07 00 00 00, followed by the checksum byte that profile
    // structures end in: the sum of the bytes, 07.
    EXPECT_EQ(LogValue("CV 4", "ND"), "0700000007");
    EXPECT_EQ(LogValue("CV 5", "VN"), "@");
    EXPECT_EQ(LogValue("MV 6", "VN"), "@");
    EXPECT_EQ(LogValue("DV 8", "VN"), "@");
}

// The old data comes with the event, so the comparison needs no look at the registry. Both length
// and bytes count: "ab" against "ab" with a zero byte added is a change.
TEST_F(EventRoutineTest, AValueSetToTheSameBytesLogsNothing) {
    struct Case {
        Data oldData;
        Data newData;
        bool logged;
    };
    const Case cases[] = {
        {Text("abc"), Text("abc"), false},  {Dword(5), Dword(5), false},
        {Text("abc"), Text("abc "), true},  // looks alike, another length
        {Binary("ab"), Binary("ac"), true}, {Binary("ab"), Binary(std::string("ab\0", 3)), true},
    };
    Handle(OpenKey(kLocalMachine, "Software", kMendwellKey));
    // The expected total carries over from case to case, as all share one log: 0, 0, 1, 2, 3.
    DWORD dwRecords = 0;
    for (const Case& c : cases) {
        Handle(SetValueEx(kMendwellKey, "Value", &c.oldData, c.newData));
        if (c.logged) ++dwRecords;
        EXPECT_EQ(Log().GetLogCount(), dwRecords) << "'" << c.oldData.bytes << "' to '" << c.newData.bytes << "'";
    }
}

// The table counts the opens of a handle. Two opens and one close leave the path known; the second
// close forgets it, and a value set through the handle is then dropped.
TEST_F(EventRoutineTest, AKeyOpenedTwiceStaysKnownUntilClosedTwice) {
    Handle(OpenKey(kLocalMachine, "Software", kMendwellKey));
    Handle(OpenKey(kLocalMachine, "Software", kMendwellKey));
    Handle(CloseKey(kMendwellKey));
    Handle(SetValueEx(kMendwellKey, "A", nullptr, Text("1")));
    ASSERT_EQ(Log().GetLogCount(), 1u);
    EXPECT_EQ(LogValue("CV 1", "P"), "HKEY_LOCAL_MACHINE\\Software");

    Handle(CloseKey(kMendwellKey));
    Handle(SetValueEx(kMendwellKey, "B", nullptr, Text("2")));
    // Still 1: the value "B" came after the last close, so it was neither logged nor given a
    // number.
    EXPECT_EQ(Log().GetLogCount(), 1u);
    // Reopened below another key, the handle has the new path.
    Handle(OpenKey(kCurrentUser, "Software", kMendwellKey));
    // Becomes record 2 under the new root, which shows that no path is left over from the handle's
    // earlier use.
    Handle(SetValueEx(kMendwellKey, "C", nullptr, Text("3")));
    EXPECT_EQ(LogValue("CV 2", "P"), "HKEY_CURRENT_USER\\Software");
}

// A malformed or unresolvable event must be dropped whole, without a partial record or a used-up
// number. Most cases use a root handle, which needs no earlier open, so that the damage named in
// the case is the reason for the drop.
TEST_F(EventRoutineTest, EventsThatCannotBeMadeSenseOfChangeNothing) {
    const Data text = Text("x");
    EventBuilder beyondItsEnd = SetValueEx(kLocalMachine, "A", nullptr, text);
    // Overwrites the length field while the data stays two bytes long, the "x" and its terminator,
    // so the claimed data runs past the record.
    beyondItsEnd.Field(REG_EVENT_NEW_LENGTH, 1000);
    const struct {
        const char* what;
        EventBuilder event;
    } cases[] = {
        {"a value of an unknown handle", SetValueEx(0x4444, "A", nullptr, text)},
        {"a key below an unknown handle", CreateKey(0x4444, "Key", kMendwellKey)},
        {"a deleted value without its old data",
         EventBuilder(REG_EVENT_DELETEVALUE).Field(REG_EVENT_KEY, kLocalMachine).Text(REG_EVENT_NAME, "A")},
        {"a value without new data", EventBuilder(REG_EVENT_SETVALEX).Field(REG_EVENT_KEY, kLocalMachine)},
        {"an unknown event code", EventBuilder(99).Field(REG_EVENT_KEY, kLocalMachine)},
        {"data beyond the record's end", beyondItsEnd},
        {"a name that the record ends in without its terminator", EventBuilder(REG_EVENT_CREATE)
                                                                      .Field(REG_EVENT_KEY, kLocalMachine)
                                                                      .Field(REG_EVENT_NEW_KEY, kMendwellKey)
                                                                      .Block(REG_EVENT_NAME, "Key")},
        {"an offset beyond the record's end", EventBuilder(REG_EVENT_CREATE)
                                                  .Field(REG_EVENT_KEY, kLocalMachine)
                                                  .Field(REG_EVENT_NAME, 5000)
                                                  .Field(REG_EVENT_NEW_KEY, kMendwellKey)},
    };
    // One handler takes all the cases in turn, so a bad event must not upset the handling of those
    // after it either.
    for (const auto& c : cases) {
        Handle(c.event);
        EXPECT_EQ(Log().GetLogCount(), 0u) << c.what;
    }
    // Not even a header may be written, because a log file that exists is taken as a sign of
    // changes.
    EXPECT_FALSE(HostFileExists(kLog));
}

}  // namespace
}  // namespace monitor_test
