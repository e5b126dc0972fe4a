#include "log_file.h"

#include <win32/kernel.h>
#include <win32/profile.h>

#include "call_state.h"

DWORD ReadLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, char* pszBuffer, DWORD cbBuffer) {
    return GetPrivateProfileStringA(lpszSection, lpszKey, "", pszBuffer, cbBuffer, g_hivlerCall.lpszLogFile);
}

void DeleteLogSection(LPCSTR lpszSection) {
    WritePrivateProfileStringA(lpszSection, nullptr, nullptr, g_hivlerCall.lpszLogFile);
}

void WriteLogEntry(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
    WritePrivateProfileStringA(lpszSection, lpszKey, lpszValue, g_hivlerCall.lpszLogFile);
}

void WriteLogNumber(LPCSTR lpszSection, LPCSTR lpszKey, int nValue) {
    char szNumber[16];
    wsprintfA(szNumber, "%d", nValue);
    WriteLogEntry(lpszSection, lpszKey, szNumber);
}

void FlushLog() {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, g_hivlerCall.lpszLogFile);
}
