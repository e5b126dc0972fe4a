/*
 * Checks how file times pass between the UTC FILETIME that the file system keeps, local time and
 * the packed DOS date and time. The fixture reads a file's write time through a handle and
 * switches the C library's time zone, which is process-wide state that it puts back after each
 * test. Conversions run from UTC to local to DOS and back again, so a wrong offset in either
 * direction shows up.
 */
#include <cstdlib>
#include <ctime>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class FileTimesTest : public w95::TestMachine {
protected:
    FILETIME WriteTimeOf(const char* path) {
        // The check on the handle is an EXPECT because gtest's fatal assertions return without a
        // value, which a function returning FILETIME does not allow.
        FILETIME written = {};
        HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE);
        GetFileTime(file, nullptr, nullptr, &written);
        CloseHandle(file);
        return written;
    }
    void UseTimeZone(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library takes up a changed TZ once tzset runs.
        tzset();
    }
    void TearDown() override {
        UseTimeZone("UTC");
        TestMachine::TearDown();
    }
};

TEST_F(FileTimesTest, DosDateAndTimeComeFromLocalTime) {
    WriteHostFile("C:\\STAMP.TXT", "x");
    SetHostFileTime("C:\\STAMP.TXT", 1000000000);  // 2001-09-09 01:46:40 UTC
    const struct {
        const char* zone;
        WORD date;
        WORD time;
    } cases[] = {
        {"UTC", ((2001 - 1980) << 9) | (9 << 5) | 9, (1 << 11) | (46 << 5) | 20},
        {"CET-1CEST,M3.5.0,M10.5.0/3", ((2001 - 1980) << 9) | (9 << 5) | 9, (3 << 11) | (46 << 5) | 20},
        {"EST5EDT,M4.1.0,M10.5.0", ((2001 - 1980) << 9) | (9 << 5) | 8, (21 << 11) | (46 << 5) | 20},
    };
    for (const auto& c : cases) {
        UseTimeZone(c.zone);
        FILETIME utc = WriteTimeOf("C:\\STAMP.TXT"), local;
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        WORD date = 0, time = 0;
        // DOS time counts seconds in twos, so 40 is stored as 20. The stamp has an even second and
        // no fraction, which is why the way back can be compared exactly.
        ASSERT_TRUE(FileTimeToDosDateTime(&local, &date, &time));
        EXPECT_EQ(date, c.date) << c.zone;
        EXPECT_EQ(time, c.time) << c.zone;
        FILETIME back, backUtc;
        ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
        ASSERT_TRUE(LocalFileTimeToFileTime(&back, &backUtc));
        EXPECT_EQ(CompareFileTime(&backUtc, &utc), 0) << c.zone;
    }
}

TEST_F(FileTimesTest, DosDatesCoverOnly1980To2107) {
    // Two seconds before the first DOS date, 1 January 1980: a valid FILETIME that has no DOS
    // form.
    SYSTEMTIME early = {1979, 12, 0, 31, 23, 59, 58, 0};
    FILETIME time;
    ASSERT_TRUE(SystemTimeToFileTime(&early, &time));
    WORD date = 0, clock = 0;
    EXPECT_FALSE(FileTimeToDosDateTime(&time, &date, &clock));
    SYSTEMTIME bad = {2000, 13, 0, 1, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&bad, &time));
}

TEST_F(FileTimesTest, SetFileTimeChangesTheWriteTime) {
    WriteHostFile("C:\\T.TXT", "x");
    SYSTEMTIME when = {1997, 3, 0, 14, 10, 30, 0, 0};
    FILETIME wanted;
    ASSERT_TRUE(SystemTimeToFileTime(&when, &wanted));
    HANDLE file = CreateFileA("C:\\T.TXT", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &wanted));
    // The handle shares nothing, so it has to be closed before WriteTimeOf can open the file
    // again.
    CloseHandle(file);
    FILETIME written = WriteTimeOf("C:\\T.TXT");
    EXPECT_EQ(CompareFileTime(&written, &wanted), 0);
}

}  // namespace
