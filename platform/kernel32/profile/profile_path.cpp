#include "kernel32/profile/profile_path.h"

#include <string>
#include <string_view>

#include <win32/kernel.h>

#include "kernel32/machine/paths.h"

namespace w95::profile {

bool ResolveProfilePath(LPCSTR fileName, ResolvedPath& out) {
    std::string_view name = fileName ? fileName : "WIN.INI";
    if (name.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (name.find_first_of("\\/:") != std::string_view::npos) return ResolveApiPath(fileName, out);
    char windowsDir[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windowsDir, sizeof windowsDir);
    if (length == 0 || length >= sizeof windowsDir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string path = std::string(windowsDir, length) + "\\" + std::string(name);
    return ResolveApiPath(path.c_str(), out);
}

}  // namespace w95::profile
