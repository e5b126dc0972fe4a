/*
 * Finds a help file by trying one candidate path after another and stopping at the first that
 * exists as a file. Each candidate is built in the caller's buffer, so on success the buffer
 * already holds the answer. The program folder comes first, then the recorded install path, then
 * the CD-ROM drives in letter order from C.
 */
#include "help_file_search.h"

#include <win32/win32.h>

#include "mwreg32.h"
#include "path_text.h"

// The CD's program folder when the installation did not record one.
#define HELPLAUNCH_DEFAULT_CD_PATH ".\\Mendwell"

static BOOL IsFile(LPCSTR lpPath) {
    WIN32_FIND_DATAA findData;
    HANDLE hFind = FindFirstFileA(lpPath, &findData);
    if (hFind == INVALID_HANDLE_VALUE) return FALSE;
    FindClose(hFind);
    return (findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Tries lpFolder\Advisor\lpHelpFile.
static BOOL FoundInAdvisor(LPCSTR lpFolder, LPCSTR lpHelpFile, LPSTR lpHelpPath) {
    // A path too long for the buffer counts as not found, and the search goes on.
    return JoinPath(lpHelpPath, {lpFolder, "\\Advisor\\", lpHelpFile}) && IsFile(lpHelpPath);
}

// Only a path with a drive ("C:\...") names an install directory.
static BOOL IsDrivePath(LPCSTR lpPath) {
    return lpPath[0] != '\0' && lpPath[1] == ':' && lpPath[2] == '\\';
}

static BOOL ReadInstalledText(LPCSTR lpValueName, LPDWORD lpdwType, LPSTR lpText) {
    return MWRegQueryValue(HKEY_LOCAL_MACHINE, HELPLAUNCH_INSTALLED_KEY, lpValueName, lpdwType, lpText, MAX_PATH) == 1;
}

static BOOL FoundOnCdRom(LPCSTR lpCdPath, LPCSTR lpHelpFile, LPSTR lpHelpPath) {
    DWORD dwDrives = GetLogicalDrives();
    for (char chDrive = 'C'; chDrive <= 'Z'; ++chDrive) {
        char szRoot[] = {chDrive, ':', '\\', '\0'};
        // Bit 0 stands for A, so D is bit 3, mask 8.
        if (!(dwDrives & (1u << (chDrive - 'A'))) || GetDriveTypeA(szRoot) != DRIVE_CDROM) continue;
        char szFolder[MAX_PATH];
        if (JoinPath(szFolder, {szRoot, lpCdPath}) && FoundInAdvisor(szFolder, lpHelpFile, lpHelpPath)) return TRUE;
    }
    return FALSE;
}

BOOL FindHelpFile(LPCSTR lpProgramDir, LPCSTR lpHelpFile, LPSTR lpHelpPath) {
    if (FoundInAdvisor(lpProgramDir, lpHelpFile, lpHelpPath)) return TRUE;

    DWORD dwType = REG_SZ;  // set once, before the first read
    char szInstallPath[MAX_PATH];
    if (ReadInstalledText("Mendwell Install Path", &dwType, szInstallPath) && IsDrivePath(szInstallPath)) {
        RemoveTrailingBackslash(szInstallPath);
        if (FoundInAdvisor(szInstallPath, lpHelpFile, lpHelpPath)) return TRUE;
    }

    char szCdPath[MAX_PATH];
    if (!ReadInstalledText("Mendwell CD Program Path", &dwType, szCdPath))
        lstrcpyA(szCdPath, HELPLAUNCH_DEFAULT_CD_PATH);
    RemoveTrailingBackslash(szCdPath);
    if (FoundOnCdRom(szCdPath[0] == '\\' ? szCdPath + 1 : szCdPath, lpHelpFile, lpHelpPath)) return TRUE;

    // The last candidate tried may still be in the buffer.
    lpHelpPath[0] = '\0';
    return FALSE;
}
