// WinExec, CreateProcessA and GetExitCodeProcess, called as a program calls them: the
// test process runs inside the machine and starts programs of it.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include <win32/win32.h>
#include "platform/host_session/tests/session_fixture.h"

namespace w95::session {
namespace {

constexpr UINT kWinExecSucceeded = 32;  // WinExec answers above 31 on success

// Adds two ways to see what a started program did: scripts leave a mark in a host file, and
// LINEPROG writes a line with its arguments and directory to the log named by its first argument.
// Both are polled, as WinExec returns before the program has done its work.
class ProcessStartTest : public SessionMachine {
protected:
    // A program that the machine can run without DLLs: a script that notes where it
    // ran in a host file.
    void WriteScriptProgram(const std::string& windowsPath, const std::string& mark) {
        // The single quotes and the %s format keep the backslashes of a Windows path literal in
        // the mark. A mark must not itself hold a single quote.
        WriteHostFile(windowsPath, "#!/bin/sh\nprintf '%s\\n' '" + mark + "' >> '" + MarksPath() + "'\n");
        // The host runs a script only when its file is marked executable.
        chmod(HostPath(windowsPath).c_str(), 0755);
    }
    std::string MarksPath() const { return Root() + "/marks.txt"; }
    std::string Marks() const {
        std::string marks;
        // Gives up after ten seconds and leaves the mark empty, so a program that never ran shows
        // up as a failed comparison, not as a hang.
        WaitFor(
            [&] {
                std::ifstream in(MarksPath());
                std::getline(in, marks);
                return !marks.empty();
            },
            10000);
        return marks;
    }
    std::string LogLine(const std::string& windowsPath) const {
        // The outcome of the wait is not needed: without a line the result is empty, and the
        // caller's search in it fails.
        WaitForLines(windowsPath, 1, 10000);
        auto lines = Lines(windowsPath);
        return lines.empty() ? "" : lines.front();
    }
};

// WinExec returns its error as a number below 32: 2 for a missing file, 3 for a missing folder, 11
// for a file that is no Windows program. A file that starts with "MZ" is not enough to count as
// one.
TEST_F(ProcessStartTest, WinExecAnswersWithTheWindowsErrorWhenNothingStarts) {
    WriteHostFile("C:\\DOSPROG.EXE", "MZ\x90\x00 a DOS program");
    const std::pair<const char*, UINT> cases[] = {
        {"MISSING", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
        {"C:\\NOWHERE\\PROG.EXE arguments", ERROR_PATH_NOT_FOUND},
        {"C:\\DOSPROG.EXE", ERROR_BAD_FORMAT},
        {"C:\\WINDOWS\\WIN.INI", ERROR_BAD_FORMAT},
    };
    for (const auto& [commandLine, expected] : cases)
        EXPECT_EQ(WinExec(commandLine, SW_SHOWNORMAL), expected) << commandLine;
}

TEST_F(ProcessStartTest, WinExecStartsTheProgramWithItsArgumentsInTheCallersDirectory) {
    // The directory belongs to the whole test process, and the started program is expected to
    // inherit it.
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\WINDOWS"));
    ASSERT_GE(WinExec("\"C:\\Program Files\\Test\\LINEPROG.EXE\" C:\\LOG.TXT \"two words\" plain", SW_SHOWNORMAL),
              kWinExecSucceeded);
    // The log path is the program's own first argument and is missing from the logged ones; "two
    // words" must arrive with its quotes.
    std::string line = LogLine("C:\\LOG.TXT");
    EXPECT_NE(line.find("args=\"two words\" plain cwd=C:\\WINDOWS program="), std::string::npos) << line;
    EXPECT_NE(line.find("LINEPROG.EXE"), std::string::npos) << line;
}

// The unquoted path holds a blank, so "C:\Program" has to be passed over before the longer reading
// is found. Each command line has a log of its own, which keeps the three results apart.
TEST_F(ProcessStartTest, ProgramPathsMayBeShortUnquotedOrWithoutExtension) {
    for (const char* commandLine :
         {"C:\\PROGRA~1\\TEST\\LINEPROG.EXE C:\\SHORT.TXT", "C:\\Program Files\\Test\\LINEPROG.EXE C:\\UNQUOTED.TXT",
          "C:\\Program Files\\Test\\lineprog C:\\NOEXT.TXT"})
        EXPECT_GE(WinExec(commandLine, SW_SHOWNORMAL), kWinExecSucceeded) << commandLine;
    // Empty logged arguments show that no piece of the unquoted path was taken for an argument.
    for (const char* log : {"C:\\SHORT.TXT", "C:\\UNQUOTED.TXT", "C:\\NOEXT.TXT"})
        EXPECT_NE(LogLine(log).find("args= cwd="), std::string::npos) << log;
}

// Each case puts its program in one place only, so a start proves that this place is searched: the
// current directory, a folder below it, the system directory, the Windows directory and the PATH
// of AUTOEXEC.BAT.
TEST_F(ProcessStartTest, AProgramNamedWithoutFolderIsSearchedWhereWindowsSearches) {
    WriteHostFile("C:\\AUTOEXEC.BAT", "@ECHO OFF\nPATH C:\\TOOLS;C:\\DOS\n");
    ASSERT_TRUE(CreateDirectoryA("C:\\WORK", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\WORK"));
    struct Case {
        const char* file;
        const char* commandLine;
    };
    const Case cases[] = {
        {"C:\\WORK\\HERE.EXE", "here"},
        {"C:\\WORK\\SUB\\DEEPER.EXE", "SUB\\DEEPER.EXE"},
        {"C:\\WINDOWS\\SYSTEM\\INSYS.EXE", "INSYS.EXE"},
        {"C:\\WINDOWS\\INWIN.EXE", "inwin"},
        {"C:\\TOOLS\\ONPATH.EXE", "onpath"},
    };
    for (const auto& test : cases) {
        WriteScriptProgram(test.file, test.file);
        // Scripts append and Marks reads the first line, so the mark of the previous case would
        // otherwise be taken for this one.
        std::remove(MarksPath().c_str());
        EXPECT_GE(WinExec(test.commandLine, SW_SHOWNORMAL), kWinExecSucceeded) << test.commandLine;
        EXPECT_EQ(Marks(), test.file) << test.commandLine;
    }
    // The current directory comes before the Windows directory.
    WriteScriptProgram("C:\\WINDOWS\\TWICE.EXE", "windows");
    // Both copies could be started by the same name; the mark tells which one was.
    WriteScriptProgram("C:\\WORK\\TWICE.EXE", "current");
    std::remove(MarksPath().c_str());
    EXPECT_GE(WinExec("TWICE", SW_SHOWNORMAL), kWinExecSucceeded);
    EXPECT_EQ(Marks(), "current");
}

TEST_F(ProcessStartTest, CreateProcessGivesHandlesToWaitForAndTheExitCode) {
    PROCESS_INFORMATION information{};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    // "exit 7" makes LINEPROG end with a code that neither success nor a common failure would give
    // by chance.
    char commandLine[] = "C:\\PROGRA~1\\TEST\\LINEPROG.EXE C:\\LOG.TXT exit 7";
    ASSERT_TRUE(
        CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &information));
    EXPECT_NE(information.dwProcessId, 0u);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
    DWORD exitCode = 0;
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    // No time is allowed here: once the process has ended, its first thread must already be
    // signalled as well.
    EXPECT_EQ(WaitForSingleObject(information.hThread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(information.hThread));
    EXPECT_TRUE(CloseHandle(information.hProcess));
    // A closed handle must be refused with an error, not go on answering with the remembered exit
    // code.
    EXPECT_FALSE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ProcessStartTest, ARunningProcessIsStillActiveUntilItEnds) {
    PROCESS_INFORMATION information{};
    STARTUPINFOA startup{};
    char commandLine[] = "C:\\PROGRA~1\\TEST\\LINEPROG.EXE C:\\LOG.TXT stay";
    ASSERT_TRUE(
        CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &information));
    // The first log line shows that the program is really up, so the checks below do not pass
    // merely because it is still starting.
    ASSERT_TRUE(WaitForLines("C:\\LOG.TXT", 1));
    DWORD exitCode = 0;
    // A short wait that runs out shows the handle unsignalled while the program stays.
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 50), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    // The process id is used directly as a host pid, so the signal ends the program from outside,
    // without its help.
    kill(static_cast<pid_t>(information.dwProcessId), SIGKILL);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(information.hProcess, &exitCode));
    // Only the end of the active state is required; the exit code of a killed program is left
    // open.
    EXPECT_NE(exitCode, static_cast<DWORD>(STILL_ACTIVE));
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
}

TEST_F(ProcessStartTest, CreateProcessTakesTheApplicationNameAsGivenAndADirectory) {
    PROCESS_INFORMATION information{};
    STARTUPINFOA startup{};
    // With an application name given, the first word here only fills the program's own name; the
    // log path and "hello" are its arguments.
    char commandLine[] = "LINEPROG C:\\LOG.TXT hello";
    ASSERT_TRUE(CreateProcessA("C:\\Program Files\\Test\\LINEPROG.EXE", commandLine, nullptr, nullptr, FALSE, 0,
                               nullptr, "C:\\WINDOWS\\SYSTEM", &startup, &information));
    // The blank after SYSTEM makes the match exact, so a deeper folder would not pass.
    EXPECT_NE(LogLine("C:\\LOG.TXT").find("args=hello cwd=C:\\WINDOWS\\SYSTEM "), std::string::npos);
    EXPECT_EQ(WaitForSingleObject(information.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);

    struct Case {
        const char* application;
        const char* directory;
        DWORD error;
    };
    // Each case spoils one thing: a name without its extension, a folder that does not exist, and
    // a file given as the folder.
    const Case failures[] = {
        {"C:\\Program Files\\Test\\LINEPROG", nullptr, ERROR_FILE_NOT_FOUND},  // no extension is added
        {"C:\\Program Files\\Test\\LINEPROG.EXE", "C:\\NOWHERE", ERROR_DIRECTORY},
        {"C:\\Program Files\\Test\\LINEPROG.EXE", "C:\\WINDOWS\\WIN.INI", ERROR_DIRECTORY},
    };
    for (const auto& test : failures) {
        // Cleared each time, so that the error of the previous case cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(CreateProcessA(test.application, commandLine, nullptr, nullptr, FALSE, 0, nullptr, test.directory,
                                    &startup, &information))
            << test.application;
        EXPECT_EQ(GetLastError(), test.error) << test.application << " in " << (test.directory ? test.directory : "-");
    }
}

// The unknown flag is answered with the parameter error although no session runs, so the flags
// have to be checked before the session is looked for.
TEST_F(ProcessStartTest, ExitWindowsExFailsWhenNoSessionRuns) {
    SetLastError(0);
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_LOGON_SESSION));
    EXPECT_FALSE(ExitWindowsEx(0x100, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace w95::session
