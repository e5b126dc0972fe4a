/*
 * Builds the data directory's path in the caller's buffer and checks what lies there. The setting
 * in the Windows directory's settings file comes first, and the program directory is tried when
 * that gives nothing. An empty string is the one sign of failure, so a caller has to test the
 * first character before it uses the path.
 */
#include "data_directory.h"

#include <cstring>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "qvxdll32.h"
#include "resource_ids.h"

// The data files, in the order they are checked.
static const char* const kDataFiles[] = {"QVCONTRL.DAT", "QVTRACK.DAT", "QVSNAPS.DAT"};

void LocateDataDirectory(LPCSTR lpszSection, LPCSTR lpszKey, LPCSTR lpszProgramDirectory, LPSTR lpszDirectory) {
    char szSettings[MAX_PATH];
    UINT cchWindows = GetWindowsDirectoryA(szSettings, sizeof szSettings);
    lpszDirectory[0] = '\0';
    // GetWindowsDirectoryA answers the size it needs when the buffer is too small, so a count at
    // or above the buffer's size means that no path was stored.
    if (cchWindows > 0 && cchWindows < sizeof szSettings && MwAddTrailingBackslash(szSettings, sizeof szSettings) &&
        strlen(szSettings) + strlen(QVX_SUITE_SETTINGS_FILE) < sizeof szSettings) {
        strcat(szSettings, QVX_SUITE_SETTINGS_FILE);
        GetPrivateProfileStringA(lpszSection, lpszKey, "", lpszDirectory, QVX_DATA_DIRECTORY_CHARS, szSettings);
        // A setting that cannot take its backslash is dropped here, and the program directory is
        // then tried as if nothing had been set.
        if (!MwAddTrailingBackslash(lpszDirectory, QVX_DATA_DIRECTORY_CHARS)) lpszDirectory[0] = '\0';
    }
    if (lpszDirectory[0]) return;
    // An unknown program directory, or one too long for "Data\" behind it, gives no
    // directory at all rather than a relative or cut one that names somewhere else.
    if (!lpszProgramDirectory[0] || strlen(lpszProgramDirectory) >= QVX_DATA_DIRECTORY_CHARS) return;
    strcpy(lpszDirectory, lpszProgramDirectory);
    // With "Data" the limit is 251 characters: 251 + 4 = 255 and the terminator fill the buffer.
    // The backslash added last then has no room, so 250 is the longest that can succeed.
    if (!MwAddTrailingBackslash(lpszDirectory, QVX_DATA_DIRECTORY_CHARS) ||
        strlen(lpszDirectory) + strlen(QVX_DEFAULT_DATA_FOLDER) >= QVX_DATA_DIRECTORY_CHARS) {
        lpszDirectory[0] = '\0';
        return;
    }
    strcat(lpszDirectory, QVX_DEFAULT_DATA_FOLDER);
    if (!MwAddTrailingBackslash(lpszDirectory, QVX_DATA_DIRECTORY_CHARS)) lpszDirectory[0] = '\0';
}

void LocateQuivaneDataDirectory(LPSTR lpszDirectory) {
    CMessageString strings(QvxDll32Instance());
    char szSection[64] = "";
    char szKey[64] = "";
    strings.ReadStrTableMessage(IDS_QVX_SETTINGS_SECTION, szSection, nullptr, sizeof szSection);
    strings.ReadStrTableMessage(IDS_QVX_DATA_DIRECTORY_KEY, szKey, nullptr, sizeof szKey);
    LocateDataDirectory(szSection, szKey, QvxDll32ProgramDirectory(), lpszDirectory);
}

// The names are appended directly, so the directory must end in a backslash. OpenQuivane answers
// false by running InstallQuivane on the same directory.
bool IsDataDirectoryComplete(LPCSTR lpszDirectory) {
    if (!MwDirectoryExists(lpszDirectory) || MwIsDirectoryEmpty(lpszDirectory)) return false;
    for (const char* name : kDataFiles) {
        char szPath[MAX_PATH];
        if (strlen(lpszDirectory) + strlen(name) >= sizeof szPath) return false;
        strcpy(szPath, lpszDirectory);
        strcat(szPath, name);
        if (!MwFileExists(szPath)) return false;
    }
    return true;
}
