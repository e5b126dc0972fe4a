// QVINIT32.EXE: prepares the snapshot data once after installation. It finds the data
// directory, clears its own start-up entry, and has QVXDLL32 create the data files and
// take the first snapshot while a notice asks the user to wait. It reports only failure.
#include <cstring>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "data_directory.h"
#include "quivane_api.h"
#include "resource_ids.h"

static const char kRunOnceKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
static const char kStartupValue[] = "Mendwell97Timeloom";

// Exit codes besides InstallQuivane's own answer.
constexpr int kSecondInstance = 0;
constexpr int kNoDataDirectory = 1;

// The command line's directory, else the setting of mendwell.ini, else this program's
// directory + "Data\".
static void FindDataDirectory(HINSTANCE hInstance, LPCSTR lpCmdLine, LPSTR lpszDirectory) {
    if (lpCmdLine && lpCmdLine[0]) {
        lstrcpynA(lpszDirectory, lpCmdLine, QVX_DATA_DIRECTORY_CHARS);
        // The data files are named by appending to the directory.
        if (!MwAddTrailingBackslash(lpszDirectory, QVX_DATA_DIRECTORY_CHARS)) lpszDirectory[0] = '\0';
        return;
    }
    CMessageString strings(hInstance);
    char szSection[64] = "";
    char szKey[64] = "";
    strings.ReadStrTableMessage(IDS_QVINIT_SETTINGS_SECTION, szSection, nullptr, sizeof szSection);
    strings.ReadStrTableMessage(IDS_QVINIT_DATA_DIRECTORY_KEY, szKey, nullptr, sizeof szKey);
    char szProgramDirectory[MAX_PATH];
    if (!MwGetModuleDirectory("QVINIT32.EXE", szProgramDirectory, sizeof szProgramDirectory, 0))
        szProgramDirectory[0] = '\0';
    LocateDataDirectory(szSection, szKey, szProgramDirectory, lpszDirectory);
}

// The installer started this program once through RunOnce; the entry is left empty.
static void ClearStartupEntry() {
    HKEY hKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnceKey, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) return;
    RegSetValueExA(hKey, kStartupValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegFlushKey(hKey);
    RegCloseKey(hKey);
}

// QVXDLL32's installation, reached by its ordinal.
static int Install(LPCSTR lpszDirectory) {
    auto pfnInstall = reinterpret_cast<PFN_INSTALLQUIVANE>(
        GetProcAddress(GetModuleHandleA("QVXDLL32.DLL"), MAKEINTRESOURCEA(QUIVANE_ORDINAL_INSTALL)));
    return pfnInstall ? pfnInstall(lpszDirectory) : 0;
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    if (hPrevInstance) return kSecondInstance;
    char szDirectory[QVX_DATA_DIRECTORY_CHARS];
    FindDataDirectory(hInstance, lpCmdLine, szDirectory);
    if (!szDirectory[0]) return kNoDataDirectory;

    ClearStartupEntry();
    HWND hwndNotice = MwShowNotice(nullptr, hInstance, IDS_QVINIT_PLEASE_WAIT);
    int nResult = Install(szDirectory);
    MwCloseNotice(hwndNotice);
    if (!nResult) MessageBoxA(nullptr, "Unable to Install Timeloom data files.", "Error", MB_OK);
    return nResult;
}
