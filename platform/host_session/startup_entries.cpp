/*
 * Collects the programs to run at session start, turning registry values, WIN.INI lists and files
 * of the Startup folder into one common entry form. StartupEntriesOf picks the reader for a
 * source, and each call reads that source afresh, with nothing kept between calls. A source that
 * is missing or cannot be opened gives an empty list, not an error. Entries carry their origin, so
 * DescribeSource can name them in messages and a RunOnce value can later be deleted by its name.
 */
#include "host_session/startup_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <win32/errors.h>
#include <win32/profile.h>
#include <win32/registry.h>
#include "kernel32/text/text.h"
#include "kernel32/process/command_line.h"
#include "host_session/shortcut_file.h"

namespace w95::session {
namespace {

std::vector<StartupEntry> RegistryEntries(StartupSource source, const char* keyPath) {
    std::vector<StartupEntry> entries;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return entries;
    DWORD maxName = 0, maxData = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &maxName, &maxData, nullptr,
                     nullptr);
    // The reported longest name leaves out the terminator, which the enumeration writes too.
    std::vector<char> name(maxName + 1);
    std::vector<BYTE> data(maxData + 1);
    for (DWORD index = 0;; ++index) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        // One byte is held back from the call so that the terminator below always has room: with
        // 10 bytes as the longest data the buffer has 11, the call may fill 10, and data[10] is
        // still inside.
        DWORD dataLength = static_cast<DWORD>(data.size() - 1);
        DWORD type = 0;
        LONG result = RegEnumValueA(key, index, name.data(), &nameLength, nullptr, &type, data.data(), &dataLength);
        // Running out of values ends the loop here, and so does any other error; the entries read
        // so far are kept.
        if (result != ERROR_SUCCESS) break;
        // Values that are not text are passed over while the index still advances. Variables in a
        // REG_EXPAND_SZ value are left unexpanded.
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        data[dataLength] = 0;  // a value stored without its terminator still ends here
        std::string commandLine = reinterpret_cast<const char*>(data.data());
        entries.push_back({source, std::string(name.data(), nameLength), commandLine, ""});
    }
    RegCloseKey(key);
    return entries;
}

// The profile call reports a cut value only by returning the buffer size less one. A length of
// 1023 in the first buffer therefore counts as cut, even if the value just fits, and is read again
// with 4096 bytes.
std::string WinIniValue(const char* key) {
    std::vector<char> value(1024);
    for (;;) {
        DWORD length = GetProfileStringA("windows", key, "", value.data(), static_cast<DWORD>(value.size()));
        if (length + 1 < value.size()) return std::string(value.data(), length);
        value.resize(value.size() * 4);
    }
}

// load= and run= list programs separated by blanks or commas, each without arguments.
std::vector<StartupEntry> WinIniEntries(StartupSource source, const char* key) {
    std::vector<StartupEntry> entries;
    std::string list = WinIniValue(key);
    // With commas made blanks one scan serves both separators: "A.EXE,B.EXE" gives the ranges 0 to
    // 5 and 6 to 11. Quotes have no meaning here, so a path with a blank in it becomes two
    // entries.
    std::replace(list.begin(), list.end(), ',', ' ');
    for (size_t at = 0; at < list.size();) {
        size_t start = list.find_first_not_of(" \t", at);
        if (start == std::string::npos) break;
        size_t end = list.find_first_of(" \t", start);
        if (end == std::string::npos) end = list.size();
        entries.push_back({source, key, list.substr(start, end - start), ""});
        at = end;
    }
    return entries;
}

// Takes an extension of exactly four characters, dot included, in either case. A file named only
// ".EXE" does not count.
bool HasExtension(const std::string& name, const char* extension) {
    return name.size() > 4 && EqualsNoCase(name.substr(name.size() - 4), extension);
}

std::vector<StartupEntry> StartupFolderEntries(const Machine& machine) {
    std::vector<StartupEntry> entries;
    ResolvedPath folder;
    DWORD error = 0;
    if (!machine.Resolve(machine.WindowsDir() + "\\Start Menu\\Programs\\StartUp", folder, error) || !folder.exists)
        return entries;
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.hostPath.c_str())) {
        while (dirent* entry = readdir(dir)) {
            struct stat st;
            std::string name = entry->d_name;
            // Folders, including "." and "..", drop out here.
            if (stat((folder.hostPath + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
        }
        closedir(dir);
    }
    // readdir promises no order, so sorting makes the programs start in the same order each time.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) < 0; });
    for (const auto& name : names) {
        std::string windowsPath = folder.windowsPath + "\\" + name;
        Shortcut shortcut;
        if (HasExtension(name, ".EXE")) {
            entries.push_back({StartupSource::StartupFolder, name, QuoteArgument(windowsPath), ""});
        } else if (HasExtension(name, ".LNK") && ReadShortcut(windowsPath, shortcut)) {
            // Only the target is quoted, to stay one word if it holds blanks; the arguments are
            // command line text already and would merge into one if quoted.
            std::string commandLine = QuoteArgument(shortcut.target);
            if (!shortcut.arguments.empty()) commandLine += " " + shortcut.arguments;
            entries.push_back({StartupSource::StartupFolder, name, commandLine, shortcut.workingDirectory});
        }
    }
    return entries;
}

}  // namespace

std::string DescribeSource(const StartupEntry& entry) {
    switch (entry.source) {
    case StartupSource::RunOnce: return "RunOnce \"" + entry.name + "\"";
    case StartupSource::Run: return "Run \"" + entry.name + "\"";
    case StartupSource::WinIniLoad: return "WIN.INI load";
    case StartupSource::WinIniRun: return "WIN.INI run";
    case StartupSource::StartupFolder: return "StartUp \"" + entry.name + "\"";
    }
    return entry.name;
}

std::vector<StartupEntry> StartupEntriesOf(const Machine& machine, StartupSource source) {
    switch (source) {
    case StartupSource::RunOnce: return RegistryEntries(source, kRunOnceKey);
    case StartupSource::Run: return RegistryEntries(source, kRunKey);
    case StartupSource::WinIniLoad: return WinIniEntries(source, "load");
    case StartupSource::WinIniRun: return WinIniEntries(source, "run");
    case StartupSource::StartupFolder: return StartupFolderEntries(machine);
    }
    return {};
}

// A key that cannot be opened or a value already gone is passed over silently; the caller gets no
// result.
void DeleteRunOnceValue(const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

}  // namespace w95::session
