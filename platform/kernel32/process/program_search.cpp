/*
 * Finds the program file that a command line or an application name stands for and checks that the
 * host can start it. FindProgramOfCommandLine tries the readings from ProgramReadings in turn;
 * FindProgramFile completes each name and walks the search folders. ResolveFile maps a Windows
 * path to a host file, and CheckProgramFile then looks at the file itself. The error codes steer
 * the search: they decide whether the next reading is tried or the search stops.
 */
#include "kernel32/process/program_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <win32/kernel.h>
#include "kernel32/machine/paths.h"
#include "kernel32/process/autoexec_path.h"
#include "kernel32/process/command_line.h"

namespace w95::session {
namespace {

bool HasFolder(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

// Only a dot in the last component counts: "C:\My.Dir\App" has no extension and will get ".EXE",
// while "APP." counts as having one.
bool HasExtension(const std::string& name) {
    size_t lastComponent = name.find_last_of("\\/:");
    return name.find('.', lastComponent == std::string::npos ? 0 : lastComponent + 1) != std::string::npos;
}

// A program the machine can start: a native executable or a script with "#!". DOS and
// Windows (MZ) executables cannot run here.
bool CheckProgramFile(const ResolvedPath& file, DWORD& error) {
    struct stat st;
    if (stat(file.hostPath.c_str(), &st) != 0) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    char magic[4] = {};
    int fd = open(file.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = fd >= 0 ? read(fd, magic, sizeof magic) : -1;
    if (fd >= 0) close(fd);
    // All four bytes must have been read for an ELF file, while two are enough for "#!". A file
    // that cannot be opened leaves got at -1 and so ends as ERROR_BAD_FORMAT.
    bool native = got == 4 && magic[0] == 0x7f && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
    bool script = got >= 2 && magic[0] == '#' && magic[1] == '!';
    if (!native && !script) {
        error = ERROR_BAD_FORMAT;
        return false;
    }
    if (access(file.hostPath.c_str(), X_OK) != 0) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    return true;
}

bool ResolveFile(const Machine& machine, const std::string& path, const std::string& currentDir, ResolvedPath& file,
                 DWORD& error) {
    std::string full;
    if (!machine.Normalize(path, currentDir, full, error) || !machine.Resolve(full, file, error)) return false;
    // Resolving can succeed for a path that names nothing yet, so existence is a check of its own.
    if (!file.exists) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    return true;
}

// The folder of the program this process runs, when it lies inside the machine.
std::string CallerFolder(const Machine& machine) {
    char host[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", host, sizeof host - 1);
    if (length <= 0) return "";
    // readlink writes no terminator; the size passed above keeps one byte free for it.
    host[length] = '\0';
    std::string windows = machine.WindowsPathOf(host).value_or("");
    size_t slash = windows.rfind('\\');
    return slash == std::string::npos ? "" : windows.substr(0, slash);
}

// The order is the search order, since the first folder that holds the name wins. It is built anew
// for each search, so a changed current directory counts at once.
std::vector<std::string> SearchFolders(const Machine& machine) {
    std::vector<std::string> folders;
    if (std::string caller = CallerFolder(machine); !caller.empty()) folders.push_back(caller);
    folders.push_back(CurrentDirectory());
    folders.push_back(machine.WindowsDir() + "\\SYSTEM");
    folders.push_back(machine.WindowsDir());
    for (const auto& folder : AutoexecPath(machine)) folders.push_back(folder);
    return folders;
}

bool FindProgramFile(const Machine& machine, std::string name, ResolvedPath& file, DWORD& error) {
    if (!HasExtension(name)) name += ".EXE";
    if (HasFolder(name))
        return ResolveFile(machine, name, CurrentDirectory(), file, error) && CheckProgramFile(file, error);
    error = ERROR_FILE_NOT_FOUND;
    for (const auto& folder : SearchFolders(machine)) {
        DWORD folderError = 0;
        // The first folder with a file of that name settles the search, even when the file cannot
        // be started; later folders are not tried then. Errors from folders without it are
        // dropped, leaving ERROR_FILE_NOT_FOUND from above.
        if (ResolveFile(machine, name, folder, file, folderError)) return CheckProgramFile(file, error);
    }
    return false;
}

}  // namespace

bool FindProgramOfCommandLine(const Machine& machine, const std::string& commandLine, FoundProgram& found,
                              DWORD& error) {
    auto readings = ProgramReadings(commandLine);
    if (readings.empty()) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    // A reading that names no file at all gives way to the next; the first reading's
    // failure is the one reported.
    DWORD firstError = 0;
    // For "C:\Program Files\App.exe x" the first reading looks for C:\Program.EXE. If that is
    // missing, the second finds C:\Program Files\App.exe and leaves "x" as the arguments.
    for (const auto& reading : readings) {
        DWORD readingError = 0;
        if (FindProgramFile(machine, reading.program, found.file, readingError)) {
            found.arguments = reading.arguments;
            return true;
        }
        if (!firstError) firstError = readingError;
        // A file that exists but cannot be started ends the search, so that a longer reading does
        // not silently start another program.
        if (readingError != ERROR_FILE_NOT_FOUND && readingError != ERROR_PATH_NOT_FOUND) {
            error = readingError;
            return false;
        }
    }
    error = firstError;
    return false;
}

bool FindApplicationFile(const Machine& machine, const std::string& name, ResolvedPath& file, DWORD& error) {
    return ResolveFile(machine, name, CurrentDirectory(), file, error) && CheckProgramFile(file, error);
}

}  // namespace w95::session
