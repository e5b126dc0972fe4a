/*
 * Builds paths to files in the Windows directory, tests a change log by two counts in its header,
 * and keeps short records through the profile functions. Both record writers go through
 * WriteZuravuv, which flushes after each write.
 */
#include "registry_files.h"

#include <win32/win32.h>

#include "MwCore32.h"
#include "reg_change_reader.h"

// A bare file name: the profile functions find it in the Windows directory.
#define ZURAVUV_INI "Zuravuv.Ini"

int GetLiveRegistryFile(LPCSTR lpszName, LPSTR lpszPath) {
    UINT cchWindows = GetWindowsDirectoryA(lpszPath, MAX_PATH);
    // Neither length counts the terminator: C:\WINDOWS (10) and User.Dat (8) give 19 and pass,
    // while a sum of 260 would leave no room for it.
    if (cchWindows == 0 || cchWindows + 1 + lstrlenA(lpszName) >= MAX_PATH) return 0;
    lstrcatA(lpszPath, "\\");
    lstrcatA(lpszPath, lpszName);
    return 1;
}

int ChangeLogHasChanges(LPCSTR lpszLogFile) {
    if (!MwFileExists(lpszLogFile)) return 0;
    return GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_PATH_LEN, 0, lpszLogFile) != 0 &&
           GetPrivateProfileIntA(REGLOG_HEADER_SECTION, REGLOG_MAX_VALUE_LEN, 0, lpszLogFile) != 0;
}

// Written through at once: the monitor and the snapshot program read the file too.
static void WriteZuravuv(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszValue) {
    WritePrivateProfileStringA(lpszSection, lpszKey, lpszValue, ZURAVUV_INI);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ZURAVUV_INI);
}

void WriteCompanyMark() {
    for (int i = 0; i < 2; ++i) WriteZuravuv("Timeloom", "Co", "Halcyra Inc.");
}

void RecordConsolidationFailure(WORD wResult) {
    CHAR szResult[16];
    wsprintfA(szResult, "%u", static_cast<unsigned>(wResult));
    WriteZuravuv("Exception", "Hivler", szResult);
}

void DiscardTemporaryLog(LPCSTR lpszLogCopy) {
    // The flush must precede the delete, or a cached copy could outlive the file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, lpszLogCopy);
    MwDeleteFile(lpszLogCopy);
}
