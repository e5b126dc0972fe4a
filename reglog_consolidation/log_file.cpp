/*
 * Wraps the profile calls and the size query for one log. The path is not a parameter but comes
 * from g_hivlerCall, so ParseRegistryOutPut must set it before any of these run. Writes may wait
 * in the profile cache until FlushLog, while LogFileSize looks at the file itself.
 */
#include "log_file.h"

#include <win32/kernel.h>
#include <win32/profile.h>

#include "call_state.h"

DWORD ReadLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, char* pszBuffer, DWORD cbBuffer) {
    return GetPrivateProfileStringA(lpszSection, lpszKey, "", pszBuffer, cbBuffer, g_hivlerCall.lpszLogFile);
}

DWORD LogFileSize() {
    // OPEN_EXISTING makes a missing log fail here instead of creating an empty one.
    HANDLE hFile = CreateFileA(g_hivlerCall.lpszLogFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return INVALID_FILE_SIZE;
    DWORD cbFile = GetFileSize(hFile, nullptr);
    CloseHandle(hFile);
    return cbFile;
}

void DeleteLogSection(LPCSTR lpszSection) {
    // A null key name removes the whole section, not just one entry.
    WritePrivateProfileStringA(lpszSection, nullptr, nullptr, g_hivlerCall.lpszLogFile);
}

void WriteLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
    WritePrivateProfileStringA(lpszSection, lpszKey, lpszValue, g_hivlerCall.lpszLogFile);
}

void WriteLogNumber(LPCSTR lpszSection, LPCSTR lpszKey, int nValue) {
    // The longest int, "-2147483648", takes 12 characters with its NUL.
    char szNumber[16];
    wsprintfA(szNumber, "%d", nValue);
    WriteLogEntry(lpszSection, lpszKey, szNumber);
}

void FlushLog() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, g_hivlerCall.lpszLogFile);
}
