/*
 * Reads one registry value into the caller's buffer and accepts it only if its type matches and a
 * text has its NUL inside.
 */
#include <cstring>

#include <win32/errors.h>
#include <win32/registry.h>

#include "mwreg32.h"

static BOOL IsText(DWORD dwType) {
    return dwType == REG_SZ || dwType == REG_EXPAND_SZ;
}

extern "C" int WINAPI MWRegQueryValue(HKEY hRoot, LPCSTR lpSubKey, LPCSTR lpValueName, LPDWORD lpdwType, LPSTR lpBuffer,
                                      DWORD cbBuffer) {
    if (!lpdwType || !lpBuffer || cbBuffer == 0) return 0;
    // Emptied first, so a key that fails to open also leaves no old text.
    lpBuffer[0] = '\0';
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(hRoot, lpSubKey, 0, KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS) return 0;
    DWORD dwType = REG_NONE;
    // Goes in as the buffer's size and comes back as the number of bytes read.
    DWORD cbData = cbBuffer;
    LONG lResult = RegQueryValueExA(hKey, lpValueName, nullptr, &dwType, reinterpret_cast<LPBYTE>(lpBuffer), &cbData);
    RegCloseKey(hKey);
    // A text read without its NUL inside the buffer is no text the caller can use.
    BOOL bRead = lResult == ERROR_SUCCESS && dwType == *lpdwType &&
                 (!IsText(dwType) || (cbData > 0 && std::memchr(lpBuffer, '\0', cbData)));
    if (!bRead) {
        lpBuffer[0] = '\0';
        return 0;
    }
    return 1;
}
