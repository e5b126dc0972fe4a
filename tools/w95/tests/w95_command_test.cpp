// The host command as a user runs it: a real process, its output and exit code.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/host_command.h"
#include "testing/test_machine.h"

namespace {

using CommandResult = w95::HostCommandResult;

// The command as a user sees it: both its output streams together.
CommandResult W95(const std::vector<std::string>& args, const std::string& inDir = "") {
    CommandResult result = w95::RunW95(args, std::chrono::seconds(120), inDir);
    // Error text is put after normal output, not mixed in by time. A test that compares out
    // exactly therefore also requires that nothing went to the error stream.
    result.out += result.err;
    return result;
}

class W95CommandTest : public w95::TestMachine {
protected:
    // Puts a shell script in the place of a Windows program. The execute permission is needed for
    // the host to start it.
    void InstallScript(const std::string& windowsPath, const std::string& script) {
        WriteHostFile(windowsPath, script);
        chmod(HostPath(windowsPath).c_str(), 0755);
    }
};

TEST_F(W95CommandTest, CreateMakesAMachineAndRefusesAFullFolder) {
    std::string root = Root() + "/second";
    CommandResult created = W95({"create", root, "--sample"});
    ASSERT_EQ(created.exitCode, 0) << created.out;
    for (const char* file :
         {"machine.ini", "C/CONFIG.SYS", "C/AUTOEXEC.BAT", "C/MSDOS.SYS", "C/WINDOWS/WIN.INI", "C/WINDOWS/SYSTEM.INI",
          "C/WINDOWS/System.dat", "C/WINDOWS/User.Dat", "C/WINDOWS/Start Menu/Programs/Accessories"})
        EXPECT_TRUE(std::filesystem::exists(root + "/" + file)) << file;
    // The files of the first create are what make the folder full.
    CommandResult again = W95({"create", root});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.out.find("not empty"), std::string::npos) << again.out;
}

TEST_F(W95CommandTest, EveryCommandHasHelpAndUnknownOnesFail) {
    for (const char* command : {"create", "run", "reg"}) {
        CommandResult help = W95({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.out.find("usage: w95 " + std::string(command)), std::string::npos) << help.out;
    }
    EXPECT_NE(W95({"frobnicate"}).exitCode, 0);
    EXPECT_NE(W95({"run", Root() + "/not-a-machine", "C:\\X.EXE"}).exitCode, 0);
}

TEST_F(W95CommandTest, RunStartsAProgramInsideTheMachineAndReturnsItsExitCode) {
    InstallScript("C:\\Program Files\\Tools\\Show.exe",
                  "#!/bin/sh\necho \"machine=$W95_MACHINE dir=$(pwd) args=$*\"\nexit 3\n");
    // The short name PROGRA~1 and the upper case must find Program Files and Show.exe. The
    // script's $* joins its arguments with spaces, so the output shows their text and order but
    // not where each one ends.
    CommandResult run = W95({"run", Root(), "C:\\PROGRA~1\\TOOLS\\SHOW.EXE", "one", "two words"});
    EXPECT_EQ(run.exitCode, 3) << run.out;
    // canonical resolves symbolic links, so that the expected path can match the one the program
    // reports. With no --cd and a host directory outside the machine, the program starts in its
    // own folder.
    std::string toolsDir = std::filesystem::canonical(HostPath("C:\\Program Files\\Tools")).string();
    EXPECT_EQ(run.out,
              "machine=" + std::filesystem::canonical(Root()).string() + " dir=" + toolsDir + " args=one two words\n");

    CommandResult inWindows = W95({"run", Root(), "--cd", "C:\\WINDOWS", "C:\\Program Files\\Tools\\Show.exe"});
    EXPECT_NE(inWindows.out.find("dir=" + std::filesystem::canonical(HostPath("C:\\WINDOWS")).string()),
              std::string::npos)
        << inWindows.out;
    // Here the command itself is started from a folder inside the machine, and that folder wins
    // over the program's own.
    CommandResult fromInside =
        W95({"run", Root(), "C:\\Program Files\\Tools\\Show.exe"}, HostPath("C:\\WINDOWS\\SYSTEM"));
    EXPECT_NE(fromInside.out.find("dir=" + std::filesystem::canonical(HostPath("C:\\WINDOWS\\SYSTEM")).string()),
              std::string::npos)
        << "the host's current directory inside the machine is kept: " << fromInside.out;
}

// The codes follow the shell's custom: 126 for a file that is there but cannot be run, 127 for one
// that is not found.
TEST_F(W95CommandTest, RunRefusesWhatIsNotAProgramOfTheMachine) {
    WriteHostFile("C:\\README.TXT", "text");
    EXPECT_EQ(W95({"run", Root(), "C:\\README.TXT"}).exitCode, 126);
    EXPECT_EQ(W95({"run", Root(), "C:\\NOWHERE.EXE"}).exitCode, 127);
    EXPECT_EQ(W95({"run", Root(), "C:\\..\\..\\bin\\sh"}).exitCode, 127) << "paths stay inside the machine";
}

TEST_F(W95CommandTest, RunStartsDosProgramsInDos) {
    std::filesystem::create_directories(HostPath("C:\\DOS Tools"));
    std::filesystem::copy_file(BuildDir() + "/suite/_ROMGRAB.EXE", HostPath("C:\\DOS Tools") + "/_ROMGRAB.EXE");
    CommandResult run = W95({"run", Root(), "C:\\DOS Tools\\_ROMGRAB.EXE"});
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out, "");
    // No --cd was given, so the file that the program writes lands in its own folder.
    std::string dump = ReadHostFile("C:\\DOS Tools\\DMMBIOSX");
    // A fatal check, since the lines below index into the dump.
    ASSERT_EQ(dump.size(), 2048u);
    EXPECT_EQ(static_cast<unsigned char>(dump[0]), 0x55);
    // Where char is signed, 0xAA would read as -86 and fail to match without the cast.
    EXPECT_EQ(static_cast<unsigned char>(dump[1]), 0xAA);
}

}  // namespace
