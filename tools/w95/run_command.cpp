// w95 run: starts a program of the machine. A DOS executable runs in DOSBox with the
// machine's drives; any other program (an ELF executable or a #! script) runs natively
// with W95_MACHINE set and its current directory mapped.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include <win32/kernel.h>
#include "kernel32/machine/machine.h"
#include "kernel32/process/session_state.h"
#include "tools/w95/commands.h"
#include "tools/w95/dos_runner.h"

namespace w95 {
namespace {

void PrintHelp() {
    std::cout << "usage: w95 run ROOT [--cd 'C:\\DIR'] 'C:\\PATH\\PROG.EXE' [ARGS...]\n\n"
                 "Runs a program of the machine in ROOT and exits with the program's exit code.\n"
                 "The current directory is DIR, else the host's current directory when it lies\n"
                 "inside the machine, else the program's folder. DOS (MZ) executables run in DOSBox.\n"
                 "While Windows runs in ROOT, the program belongs to its session, which ends it at its end.\n";
}

// Turns a Windows path into a place on the host; a relative `path` starts from `currentDir`.
// Answers false also for a well-formed path with nothing behind it. The error code is dropped, so
// callers word their own message.
bool ResolveInMachine(const Machine& machine, const std::string& path, const std::string& currentDir,
                      ResolvedPath& resolved) {
    std::string full;
    DWORD error = 0;
    return machine.Normalize(path, currentDir, full, error) && machine.Resolve(full, resolved, error) &&
           resolved.exists;
}

// Hands DOSBox the host folder of each drive of the machine, with CD-ROM drives marked, and waits
// for the result.
int RunDos(const Machine& machine, const ResolvedPath& program, const ResolvedPath& currentDir, const Arguments& args) {
    DosRunRequest request;
    for (const auto& drive : machine.Drives())
        request.drives.push_back({drive.letter, machine.DriveHostDir(drive.letter), drive.type == DRIVE_CDROM});
    // DOS sees 8.3 names only.
    request.program = machine.ShortPathOf(program);
    request.currentDirectory = machine.ShortPathOf(currentDir);
    request.args = args;
    DosRunResult result = RunDosProgram(request);
    // The program's output arrives collected in one string, and is printed before the start is
    // checked, so it precedes an error message.
    std::cout << result.output << std::flush;
    if (!result.started) {
        std::cerr << "w95 run: " << result.error << "\n";
        return 127;
    }
    return result.exitCode;
}

// Runs the program in a child process and answers its exit code. 126 means the file may not be
// executed and 127 that it could not be started, as shells report it.
int RunNative(const Machine& machine, const ResolvedPath& program, const ResolvedPath& currentDir,
              const Arguments& args) {
    if (access(program.hostPath.c_str(), X_OK) != 0) {
        std::cerr << "w95 run: not a program: " << program.windowsPath << "\n";
        return 126;
    }
    // Text still buffered here must come out before the program writes its own.
    std::cout.flush();
    pid_t pid = fork();
    if (pid < 0) {
        std::cerr << "w95 run: cannot start a process: " << std::strerror(errno) << "\n";
        return 127;
    }
    if (pid == 0) {
        // Set after the fork, so the environment of this process stays as it was.
        setenv("W95_MACHINE", machine.Root().c_str(), 1);
        // The machine's system directory is where Windows finds its DLLs for any program.
        ResolvedPath system;
        if (ResolveInMachine(machine, machine.WindowsDir() + "\\SYSTEM", "C:\\", system))
            setenv("LD_LIBRARY_PATH", system.hostPath.c_str(), 1);
        // _exit, not exit: the child must not run the exit handlers it inherited from this
        // process.
        if (chdir(currentDir.hostPath.c_str()) != 0) _exit(127);
        // The pointers borrow the strings of `program` and `args`, which outlive the call. execv
        // wants the list closed by a null pointer and returns only on failure, so the lines after
        // it are the error path.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.hostPath.c_str()));
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.hostPath.c_str(), argv.data());
        std::cerr << "w95 run: cannot start " << program.windowsPath << ": " << std::strerror(errno) << "\n";
        _exit(127);
    }
    // Started on a running Windows, the program is one of its session's: the session's
    // end (a restart the program asks for, too) ends it.
    std::string commandLine = program.windowsPath;
    // Joined with plain spaces for the session. The program itself gets its arguments through
    // argv, where one containing a space stays whole.
    for (const auto& arg : args) commandLine += " " + arg;
    session::JoinRunningSession(machine, pid, program.windowsPath, commandLine);
    int status = 0;
    // A signal can interrupt the wait; leaving then would read `status` as 0 while the program
    // still runs.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by signal 9 gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

int RunRunCommand(const Arguments& args) {
    // Help is looked for in the first two arguments only: in "w95 run ROOT PROG --help" the option
    // goes to the program.
    if (args.empty() || (args.size() >= 1 && IsHelpRequest({args[0]})) ||
        (args.size() >= 2 && IsHelpRequest({args[1]}))) {
        PrintHelp();
        return args.empty() ? 2 : 0;
    }
    std::string error;
    auto machine = Machine::Open(args[0], &error);
    if (!machine) {
        std::cerr << "w95 run: " << error << "\n";
        return 2;
    }
    size_t next = 1;
    std::string currentDir;
    // Taken as an option only directly after ROOT; a --cd behind the program name is the program's
    // own.
    if (next + 1 < args.size() && args[next] == "--cd") {
        currentDir = args[next + 1];
        next += 2;
    }
    if (next >= args.size()) {
        std::cerr << "w95 run: no program given (w95 run --help)\n";
        return 2;
    }
    ResolvedPath program;
    // A relative program path starts at the root of the boot drive, not at --cd.
    if (!ResolveInMachine(*machine, args[next], std::string(1, machine->BootDrive()) + ":\\", program)) {
        std::cerr << "w95 run: no such program in the machine: " << args[next] << "\n";
        return 127;
    }
    if (currentDir.empty()) {
        char host[PATH_MAX];
        auto inside = getcwd(host, sizeof host) ? machine->WindowsPathOf(host) : std::nullopt;
        // C:\GAMES\PLAY.EXE gives C:\GAMES. C:\PLAY.EXE gives "C:", two characters, which gets its
        // backslash back below, since a bare "C:" names the drive and not its root.
        currentDir = inside ? *inside : program.windowsPath.substr(0, program.windowsPath.rfind('\\'));
        if (currentDir.size() == 2) currentDir += '\\';
    }
    ResolvedPath current;
    // A relative --cd starts at the root of the program's drive, the first three characters of its
    // path.
    if (!ResolveInMachine(*machine, currentDir, program.windowsPath.substr(0, 3), current)) {
        std::cerr << "w95 run: no such directory in the machine: " << currentDir << "\n";
        return 2;
    }
    // Everything behind the program name passes on unparsed: from index 2 without --cd (next is
    // 1), from index 4 with it (next is 3).
    Arguments programArgs(args.begin() + static_cast<long>(next) + 1, args.end());
    if (IsDosExecutable(program.hostPath)) return RunDos(*machine, program, current, programArgs);
    return RunNative(*machine, program, current, programArgs);
}

}  // namespace w95
