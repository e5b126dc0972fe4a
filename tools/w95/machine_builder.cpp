/*
 * Builds the host folder tree that stands for a Windows 95 disk and fills it in a fixed order.
 * CreateMachine refuses a non-empty root, makes the folders, writes machine.ini, installs
 * binaries, writes the start-up texts and then the registry values, which need W95_MACHINE to name
 * the new machine. A reported failure stops the work, and what was already written stays, so a
 * later try in the same folder finds it not empty.
 */
#include "tools/w95/machine_builder.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include <win32/win32.h>
#include "host/replacement_file.h"
#include "tools/w95/sample_contents.h"

namespace fs = std::filesystem;

namespace w95 {
namespace {

bool WriteText(const fs::path& path, const std::string& text, std::string& error) {
    int code = 0;
    if (!host::ReplaceWholeFile(path.string(), text, code)) {
        error = "cannot write " + path.string() + ": " + std::strerror(code);
        return false;
    }
    return true;
}

// Text files of the machine use CRLF line ends, as DOS and Windows write them.
std::string Crlf(const std::string& text) {
    // A '\r' goes before each '\n', so "a\nb" becomes "a\r\nb". The input must have bare '\n'
    // ends: text that already has CRLF would get a second '\r'.
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool SetValue(HKEY root, const RegistryValue& value) {
    HKEY key;
    if (RegCreateKeyA(root, value.key, &key) != ERROR_SUCCESS) return false;
    // REG_NONE marks an entry that only makes its key; no value is stored.
    if (value.type == REG_NONE) return RegCloseKey(key) == ERROR_SUCCESS;
    // A number is stored as its four bytes in memory. A text is stored with its terminator, hence
    // the + 1: "abc" is written as 4 bytes.
    LONG result = value.type == REG_DWORD
                      ? RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value.number), 4)
                      : RegSetValueExA(key, value.name, 0, value.type, reinterpret_cast<const BYTE*>(value.text),
                                       static_cast<DWORD>(std::strlen(value.text) + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

bool InstallFiles(const fs::path& from, const fs::path& folder, std::string& error) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(from, ec)) {
        if (!entry.is_regular_file()) continue;
        fs::path target = folder / entry.path().filename();
        // A hard link fails across file systems or when the target exists; the copy then
        // overwrites the target. Only a failure of both counts, since copy_file sets ec anew.
        fs::create_hard_link(entry.path(), target, ec);
        if (ec) fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot install " + entry.path().string() + ": " + ec.message();
            return false;
        }
    }
    // When the folder cannot be opened, the iterator starts at its end, so the loop is skipped and
    // ec still holds the reason.
    if (ec) error = "cannot read " + from.string() + ": " + ec.message();
    return !ec;
}

// Points W95_MACHINE at a root for the lifetime of the object, so each return from the scope puts
// the old state back.
class MachineVariable {
public:
    explicit MachineVariable(const std::string& root) {
        // The old value is copied because setenv may invalidate the pointer getenv gave. m_hadOld
        // tells a variable that was set but empty from one that was unset.
        if (const char* old = std::getenv("W95_MACHINE")) m_old = old;
        m_hadOld = std::getenv("W95_MACHINE") != nullptr;
        setenv("W95_MACHINE", root.c_str(), 1);
    }
    ~MachineVariable() {
        if (m_hadOld)
            setenv("W95_MACHINE", m_old.c_str(), 1);
        else
            unsetenv("W95_MACHINE");
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

}  // namespace

MachineOptions BuiltPersonality(const std::string& buildDir) {
    MachineOptions options;
    options.systemDlls = buildDir + "/system";
    options.windowsPrograms = buildDir + "/windows";
    return options;
}

bool CreateMachine(const std::string& root, const MachineOptions& options, std::string& error) {
    std::error_code ec;
    if (fs::exists(root, ec) && !fs::is_empty(root, ec)) {
        error = "the folder is not empty: " + root;
        return false;
    }
    const fs::path base(root);
    const std::vector<fs::path> folders = {"C/WINDOWS/SYSTEM",
                                           "C/WINDOWS/TEMP",
                                           "C/WINDOWS/COMMAND",
                                           "C/WINDOWS/Start Menu/Programs/StartUp",
                                           "C/WINDOWS/Start Menu/Programs/Accessories",
                                           "C/Program Files",
                                           "session"};
    for (const auto& folder : folders) {
        fs::create_directories(base / folder, ec);
        if (ec) {
            error = "cannot create " + (base / folder).string() + ": " + ec.message();
            return false;
        }
    }
    std::string ini = "[Machine]\r\nWindowsDir=C:\\WINDOWS\r\nBootDrive=C\r\n\r\n[Drives]\r\nC=fixed\r\n";
    if (options.cdrom) {
        ini += "D=cdrom\r\n";
        fs::create_directories(base / "D", ec);
    }
    if (!WriteText(base / "machine.ini", ini, error)) return false;

    if (!options.systemDlls.empty() && !InstallFiles(options.systemDlls, base / "C/WINDOWS/SYSTEM", error))
        return false;
    // A missing windowsPrograms folder is skipped, while a missing systemDlls folder is an error
    // from InstallFiles.
    if (!options.windowsPrograms.empty() && fs::exists(options.windowsPrograms) &&
        !InstallFiles(options.windowsPrograms, base / "C/WINDOWS", error))
        return false;

    const StartupFiles& files = options.sample ? SampleStartupFiles() : PlainStartupFiles();
    for (const auto& file : files.files)
        if (!WriteText(base / file.hostPath, Crlf(file.text), error)) return false;
    for (const char* folder : files.programFolders)
        fs::create_directories(base / "C/WINDOWS/Start Menu/Programs" / folder, ec);

    MachineVariable inMachine(root);
    for (const auto& value : files.registry) {
        // Only 'U' selects HKEY_USERS; another letter lands in HKEY_LOCAL_MACHINE.
        HKEY rootKey = value.root == 'U' ? HKEY_USERS : HKEY_LOCAL_MACHINE;
        if (!SetValue(rootKey, value)) {
            error =
                std::string("cannot write the registry value ") + value.key + "\\" + (value.name ? value.name : "@");
            return false;
        }
    }
    return true;
}

}  // namespace w95
