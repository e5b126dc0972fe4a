/*
 * Checks how Windows paths become full paths and reach files on the host: dots, letter case, short
 * aliases, length limits, symbolic links, forbidden characters and drives. Tests set files up from
 * the host side, then look at them through the Win32 calls, and check the last error where the
 * kind of failure matters. One test opens machines directly from hand-written machine.ini files,
 * and a second fixture adds a CD-ROM drive.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <win32/win32.h>
#include "kernel32/machine/machine.h"
#include "testing/test_machine.h"
#include "tools/w95/machine_builder.h"

namespace {

using w95::TestMachine;

class PathsTest : public TestMachine {};

// Turns a failure into text, so that a mismatch shows the error code beside the expected path. A
// result of at least the buffer's size means that the path did not fit, and counts as a failure
// too.
std::string FullPath(const char* path) {
    char buffer[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    return n && n < sizeof buffer ? std::string(buffer) : "error " + std::to_string(GetLastError());
}

TEST_F(PathsTest, FullPathsFoldDotsAndStopAtTheDriveRoot) {
    // The relative cases depend on this directory: ..\WIN.INI goes up one level to C:\WINDOWS,
    // X.DLL stays in SYSTEM, and \AUTOEXEC.BAT keeps just the drive.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\WINDOWS\\SYSTEM"));
    // Surplus .. steps stop at the root, forward slashes turn into backslashes, and the drive
    // letter is raised while the names keep their case. A trailing backslash, dot or space is
    // dropped. None of the files need to exist.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\WINDOWS\\..\\CONFIG.SYS", "C:\\CONFIG.SYS"},
        {"C:\\..\\..\\..\\etc\\passwd", "C:\\etc\\passwd"},
        {"c:/windows/./win.ini", "C:\\windows\\win.ini"},
        {"..\\WIN.INI", "C:\\WINDOWS\\WIN.INI"},
        {"\\AUTOEXEC.BAT", "C:\\AUTOEXEC.BAT"},
        {"X.DLL", "C:\\WINDOWS\\SYSTEM\\X.DLL"},
        {"C:\\WINDOWS\\", "C:\\WINDOWS"},
        {"C:\\NAME. ", "C:\\NAME"},
    };
    for (const auto& c : cases) EXPECT_EQ(FullPath(c.in), c.out) << "for " << c.in;
}

TEST_F(PathsTest, NamesMatchWithoutRegardToCase) {
    WriteHostFile("C:\\WINDOWS\\Mixed.Ini", "x");
    for (const char* path : {"C:\\WINDOWS\\MIXED.INI", "c:\\windows\\mixed.ini", "C:\\Windows\\Mixed.Ini"})
        EXPECT_NE(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES) << path;
}

TEST_F(PathsTest, LongNamesHaveStableShortAliasesThatResolveBack) {
    // Both names shorten to LONGFI once the space is dropped, so the number has to tell them
    // apart. The extension is cut to three letters.
    WriteHostFile("C:\\Program Files\\Plus\\Long File Name.text", "x");
    WriteHostFile("C:\\Program Files\\Plus\\Long File Other.text", "y");
    char shortPath[MAX_PATH];
    DWORD n = GetShortPathNameA("C:\\Program Files\\Plus\\Long File Other.text", shortPath, sizeof shortPath);
    ASSERT_GT(n, 0u);
    EXPECT_STREQ(shortPath, "C:\\PROGRA~1\\PLUS\\LONGFI~2.TEX");
    EXPECT_EQ(n, std::string(shortPath).size());

    HANDLE file = CreateFileA("C:\\PROGRA~1\\PLUS\\LONGFI~2.TEX", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char byte = 0;
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(file, &byte, 1, &read, nullptr));
    // The first file holds x and the second y, so this byte proves that ~2 leads back to the
    // second.
    EXPECT_EQ(byte, 'y');
    CloseHandle(file);
}

TEST_F(PathsTest, ShortPathBufferTooSmallAsksForTheSizeNeeded) {
    char tiny[4] = "abc";
    DWORD needed = GetShortPathNameA("C:\\WINDOWS\\WIN.INI", tiny, sizeof tiny);
    // The size needed counts the NUL: 18 characters make 19. A successful call returns the length
    // without it, as the test above checks.
    EXPECT_EQ(needed, sizeof("C:\\WINDOWS\\WIN.INI"));
    EXPECT_STREQ(tiny, "abc");
    EXPECT_EQ(GetShortPathNameA("C:\\NOWHERE\\X", tiny, sizeof tiny), 0u);
}

TEST_F(PathsTest, OverlongPathsFailWithTheWindowsError) {
    // 303 characters, beyond the 260 of MAX_PATH.
    std::string longPath = "C:\\" + std::string(300, 'a');
    EXPECT_EQ(CreateFileA(longPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    char buffer[MAX_PATH];
    EXPECT_EQ(GetFullPathNameA(longPath.c_str(), sizeof buffer, buffer, nullptr), 0u);
}

TEST_F(PathsTest, ASymbolicLinkOutOfTheMachineIsNotFollowed) {
    ASSERT_EQ(symlink("/etc", HostPath("C:\\ESCAPE").c_str()), 0);
    EXPECT_EQ(GetFileAttributesA("C:\\ESCAPE\\passwd"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The link itself is hidden too, not just what lies behind it.
    EXPECT_EQ(GetFileAttributesA("C:\\ESCAPE"), INVALID_FILE_ATTRIBUTES);

    // What matters is where a link leads: one that stays within the machine is followed.
    ASSERT_EQ(symlink(HostPath("C:\\WINDOWS").c_str(), HostPath("C:\\INSIDE").c_str()), 0);
    EXPECT_NE(GetFileAttributesA("C:\\INSIDE\\WIN.INI"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PathsTest, InvalidNamesAndMissingDrivesFail) {
    EXPECT_EQ(GetFileAttributesA("C:\\A<B"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(GetFileAttributesA("Q:\\X"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA("\\\\server\\share\\x"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PathsTest, WindowsAndSystemDirectoriesAndDriveTypes) {
    char buffer[MAX_PATH];
    EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    // Ten characters do not fit in 5 bytes, so the result is the size needed with the NUL, 11,
    // instead of the length.
    EXPECT_EQ(GetWindowsDirectoryA(buffer, 5), 11u);
    EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 17u);
    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("R:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST_F(PathsTest, AMachineIniWithoutAWindowsFolderOfTheMachineMakesNoMachine) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        // A std::string because one case holds NUL bytes; its s suffix keeps the text after them.
        std::string machineIni;
        const char* windowsDir;  // null: no machine
    } cases[] = {
        {"spelled as a relative path", "[Machine]\r\nWindowsDir=win95\\.\r\n", "C:\\win95"},
        {"a control character", "[Machine]\r\nWindowsDir=C:\\WIN\0\0\x07WS\r\n"s, nullptr},
        {"a forbidden character", "[Machine]\r\nWindowsDir=C:\\W|N\r\n", nullptr},
        {"on a drive the machine lacks", "[Machine]\r\nWindowsDir=Q:\\WINDOWS\r\n", nullptr},
        {"too long for a path", "[Machine]\r\nWindowsDir=C:\\" + std::string(MAX_PATH, 'W') + "\r\n", nullptr},
        {"a boot drive that is no letter", "[Machine]\r\nBootDrive=#\r\n", nullptr},
    };
    for (const auto& c : cases) {
        // The position in the table gives each case a folder of its own.
        std::string root = Root() + "/other-" + std::to_string(&c - cases);
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        FILE* ini = std::fopen((root + "/machine.ini").c_str(), "wb");
        ASSERT_NE(ini, nullptr);
        std::fwrite(c.machineIni.data(), 1, c.machineIni.size(), ini);
        std::fclose(ini);
        auto machine = w95::Machine::Open(root, nullptr);
        if (!c.windowsDir) {
            EXPECT_EQ(machine, nullptr) << c.name;
            // There is no machine to ask for its Windows folder.
            continue;
        }
        ASSERT_NE(machine, nullptr) << c.name;
        EXPECT_EQ(machine->WindowsDir(), c.windowsDir) << c.name;
    }
}

class CdromMachineTest : public TestMachine {
    void ConfigureMachine(w95::MachineOptions& options) override { options.cdrom = true; }
};

TEST_F(CdromMachineTest, ACdromDriveIsReadOnly) {
    EXPECT_EQ(GetDriveTypeA("D:\\"), static_cast<UINT>(DRIVE_CDROM));
    // Written from the host side, past the drive's write protection. The file has to exist, or the
    // failed deletion would prove nothing.
    WriteHostFile("D:\\README.TXT", "disc");
    EXPECT_EQ(CreateFileA("D:\\NEW.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("D:\\README.TXT"));
    HANDLE file = CreateFileA("D:\\README.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
}

}  // namespace
