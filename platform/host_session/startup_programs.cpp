/*
 * Starts the programs of each startup source in the fixed order and tells the log how each start
 * went. All of them go through Start, which finds the program, chooses its folder and creates the
 * process; on success its caller owns the two handles and must close them. Only RunOnce entries
 * are then waited for, in short steps that also poll for a request to end the session.
 */
#include "host_session/startup_programs.h"

#include <chrono>

#include <win32/kernel.h>
#include <win32/session.h>
#include "host_session/error_text.h"
#include "kernel32/process/program_search.h"
#include "host_session/startup_entries.h"

namespace w95::session {
namespace {

constexpr auto kRunOnceWait = std::chrono::seconds(60);
constexpr DWORD kRunOnceWaitStepMs = 50;

// A program in the root needs its backslash back: "C:\X.EXE" is cut to "C:", which would mean the
// current directory of the drive, so "C:\" is returned.
std::string FolderOf(const std::string& windowsPath) {
    size_t slash = windowsPath.rfind('\\');
    std::string folder = slash == std::string::npos ? windowsPath : windowsPath.substr(0, slash);
    return folder.size() == 2 ? folder + "\\" : folder;
}

// Starts the entry's program in its folder (or the entry's working directory).
bool Start(const Machine& machine, const StartupEntry& entry, LeaderLog& log, PROCESS_INFORMATION& started) {
    std::string source = DescribeSource(entry);
    FoundProgram found;
    DWORD error = 0;
    // This search supplies the folder and the logged path; CreateProcessA below gets no
    // application name and finds the program from the command line again.
    if (!FindProgramOfCommandLine(machine, entry.commandLine, found, error)) {
        log.Warning(source + ": cannot start \"" + entry.commandLine + "\": " + ErrorText(error));
        return false;
    }
    std::string folder = entry.workingDirectory.empty() ? FolderOf(found.file.windowsPath) : entry.workingDirectory;
    // CreateProcessA may write into its command line, so it gets a copy of its own.
    std::string commandLine = entry.commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &started)) {
        log.Warning(source + ": cannot start \"" + entry.commandLine + "\": " + ErrorText(GetLastError()));
        return false;
    }
    log.Info(source + ": started " + found.file.windowsPath + " (pid " + std::to_string(started.dwProcessId) + ")");
    return true;
}

// False means that the program may still be running, not that it failed. A request to end is
// noticed within about one step of 50 ms.
bool WaitForProgram(HANDLE process, const std::function<bool()>& endRequested) {
    auto deadline = std::chrono::steady_clock::now() + kRunOnceWait;
    while (WaitForSingleObject(process, kRunOnceWaitStepMs) != WAIT_OBJECT_0)
        if (endRequested() || std::chrono::steady_clock::now() >= deadline) return false;
    return true;
}

void RunOnceAndWait(const Machine& machine, const StartupEntry& entry, LeaderLog& log,
                    const std::function<bool()>& endRequested) {
    PROCESS_INFORMATION started{};
    if (!Start(machine, entry, log, started)) return;
    if (WaitForProgram(started.hProcess, endRequested)) {
        DWORD exitCode = 0;
        GetExitCodeProcess(started.hProcess, &exitCode);
        log.Info(DescribeSource(entry) + ": ended with " + std::to_string(exitCode));
    } else {
        log.Info(DescribeSource(entry) + ": the start goes on while it runs");
    }
    // Closing the handles does not end the program, so this is right after a wait that was given
    // up too.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
}

}  // namespace

void RunStartupPrograms(const Machine& machine, LeaderLog& log, const std::function<bool()>& endRequested) {
    for (StartupSource source : kStartupOrder) {
        // The list is complete before the loop begins, so deleting RunOnce values inside it cannot
        // make the enumeration skip one.
        for (const StartupEntry& entry : StartupEntriesOf(machine, source)) {
            if (source == StartupSource::RunOnce) {
                // Deleting comes first even for an empty command line or a program that then fails
                // to start, so such a value is not met again at the next start.
                DeleteRunOnceValue(entry.name);
                if (!entry.commandLine.empty()) RunOnceAndWait(machine, entry, log, endRequested);
                continue;
            }
            PROCESS_INFORMATION started{};
            if (entry.commandLine.empty() || !Start(machine, entry, log, started)) continue;
            CloseHandle(started.hThread);
            CloseHandle(started.hProcess);
        }
    }
}

}  // namespace w95::session
