// Path strings: splitting, trailing backslashes and the directory of a loaded module.
#include <cstring>

#include <win32/kernel.h>

#include "MwCore32.h"
#include "path_text.h"

// Splits, extends and trims path strings in the caller's buffers, and finds the directory a loaded
// module came from. Output buffers are emptied before the work that can fail, so a caller finds an
// empty string after most refusals. A directory part keeps its trailing backslash until
// MwDropTrailingBackslash takes it off, which spares roots such as "C:\".
extern "C" int WINAPI MwSplitPath(LPCSTR lpszPath, LPSTR lpszDirectory, LPSTR lpszName) {
    if (lpszDirectory) *lpszDirectory = 0;
    if (lpszName) *lpszName = 0;
    if (!lpszPath || !*lpszPath) return 0;
    const char* name = LastComponent(lpszPath);
    // "C:\DATA\X.TXT" gives 8, the length of "C:\DATA\"; a bare name gives 0 and an empty
    // directory.
    size_t directoryLength = static_cast<size_t>(name - lpszPath);
    size_t nameLength = std::strlen(name);
    if (directoryLength >= MW_PATH_PART_SIZE || nameLength >= MW_PATH_PART_SIZE) return 0;
    if (lpszDirectory) {
        std::memcpy(lpszDirectory, lpszPath, directoryLength);
        lpszDirectory[directoryLength] = 0;
    }
    if (lpszName) std::memcpy(lpszName, name, nameLength + 1);
    return 1;
}

extern "C" int WINAPI MwAddTrailingBackslash(LPSTR lpszPath, UINT cchPath) {
    if (!lpszPath) return 0;
    size_t length = strnlen(lpszPath, cchPath);
    if (length >= cchPath) return 0;  // not even terminated within its buffer
    if (length == 0 || lpszPath[length - 1] == '\\') return 1;
    // Room for the backslash and the zero: "C:\DATA" has 7 characters and needs a buffer of 9.
    if (length + 2 > cchPath) return 0;
    lpszPath[length] = '\\';
    lpszPath[length + 1] = 0;
    return 1;
}

extern "C" void WINAPI MwDropTrailingBackslash(LPSTR lpszPath) {
    if (!lpszPath || IsRootPath(lpszPath)) return;
    size_t length = std::strlen(lpszPath);
    if (length > 0 && lpszPath[length - 1] == '\\') lpszPath[length - 1] = 0;
}

extern "C" int WINAPI MwEndsWithBackslash(LPCSTR lpszPath) {
    size_t length = lpszPath ? std::strlen(lpszPath) : 0;
    return length > 0 && lpszPath[length - 1] == '\\' ? 1 : 0;
}

extern "C" int WINAPI MwGetModuleDirectory(LPCSTR lpszModuleName, LPSTR lpszDirectory, UINT cchDirectory,
                                           int bWithBackslash) {
    if (!lpszDirectory || cchDirectory == 0) return 0;
    *lpszDirectory = 0;
    HMODULE module = GetModuleHandleA(lpszModuleName);
    CHAR file[MAX_PATH];
    DWORD length = module ? GetModuleFileNameA(module, file, sizeof file) : 0;
    // A length that fills the buffer means the path was cut.
    if (length == 0 || length >= sizeof file) return 0;
    // Cutting at the name leaves the directory with its backslash.
    CHAR* name = const_cast<CHAR*>(LastComponent(file));
    *name = 0;
    // Only the value 1 keeps the backslash; other nonzero values drop it.
    if (bWithBackslash != 1) MwDropTrailingBackslash(file);
    if (std::strlen(file) >= cchDirectory) return 0;
    std::strcpy(lpszDirectory, file);
    return 1;
}
