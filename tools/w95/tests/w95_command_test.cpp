// The host command as a user runs it: a real process, its output and exit code.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/test_machine.h"

namespace {

struct CommandResult {
    int exitCode;
    std::string output;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandResult W95(const std::vector<std::string>& args, const std::string& inDir = "") {
    std::string command = (inDir.empty() ? "" : "cd " + Quote(inDir) + " && ") +
                          Quote(w95::TestMachine::BuildDir() + "/bin/w95");
    for (const auto& arg : args) command += " " + Quote(arg);
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class W95CommandTest : public w95::TestMachine {
protected:
    void InstallScript(const std::string& windowsPath, const std::string& script) {
        WriteHostFile(windowsPath, script);
        chmod(HostPath(windowsPath).c_str(), 0755);
    }
};

TEST_F(W95CommandTest, CreateMakesAMachineAndRefusesAFullFolder) {
    std::string root = Root() + "/second";
    CommandResult created = W95({"create", root, "--sample"});
    ASSERT_EQ(created.exitCode, 0) << created.output;
    for (const char* file : {"machine.ini", "C/CONFIG.SYS", "C/AUTOEXEC.BAT", "C/MSDOS.SYS", "C/WINDOWS/WIN.INI",
                             "C/WINDOWS/SYSTEM.INI", "C/WINDOWS/System.dat", "C/WINDOWS/User.Dat",
                             "C/WINDOWS/Start Menu/Programs/Accessories"})
        EXPECT_TRUE(std::filesystem::exists(root + "/" + file)) << file;
    CommandResult again = W95({"create", root});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_NE(again.output.find("not empty"), std::string::npos) << again.output;
}

TEST_F(W95CommandTest, EveryCommandHasHelpAndUnknownOnesFail) {
    for (const char* command : {"create", "run", "reg"}) {
        CommandResult help = W95({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_NE(help.output.find("usage: w95 " + std::string(command)), std::string::npos) << help.output;
    }
    EXPECT_NE(W95({"frobnicate"}).exitCode, 0);
    EXPECT_NE(W95({"run", Root() + "/not-a-machine", "C:\\X.EXE"}).exitCode, 0);
}

TEST_F(W95CommandTest, RunStartsAProgramInsideTheMachineAndReturnsItsExitCode) {
    InstallScript("C:\\Program Files\\Tools\\Show.exe",
                  "#!/bin/sh\necho \"machine=$W95_MACHINE dir=$(pwd) args=$*\"\nexit 3\n");
    CommandResult run = W95({"run", Root(), "C:\\PROGRA~1\\TOOLS\\SHOW.EXE", "one", "two words"});
    EXPECT_EQ(run.exitCode, 3) << run.output;
    std::string toolsDir = std::filesystem::canonical(HostPath("C:\\Program Files\\Tools")).string();
    EXPECT_EQ(run.output, "machine=" + std::filesystem::canonical(Root()).string() + " dir=" + toolsDir +
                              " args=one two words\n");

    CommandResult inWindows = W95({"run", Root(), "--cd", "C:\\WINDOWS", "C:\\Program Files\\Tools\\Show.exe"});
    EXPECT_NE(inWindows.output.find("dir=" + std::filesystem::canonical(HostPath("C:\\WINDOWS")).string()),
              std::string::npos) << inWindows.output;
    CommandResult fromInside = W95({"run", Root(), "C:\\Program Files\\Tools\\Show.exe"}, HostPath("C:\\WINDOWS\\SYSTEM"));
    EXPECT_NE(fromInside.output.find("dir=" + std::filesystem::canonical(HostPath("C:\\WINDOWS\\SYSTEM")).string()),
              std::string::npos) << "the host's current directory inside the machine is kept: " << fromInside.output;
}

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
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
    std::string dump = ReadHostFile("C:\\DOS Tools\\DMMBIOSX");
    ASSERT_EQ(dump.size(), 2048u);
    EXPECT_EQ(static_cast<unsigned char>(dump[0]), 0x55);
    EXPECT_EQ(static_cast<unsigned char>(dump[1]), 0xAA);
}

}  // namespace
