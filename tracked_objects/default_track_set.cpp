// The default set of tracked objects, built on first use: the start-up files of DOS and
// Windows that exist, the registry when the suite's settings allow it, and the network
// client's files that the suite database names.
#include <cstdio>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "resource_ids.h"
#include "track_object_manager.h"
#include "trail32.h"

#define NETWORK_SECTION "Track Network"
#define NETWORK_FILE_DESCRIPTION "Network File"

static CHAR BootDriveLetter() {
    return MwDriveLetter(MwGetBootDrive());
}

// The Windows directory with its trailing backslash followed by lpszName; false when it
// does not fit.
static bool WindowsDirectoryPath(LPCSTR lpszName, LPSTR lpszPath, UINT cchPath) {
    CHAR szDirectory[MAX_PATH];
    UINT cch = GetWindowsDirectoryA(szDirectory, sizeof szDirectory);
    if (cch == 0 || cch >= sizeof szDirectory || !MwAddTrailingBackslash(szDirectory, sizeof szDirectory)) return false;
    int n = std::snprintf(lpszPath, cchPath, "%s%s", szDirectory, lpszName);
    return n > 0 && static_cast<UINT>(n) < cchPath;
}

int CTrackObjectManager::CreateTrackRecords() {
    SetErrorCode(0);
    CMessageString strings(Trail32Instance());
    AddConfigSys(strings);
    AddAutoexecBat(strings);
    AddWindowsIniFile(strings);
    AddWindowsRegistry(strings);
    AddNetworkConfigFiles(strings);
    WriteTrackObjectsToFile();
    return 1;
}

void CTrackObjectManager::AddBuiltIn(CMessageString& strings, DWORD dwObjectID, WORD wObjectType, LPCSTR lpszFileName,
                                     UINT uDescriptionRow) {
    tagTRACKINFO info = {};
    info.dwObjectID = dwObjectID;
    info.wObjectType = wObjectType;
    lstrcpynA(info.szFileName, lpszFileName, sizeof info.szFileName);
    strings.ReadStrTableMessage(uDescriptionRow, info.szFileDescription, nullptr, sizeof info.szFileDescription);
    CreateTrackObject(&info);
}

// The path of a file in the boot drive's root; true when the file is there.
static bool RootFile(LPCSTR lpszName, LPSTR lpszPath, UINT cchPath) {
    std::snprintf(lpszPath, cchPath, "%c:\\%s", BootDriveLetter(), lpszName);
    return MwFileExists(lpszPath);
}

int CTrackObjectManager::AddConfigSys(CMessageString& strings) {
    CHAR szPath[MAX_PATH];
    if (RootFile("CONFIG.SYS", szPath, sizeof szPath))
        AddBuiltIn(strings, TRACK_ID_CONFIG_SYS, TRACK_TYPE_TEXT, szPath, IDS_CONFIG_SYS);
    if (RootFile("MSDOS.SYS", szPath, sizeof szPath))
        AddBuiltIn(strings, TRACK_ID_MSDOS_SYS, TRACK_TYPE_TEXT, szPath, IDS_MSDOS_SYS);
    return 1;
}

int CTrackObjectManager::AddAutoexecBat(CMessageString& strings) {
    CHAR szPath[MAX_PATH];
    if (RootFile("AUTOEXEC.BAT", szPath, sizeof szPath))
        AddBuiltIn(strings, TRACK_ID_AUTOEXEC_BAT, TRACK_TYPE_TEXT, szPath, IDS_AUTOEXEC_BAT);
    return 1;
}

int CTrackObjectManager::AddWindowsIniFile(CMessageString& strings) {
    CHAR szPath[MAX_PATH];
    if (WindowsDirectoryPath("WIN.INI", szPath, sizeof szPath) && MwFileExists(szPath))
        AddBuiltIn(strings, TRACK_ID_WIN_INI, TRACK_TYPE_INI, szPath, IDS_WIN_INI);
    if (WindowsDirectoryPath("SYSTEM.INI", szPath, sizeof szPath) && MwFileExists(szPath))
        AddBuiltIn(strings, TRACK_ID_SYSTEM_INI, TRACK_TYPE_INI, szPath, IDS_SYSTEM_INI);
    return 1;
}

int CTrackObjectManager::AddWindowsRegistry(CMessageString& strings) {
    if (!MwMayTrackRegistry()) return 1;
    // The registry is no file: its path is the Windows directory and its own description.
    CHAR szDescription[TRACK_DESCRIPTION_CHARS] = "";
    CHAR szPath[MAX_PATH];
    strings.ReadStrTableMessage(IDS_WINDOWS_REGISTRY, szDescription, nullptr, sizeof szDescription);
    if (WindowsDirectoryPath(szDescription, szPath, sizeof szPath))
        AddBuiltIn(strings, TRACK_ID_REGISTRY, TRACK_TYPE_REGISTRY, szPath, IDS_WINDOWS_REGISTRY);
    return 1;
}

int CTrackObjectManager::AddNetworkConfigFiles(CMessageString&) {
    CHAR szDirectory[MAX_PATH];
    CHAR szDatabase[MAX_PATH];
    if (!MwGetModuleDirectory(TRAIL32_MODULE_NAME, szDirectory, sizeof szDirectory, 1)) return 1;
    int n = std::snprintf(szDatabase, sizeof szDatabase, "%s%s", szDirectory, MW_SUITE_DATABASE_NAME);
    if (n > 0 && static_cast<size_t>(n) < sizeof szDatabase)
        MwEnumDatabaseSection(szDatabase, NETWORK_SECTION, NetworkEntryProc, reinterpret_cast<LPARAM>(this));
    return 1;
}

BOOL CALLBACK CTrackObjectManager::NetworkEntryProc(LPCSTR lpszName, LPCSTR, LPARAM lParam) {
    reinterpret_cast<CTrackObjectManager*>(lParam)->AddNetworkFile(lpszName);
    return TRUE;
}

// The client's own directory first, then wherever the system finds the name.
void CTrackObjectManager::AddNetworkFile(LPCSTR lpszName) {
    CHAR szPath[MAX_PATH];
    int n = std::snprintf(szPath, sizeof szPath, "%c:\\NWCLIENT\\%s", BootDriveLetter(), lpszName);
    bool bFound = n > 0 && static_cast<size_t>(n) < sizeof szPath && MwFileExists(szPath);
    if (!bFound) bFound = MwFindFile(lpszName, szPath, sizeof szPath);
    if (bFound) CreateNewTrackObject(szPath, NETWORK_FILE_DESCRIPTION, 0);
}
