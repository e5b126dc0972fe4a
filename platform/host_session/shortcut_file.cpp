/*
 * Keeps a shortcut as values of one profile section and goes through the Windows profile functions
 * both ways. Reading fetches each field on its own and judges the result by the target alone,
 * while writing stops at the first value that fails and flushes only after all went in.
 */
#include "host_session/shortcut_file.h"

#include <win32/kernel.h>
#include <win32/profile.h>

namespace w95::session {
namespace {

// A missing key gives an empty string; a value longer than the buffer is cut to 1039 characters.
std::string ShortcutValue(const std::string& file, const char* key) {
    char value[MAX_PATH * 4];
    GetPrivateProfileStringA(kShortcutSection, key, "", value, sizeof value, file.c_str());
    return value;
}

}  // namespace

bool ReadShortcut(const std::string& windowsPath, Shortcut& shortcut) {
    shortcut.target = ShortcutValue(windowsPath, "Target");
    shortcut.arguments = ShortcutValue(windowsPath, "Arguments");
    shortcut.workingDirectory = ShortcutValue(windowsPath, "WorkingDirectory");
    return !shortcut.target.empty();
}

bool WriteShortcut(const std::string& windowsPath, const Shortcut& shortcut) {
    const char* file = windowsPath.c_str();
    bool written = WritePrivateProfileStringA(kShortcutSection, "Target", shortcut.target.c_str(), file);
    if (written && !shortcut.arguments.empty())
        written = WritePrivateProfileStringA(kShortcutSection, "Arguments", shortcut.arguments.c_str(), file);
    if (written && !shortcut.workingDirectory.empty())
        written =
            WritePrivateProfileStringA(kShortcutSection, "WorkingDirectory", shortcut.workingDirectory.c_str(), file);
    if (!written) return false;
    // The flush answers FALSE and tells its success through the last error only.
    SetLastError(ERROR_CANNOT_MAKE);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
    // The error set beforehand survives a flush that leaves the last error untouched, so that case
    // counts as a failure.
    return GetLastError() == ERROR_SUCCESS;
}

}  // namespace w95::session
