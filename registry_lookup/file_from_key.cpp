/*
 * Fetches a value through GetValueFromRegistry into the caller's buffer and, if the section is
 * "EXIST" in any case, tries to open the file it names, showing a message on failure.
 */
#include <cstring>

#include <win32/win32.h>

#include "hiveutil.h"
#include "lookup_messages.h"

static BOOL FileOpens(LPCSTR lpFileName) {
    HANDLE hFile = CreateFileA(lpFileName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return FALSE;
    CloseHandle(hFile);
    return TRUE;
}

extern "C" int WINAPI FileFromKey(LPCSTR, LPCSTR lpSection, LPCSTR lpEntry, LPSTR lpValue, UINT uValSize, LPSTR, UINT) {
    // Clears at most two bytes, and fewer when uValSize is 0 or 1.
    if (lpValue) std::memset(lpValue, 0, uValSize < 2 ? uValSize : 2);
    GetValueFromRegistry(lpValue, uValSize, lpEntry);
    if (lpSection && lstrcmpiA(lpSection, "EXIST") == 0 && !FileOpens(lpValue && uValSize ? lpValue : ""))
        ShowLookupMessage(HIVEUTIL_FILE_NOT_FOUND, HIVEUTIL_DEBUG_CAPTION);
    return 1;
}
