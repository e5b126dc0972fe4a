/*
 * Ties a host folder with a machine.ini to the drives and paths that programs see. Open reads the
 * settings, and Current keeps the machine named by W95_MACHINE for later calls. A path goes
 * through two steps: Normalize turns the program's spelling into a full Windows path by text
 * alone, then Resolve walks it on disk, one component at a time, through FindInFolder. ShortPathOf
 * and WindowsPathOf go the other way, from a host path to a Windows one.
 */
#include "kernel32/machine/machine.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include <win32/errors.h>
#include <win32/kernel.h>
#include "host/whole_file.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

// machine.ini is read before any profile function can work, so it has its own tiny reader.
std::map<std::string, std::map<std::string, std::string>> ParseMachineIni(const std::string& text) {
    // Section and key names are upper-cased, so callers must look them up in upper case; values
    // keep their case. Under "[Machine]", the line "BootDrive = d" is stored as MACHINE,
    // BOOTDRIVE, "d". A repeated key keeps its last value.
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';') continue;
        // The two brackets differ, so a match has at least two characters and size() - 2 cannot
        // wrap.
        if (line.front() == '[' && line.back() == ']') {
            section = ToUpper(line.substr(1, line.size() - 2));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        sections[section][ToUpper(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    return sections;
}

bool IsForbiddenNameChar(unsigned char c, bool allowWildcards) {
    // This also takes out the zero character, which strchr would otherwise find as the end of its
    // own list.
    if (c < 32) return true;
    if (allowWildcards && (c == '*' || c == '?')) return false;
    return std::strchr("<>:\"|?*", c) != nullptr;
}

// Windows drops trailing dots and blanks of a name component.
std::string StripTrailingDotsAndBlanks(std::string name) {
    // Kept whole because Normalize gives them a meaning. A longer run such as "..." is stripped to
    // nothing, and Normalize then skips it.
    if (name == "." || name == "..") return name;
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    return name;
}

// The character after the root must be a slash: "/m/box2" begins with "/m/box" but is not inside
// it.
bool IsInside(const std::string& path, const std::string& root) {
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

}  // namespace

std::shared_ptr<Machine> Machine::Open(const std::string& root, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<Machine>();
    };
    if (root.empty()) return fail("no machine folder given");
    char real[PATH_MAX];
    // Links in the root itself are resolved here, because Resolve and WindowsPathOf compare it
    // with other results of realpath.
    if (!realpath(root.c_str(), real)) return fail("no machine at " + root);
    std::string iniPath = std::string(real) + "/machine.ini";
    std::string iniText;
    int readError = 0;
    if (!host::ReadWholeFile(iniPath, iniText, readError))
        return fail(readError == ENOENT ? "not a machine (no machine.ini): " + root
                                        : "cannot read " + iniPath + ": " + std::strerror(readError));

    auto ini = ParseMachineIni(iniText);
    auto machine = std::make_shared<Machine>();
    machine->m_root = real;
    machine->m_realRoot = real;
    std::string windowsDir = ini["MACHINE"]["WINDOWSDIR"];
    machine->m_windowsDir = windowsDir.empty() ? "C:\\WINDOWS" : windowsDir;
    std::string boot = ini["MACHINE"]["BOOTDRIVE"];
    if (!boot.empty() && !std::isalpha(static_cast<unsigned char>(boot[0])))
        return fail("machine.ini: BootDrive is no drive letter: " + boot);
    machine->m_bootDrive = boot.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(boot[0])));
    for (const auto& [letter, kind] : ini["DRIVES"]) {
        // The parser has upper-cased the letter, which DriveType relies on when it compares.
        // Longer or other keys are skipped without an error.
        if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) continue;
        std::string k = ToUpper(kind);
        UINT type = k == "CDROM"       ? DRIVE_CDROM
                    : k == "REMOVABLE" ? DRIVE_REMOVABLE
                    : k == "REMOTE"    ? DRIVE_REMOTE
                    : k == "RAMDISK"   ? DRIVE_RAMDISK
                                       : DRIVE_FIXED;
        machine->m_drives.push_back({letter[0], type});
    }
    // A machine that lists no usable drive still gets its boot drive.
    if (machine->m_drives.empty()) machine->m_drives.push_back({machine->m_bootDrive, DRIVE_FIXED});
    // Every program builds its settings' paths on the Windows folder, so it must be a
    // folder of one of the machine's drives that any such path can be built on.
    std::string fullWindowsDir;
    DWORD pathError = 0;
    // A relative setting is built on the boot drive's root: "WINDOWS" with boot drive D gives
    // "D:\WINDOWS". Only spelling and drive are checked, so the folder need not exist on disk.
    // Normalize must come first, as it fills the string whose first letter is then read.
    if (!machine->Normalize(machine->m_windowsDir, std::string(1, machine->m_bootDrive) + ":\\", fullWindowsDir,
                            pathError) ||
        machine->DriveType(fullWindowsDir[0]) == DRIVE_NO_ROOT_DIR)
        return fail("machine.ini: WindowsDir is no folder of the machine: " + machine->m_windowsDir);
    machine->m_windowsDir = fullWindowsDir;
    return machine;
}

std::shared_ptr<Machine> Machine::Current() {
    static std::mutex mutex;
    static std::string cachedRoot;
    static std::shared_ptr<Machine> cached;
    const char* env = std::getenv("W95_MACHINE");
    const char* root = env ? env : "";
    std::lock_guard<std::mutex> lock(mutex);
    // Every API call asks: the usual answer costs one comparison and no allocation.
    if (cachedRoot != root || (!cached && *root)) {
        cachedRoot = root;
        cached = *root ? Open(root, nullptr) : nullptr;
    }
    return cached;
}

UINT Machine::DriveType(char letter) const {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto& drive : m_drives)
        if (drive.letter == letter) return drive.type;
    return DRIVE_NO_ROOT_DIR;
}

// A drive is the folder of the root named by its upper-case letter: 'c' gives the root plus "/C".
std::string Machine::DriveHostDir(char letter) const {
    return m_root + "/" + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

std::string Machine::SessionDir() const {
    return m_root + "/session";
}

// Works on the text alone and never asks the disk. With current directory "C:\APP\BIN", the input
// "..\DATA.\a.txt" starts from APP and BIN, loses BIN to "..", and gains DATA and a.txt:
// "C:\APP\DATA\a.txt". `full` is set only once every component has passed.
bool Machine::Normalize(const std::string& input, const std::string& currentDir, std::string& full, DWORD& error,
                        bool allowWildcards) const {
    if (input.empty()) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    // MAX_PATH counts the terminating zero, so a path of exactly that length is already too long.
    if (input.size() >= MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    std::string path = input;
    // Done before the check for a double backslash, so that "//server" is refused as well.
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        error = ERROR_BAD_PATHNAME;  // no network shares in the machine
        return false;
    }

    char drive = currentDir.empty() ? m_bootDrive : static_cast<char>(std::toupper(currentDir[0]));
    std::string rest = path;
    bool hasDrive = path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
    if (hasDrive) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        rest = path.substr(2);
    }
    std::vector<std::string> parts;
    bool rooted = !rest.empty() && rest[0] == '\\';
    if (!rooted) {
        // Relative: against the current directory when it is on the same drive.
        if (!currentDir.empty() && std::toupper(currentDir[0]) == drive) parts = SplitPath(currentDir.substr(2));
    }
    for (const std::string& raw : SplitPath(rest)) {
        // A pattern keeps its dots: "*." asks for names without an extension.
        bool pattern = allowWildcards && raw.find_first_of("*?") != std::string::npos;
        std::string part = pattern ? raw : StripTrailingDotsAndBlanks(raw);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root ".." does nothing, so a path cannot climb out of its drive: "C:\..\X" is
            // "C:\X".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        for (unsigned char c : part) {
            if (IsForbiddenNameChar(c, allowWildcards)) {
                error = ERROR_INVALID_NAME;
                return false;
            }
        }
        parts.push_back(part);
    }
    full = std::string(1, drive) + ":\\";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) full += '\\';
        full += parts[i];
    }
    // Checked again because the current directory can make a short relative input too long.
    if (full.size() >= MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    return true;
}

// Expects a full path as Normalize makes it. A missing last component is still a success, with
// `exists` false and a host path in the caller's spelling, so callers must test `exists`; a
// missing folder on the way is a failure.
bool Machine::Resolve(const std::string& fullWindowsPath, ResolvedPath& out, DWORD& error) const {
    out = ResolvedPath{};
    out.windowsPath = fullWindowsPath;
    if (fullWindowsPath.size() < 3 || DriveType(fullWindowsPath[0]) == DRIVE_NO_ROOT_DIR) {
        error = ERROR_PATH_NOT_FOUND;
        return false;
    }
    std::string host = DriveHostDir(fullWindowsPath[0]);
    std::vector<std::string> parts = SplitPath(fullWindowsPath.substr(3));
    struct stat st;
    if (parts.empty()) {
        if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            // The drive is configured but its folder is not there, which is told apart from a
            // drive the machine does not have.
            error = ERROR_NOT_READY;
            return false;
        }
        out.hostPath = host;
        out.exists = true;
        out.isDirectory = true;
        out.status = st;
        return true;
    }
    // One lstat per component: it finds the name, tells a link, and tells a folder.
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string found = FindInFolder(host, parts[i], st);
        if (found.empty()) {
            if (!last) {
                error = ERROR_PATH_NOT_FOUND;
                return false;
            }
            out.hostPath = host + "/" + parts[i];
            out.exists = false;
            return true;
        }
        host += "/" + found;
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            // The stat replaces the link's own status with its target's, so the folder test below
            // and `out.status` speak of the target, while `host` keeps the link's path.
            if (!realpath(host.c_str(), real) || !IsInside(real, m_realRoot) || stat(host.c_str(), &st) != 0) {
                // A link out of the machine is not followed: it looks like nothing is there.
                error = last ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
                return false;
            }
        }
        if (!last && !S_ISDIR(st.st_mode)) {
            error = ERROR_PATH_NOT_FOUND;
            return false;
        }
    }
    out.hostPath = host;
    out.exists = true;
    out.isDirectory = S_ISDIR(st.st_mode);
    // `st` was last filled for the final component, so the caller needs no stat of its own.
    out.status = st;
    return true;
}

std::string Machine::FindInFolder(const std::string& hostDir, const std::string& name) const {
    struct stat st;
    return FindInFolder(hostDir, name, st);
}

// Tries the exact name, the remembered spelling, a scan of the folder without regard to case, and
// last the short names. Returns the name as it is on disk, or an empty string when there is none.
// `st` comes from lstat, so a link shows as a link and Resolve can judge it.
std::string Machine::FindInFolder(const std::string& hostDir, const std::string& name, struct stat& st) const {
    // The exact spelling comes first, so where the host has both "a.txt" and "A.TXT" each can be
    // reached by its own name.
    if (lstat((hostDir + "/" + name).c_str(), &st) == 0) return name;
    // Programs spell one name many ways: the last spelling found for it is tried first,
    // and it only counts while that entry is still there.
    static std::mutex spellingsMutex;
    static std::unordered_map<std::string, std::string> spellings;
    std::string key = hostDir + "/" + ToUpper(name);
    {
        std::lock_guard<std::mutex> lock(spellingsMutex);
        auto it = spellings.find(key);
        if (it != spellings.end() && lstat((hostDir + "/" + it->second).c_str(), &st) == 0) return it->second;
    }
    DIR* dir = opendir(hostDir.c_str());
    if (!dir) return {};
    std::string match;
    while (dirent* entry = readdir(dir)) {
        std::string candidate = entry->d_name;
        if (candidate != "." && candidate != ".." && EqualsNoCase(candidate, name)) {
            match = candidate;
            break;
        }
    }
    closedir(dir);
    // Short names come after long ones, so a file really named like an alias wins over the file
    // that alias stands for.
    if (match.empty() && name.find('~') != std::string::npos) {
        for (const auto& [longName, shortName] : ShortNamesOfFolder(hostDir))
            if (EqualsNoCase(shortName, name)) match = longName;
    }
    // The entry may have gone since the scan; then nothing is found and nothing is remembered.
    if (match.empty() || lstat((hostDir + "/" + match).c_str(), &st) != 0) return {};
    // Locked anew and not held during the scan, so a slow folder does not hold up other threads.
    // Two threads may store the same key, and the later one stands.
    std::lock_guard<std::mutex> lock(spellingsMutex);
    spellings[key] = match;
    return match;
}

// Needs a path that Resolve has filled, since it cuts the drive's folder off the front of
// `hostPath`.
std::string Machine::ShortPathOf(const ResolvedPath& path) const {
    std::string host = DriveHostDir(path.windowsPath[0]);
    std::string shortPath = path.windowsPath.substr(0, 3);
    bool first = true;
    for (const std::string& name : SplitPath(path.hostPath.substr(host.size()))) {
        if (!first) shortPath += '\\';
        shortPath += ShortNameInFolder(host, name);
        // Grows by the long name, not the short one: the next lookup needs the folder as it is on
        // disk.
        host += "/" + name;
        first = false;
    }
    return shortPath;
}

std::optional<std::string> Machine::WindowsPathOf(const std::string& hostPath) const {
    char real[PATH_MAX];
    // realpath fails for a file that does not exist, and the path is then compared as given.
    std::string path = realpath(hostPath.c_str(), real) ? std::string(real) : hostPath;
    if (!IsInside(path, m_realRoot)) return std::nullopt;
    std::string rest = path.substr(m_realRoot.size());
    if (rest.size() < 2 || rest[0] != '/') return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[1])));
    // The first component must be a single letter of a known drive, so "/session/x" has no Windows
    // path. "/C/WINDOWS/A.INI" gives letter C and, from index 3, "WINDOWS/A.INI", hence
    // "C:\WINDOWS\A.INI"; "/C" alone gives "C:\".
    if ((rest.size() > 2 && rest[2] != '/') || DriveType(letter) == DRIVE_NO_ROOT_DIR) return std::nullopt;
    std::string windows = std::string(1, letter) + ":\\" + (rest.size() > 3 ? rest.substr(3) : "");
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

}  // namespace w95
