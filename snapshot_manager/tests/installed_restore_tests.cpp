// Restores by a program of the installed suite, whose QVXDLL32 knows its program
// directory: the run line names the program there by its short path, DETECT.INI lies
// beside it, and a restart of Windows really ends the program and starts it again.
#include <filesystem>
#include <string>
#include <vector>

#include <win32/win32.h>

#include "restore_test.h"
#include "testing/host_command.h"
#include "testing/suite_machine.h"

namespace fs = std::filesystem;

namespace qvxdll_test {
namespace {

using Restarts = std::vector<tagRESTARTINFO>;

constexpr const char* kProgramDirectory = "C:\\Program Files\\Mendwell";
constexpr const char* kProgram = "C:\\Program Files\\Mendwell\\timeloom.exe";
constexpr const char* kEntry = "C:\\PROGRA~1\\MENDWELL\\timeloom.exe";
constexpr const char* kDetectIni = "C:\\Program Files\\Mendwell\\detect.ini";

class InstalledRestoreTest : public RestoreTest {
protected:
    void SetUp() override {
        RestoreTest::SetUp();
        const fs::path program = HostPath(kProgramDirectory);
        fs::create_directories(program);
        fs::copy_file(RESTORE_PROGRAM, program / "timeloom.exe");
        for (const auto& entry : fs::directory_iterator(BuildDir() + "/suite"))
            if (entry.path().extension() == ".DLL") fs::copy_file(entry.path(), program / entry.path().filename());
        // Where OpenQuivane finds the data directory.
        WriteHostFile("C:\\WINDOWS\\Mendwell.INI", "[Notifications]\r\nLog File Dir=C:\\QVDATA\r\n");
    }
    void TearDown() override {
        w95::EndLeftoverSession(Root());
        RestoreTest::TearDown();
    }

    // The program's first line of output.
    std::string Run(const std::vector<std::string>& args = {}) {
        std::vector<std::string> command{"run", Root(), kProgram};
        command.insert(command.end(), args.begin(), args.end());
        w95::HostCommandResult result = w95::RunW95(command);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        return result.out.substr(0, result.out.find('\n'));
    }
    static std::string Monitor(const char* section, const char* key) {
        CHAR szValue[64] = "";
        GetPrivateProfileStringA(section, key, "<missing>", szValue, sizeof szValue, kDetectIni);
        return szValue;
    }
    static void SetRunLine(const char* line) {
        WriteProfileStringA("Windows", "Run", line);
        WriteProfileStringA(nullptr, nullptr, nullptr);
    }
    void TakeRegistryGroup() {
        TrackRegistry();
        Take();
        ChangeRegistry("2");
        Take();
        ChangeRegistry("3");
        Take();
        ChangeRegistry("later");
    }
};

TEST_F(InstalledRestoreTest, AnAllFileSnapshotLeavesTheRunLineAndDetectIniAlone) {
    Take();
    const std::string atFirst = ReadHostFile(kTrackedFile);
    ChangeTrackedFile();
    SetRunLine("CLOCK.EXE");
    const std::string winIni = ReadHostFile("C:\\WINDOWS\\WIN.INI");

    EXPECT_EQ(Run({"snapshot", kDataDir, "1"}), "1 0");
    EXPECT_EQ(ReadHostFile(kTrackedFile), atFirst);
    EXPECT_EQ(ReadHostFile("C:\\WINDOWS\\WIN.INI"), winIni);
    EXPECT_FALSE(HostFileExists(kDetectIni));
    EXPECT_EQ(Run(), "idle");
}

TEST_F(InstalledRestoreTest, ARestartDuringTheRegistryRestoreLeavesTheRestForTheProgramToFinish) {
    TakeRegistryGroup();
    SetRunLine("CLOCK.EXE");

    // No session runs: the restart ends the program before it can answer.
    EXPECT_EQ(Run({"component", kDataDir, "3", "1"}), "");
    EXPECT_EQ(RegistryStep(), "<missing>") << "the group's full copies are back";
    EXPECT_EQ(RestartRecords(), (Restarts{{0, 2, kRegistryID}, {0, 3, kRegistryID}}));
    EXPECT_EQ(RunLine(), std::string(kEntry) + " CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "1");
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "900");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "1");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "1");

    EXPECT_EQ(Run(), "1 0");
    EXPECT_EQ(RegistryStep(), "3");
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(RunLine(), "CLOCK.EXE");
    EXPECT_EQ(RestartMark(), "<missing>");
    EXPECT_EQ(Monitor("Windows", "Run"), "1");
    EXPECT_EQ(Monitor("Windows", "Flush"), "999");
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "0");
    EXPECT_EQ(Monitor("QVANEMON", "Flush"), "0");
    EXPECT_EQ(DWORD{Control(CONTROL_TAG_REST).dwEndNo}, 1u);
    EXPECT_EQ(Run(), "idle");

    ChangeTrackedFile();
    Take();
    std::vector<tagSNAPSHOTINFO> records = Records();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].byStartOfGroup, 1) << "after a completed restore the next snapshot starts a group";
}

TEST_F(InstalledRestoreTest, InASessionTheRestartedWindowsStartsTheProgramWhichFinishesTheRestore) {
    TakeRegistryGroup();
    w95::HostCommandResult boot = w95::RunW95({"boot", Root()});
    ASSERT_EQ(boot.exitCode, 0) << boot.out << boot.err << w95::SessionJournal(Root());
    // Started inside the session, as a user starts it, so that the restart ends it.
    EXPECT_EQ(Run({"start", "component", kDataDir, "3", "1"}), "");
    ASSERT_TRUE(w95::WaitFor([] { return DWORD{Control(CONTROL_TAG_REST).dwEndNo} == 1; }))
        << w95::SessionJournal(Root());
    EXPECT_EQ(RegistryStep(), "3");
    EXPECT_FALSE(HostFileExists(kRestartFile));
    EXPECT_EQ(RestartMark(), "<missing>");
    EXPECT_EQ(RunLine().find("timeloom.exe"), std::string::npos) << RunLine();
    EXPECT_EQ(Monitor("QVANEMON", "Sleep"), "0");
    const std::string journal = w95::SessionJournal(Root());
    EXPECT_NE(journal.find(std::string("WIN.INI run: started ") + kEntry), std::string::npos) << journal;
}

}  // namespace
}  // namespace qvxdll_test
