// The emulated machine a process runs in: its root folder, drives and the mapping of
// Windows paths onto host paths. Internal to the personality.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include <win32/types.h>

namespace w95 {

struct MachineDrive {
    char letter;  // upper case
    UINT type;    // DRIVE_FIXED, DRIVE_CDROM, ...
};

// A Windows path resolved inside the machine.
struct ResolvedPath {
    std::string windowsPath;  // full, normalised: "C:\WINDOWS\WIN.INI" (case as given)
    std::string hostPath;     // existing components in their on-disk case
    bool exists = false;
    bool isDirectory = false;  // when it exists
    struct stat status = {};   // when it exists: the entry's (the link target's for a link)
};

class Machine {
public:
    // The machine named by W95_MACHINE; null when it is unset or not a machine. Re-read
    // when the variable changes, so that one host process may visit several machines.
    static std::shared_ptr<Machine> Current();
    static std::shared_ptr<Machine> Open(const std::string& root, std::string* error);

    const std::string& Root() const { return m_root; }
    const std::string& WindowsDir() const { return m_windowsDir; }  // "C:\WINDOWS"
    char BootDrive() const { return m_bootDrive; }
    const std::vector<MachineDrive>& Drives() const { return m_drives; }
    UINT DriveType(char letter) const;
    std::string DriveHostDir(char letter) const;  // ROOT/X, no trailing slash

    // Normalises a full or relative Windows path against `currentDir` ("C:\WORK"):
    // slashes become backslashes, "." and ".." are folded (".." stops at the drive's
    // root), the drive letter is upper-cased. Fails with a Windows error code.
    // Wildcards are accepted in names when `allowWildcards` (search patterns).
    bool Normalize(const std::string& path, const std::string& currentDir, std::string& full, DWORD& error,
                   bool allowWildcards = false) const;

    // Maps a normalised Windows path to the host. Components match without regard to
    // case or by their 8.3 alias; the last may be missing (exists = false), any other
    // missing one fails with ERROR_PATH_NOT_FOUND. A symbolic link that leads outside
    // the root is treated as missing.
    bool Resolve(const std::string& fullWindowsPath, ResolvedPath& out, DWORD& error) const;

    // The 8.3 form of a resolved, existing path ("C:\PROGRA~1\ACCESS~1").
    std::string ShortPathOf(const ResolvedPath& path) const;

    // The Windows path of a host path inside the machine.
    std::optional<std::string> WindowsPathOf(const std::string& hostPath) const;

    // Folder of small machine-wide state: locks, journals (ROOT/session).
    std::string SessionDir() const;

    // The on-disk name in a host folder that a Windows name component stands for, or "",
    // with the entry's lstat.
    std::string FindInFolder(const std::string& hostDir, const std::string& name, struct stat& st) const;
    std::string FindInFolder(const std::string& hostDir, const std::string& name) const;

private:
    std::string m_root;
    std::string m_realRoot;
    std::string m_windowsDir;
    char m_bootDrive = 'C';
    std::vector<MachineDrive> m_drives;
};

// The 8.3 form of one name within its folder: valid short names are upper-cased, long
// ones get an alias "PROGRA~1" numbered by the folder's sorted listing, so that it is
// stable for a given listing.
std::vector<std::pair<std::string, std::string>> ShortNamesOfFolder(const std::string& hostDir);
std::string ShortNameInFolder(const std::string& hostDir, const std::string& name);
bool IsValidShortName(const std::string& name);

// A machine-wide exclusive lock, held by one thread of one process at a time and
// re-entrant within a thread. Named locks live in the session folder.
bool AcquireMachineLock(const Machine& machine, const std::string& name);
void ReleaseMachineLock(const Machine& machine, const std::string& name);

// The same lock held for a scope.
class MachineLock {
public:
    MachineLock(const Machine& machine, const std::string& name);
    ~MachineLock();
    MachineLock(const MachineLock&) = delete;
    MachineLock& operator=(const MachineLock&) = delete;
    bool Held() const { return m_held; }

private:
    const Machine& m_machine;
    std::string m_name;
    bool m_held = false;
};

}  // namespace w95
