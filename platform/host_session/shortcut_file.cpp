#include "host_session/shortcut_file.h"

#include <win32/profile.h>

namespace w95::session {
namespace {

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

}  // namespace w95::session
