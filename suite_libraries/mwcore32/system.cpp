// The system: the boot drive, the suite's permission to track the registry, restarting
// Windows and the per-process initialisation.
#include <cctype>

#include <win32/kernel.h>
#include <win32/profile.h>
#include <win32/session.h>
#include <win32/user.h>

#include "MwCore32.h"

namespace {

// The longest MwRestartWindows waits for the session to answer its restart.
constexpr UINT kRestartAnswerTimeoutMs = 120000;
constexpr UINT_PTR kRestartTimerId = 1;
constexpr const char* kRestartWatchClass = "MwCoreRestartWatch";

// The hidden window through which the restart learns the session's verdict: the session
// asks every top-level window, and tells each whether the session ends.
LRESULT CALLBACK RestartWatchProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        // A refused restart lets the caller go on; an accepted one ends this process.
        if (!wParam) PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_TIMER:
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    default: return DefWindowProcA(hwnd, uMsg, wParam, lParam);
    }
}

HWND CreateRestartWatch() {
    HINSTANCE module = GetModuleHandleA("MWCORE32.DLL");
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RestartWatchProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = kRestartWatchClass;
    WNDCLASSA existing;
    if (!GetClassInfoA(module, kRestartWatchClass, &existing) && !RegisterClassA(&windowClass)) return nullptr;
    return CreateWindowExA(0, kRestartWatchClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
}

// Runs the thread's messages until the watch window is gone: the session refused, or it
// did not answer in time. A WM_QUIT of the caller's is put back for its own loop.
void WaitForRestartVerdict(HWND watch) {
    SetTimer(watch, kRestartTimerId, kRestartAnswerTimeoutMs, nullptr);
    MSG msg;
    while (IsWindow(watch)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            DestroyWindow(watch);
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

// The boot drive is the drive of the Windows directory.
extern "C" int WINAPI MwGetBootDrive(void) {
    CHAR windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    if (length < 2 || length >= sizeof windows || windows[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windows[0])))
        return 3;  // C:, where Windows 95 starts from when nothing says otherwise
    return std::toupper(static_cast<unsigned char>(windows[0])) - 'A' + 1;
}

extern "C" CHAR WINAPI MwDriveLetter(int nDrive) {
    return nDrive >= 1 && nDrive <= 26 ? static_cast<CHAR>('A' + nDrive - 1) : 0;
}

extern "C" BOOL WINAPI MwMayTrackRegistry(void) {
    CHAR settings[MAX_PATH];
    UINT length = GetWindowsDirectoryA(settings, sizeof settings);
    if (length == 0 || length + 1 + sizeof MW_SUITE_SETTINGS_NAME > sizeof settings) return TRUE;
    lstrcatA(settings, "\\" MW_SUITE_SETTINGS_NAME);
    return GetPrivateProfileIntA(MW_TRACKING_SECTION, MW_TRACK_REGISTRY_KEY, 1, settings) != 0;
}

extern "C" void WINAPI MwRestartWindows(void) {
    HWND watch = CreateRestartWatch();
    if (ExitWindowsEx(EWX_REBOOT, 0)) {
        if (watch) WaitForRestartVerdict(watch);
        return;
    }
    DWORD error = GetLastError();
    if (watch) DestroyWindow(watch);
    if (error == ERROR_NO_SUCH_LOGON_SESSION) {
        // Nobody runs the session: the program ends as a restart would end it, and the
        // next start of the machine is the restart.
        OutputDebugStringA("MWCORE32: Windows restart requested while no session runs; the program ends.\n");
        ExitProcess(0);
    }
}

// Every service is ready on first use; there is nothing to prepare per process.
extern "C" int WINAPI MwInitializeProcess(void) {
    return 1;
}
