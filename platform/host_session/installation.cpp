/*
 * Copies files into a machine by host path, and writes its registry and Programs menu through the
 * Win32 API. The copy resolves the Windows target once, walks the source tree recursively and
 * commits each file under its final name through a replacement file. The API calls take no
 * Machine, so they act on the one the calling process runs in. A step that fails returns false
 * with a text in `error`, and what was done before the failure stays done.
 */
#include "host_session/installation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include <win32/kernel.h>
#include <win32/registry.h>
#include "host/replacement_file.h"
#include "host/whole_file.h"
#include "host_session/shortcut_file.h"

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
    hostPath = folder.hostPath;
    return true;
}

// Replaces the target by a copy of the source with the source's mode (a program stays
// executable), so that a running program is replaced, not overwritten in place.
bool CopyOver(const std::string& source, const std::string& target, int& code) {
    std::string bytes;
    host::FileStamp stamp;
    if (!host::ReadWholeFile(source, bytes, stamp, code)) return false;
    std::optional<host::ReplacementFile> file = host::ReplacementFile::Begin(target, code);
    if (!file) return false;
    // The mode is set on the descriptor before the commit, so the target never appears under its
    // name without its execute bits. The mask keeps the permission bits and drops the file type:
    // 0100755 becomes 0755.
    if (fchmod(file->Descriptor(), stamp.mode & 07777) != 0) {
        code = errno;
        return false;
    }
    // Commit runs only after a complete write, so a failed write leaves the old target in place.
    return file->Write(bytes, code) && file->Commit(code);
}

// A name already there in another case is the one replaced.
bool CopyFileInto(const Machine& machine, const fs::path& source, const std::string& hostFolder, std::string& error) {
    // Without this lookup, copying "Notepad.exe" into a folder that holds "NOTEPAD.EXE" could
    // leave both on a case-sensitive host, two files that are one name to Windows.
    std::string name = source.filename().string();
    std::string existing = machine.FindInFolder(hostFolder, name);
    int code = 0;
    if (!CopyOver(source.string(), hostFolder + "/" + (existing.empty() ? name : existing), code)) {
        error = "cannot copy " + source.string() + ": " + std::strerror(code);
        return false;
    }
    return true;
}

// Goes depth first and stops at the first failure; `copied` is shared by all levels, so it ends as
// the total for the tree. Links are followed by the type checks, and an entry that is neither a
// folder nor a regular file is skipped without an error.
bool CopyTree(const Machine& machine, const fs::path& source, const std::string& hostFolder, int& copied,
              std::string& error) {
    // A source that cannot be opened gives an end iterator and sets `ec`: the loop is skipped and
    // the check after it reports the failure.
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
    if (ec) {
        error = "cannot read " + source.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

bool CopyFolderInto(const Machine& machine, const std::string& source, const std::string& windowsTarget,
                    std::ostream& out, std::string& error) {
    std::string hostTarget;
    int copied = 0;
    // Checked before the target is prepared, so that a wrong source does not leave an empty folder
    // in the machine.
    if (!fs::is_directory(source)) {
        error = "nothing to install: " + source + " is not a folder";
        return false;
    }
    if (!PrepareFolder(machine, windowsTarget, hostTarget, error) ||
        !CopyTree(machine, source, hostTarget, copied, error))
        return false;
    out << "copied " << copied << " files into " << windowsTarget << "\n";
    return true;
}

bool RegisterStartupValue(const char* keyPath, const std::string& valueName, const std::string& commandLine,
                          std::ostream& out, std::string& error) {
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr);
    // The size of REG_SZ data counts the terminating NUL: a command line of 8 characters is stored
    // as 9 bytes.
    if (result == ERROR_SUCCESS)
        result = RegSetValueExA(key, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(commandLine.c_str()),
                                static_cast<DWORD>(commandLine.size() + 1));
    // `key` is still null when the key could not be created, and is closed here whether or not the
    // value was set.
    if (key) RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        error = "cannot register " + valueName + " (error " + std::to_string(result) + ")";
        return false;
    }
    out << "registered HKEY_LOCAL_MACHINE\\" << keyPath << " \"" << valueName << "\" = " << commandLine << "\n";
    return true;
}

bool AddProgramsMenuEntry(const std::string& entry, const std::string& target, std::ostream& out, std::string& error) {
    char windowsDir[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windowsDir, sizeof windowsDir);
    // A length that reaches the buffer size is the size needed, not a count of copied characters,
    // so it is not used. The loop below starts at index 3 to skip the root's backslash: for
    // C:\WINDOWS\Start Menu\Programs\Accessories\Notepad.LNK it makes each folder from C:\WINDOWS
    // to Accessories, but not the last part. Its results are ignored because a folder that exists
    // also makes the call fail; a real problem shows when the shortcut is written.
    std::string path =
        std::string(windowsDir, length < sizeof windowsDir ? length : 0) + "\\Start Menu\\Programs\\" + entry + ".LNK";
    // Every folder on the way, as the Start menu shows them.
    for (size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1))
        CreateDirectoryA(path.substr(0, slash).c_str(), nullptr);
    if (!WriteShortcut(path, {target, "", ""})) {
        error = "cannot write the Programs menu entry " + entry + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    out << "added the Programs menu entry " << entry << " for " << target << "\n";
    return true;
}

// Existence is tested first because "" is kept for a missing file. When the file is there but its
// short path cannot be had (0) or does not fit (a length of at least the buffer size), the long
// path is returned instead.
std::string InstalledFileShortPath(const std::string& windowsPath) {
    if (GetFileAttributesA(windowsPath.c_str()) == INVALID_FILE_ATTRIBUTES) return "";
    char shortPath[MAX_PATH];
    DWORD length = GetShortPathNameA(windowsPath.c_str(), shortPath, sizeof shortPath);
    return length > 0 && length < sizeof shortPath ? shortPath : windowsPath;
}

}  // namespace w95::session
