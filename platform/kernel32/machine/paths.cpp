/*
 * Takes the APIs' path arguments from Windows form to host form: a path is normalised against the
 * current directory, resolved in the current machine, and a failure becomes the last error. The
 * current directory is a Windows path behind a mutex, stored with the root of the machine it
 * belongs to. When another machine becomes current, the stored root no longer matches and the
 * directory is worked out afresh.
 */
#include "kernel32/machine/paths.h"

#include <unistd.h>

#include <climits>
#include <mutex>

#include <win32/kernel.h>

namespace w95 {
namespace {

std::mutex g_currentDirMutex;
std::string g_currentDir;  // empty until first asked: then taken from the host directory
std::string g_currentDirRoot;

}  // namespace

std::string CurrentDirectory() {
    auto machine = Machine::Current();
    std::lock_guard<std::mutex> lock(g_currentDirMutex);
    std::string root = machine ? machine->Root() : "";
    if (g_currentDir.empty() || g_currentDirRoot != root) {
        // A program started inside the machine's tree starts in that folder; elsewhere
        // in the root of the boot drive.
        g_currentDirRoot = root;
        g_currentDir = "C:\\";
        if (machine) {
            g_currentDir = std::string(1, machine->BootDrive()) + ":\\";
            char host[PATH_MAX];
            // When getcwd() fails or the host folder lies outside the machine, the boot drive's
            // root set above stays.
            if (getcwd(host, sizeof host))
                if (auto windows = machine->WindowsPathOf(host)) g_currentDir = *windows;
        }
    }
    return g_currentDir;
}

void SetCurrentDirectoryPath(const std::string& windowsPath) {
    auto machine = Machine::Current();
    std::lock_guard<std::mutex> lock(g_currentDirMutex);
    g_currentDir = windowsPath;
    g_currentDirRoot = machine ? machine->Root() : "";
}

bool ResolveApiPath(LPCSTR windowsPath, ResolvedPath& out, bool allowWildcards) {
    if (!windowsPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    auto machine = Machine::Current();
    if (!machine) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string full;
    DWORD error = 0;
    // The || stops at the first failure, so `error` comes from the step that failed and Resolve()
    // sees only a normalised path.
    if (!machine->Normalize(windowsPath, CurrentDirectory(), full, error, allowWildcards) ||
        !machine->Resolve(full, out, error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool ResolveExistingPath(LPCSTR windowsPath, ResolvedPath& out) {
    if (!ResolveApiPath(windowsPath, out)) return false;
    // A missing last component is a success for ResolveApiPath(), so its absence is turned into an
    // error here.
    if (!out.exists) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    return true;
}

std::string WindowsPathOfHost(const std::string& hostPath) {
    auto machine = Machine::Current();
    if (!machine) return {};
    return machine->WindowsPathOf(hostPath).value_or("");
}

}  // namespace w95
