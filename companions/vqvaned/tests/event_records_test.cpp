// The records of another process's registry calls, as the monitor's thread receives
// them, byte by byte; and the control codes' answers.
#include <filesystem>

#include "testing/host_command.h"
#include "watch_machine.h"

namespace vqvaned_test {
namespace {

constexpr DWORD kLocalMachine = 0x80000002;
constexpr DWORD kDynData = 0x80000006;

class EventRecordsTest : public WatchMachine {};

// Handles are as wide as a pointer, but a record holds them in 32-bit fields, so the comparison
// uses the low 32 bits.
DWORD Number(HKEY key) {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(key));
}

// The child makes fifteen registry calls, one of which fails, so fourteen records are expected, in
// the order of the calls.
TEST_F(EventRecordsTest, EachCallOfAnotherProcessArrivesAsItsRecord) {
    ASSERT_TRUE(LoadDriver()) << GetLastError();
    ASSERT_TRUE(StartWatcher());
    // The monitor's own calls are not reported.
    HKEY own = nullptr;
    // If this call and the close after it were reported, two more records would stand before the
    // child's and upset both the comparison and the count.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Monitor", &own), ERROR_SUCCESS);
    RegCloseKey(own);

    // The handle values exist only in the child, yet the expected records contain them, so the
    // child sends them back. A failed child gives an empty list, which the size check stops before
    // it is indexed.
    std::vector<DWORD> handles = InChild([] {
        HKEY key = nullptr, opened = nullptr, dynamic = nullptr;
        const BYTE binary[] = {1, 2};
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Watched", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("one"), 4);
        RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>("two!"), 5);
        // A null name sets the key's default value. Its record is expected with a zero name
        // offset, which is what the empty name in the list below produces.
        RegSetValueExA(key, nullptr, 0, REG_BINARY, binary, sizeof binary);
        // With no data the size field is 0, but the new data still has an offset, which leads to
        // just the closing zero byte.
        RegSetValueExA(key, "Empty", 0, REG_BINARY, binary, 0);
        // For a REG_SZ text RegSetValueA takes the length from the terminator, so the 0 passed as
        // size does not shorten "text".
        RegSetValueA(key, "Sub", REG_SZ, "text", 0);
        RegSetValueA(key, "Sub", REG_SZ, "more", 0);
        RegDeleteValueA(key, "Name");
        RegDeleteValueA(key, "Absent");  // fails: no record
        RegOpenKeyExA(key, "Sub", 0, KEY_READ, &opened);
        RegCloseKey(opened);
        RegDeleteKeyA(key, "Sub");
        RegCloseKey(key);
        RegCreateKeyExA(HKEY_DYN_DATA, "PerfStats", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &dynamic, nullptr);
        RegCloseKey(dynamic);
        return std::vector<DWORD>{Number(key), Number(opened), Number(dynamic)};
    });
    ASSERT_EQ(handles.size(), 3u);
    const DWORD key = handles[0], opened = handles[1], dynamic = handles[2];
    // The second write of "Name" must carry the first one's data as its old value, and the
    // deletion the second one's. The lengths 4 and 5 are given explicitly because a std::string
    // made from the literal alone would end before the zero byte.
    const std::vector<Record> expected = {
        KeyRecord(11, kLocalMachine, "SOFTWARE\\Watched", key),
        SetValExRecord(key, "Name", std::nullopt, Value{REG_SZ, std::string("one\0", 4)}),
        SetValExRecord(key, "Name", Value{REG_SZ, std::string("one\0", 4)}, Value{REG_SZ, std::string("two!\0", 5)}),
        SetValExRecord(key, "", std::nullopt, Value{REG_BINARY, "\x01\x02"}),
        SetValExRecord(key, "Empty", std::nullopt, Value{REG_BINARY, ""}),
        SetValRecord(key, "Sub", std::nullopt, "text"),
        SetValRecord(key, "Sub", std::string("text"), "more"),
        DeleteValueRecord(key, "Name", Value{REG_SZ, std::string("two!\0", 5)}),
        KeyRecord(10, key, "Sub", opened),
        CloseRecord(opened),
        KeyRecord(12, key, "Sub", 0),
        CloseRecord(key),
        DynKeyRecord(dynamic, "PerfStats"),
        CloseRecord(dynamic),
    };
    ASSERT_TRUE(WaitForRecords(expected.size())) << Delivered().size() << " records";
    EXPECT_EQ(DeliveredAs(expected), expected);
    // DeliveredAs reads no more records than it is given to expect, so a surplus record shows up
    // here and not in the comparison above.
    EXPECT_EQ(Delivered().size(), expected.size());
    EXPECT_NE(dynamic, kDynData) << "a key below HKEY_DYN_DATA has a handle of its own";
}

// Checks fixed positions without the ExpectedRecord builder, so that an error shared by builder
// and driver would still be noticed. Nine fields of 4 bytes end at 36; "Value" with its zero takes
// 6 bytes, so the data begins at 42.
TEST_F(EventRecordsTest, FieldsSitWhereTheLayoutPutsThem) {
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    // ChangeKey creates, sets and closes, which makes three records; the one at index 1 is the
    // set.
    DWORD key = ChangeKey("Spot");
    ASSERT_TRUE(WaitForRecords(3));
    // The SetValEx record of "Value" = "Spot": nine fields, then the name and the data.
    const BYTE* record = reinterpret_cast<const BYTE*>(Delivered()[1]);
    // Puts the value together from single bytes, lowest first, so neither the byte order nor the
    // alignment of the host matters.
    auto field = [record](size_t position) {
        return static_cast<DWORD>(record[position] | record[position + 1] << 8 | record[position + 2] << 16 |
                                  record[position + 3] << 24);
    };
    EXPECT_EQ(field(0), 15u);
    EXPECT_EQ(field(4), key);
    EXPECT_EQ(field(8), 36u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 36), "Value");
    EXPECT_EQ(field(12), 0u);
    EXPECT_EQ(field(16), 0u);
    EXPECT_EQ(field(20), 0u) << "no old data";
    EXPECT_EQ(field(24), static_cast<DWORD>(REG_SZ));
    // Four letters and the terminator, which counts as part of the stored data.
    EXPECT_EQ(field(28), 5u);
    EXPECT_EQ(field(32), 42u);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 42), "Spot");
}

TEST_F(EventRecordsTest, ARecordIsReleasedOnceAndOnlyTheDriversOwnAre) {
    ASSERT_TRUE(LoadDriver());
    ASSERT_TRUE(StartWatcher());
    ChangeKey("Released");
    ASSERT_TRUE(WaitForRecords(3));
    ULONG_PTR first = Delivered()[0];
    EXPECT_TRUE(Release(first));
    EXPECT_FALSE(Release(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The address of a local variable, which the driver did not hand out: it has to be refused by
    // its address, with the same error as a record released twice.
    ULONG_PTR stranger = reinterpret_cast<ULONG_PTR>(&first);
    EXPECT_FALSE(Release(stranger));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (size_t i = 1; i < Delivered().size(); ++i) EXPECT_TRUE(Release(Delivered()[i]));
}

// No watcher is started, since none of the calls in the table may succeed. The first case has an
// input of the right size that holds a null routine, the second has no input at all.
TEST_F(EventRecordsTest, BadControlCallsFailWithTheirErrors) {
    ASSERT_TRUE(LoadDriver());
    PAPCFUNC none = nullptr;
    const struct {
        DWORD code;
        const void* in;
        DWORD inSize;
        DWORD error;
    } cases[] = {
        {IOCTL_VADIDI_SET_CALLBACK, &none, sizeof none, ERROR_INVALID_PARAMETER},  // no routine
        {IOCTL_VADIDI_SET_CALLBACK, nullptr, 0, ERROR_INVALID_PARAMETER},
        {IOCTL_VADIDI_RELEASE_EVENT, nullptr, 0, ERROR_INVALID_PARAMETER},
        {IOCTL_VADIDI_ENABLE, nullptr, 0, ERROR_INVALID_PARAMETER},
        {0x8104, nullptr, 0, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Control(c.code, c.in, c.inSize)) << std::hex << c.code;
        EXPECT_EQ(GetLastError(), c.error) << std::hex << c.code;
    }
    // 99 is neither of the two states, so a 1 or 0 afterwards shows that the driver wrote the
    // answer. The answer is the state before the call: 1 when suspending, then 0 when resuming.
    DWORD before = 99;
    EXPECT_TRUE(Enable(0, &before));
    EXPECT_EQ(before, 1u) << "a loaded driver reports";
    EXPECT_TRUE(Enable(1, &before));
    EXPECT_EQ(before, 0u);
}

TEST_F(EventRecordsTest, ADriverThatCannotNoteItsSessionDoesNotLoad) {
    // Without the note, records that no listener takes would be filed under the wrong
    // replay key; a folder in its place can be neither removed nor replaced.
    std::string note = Root() + "/session/registry-watch.session";
    std::filesystem::create_directories(note + "/in-the-way");
    // A refused load leaves m_driver at INVALID_HANDLE_VALUE, so the same test can try again once
    // the folder is gone.
    EXPECT_FALSE(LoadDriver());
    std::filesystem::remove_all(note);
    EXPECT_TRUE(LoadDriver()) << "the channel is free again";
}

TEST_F(EventRecordsTest, OneMonitorListensOnAMachineAtATime) {
    std::filesystem::copy_file(OPEN_PROGRAM_PATH, HostPath("C:\\Program Files\\Mendwell") + "/OPENVXD.EXE");
    // Opens the driver from a process of its own while the test may be holding it. The program's
    // exit code is the error of the open, or 0.
    auto openElsewhere = [this] {
        return w95::RunW95({"run", Root(), "C:\\PROGRA~1\\MENDWELL\\OPENVXD.EXE", kDriverDevice}).exitCode;
    };
    ASSERT_TRUE(LoadDriver());
    EXPECT_EQ(openElsewhere(), ERROR_SHARING_VIOLATION);
    UnloadDriver();
    EXPECT_EQ(openElsewhere(), 0) << "the channel is free again";
}

}  // namespace
}  // namespace vqvaned_test
