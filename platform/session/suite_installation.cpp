/*
 * Installs the built suite into a machine and words the hint for restoring its registry.
 * InstallSuite copies the program folder and then the system folder, and afterwards registers the
 * start-up programs that it finds among the installed files. The helpers report failure by
 * returning false with a message in error, which stops the installation; what was copied or
 * registered before that stays. Files are placed through the host's file system, while the
 * registry and the short paths go through the Windows API of the calling process.
 */
#include "session/suite_installation.h"

#include <unistd.h>

#include <filesystem>

#include <win32/kernel.h>
#include <win32/registry.h>
#include "session/startup_entries.h"

namespace fs = std::filesystem;

namespace w95::session {
namespace {

// The host path for a Windows folder, made when it is missing.
bool PrepareFolder(const Machine& machine, const std::string& windowsPath, std::string& hostPath, std::string& error) {
    ResolvedPath folder;
    DWORD code = 0;
    if (!machine.Resolve(windowsPath, folder, code)) {
        error = "cannot reach " + windowsPath + " in the machine (error " + std::to_string(code) + ")";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder.hostPath, ec);
    if (ec) {
        error = "cannot make " + windowsPath + ": " + ec.message();
        return false;
    }
    // Set on success alone, so a caller must not use hostPath after a false return.
    hostPath = folder.hostPath;
    return true;
}

// Copies beside the target and renames over it, so that a running program is replaced,
// not overwritten in place. A name already there in another case is the one replaced.
bool CopyFileInto(const Machine& machine, const fs::path& source, const std::string& hostFolder, std::string& error) {
    std::string name = source.filename().string();
    std::string existing = machine.FindInFolder(hostFolder, name);
    // With "Timeloom.exe" in the source and "TIMELOOM.EXE" in the folder, the target keeps the
    // name already there. Using the new spelling on a host that tells case apart would leave two
    // files for one Windows name.
    fs::path target = fs::path(hostFolder) / (existing.empty() ? name : existing);
    // It lies in the target's own folder because a rename cannot cross file systems. The process
    // id keeps two installations from sharing the file.
    fs::path temporary = fs::path(hostFolder) / ("~install" + std::to_string(getpid()) + ".tmp");
    std::error_code ec;
    fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temporary, target, ec);
    if (ec) {
        // Removing the leftover has its own error code, so that ec still holds the reason of the
        // failure for the message.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot copy " + source.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Copies a folder's contents and calls itself for each subfolder, with the same matching of names
// in another case. copied runs on through the levels, so the caller gets the total of the whole
// tree. Entries that are neither folders nor regular files are passed over.
bool CopyTree(const Machine& machine, const fs::path& source, const std::string& hostFolder, int& copied,
              std::string& error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        if (entry.is_directory()) {
            std::string name = entry.path().filename().string();
            std::string existing = machine.FindInFolder(hostFolder, name);
            std::string subFolder = hostFolder + "/" + (existing.empty() ? name : existing);
            fs::create_directories(subFolder, ec);
            if (ec) {
                error = "cannot make " + subFolder + ": " + ec.message();
                return false;
            }
            if (!CopyTree(machine, entry.path(), subFolder, copied, error)) return false;
        } else if (entry.is_regular_file()) {
            if (!CopyFileInto(machine, entry.path(), hostFolder, error)) return false;
            ++copied;
        }
    }
    // A source that cannot be opened gives a loop without a single pass and leaves its error in
    // ec. This check tells it apart from an empty folder.
    if (ec) {
        error = "cannot read " + source.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool CopyFolder(const Machine& machine, const std::string& source, const std::string& windowsTarget, std::ostream& out,
                std::string& error) {
    std::string hostTarget;
    int copied = 0;
    // Checked before the target is prepared, so a suite that was not built leaves no empty folder
    // in the machine.
    if (!fs::is_directory(source)) {
        error = "nothing to install: " + source + " is not a folder (build the suite first)";
        return false;
    }
    if (!PrepareFolder(machine, windowsTarget, hostTarget, error) ||
        !CopyTree(machine, source, hostTarget, copied, error))
        return false;
    out << "copied " << copied << " files into " << windowsTarget << "\n";
    return true;
}

// Creates the key, or opens it when it exists, and stores the command line as a string value under
// HKEY_LOCAL_MACHINE. The size passed counts the terminating null, as REG_SZ data requires: a
// command line of 20 characters is stored as 21 bytes. result keeps the code of the first call
// that failed, and the key is closed whether or not the value was written.
bool RegisterStartup(const char* keyPath, const char* valueName, const std::string& commandLine, std::ostream& out,
                     std::string& error) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr);
    if (result == ERROR_SUCCESS)
        result = RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(commandLine.c_str()),
                                static_cast<DWORD>(commandLine.size() + 1));
    if (key) RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        error = std::string("cannot register ") + valueName + " (error " + std::to_string(result) + ")";
        return false;
    }
    out << "registered HKEY_LOCAL_MACHINE\\" << keyPath << " \"" << valueName << "\" = " << commandLine << "\n";
    return true;
}

// The short path of an installed program, or "" when the suite does not carry it.
std::string InstalledProgram(const char* fileName) {
    std::string longPath = std::string(kProgramDirectory) + "\\" + fileName;
    if (GetFileAttributesA(longPath.c_str()) == INVALID_FILE_ATTRIBUTES) return "";
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(longPath.c_str(), shortPath, sizeof shortPath);
    // GetShortPathNameA answers 0 on failure and the size it needs when the buffer is too small,
    // so a length below the buffer's size means a complete path. Otherwise the long path serves.
    return length > 0 && length < sizeof shortPath ? shortPath : longPath;
}

}  // namespace

bool InstallSuite(const Machine& machine, const InstallSources& sources, std::ostream& out, std::string& error) {
    // The copying has to come first, because InstalledProgram looks for the programs in the
    // machine. A program the suite does not carry gives an empty path, and its entry is left out
    // without failing the installation.
    if (!CopyFolder(machine, sources.suiteDir, kProgramDirectory, out, error) ||
        !CopyFolder(machine, sources.systemDir, machine.WindowsDir() + "\\SYSTEM", out, error))
        return false;
    std::string firstRun = InstalledProgram("QVINIT32.EXE");
    if (!firstRun.empty() && !RegisterStartup(kRunOnceKey, kFirstRunValue, firstRun, out, error)) return false;
    std::string monitor = InstalledProgram("QVANEM32.EXE");
    if (!monitor.empty() && !RegisterStartup(kRunKey, kMonitorValue, monitor, out, error)) return false;
    return true;
}

std::string SuiteRegistryRestoreHint(const Machine& machine) {
    const std::string program = std::string(kProgramDirectory) + "\\" + kSnapshotProgram;
    ResolvedPath resolved;
    DWORD error = 0;
    // Resolve can succeed for a path where no file lies yet, as PrepareFolder relies on, so exists
    // is asked as well.
    if (!machine.Resolve(program, resolved, error) || !resolved.exists) return "";
    return "to restore it from a snapshot: TIMELOOM restore N \"Windows Registry\" (" + program +
           "; TIMELOOM list shows the snapshots)";
}

}  // namespace w95::session
