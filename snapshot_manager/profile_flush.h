// Writing a profile file's pending changes to the disk and knowing whether that worked:
// the flush call answers FALSE either way, as on Windows 95; the last error tells.
#pragma once
#include <win32/win32.h>

inline BOOL FlushProfileFile(LPCSTR lpszFile) {
    SetLastError(ERROR_SUCCESS);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, lpszFile);
    return GetLastError() == ERROR_SUCCESS;
}
