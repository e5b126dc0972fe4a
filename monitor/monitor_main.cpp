// QVANEM32.EXE, the Timeloom monitor: runs for the whole Windows session, logs the
// registry changes that the driver reports, and takes a snapshot when Windows shuts down
// or restarts.
#include <cstring>

#include <win32/win32.h>

#include "change_detection.h"
#include "error_display.h"
#include "monitor_loader.h"
#include "monitor_program.h"
#include "monitor_window.h"

#define SETTINGS_FILE "DETECT.INI"
#define SETTINGS_SECTION "Qvanemon"
#define SETTING_SLEEP "Sleep"

MONITOR_PROGRAM g_monitor;

// The directory of the program's own file, keeping its trailing backslash.
static BOOL FindProgramDirectory(HINSTANCE hInstance, LPSTR lpszProgramDir) {
    DWORD cchPath = GetModuleFileNameA(hInstance, lpszProgramDir, MAX_PATH);
    if (cchPath == 0 || cchPath >= MAX_PATH) return FALSE;
    LPSTR lpBackslash = std::strrchr(lpszProgramDir, '\\');
    if (!lpBackslash) return FALSE;
    lpBackslash[1] = '\0';
    return TRUE;
}

static DWORD ReadSleepFlag(LPCSTR lpszProgramDir) {
    char szSettings[MAX_PATH + sizeof SETTINGS_FILE];
    wsprintfA(szSettings, "%s%s", lpszProgramDir, SETTINGS_FILE);
    return GetPrivateProfileIntA(SETTINGS_SECTION, SETTING_SLEEP, 0, szSettings);
}

// The engine must be reachable and monitoring running before the window is made.
static BOOL PassesStartCheck(CChangeDetection& changeDetection) {
    CMonitorLoader loader(g_monitor.szProgramDir);
    if (DWORD dwError = loader.CheckEngine()) {
        ShowFatalErrorDialog(g_monitor.hInstance, dwError);
        return FALSE;
    }
    DWORD dwAnswer = changeDetection.StartMonitoring();
    if (dwAnswer != MONITORING_STARTED) {
        ShowErrorMessageBox(g_monitor.hInstance, dwAnswer);
        return FALSE;
    }
    return TRUE;
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    g_monitor.bConfirm = lpCmdLine && (lpCmdLine[0] == 'C' || lpCmdLine[0] == 'c');
    g_monitor.hInstance = hInstance;
    // One monitor per session.
    if (FindWindowA(MONITOR_WINDOW_CLASS, MONITOR_WINDOW_TITLE)) return 0;
    if (!FindProgramDirectory(hInstance, g_monitor.szProgramDir)) {
        MessageBoxA(nullptr, "Unable to load the Quivane Monitor.\nCall Halcyra Tech. Support.", "Quivane - Error",
                    MB_OK | MB_ICONERROR);
        return -1;
    }
    g_monitor.dwSleep = ReadSleepFlag(g_monitor.szProgramDir);

    CChangeDetection changeDetection(g_monitor.szProgramDir, g_monitor.dwSleep != 0);
    g_monitor.pChangeDetection = &changeDetection;
    if (!PassesStartCheck(changeDetection)) return 0;

    HWND hWnd = CreateMonitorWindow(hInstance);
    if (!hWnd) return 0;
    ShowWindow(hWnd, SW_HIDE);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    changeDetection.StopMonitoring();
    return 0;
}
