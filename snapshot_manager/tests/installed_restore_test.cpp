/*
 * Drives TIMELOOM.EXE on the test machine as a separate program and reads back what it leaves in
 * INI files. The setup installs the suite, then writes the setting by which the program finds its
 * data, so the order matters.
 */
#include "installed_restore_test.h"

#include <win32/win32.h>

namespace qvxdll_test {

void InstalledRestoreTest::SetUp() {
    RestoreTest::SetUp();
    w95::HostCommandResult install = w95::RunW95({"install", Root()});
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;
    // Where the program finds the data directory.
    WriteHostFile("C:\\WINDOWS\\Mendwell.INI", "[Notifications]\r\nLog File Dir=C:\\QVDATA\r\n");
}

void InstalledRestoreTest::TearDown() {
    // A booted session outlives the test body, so it is ended before the base fixture's teardown.
    w95::EndLeftoverSession(Root());
    RestoreTest::TearDown();
}

w95::HostCommandResult InstalledRestoreTest::Timeloom(const std::vector<std::string>& args) {
    std::vector<std::string> command{"run", Root(), kProgram};
    command.insert(command.end(), args.begin(), args.end());
    return w95::RunW95(command);
}

std::string InstalledRestoreTest::Monitor(const char* section, const char* key) {
    CHAR szValue[64] = "";
    // The default tells an absent key from an empty value.
    GetPrivateProfileStringA(section, key, "<missing>", szValue, sizeof szValue, kDetectIni);
    return szValue;
}

void InstalledRestoreTest::SetRunLine(const char* line) {
    WriteProfileStringA("Windows", "Run", line);
    // The all-null call flushes cached WIN.INI changes, which another process or a direct file
    // read might otherwise miss.
    WriteProfileStringA(nullptr, nullptr, nullptr);
}

}  // namespace qvxdll_test
