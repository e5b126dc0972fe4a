/*
 * Tests memory shared through mappings and their views, with a file behind them and without. Data
 * written through a view is looked for in the file or through a second view of the same name.
 * Requests that must be refused are tried along the way, such as writing where only reading was
 * granted.
 */
#include <cstring>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class FileMappingTest : public w95::TestMachine {};

TEST_F(FileMappingTest, AnonymousSharedMemoryIsZeroedAndWritable) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100000, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view[0], 0);
    // 100000 bytes were asked for, so 99999 is the last index within the size.
    EXPECT_EQ(view[99999], 0);
    view[99999] = 'z';
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_FALSE(UnmapViewOfFile(view));
    CloseHandle(mapping);
    // Without a file there is nothing to take a size from, so a size of 0 is refused.
    EXPECT_EQ(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
}

TEST_F(FileMappingTest, AFileMappingWritesThroughToTheFile) {
    WriteHostFile("C:\\MAP.BIN", "abcdef");
    HANDLE file = CreateFileA("C:\\MAP.BIN", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Here a size of 0 means that of the file, six bytes; the write at offset 2 replaces cd and
    // gives abXYef.
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    std::memcpy(view + 2, "XY", 2);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(ReadHostFile("C:\\MAP.BIN"), "abXYef");
}

TEST_F(FileMappingTest, AReadOnlyFileCannotBeMappedForWriting) {
    WriteHostFile("C:\\MAP.BIN", "abc");
    HANDLE file = CreateFileA("C:\\MAP.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr), nullptr);
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    // The mapping itself is valid, but a view may not ask for more access than the mapping grants.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 3), "abc");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(file);
}

TEST_F(FileMappingTest, ANamedMappingIsFoundAgain) {
    HANDLE first = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "QvShared");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // A name already in use still gives a handle; only the last error tells that nothing new was
    // made. Both views show the same memory, so the q written through one is read through the
    // other.
    HANDLE second = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "QvShared");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    auto* a = static_cast<char*>(MapViewOfFile(first, FILE_MAP_WRITE, 0, 0, 0));
    auto* b = static_cast<char*>(MapViewOfFile(second, FILE_MAP_WRITE, 0, 0, 0));
    a[10] = 'q';
    EXPECT_EQ(b[10], 'q');
    UnmapViewOfFile(a);
    UnmapViewOfFile(b);
    CloseHandle(first);
    CloseHandle(second);
}

}  // namespace
