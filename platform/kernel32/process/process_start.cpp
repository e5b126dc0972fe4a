// Starting programs of the machine: CreateProcessA, WinExec and the process objects
// that their handles name. A program started while a session runs is registered with
// it, so that the end of the session ends it too. No window calls here: KERNEL32 does
// not depend on USER32.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <win32/kernel.h>
#include <win32/session.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/handles/handles.h"
#include "kernel32/machine/paths.h"
#include "kernel32/process/command_line.h"
#include "kernel32/process/program_search.h"
#include "kernel32/process/session_state.h"

extern char** environ;

namespace w95::session {
namespace {

// Signalled when the process has ended; its exit code is known from then on.
class ProcessObject : public Waitable {
public:
    explicit ProcessObject(pid_t pid) : m_pid(pid) {}
    bool IsSignaled(DWORD) const override { return m_ended; }
    DWORD ExitCode() const {
        std::lock_guard<std::mutex> lock(WaitMutex());
        return m_ended ? m_exitCode : STILL_ACTIVE;
    }

    // Waits for the child on a thread of its own, so that it never stays a zombie
    // whether or not anybody waits for it.
    static void Reap(const std::shared_ptr<ProcessObject>& process) {
        std::thread([process] {
            int status = 0;
            while (waitpid(process->m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            {
                std::lock_guard<std::mutex> lock(WaitMutex());
                process->m_exitCode = WIFEXITED(status)     ? static_cast<DWORD>(WEXITSTATUS(status))
                                      : WIFSIGNALED(status) ? 128u + static_cast<DWORD>(WTERMSIG(status))
                                                            : 0u;
                process->m_ended = true;
            }
            NotifyWaiters();
        }).detach();
    }

private:
    pid_t m_pid;
    bool m_ended = false;
    DWORD m_exitCode = STILL_ACTIVE;
};

struct ProgramLaunch {
    ResolvedPath program;
    std::vector<std::string> argv;  // argv[0] is the program's host path
    std::string hostDirectory;
    std::string commandLine;  // as the caller gave it, for the session's records
};

bool ResolveDirectory(const char* windowsPath, std::string& hostDirectory) {
    ResolvedPath directory;
    struct stat st;
    if (!ResolveExistingPath(windowsPath, directory) || stat(directory.hostPath.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    hostDirectory = directory.hostPath;
    return true;
}

bool PrepareLaunch(const Machine& machine, LPCSTR applicationName, LPCSTR commandLine, LPCSTR currentDirectory,
                   ProgramLaunch& launch) {
    DWORD error = 0;
    std::string arguments;
    if (applicationName) {
        if (!FindApplicationFile(machine, applicationName, launch.program, error)) {
            SetLastError(error);
            return false;
        }
        // The command line still begins with the program as the caller spells it.
        auto readings = ProgramReadings(commandLine ? commandLine : "");
        if (!readings.empty()) arguments = readings.front().arguments;
    } else {
        FoundProgram found;
        if (!FindProgramOfCommandLine(machine, commandLine, found, error)) {
            SetLastError(error);
            return false;
        }
        launch.program = found.file;
        arguments = found.arguments;
    }
    if (!ResolveDirectory(currentDirectory ? currentDirectory : CurrentDirectory().c_str(), launch.hostDirectory))
        return false;
    launch.argv.push_back(launch.program.hostPath);
    for (auto& argument : SplitArguments(arguments)) launch.argv.push_back(std::move(argument));
    launch.commandLine = commandLine ? commandLine : applicationName;
    return true;
}

// The environment of the new process: this one's, with the machine named by an
// absolute path, since the child starts in another folder.
std::vector<std::string> ChildEnvironment(const Machine& machine) {
    char absolute[PATH_MAX];
    std::string root = realpath(machine.Root().c_str(), absolute) ? absolute : machine.Root();
    std::vector<std::string> environment{"W95_MACHINE=" + root};
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "W95_MACHINE=", 12) != 0) environment.push_back(*entry);
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Forks and executes; the child tells a failed exec through a pipe that closes on
// success. Only async-signal-safe calls happen in the child.
bool Spawn(ProgramLaunch& launch, std::vector<std::string>& environment, pid_t& pid) {
    std::vector<char*> argv = Pointers(launch.argv);
    std::vector<char*> envp = Pointers(environment);
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        SetLastError(ERROR_TOO_MANY_OPEN_FILES);
        return false;
    }
    pid = fork();
    if (pid == 0) {
        close(report[0]);
        if (chdir(launch.hostDirectory.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        int failure = errno;
        ssize_t ignored = write(report[1], &failure, sizeof failure);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    int failure = 0;
    ssize_t got;
    while ((got = read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got <= 0) return true;
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    SetLastError(ErrorFromErrno(failure, {{ENOEXEC, ERROR_BAD_FORMAT}}));
    return false;
}

}  // namespace
}  // namespace w95::session

using namespace w95;
using namespace w95::session;

extern "C" BOOL WINAPI CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                                      LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID lpEnvironment,
                                      LPCSTR lpCurrentDirectory, LPSTARTUPINFOA,
                                      LPPROCESS_INFORMATION lpProcessInformation) {
    // Programs here inherit the caller's environment; a block of their own is not supported.
    if ((!lpApplicationName && !lpCommandLine) || lpEnvironment) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto machine = Machine::Current();
    if (!machine) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    ProgramLaunch launch;
    if (!PrepareLaunch(*machine, lpApplicationName, lpCommandLine, lpCurrentDirectory, launch)) return FALSE;
    std::vector<std::string> environment = ChildEnvironment(*machine);
    pid_t pid = 0;
    if (!Spawn(launch, environment, pid)) return FALSE;
    JoinRunningSession(*machine, pid, launch.program.windowsPath, launch.commandLine);
    auto process = std::make_shared<ProcessObject>(pid);
    ProcessObject::Reap(process);
    if (lpProcessInformation) {
        lpProcessInformation->hProcess = AddHandle(process);
        // The primary thread ends with the process; its handle names the same object.
        lpProcessInformation->hThread = AddHandle(process);
        lpProcessInformation->dwProcessId = static_cast<DWORD>(pid);
        lpProcessInformation->dwThreadId = static_cast<DWORD>(pid);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" UINT WINAPI WinExec(LPCSTR lpCmdLine, UINT) {
    // Values above 31 mean success; below, the error, as Windows answers.
    constexpr UINT kStarted = 33;
    if (!lpCmdLine) return ERROR_FILE_NOT_FOUND;
    std::string commandLine = lpCmdLine;
    PROCESS_INFORMATION information{};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &information)) {
        DWORD error = GetLastError();
        return error < 32 ? static_cast<UINT>(error) : 0;
    }
    CloseHandle(information.hThread);
    CloseHandle(information.hProcess);
    return kStarted;
}

extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hProcess == GetCurrentProcess()) {
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto process = HandleObject<ProcessObject>(hProcess);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *lpExitCode = process->ExitCode();
    return TRUE;
}
