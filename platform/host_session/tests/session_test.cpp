// The session across processes: the built w95 command boots a real machine whose
// programs are the test programs LINEPROG.EXE and ENDSESS.EXE, and ends it.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include <win32/win32.h>
#include "kernel32/machine/machine.h"
#include "platform/host_session/tests/session_fixture.h"
#include "kernel32/process/session_state.h"
#include "host_session/shortcut_file.h"

namespace fs = std::filesystem;

namespace w95::session {
namespace {

// The short folder name has no spaces, so these paths can stand unquoted at the start of a command
// line with arguments behind them. The long form needs quotes there.
const std::string kLineProgram = std::string(SessionMachine::kShortTestDir) + "\\LINEPROG.EXE";
const std::string kWindowProgram = std::string(SessionMachine::kShortTestDir) + "\\ENDSESS.EXE";

class SessionTest : public SessionMachine {
protected:
    // Uses EXPECT because a function that returns a value cannot use ASSERT. A test therefore goes
    // on after a failed boot, and its own waits must catch what follows from that.
    CommandResult Boot() {
        CommandResult boot = W95({"boot", Root()});
        EXPECT_EQ(boot.exitCode, 0) << boot.out << boot.err << Journal();
        return boot;
    }
    void EndAndExpect(const char* command, int exitCode) {
        CommandResult end = W95({command, Root()});
        EXPECT_EQ(end.exitCode, exitCode) << end.out << end.err << Journal();
    }
    // This and Leader open the machine anew on each call, so a polling loop does not reuse an
    // earlier answer.
    std::vector<SessionProcess> Processes() const { return SessionProcesses(*Machine::Open(Root(), nullptr)); }
    std::optional<LeaderRecord> Leader() const { return RunningLeader(*Machine::Open(Root(), nullptr)); }
    bool Contains(const std::vector<std::string>& lines, const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // How many live processes run the program file at a Windows path, whether the
    // session knows them or not.
    int RunningCopiesOf(const std::string& windowsPath) const {
        // The exe links in /proc hold resolved paths, so the program's path is made canonical
        // before the comparison. Only this machine's copy of the file counts, not the same program
        // under another root.
        std::error_code ec;
        fs::path program = fs::canonical(HostPath(windowsPath), ec);
        int copies = 0;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            ProcessIdentity process;
            std::string name = entry.path().filename().string();
            // The digit check comes first because std::stoi throws on a name such as "cpuinfo".
            // IdentifyProcess then drops numbers that no longer name a process it can identify.
            if (name.find_first_not_of("0123456789") != std::string::npos || !IdentifyProcess(std::stoi(name), process))
                continue;
            // A process can end between the listing and this read, or its link may be unreadable.
            // The error code turns both into an empty path instead of an exception.
            std::error_code linkError;
            if (fs::read_symlink(entry.path() / "exe", linkError) == program) ++copies;
        }
        return copies;
    }
    // A program of the machine that needs no DLLs, wherever it lies: notes `mark`.
    void WriteScriptProgram(const std::string& windowsPath, const std::string& mark) {
        // The script appends, so several programs can share MARKS.TXT with one line each. The mark
        // and the file's path stand in single quotes in the script and must not contain one
        // themselves.
        WriteHostFile(windowsPath, "#!/bin/sh\nprintf '%s\\n' '" + mark + "' >> '" + HostPath("C:\\MARKS.TXT") + "'\n");
        // The kernel refuses to execute a script file that has no execute bit.
        chmod(HostPath(windowsPath).c_str(), 0755);
    }
};

TEST_F(SessionTest, BootRunsRunOnceValuesOnceAndRunValuesAtEveryBoot) {
    SetStartValue("RunOnce", "First", kLineProgram + " C:\\ONCE.TXT first");
    SetStartValue("Run", "Every", kLineProgram + " C:\\EVERY.TXT every");
    Boot();
    // RunOnce programs are waited for; each value is gone before it runs.
    EXPECT_EQ(Lines("C:\\ONCE.TXT").size(), 1u);
    EXPECT_FALSE(HasStartValue("RunOnce", "First"));
    // The boot does not wait for Run programs as it does for RunOnce ones, so the file is polled.
    // ASSERT ends the test here, before an empty list could be indexed below.
    ASSERT_TRUE(WaitForLines("C:\\EVERY.TXT", 1)) << Journal();
    // Started in the program's own folder.
    EXPECT_NE(Lines("C:\\EVERY.TXT")[0].find("args=every cwd=C:\\Program Files\\Test "), std::string::npos)
        << Lines("C:\\EVERY.TXT")[0];

    // After the restart the Run program has written a second line, ONCE.TXT still has its single
    // one, and the leader counts two boots: the first and the restart.
    EndAndExpect("restart", 0);
    ASSERT_TRUE(WaitForLines("C:\\EVERY.TXT", 2)) << Journal();
    EXPECT_EQ(Lines("C:\\ONCE.TXT").size(), 1u);
    ASSERT_TRUE(Leader());
    EXPECT_EQ(Leader()->boots, 2u);
    EndAndExpect("shutdown", 0);
    EXPECT_FALSE(SessionRuns());
}

TEST_F(SessionTest, ABootWithADamagedHiveSaysWhichOneAndStartsWhatDoesNotNeedIt) {
    SetStartValue("Run", "Every", kLineProgram + " C:\\EVERY.TXT every");
    std::string hive = ReadHostFile("C:\\WINDOWS\\User.Dat");
    ASSERT_GT(hive.size(), 40u);
    // Flipping one bit changes the byte whatever it held. The size check above makes sure that the
    // byte exists.
    hive[30] = static_cast<char>(hive[30] ^ 0x40);
    WriteHostFile("C:\\WINDOWS\\User.Dat", hive);

    CommandResult boot = W95({"boot", Root()});
    ASSERT_EQ(boot.exitCode, 0) << boot.err;
    // The whole error output is compared, so an additional warning, for instance about the
    // undamaged hive, would fail the test too.
    EXPECT_EQ(boot.err,
              "warning: the registry is damaged: C:\\WINDOWS\\User.Dat cannot be read, so Windows starts without "
              "HKEY_USERS\nwarning: put a backup of the damaged file in its place\n");
    // The Run values lie in the other hive.
    EXPECT_TRUE(WaitForLines("C:\\EVERY.TXT", 1)) << Journal();
    EndAndExpect("shutdown", 0);
}

TEST_F(SessionTest, BootStartsWhatWindowsStartsInWindowsOrder) {
    const std::string startUp = "C:\\WINDOWS\\Start Menu\\Programs\\StartUp";
    SetStartValue("RunOnce", "Once", kLineProgram + " C:\\ONCE.TXT");
    // The long path with its space is quoted here, so this value also tests that the boot splits a
    // quoted command line correctly.
    SetStartValue("Run", "Always", "\"C:\\Program Files\\Test\\LINEPROG.EXE\" C:\\RUN.TXT");
    WriteScriptProgram("C:\\TOOLS\\LOADED.EXE", "load");
    WriteScriptProgram("C:\\TOOLS\\RUNA.EXE", "run a");
    WriteScriptProgram("C:\\TOOLS\\RUNB.EXE", "run b");
    WriteScriptProgram(startUp + "\\STARTER.EXE", "startup program");
    // The extension is left out on purpose: the file is LOADED.EXE, and the boot must find it by
    // the bare name. RUNB in the run line below is written the same way.
    ASSERT_TRUE(WriteProfileStringA("windows", "load", "C:\\TOOLS\\LOADED"));
    // One run line holds two programs, separated by two spaces; the boot must start both and no
    // empty name between them.
    ASSERT_TRUE(WriteProfileStringA("windows", "run", "C:\\TOOLS\\RUNA.EXE  C:\\TOOLS\\RUNB"));
    const std::string shortcut = startUp + "\\Line program.lnk";
    ASSERT_TRUE(WritePrivateProfileStringA(kShortcutSection, "Target", "C:\\Program Files\\Test\\LINEPROG.EXE",
                                           shortcut.c_str()));
    ASSERT_TRUE(
        WritePrivateProfileStringA(kShortcutSection, "Arguments", "C:\\LNK.TXT via shortcut", shortcut.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA(kShortcutSection, "WorkingDirectory", "C:\\WINDOWS", shortcut.c_str()));
    // With section, key and text all null, the call asks for cached profile data to be written
    // out. The boot is another process and can see the shortcut only through the file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, shortcut.c_str());
    // This file lies in the StartUp folder but is no program. The boot's output must not mention
    // it.
    WriteHostFile(startUp + "\\desktop.ini", "[.ShellClassInfo]\n");

    CommandResult boot = Boot();
    const char* order[] = {"RunOnce \"Once\": started",
                           "Run \"Always\": started",
                           "WIN.INI load: started",
                           "WIN.INI run: started C:\\TOOLS\\RUNA.EXE",
                           "WIN.INI run: started C:\\TOOLS\\RUNB.EXE",
                           "StartUp \"Line program.lnk\": started",
                           "StartUp \"STARTER.EXE\": started"};
    // Each step must be found no earlier in the output than the one before it. Looking up every
    // step from the start lets a misplaced step fail as out of order rather than as absent.
    size_t previous = 0;
    for (const char* step : order) {
        size_t at = boot.out.find(step);
        ASSERT_NE(at, std::string::npos) << step << " in:\n" << boot.out << boot.err;
        EXPECT_GE(at, previous) << step << " in:\n" << boot.out;
        previous = at;
    }
    EXPECT_EQ(boot.out.find("desktop.ini"), std::string::npos);
    ASSERT_TRUE(WaitForLines("C:\\MARKS.TXT", 4)) << Journal();
    // The marking programs are not waited for and may write in any order, so their lines are
    // sorted. The order of starting was already checked in the boot's output.
    auto marks = Lines("C:\\MARKS.TXT");
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, (std::vector<std::string>{"load", "run a", "run b", "startup program"}));
    ASSERT_TRUE(WaitForLines("C:\\LNK.TXT", 1));
    // Both the arguments and the working folder come from the shortcut; without the latter, the
    // program's own folder would show here.
    EXPECT_NE(Lines("C:\\LNK.TXT")[0].find("args=via shortcut cwd=C:\\WINDOWS "), std::string::npos);
    // No shutdown follows, so the fixture's TearDown ends this session.
    ASSERT_TRUE(WaitForLines("C:\\RUN.TXT", 1));
}

TEST_F(SessionTest, StatusListsTheSessionsProgramsAndASecondBootFails) {
    CommandResult none = W95({"status", Root()});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.out.find("no session runs"), std::string::npos) << none.out;

    // The argument "stay" keeps the program running after it has written its line, so that status
    // has a process to list.
    SetStartValue("Run", "Stayer", kLineProgram + " C:\\STAY.TXT stay");
    Boot();
    ASSERT_TRUE(WaitForLines("C:\\STAY.TXT", 1)) << Journal();
    CommandResult status = W95({"status", Root()});
    EXPECT_EQ(status.exitCode, 0) << status.err;
    auto processes = Processes();
    // Stops the test unless there is exactly one process, since processes[0] is used from here on.
    ASSERT_EQ(processes.size(), 1u) << status.out;
    EXPECT_NE(status.out.find("session running"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find(std::to_string(processes[0].process.pid) + " "), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("LINEPROG.EXE"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find(kLineProgram + " C:\\STAY.TXT stay"), std::string::npos) << status.out;

    CommandResult second = W95({"boot", Root()});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("already runs"), std::string::npos) << second.err;

    // A program without windows that does not end by itself is ended.
    EndAndExpect("shutdown", 0);
    // The identity was taken while the session ran, so this checks that very process after the
    // session has gone.
    EXPECT_FALSE(IsAlive(processes[0].process));
    EXPECT_EQ(W95({"status", Root()}).exitCode, 1);
}

TEST_F(SessionTest, EndingAsksEveryWindowAndTellsItTheVerdict) {
    // Pairs each command with the lParam its windows must see in both the query and the verdict:
    // ENDSESSION_LOGOFF, 0x80000000, for a logoff and 0 for a shutdown.
    struct Case {
        const char* command;
        const char* lParam;
    };
    for (const Case& test : {Case{"shutdown", "0x00000000"}, Case{"logoff", "0x80000000"}}) {
        SCOPED_TRACE(test.command);
        // Lines left from the first round would satisfy the wait for "Keeper ready" at once,
        // before the second round's window exists.
        std::remove(HostPath("C:\\END.TXT").c_str());
        SetStartValue("Run", "Window", kWindowProgram + " C:\\END.TXT Keeper");
        Boot();
        ASSERT_TRUE(WaitForLines("C:\\END.TXT", 1)) << Journal();
        EndAndExpect(test.command, 0);
        EXPECT_FALSE(SessionRuns());
        auto lines = Lines("C:\\END.TXT");
        // If fewer than three lines were written, the list is padded with empty ones and the
        // comparison fails.
        lines.resize(3);  // then "Keeper exit", unless it was ended first
        EXPECT_EQ(lines, (std::vector<std::string>{"Keeper ready", std::string("Keeper query lParam=") + test.lParam,
                                                   std::string("Keeper end wParam=1 lParam=") + test.lParam}));
    }
}

TEST_F(SessionTest, AWindowThatAnswersNoKeepsTheSessionRunning) {
    SetStartValue("Run", "Refuser", kWindowProgram + " C:\\REFUSE.TXT Refuser refuse");
    SetStartValue("Run", "Agreer", kWindowProgram + " C:\\AGREE.TXT Agreer");
    Boot();
    // Both windows must be ready before the shutdown, or one of them might not exist yet when the
    // session asks.
    ASSERT_TRUE(WaitForLines("C:\\REFUSE.TXT", 1) && WaitForLines("C:\\AGREE.TXT", 1)) << Journal();

    CommandResult shutdown = W95({"shutdown", Root()});
    EXPECT_EQ(shutdown.exitCode, 1);
    EXPECT_NE(shutdown.err.find("cancelled"), std::string::npos) << shutdown.err;
    EXPECT_NE(shutdown.err.find("\"Refuser\""), std::string::npos) << shutdown.err;
    EXPECT_NE(shutdown.err.find("answered no"), std::string::npos) << shutdown.err;
    EXPECT_TRUE(SessionRuns());
    EXPECT_EQ(Processes().size(), 2u);
    // Exactly two lines: the window that refused was asked once and got no verdict afterwards.
    EXPECT_EQ(Lines("C:\\REFUSE.TXT"), (std::vector<std::string>{"Refuser ready", "Refuser query lParam=0x00000000"}));
    // The other window was not asked yet, or it was and hears that the session goes on.
    auto agreed = Lines("C:\\AGREE.TXT");
    // The order in which the windows are asked is left open. With one line the window was never
    // asked; with more, it must have been told wParam=0, that the session is not ending.
    if (agreed.size() > 1) {
        EXPECT_EQ(agreed, (std::vector<std::string>{"Agreer ready", "Agreer query lParam=0x00000000",
                                                    "Agreer end wParam=0 lParam=0x00000000"}));
    }

    // Forced, nobody is asked.
    CommandResult forced = W95({"shutdown", Root(), "--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err << Journal();
    EXPECT_FALSE(SessionRuns());
    auto refused = Lines("C:\\REFUSE.TXT");
    // The one query is that of the cancelled shutdown, so the forced one added none, yet the
    // window was still told that the session ends.
    EXPECT_EQ(std::count(refused.begin(), refused.end(), "Refuser query lParam=0x00000000"), 1);
    EXPECT_TRUE(Contains(refused, "Refuser end wParam=1 lParam=0x00000000"));
}

TEST_F(SessionTest, ExitWindowsExInAProgramEndsTheSession) {
    SetStartValue("Run", "Quitter", kWindowProgram + " C:\\QUIT.TXT Quitter exitwindows=1");
    Boot();
    // The request comes from a program in the session, not from a command that waits for the
    // outcome, so the end has to be polled for.
    ASSERT_TRUE(WaitFor([&] { return !SessionRuns(); })) << Journal();
    auto lines = Lines("C:\\QUIT.TXT");
    EXPECT_TRUE(Contains(lines, "Quitter exitwindows=1 error=0"));
    EXPECT_TRUE(Contains(lines, "Quitter query lParam=0x00000000"));
    EXPECT_TRUE(Contains(lines, "Quitter end wParam=1 lParam=0x00000000"));
}

TEST_F(SessionTest, ARunOnceProgramThatRestartsWindowsGetsItsRestart) {
    // An installer's way: it runs from RunOnce and asks for a restart while the start
    // still waits for it.
    SetStartValue("RunOnce", "Installer", kWindowProgram + " C:\\RESTART.TXT Installer exitwindows=2");
    SetStartValue("Run", "Every", kLineProgram + " C:\\EVERY.TXT");
    Boot();
    // The leader is read once per try, so both fields come from the same record. Waiting for
    // Running as well as for the second boot avoids looking while that boot is still starting
    // programs.
    ASSERT_TRUE(WaitFor([&] {
        auto leader = Leader();
        return leader && leader->boots == 2 && leader->state == LeaderState::Running;
    })) << Journal();
    auto lines = Lines("C:\\RESTART.TXT");
    // The number logged is what ExitWindowsEx answered, not the flag passed: the command line asks
    // with 2, EWX_REBOOT, and 1 means that the request was accepted.
    EXPECT_TRUE(Contains(lines, "Installer exitwindows=1 error=0"));
    EXPECT_TRUE(Contains(lines, "Installer end wParam=1 lParam=0x00000000"));
    // One line per boot: the restart asked for during RunOnce does not keep the first boot from
    // starting its Run values.
    EXPECT_TRUE(WaitForLines("C:\\EVERY.TXT", 2)) << Journal();
    // The value was removed before the program ran, so the second boot does not run the installer
    // again. Otherwise it would ask for a restart at every boot.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Installer ready"), 1);
}

TEST_F(SessionTest, AProgramStartedWithWinExecBelongsToTheSession) {
    // Everything after "winexec" is the child's own command line, which the parent passes to
    // WinExec.
    SetStartValue("Run", "Parent", kLineProgram + " C:\\PARENT.TXT winexec " + kLineProgram + " C:\\CHILD.TXT stay");
    Boot();
    ASSERT_TRUE(WaitForLines("C:\\CHILD.TXT", 1)) << Journal();
    ASSERT_TRUE(WaitForLines("C:\\PARENT.TXT", 2));
    // WinExec reports success with a value above 31.
    EXPECT_EQ(Lines("C:\\PARENT.TXT")[1], "winexec=33");
    std::vector<SessionProcess> children;
    ASSERT_TRUE(WaitFor([&] {
        // Emptied on each try, or a child found twice would be counted as two.
        children.clear();
        for (const auto& process : Processes())
            if (process.commandLine == kLineProgram + " C:\\CHILD.TXT stay") children.push_back(process);
        return children.size() == 1;
    }));
    EndAndExpect("shutdown", 0);
    EXPECT_FALSE(IsAlive(children[0].process));
}

TEST_F(SessionTest, AProgramStartedWhileTheSessionEndsIsEndedToo) {
    // With "atexit" the program starts the child only while it is itself ending, when the session
    // has already begun to close its programs.
    SetStartValue("Run", "Late", kWindowProgram + " C:\\LATE.TXT Late atexit " + kLineProgram + " C:\\CHILD.TXT stay");
    Boot();
    ASSERT_TRUE(WaitForLines("C:\\LATE.TXT", 1)) << Journal();
    EndAndExpect("shutdown", 0);
    // Shows that the child really was started; without this, finding no copies below would prove
    // nothing.
    ASSERT_TRUE(Contains(Lines("C:\\LATE.TXT"), "Late atexit=33")) << Journal();
    // Searches the system's processes instead of the session's list, because a child that the
    // session had missed would not be in that list.
    EXPECT_EQ(RunningCopiesOf(kLineProgram), 0) << Journal();
}

TEST_F(SessionTest, ABootThatCannotWriteTheSessionRecordFails) {
    // A folder where the record goes can be replaced by no file, even by root.
    fs::create_directories(Root() + "/session/leader/in-the-way");
    CommandResult boot = W95({"boot", Root()});
    EXPECT_EQ(boot.exitCode, 1) << boot.out << Journal();
    EXPECT_NE(boot.err.find("cannot write the session record"), std::string::npos) << boot.err;
    // A folder in the record's place must read as no leader.
    EXPECT_FALSE(Leader());
}

TEST_F(SessionTest, CommandsExplainThemselvesAndFailClearly) {
    for (const char* command : {"boot", "status", "shutdown", "restart", "logoff", "install"}) {
        CommandResult help = W95({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // Searching backwards from position 0 can match only at the start, so the help text must
        // begin with the usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: w95 ") + command + " ROOT", 0), 0u) << help.out;
        // Exit code 2 stands for a wrong call: no root, an unknown option, or a root that is no
        // machine. Code 1, below, is for a correct call that cannot be carried out.
        EXPECT_EQ(W95({command}).exitCode, 2) << command;
        EXPECT_EQ(W95({command, Root(), "--bogus"}).exitCode, 2) << command;
        EXPECT_EQ(W95({command, Root() + "/not-a-machine"}).exitCode, 2) << command;
    }
    // This test never boots, so each command that ends a session must say that there is none.
    for (const char* command : {"shutdown", "restart", "logoff"}) {
        CommandResult end = W95({command, Root()});
        EXPECT_EQ(end.exitCode, 1) << command;
        EXPECT_NE(end.err.find("no session runs"), std::string::npos) << end.err;
    }
}

}  // namespace
}  // namespace w95::session
