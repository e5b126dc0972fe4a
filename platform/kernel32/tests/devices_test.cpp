// Drivers loaded through CreateFileA on \\.\PATH.VXD and called with DeviceIoControl.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <win32/win32.h>
#include "testing/test_machine.h"

namespace {

const char* const kDriver = "\\\\.\\C:\\DRIVERS\\TESTDRV.VXD";

// Each test gets a machine with one real driver and one plain module under a driver's extension.
// The driver notes its loading, calls and unloading in C:\DRIVER.LOG, which the tests read to see
// what reached it.
class DevicesTest : public w95::TestMachine {
protected:
    void SetUp() override {
        // The machine has to be set up before files can be copied onto its C: drive.
        TestMachine::SetUp();
        std::filesystem::create_directories(HostPath("C:\\DRIVERS"));
        std::filesystem::copy_file(TEST_DRIVER_PATH, HostPath("C:\\DRIVERS") + "/TESTDRV.VXD");
        // A module without a control procedure is no driver.
        std::filesystem::copy_file(TEST_MODULE_PATH, HostPath("C:\\DRIVERS") + "/PLAIN.VXD");
    }

    // FILE_FLAG_DELETE_ON_CLOSE asks for the driver to be unloaded with its last handle; the .VXD
    // itself stays and can be opened again. CREATE_NEW succeeds although the file exists, since a
    // device is opened here and no file is made.
    static HANDLE Open(const char* device, DWORD flags = FILE_FLAG_DELETE_ON_CLOSE) {
        return CreateFileA(device, 0, 0, nullptr, CREATE_NEW, flags, nullptr);
    }

    // What the driver noted, one message a line.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        std::istringstream text(ReadHostFile("C:\\DRIVER.LOG"));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(DevicesTest, ADriverLoadsOnceForAllItsHandlesAndUnloadsWithTheLast) {
    HANDLE first = Open(kDriver);
    ASSERT_NE(first, INVALID_HANDLE_VALUE) << GetLastError();
    // This name differs only in case and must lead to the driver already loaded, so init is noted
    // once.
    HANDLE second = Open("\\\\.\\c:\\drivers\\testdrv.vxd");
    ASSERT_NE(second, INVALID_HANDLE_VALUE) << GetLastError();
    EXPECT_NE(first, second);
    EXPECT_EQ(Log(), Lines({"init"}));
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(Log(), Lines({"init"})) << "another handle still holds the driver";
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(Log(), Lines({"init", "exit"}));

    HANDLE again = Open(kDriver);
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
    EXPECT_EQ(Log(), Lines({"init", "exit", "init", "exit"}));
}

// The second handle does ask for the unloading, but the first, opened without the flag, has made
// the driver stay, so no exit is noted.
TEST_F(DevicesTest, AHandleWithoutDeleteOnCloseKeepsTheDriverLoaded) {
    HANDLE kept = Open(kDriver, 0);
    ASSERT_NE(kept, INVALID_HANDLE_VALUE);
    CloseHandle(kept);
    HANDLE other = Open(kDriver);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
    EXPECT_EQ(Log(), Lines({"init"}));
}

TEST_F(DevicesTest, DeviceIoControlHandsTheDriverItsArgumentsAndItsAnswerBack) {
    HANDLE device = Open(kDriver);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    char in[] = "abc";
    char out[8] = {};
    // Preset to a value that none of the calls should leave, so the 3 and the 0 expected below
    // must have been stored by the calls themselves.
    DWORD returned = 99;
    EXPECT_TRUE(DeviceIoControl(device, 1, in, 3, out, sizeof out, &returned, nullptr));
    EXPECT_EQ(returned, 3u);
    EXPECT_STREQ(out, "abc");

    returned = 99;
    EXPECT_FALSE(DeviceIoControl(device, 2, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(returned, 0u);
    // A null buffer with a length of 4 is turned down before the driver is called: the log below
    // has one "control 1", from the first call.
    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 4, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(device);
    EXPECT_EQ(Log(), Lines({"init", "control 1", "control 2", "exit"}));

    EXPECT_FALSE(DeviceIoControl(device, 1, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    HANDLE file = CreateFileA("C:\\PLAIN.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(DeviceIoControl(file, 1, nullptr, 0, nullptr, 0, &returned, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION)) << "a file is no device";
    CloseHandle(file);
}

TEST_F(DevicesTest, AnOpenThatFindsNoDriverFailsAsCreateFileDoes) {
    // This file exists, so the not-found error expected for it comes from its extension and not
    // from a missing file.
    WriteHostFile("C:\\DRIVERS\\TESTDRV.DLL", "");
    const struct {
        const char* device;
        DWORD error;
    } cases[] = {
        {"\\\\.\\C:\\DRIVERS\\ABSENT.VXD", ERROR_FILE_NOT_FOUND},
        {"\\\\.\\C:\\NOWHERE\\TESTDRV.VXD", ERROR_PATH_NOT_FOUND},
        {"\\\\.\\C:\\DRIVERS\\TESTDRV.DLL", ERROR_FILE_NOT_FOUND},  // only drivers are devices
        {"\\\\.\\C:\\DRIVERS\\PLAIN.VXD", ERROR_BAD_FORMAT},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(Open(c.device), INVALID_HANDLE_VALUE) << c.device;
        EXPECT_EQ(GetLastError(), c.error) << c.device;
    }
}

TEST_F(DevicesTest, ADriverThatRefusesToLoadFailsTheOpenWithItsError) {
    // While this file exists the test driver refuses to load. The log at the end holds a single
    // init, from the second open, so the refused load noted none.
    WriteHostFile("C:\\REFUSE.TXT", "");
    EXPECT_EQ(Open(kDriver), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    std::filesystem::remove(HostPath("C:\\REFUSE.TXT"));
    HANDLE device = Open(kDriver);
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << "a refused load leaves nothing behind";
    CloseHandle(device);
    EXPECT_EQ(Log(), Lines({"init", "exit"}));
}

}  // namespace
