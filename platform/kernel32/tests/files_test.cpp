#include <string>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

class FilesTest : public w95::TestMachine {
protected:
    HANDLE Open(const char* path, DWORD access, DWORD disposition) {
        return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    void Write(HANDLE file, const std::string& text) {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        ASSERT_EQ(written, text.size());
    }
};

TEST_F(FilesTest, CreationDispositionsBehaveAsOnWindows) {
    const struct {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contentAfter;  // null: no file
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const auto& c : cases) {
        DeleteFileA("C:\\CASE.TXT");
        if (c.exists) WriteHostFile("C:\\CASE.TXT", "old");
        HANDLE file = Open("C:\\case.txt", GENERIC_READ | GENERIC_WRITE, c.disposition);
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << "disposition " << c.disposition << " exists " << c.exists;
        EXPECT_EQ(error, c.error) << "disposition " << c.disposition << " exists " << c.exists;
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        EXPECT_EQ(HostFileExists("C:\\CASE.TXT"), c.contentAfter != nullptr);
        if (c.contentAfter) {
            EXPECT_EQ(ReadHostFile("C:\\CASE.TXT"), c.contentAfter);
        }
    }
}

TEST_F(FilesTest, NewFilesKeepTheCaseTheyWereGiven) {
    HANDLE file = Open("C:\\WINDOWS\\Vadidi.Ini", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\WINDOWS\\VADIDI.INI", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Vadidi.Ini");
    FindClose(find);
}

TEST_F(FilesTest, ReadWriteSeekAndSize) {
    HANDLE file = Open("C:\\DATA.BIN", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Write(file, "0123456789");
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);
    EXPECT_EQ(SetFilePointer(file, 4, nullptr, FILE_BEGIN), 4u);
    Write(file, "ab");
    EXPECT_EQ(SetFilePointer(file, -3, nullptr, FILE_END), 7u);
    char buffer[8] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 3u);
    EXPECT_STREQ(buffer, "789");
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u) << "reading at the end reads nothing and succeeds";
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    EXPECT_TRUE(SetEndOfFile(file));
    CloseHandle(file);
    EXPECT_EQ(ReadHostFile("C:\\DATA.BIN"), "0123a");
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FilesTest, AccessModesAreEnforced) {
    WriteHostFile("C:\\RO.TXT", "x");
    HANDLE reader = Open("C:\\RO.TXT", GENERIC_READ, OPEN_EXISTING);
    DWORD written = 0;
    EXPECT_FALSE(WriteFile(reader, "y", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
}

TEST_F(FilesTest, ReadOnlyAttributeProtectsTheFile) {
    WriteHostFile("C:\\LOCKED.TXT", "keep");
    ASSERT_TRUE(SetFileAttributesA("C:\\LOCKED.TXT", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesA("C:\\LOCKED.TXT"),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Open("C:\\LOCKED.TXT", GENERIC_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("C:\\LOCKED.TXT"));
    EXPECT_FALSE(CopyFileA("C:\\CONFIG.SYS", "C:\\LOCKED.TXT", FALSE));
    EXPECT_EQ(ReadHostFile("C:\\LOCKED.TXT"), "keep");

    ASSERT_TRUE(SetFileAttributesA("C:\\LOCKED.TXT", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("C:\\LOCKED.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA("C:\\LOCKED.TXT"));
    EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(FilesTest, CopyMoveAndDelete) {
    WriteHostFile("C:\\A.TXT", "alpha");
    SetHostFileTime("C:\\A.TXT", 946684800);
    EXPECT_TRUE(CopyFileA("C:\\A.TXT", "C:\\WINDOWS\\B.TXT", TRUE));
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\B.TXT"), "alpha");
    EXPECT_FALSE(CopyFileA("C:\\A.TXT", "C:\\WINDOWS\\B.TXT", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

    HANDLE copy = Open("C:\\WINDOWS\\B.TXT", GENERIC_READ, OPEN_EXISTING);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(copy, nullptr, nullptr, &written));
    CloseHandle(copy);
    SYSTEMTIME parts;
    FileTimeToSystemTime(&written, &parts);
    EXPECT_EQ(parts.wYear, 2000) << "a copy keeps the time of its source";

    EXPECT_FALSE(MoveFileA("C:\\A.TXT", "C:\\WINDOWS\\B.TXT"));
    EXPECT_TRUE(MoveFileA("C:\\A.TXT", "C:\\a.Txt"));
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\A.TXT", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "a.Txt") << "a new spelling of the same name renames it";
    FindClose(find);
    EXPECT_TRUE(MoveFileA("C:\\A.TXT", "C:\\WINDOWS\\C.TXT"));
    EXPECT_FALSE(HostFileExists("C:\\A.TXT"));
    EXPECT_TRUE(DeleteFileA("C:\\WINDOWS\\C.TXT"));
    EXPECT_FALSE(DeleteFileA("C:\\WINDOWS\\C.TXT"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(CopyFileA("C:\\MISSING.TXT", "C:\\X.TXT", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FilesTest, MoveFileExReplacesATargetOnlyWhenAsked) {
    WriteHostFile("C:\\NEW.DAT", "new");
    WriteHostFile("C:\\OLD.DAT", "old");
    EXPECT_FALSE(MoveFileExA("C:\\NEW.DAT", "C:\\OLD.DAT", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(MoveFileExA("C:\\NEW.DAT", "C:\\OLD.DAT", 0x8));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    ASSERT_TRUE(SetFileAttributesA("C:\\OLD.DAT", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(MoveFileExA("C:\\NEW.DAT", "C:\\OLD.DAT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(SetFileAttributesA("C:\\OLD.DAT", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(MoveFileExA("C:\\new.dat", "C:\\old.dat", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadHostFile("C:\\OLD.DAT"), "new");
    EXPECT_FALSE(HostFileExists("C:\\NEW.DAT"));
}

TEST_F(FilesTest, DirectoriesAreMadeAndRemovedWhenEmpty) {
    EXPECT_TRUE(CreateDirectoryA("C:\\NEWDIR", nullptr));
    EXPECT_FALSE(CreateDirectoryA("C:\\NEWDIR", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA("C:\\NO\\SUCH\\PARENT", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    WriteHostFile("C:\\NEWDIR\\F.TXT", "");
    EXPECT_FALSE(RemoveDirectoryA("C:\\NEWDIR"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFileA("C:\\NEWDIR\\F.TXT"));
    EXPECT_TRUE(RemoveDirectoryA("C:\\NEWDIR"));
    EXPECT_EQ(CreateFileA("C:\\NOPE\\F.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FilesTest, TempFileNamesAreUniqueAndCreated) {
    char first[MAX_PATH], second[MAX_PATH];
    ASSERT_NE(GetTempFileNameA("C:\\WINDOWS\\TEMP", "QV", 0, first), 0u);
    ASSERT_NE(GetTempFileNameA("C:\\WINDOWS\\TEMP", "QV", 0, second), 0u);
    EXPECT_STRNE(first, second);
    EXPECT_NE(GetFileAttributesA(first), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(std::string(first).rfind("C:\\WINDOWS\\TEMP\\QV", 0), 0u) << first;
}

}  // namespace
