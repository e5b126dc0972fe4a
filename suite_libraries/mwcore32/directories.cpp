// Directories: tests, creation and removal.
#include <cstring>
#include <string>

#include <win32/kernel.h>

#include "MwCore32.h"
#include "path_text.h"

namespace {

// The path without its trailing backslash (a root keeps it), as the directory calls take it.
std::string DirectoryPath(LPCSTR lpszPath) {
    // "C:\DATA\" becomes "C:\DATA", while "C:\" stays whole, since "C:" alone would mean the
    // drive's current directory.
    std::string path = lpszPath;
    if (!path.empty() && path.back() == '\\' && !IsRootPath(lpszPath)) path.pop_back();
    return path;
}

bool IsDirectory(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

extern "C" int WINAPI MwDirectoryExists(LPCSTR lpszPath) {
    return lpszPath && *lpszPath && IsDirectory(DirectoryPath(lpszPath)) ? 1 : 0;
}

extern "C" int WINAPI MwIsDirectoryEmpty(LPCSTR lpszPath) {
    // Also turns away null and empty paths, so a path that is no directory counts as not empty.
    if (!MwDirectoryExists(lpszPath)) return 0;
    std::string pattern = DirectoryPath(lpszPath);
    // Only a root still ends in a backslash here.
    if (pattern.back() != '\\') pattern += '\\';
    pattern += "*.*";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    // A root has no "." entry, so an empty one can match nothing at all; any other error is not
    // taken as empty.
    if (find == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 1 : 0;
    bool empty = true;
    do {
        // The first entry other than "." and ".." ends the loop.
        empty = std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0;
    } while (empty && FindNextFileA(find, &data));
    FindClose(find);
    return empty ? 1 : 0;
}

extern "C" int WINAPI MwCreateDirectory(LPCSTR lpszPath) {
    return lpszPath && *lpszPath && CreateDirectoryA(DirectoryPath(lpszPath).c_str(), nullptr) ? 1 : 0;
}

// Works up to the nearest existing parent by recursion and creates the directories on the way
// back. For "C:\A\B" the parent "C:\A\" is made first, then B.
extern "C" int WINAPI MwCreateDirectoryPath(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return 0;
    std::string path = DirectoryPath(lpszPath);
    if (IsDirectory(path)) return 1;
    // A drive or root that is missing cannot be made.
    if (IsRootPath(path.c_str())) return 0;
    size_t parentEnd = path.find_last_of('\\');
    // Each missing parent first.
    if (parentEnd != std::string::npos && parentEnd > 0) {
        std::string parent = path.substr(0, parentEnd + 1);
        if (!IsDirectory(DirectoryPath(parent.c_str())) && !MwCreateDirectoryPath(parent.c_str())) return 0;
    }
    // The second test accepts a directory that someone else created in the meantime.
    return CreateDirectoryA(path.c_str(), nullptr) || IsDirectory(path) ? 1 : 0;
}

extern "C" int WINAPI MwRemoveEmptyDirectory(LPCSTR lpszPath) {
    return MwIsDirectoryEmpty(lpszPath) && RemoveDirectoryA(DirectoryPath(lpszPath).c_str()) ? 1 : 0;
}
