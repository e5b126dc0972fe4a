/*
 * Feeds the stored records to the event handler as if they had just arrived. Subkeys are taken by
 * rising number, and within each one the values too, because the handler builds its table of open
 * keys from earlier records. The key is deleted after the last subkey.
 */
#include "replay.h"

#include <memory>
#include <new>

#include <win32/win32.h>

// "RMLogStart\4294967295" and "Log4294967295" with their terminators fit.
constexpr size_t kReplayNameChars = 32;

static DWORD CountSubKeys(LPCSTR lpszKey) {
    HKEY hKey = nullptr;
    DWORD cSubKeys = 0;
    // A key that does not open counts as 0 subkeys, so the replay loop does not run.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, lpszKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return 0;
    if (RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, &cSubKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS)
        cSubKeys = 0;
    RegCloseKey(hKey);
    return cSubKeys;
}

static void ReplayValues(HKEY hKey, CRegistryEventHandler& handler) {
    DWORD cValues = 0;
    DWORD cbMaxValue = 0;
    if (RegQueryInfoKeyA(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cValues, nullptr, &cbMaxValue,
                         nullptr, nullptr) != ERROR_SUCCESS ||
        cValues == 0 || cbMaxValue == 0)
        return;
    // One buffer of the largest value's size serves every value; a record points into it and is
    // overwritten by the next read.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[cbMaxValue]);
    if (!buffer) return;
    for (DWORD j = 1; j <= cValues; ++j) {
        char szValueName[kReplayNameChars];
        wsprintfA(szValueName, "Log%lu", static_cast<unsigned long>(j));
        // The query replaces the capacity with the size read, so it is set again for each value.
        DWORD cbRecord = cbMaxValue;
        if (RegQueryValueExA(hKey, szValueName, nullptr, nullptr, buffer.get(), &cbRecord) == ERROR_SUCCESS)
            handler.HandleEvent(CRegistryEventRecord(buffer.get(), cbRecord));
    }
}

void ReplayDriverLog(LPCSTR lpszKey, CRegistryEventHandler& handler) {
    DWORD cSubKeys = CountSubKeys(lpszKey);
    for (DWORD i = 1; i <= cSubKeys; ++i) {
        char szSubKey[kReplayNameChars];
        wsprintfA(szSubKey, "%s\\%lu", lpszKey, static_cast<unsigned long>(i));
        HKEY hSubKey = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, szSubKey, 0, KEY_READ, &hSubKey) != ERROR_SUCCESS) continue;
        ReplayValues(hSubKey, handler);
        RegCloseKey(hSubKey);
    }
    // On Windows 95 this call removes the numbered subkeys along with the key.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, lpszKey);
}
