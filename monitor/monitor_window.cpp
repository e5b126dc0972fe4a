/*
 * Creates the monitor's window and answers its messages. Creation triggers the folder gathering,
 * closing leads through WM_DESTROY to the end of the message loop, and the end-of-session query
 * either stops monitoring or takes the shutdown snapshot. The procedure relies on g_monitor, whose
 * directory, sleep flag and change detection must be set before the window is made.
 */
#include "monitor_window.h"

#include <win32/win32.h>

#include "change_detection.h"
#include "monitor_loader.h"
#include "monitor_program.h"
#include "quivane_api.h"
#include "shutdown_snapshot.h"

// Refreshes the engine's list of program-menu folders once the window exists.
static void GatherProgramFolders(HWND hWnd) {
    // The library stays loaded only while this local lives; if it did not load, the lookup gives
    // null and gathering is skipped.
    CMonitorLoader loader(g_monitor.szProgramDir);
    auto pfnGatherFolders = reinterpret_cast<PFN_GATHERFOLDERS>(loader.FindEntryPoint("GatherFolders"));
    if (pfnGatherFolders) pfnGatherFolders(hWnd, g_monitor.hInstance, nullptr, 0);
}

static LRESULT CALLBACK MonitorWindowProc(HWND hWnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
    switch (uMessage) {
    // This message arrives inside CreateWindowA, so gathering is over before CreateMonitorWindow
    // returns.
    case WM_CREATE: GatherProgramFolders(hWnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    // The result tells Windows whether the session may end: DefWindowProcA agrees, while for a
    // shutdown the answer of TakeShutdownSnapshot decides.
    case WM_QUERYENDSESSION:
        // A log-off, or a monitor that sleeps, takes no snapshot.
        if (lParam != 0 || g_monitor.dwSleep) {
            g_monitor.pChangeDetection->StopMonitoring();
            break;
        }
        return TakeShutdownSnapshot();
    default: break;
    }
    return DefWindowProcA(hWnd, uMessage, wParam, lParam);
}

HWND CreateMonitorWindow(HINSTANCE hInstance) {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MonitorWindowProc;
    windowClass.hInstance = hInstance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = MONITOR_WINDOW_CLASS;
    if (!RegisterClassA(&windowClass)) return nullptr;
    return CreateWindowA(MONITOR_WINDOW_CLASS, MONITOR_WINDOW_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, hInstance, nullptr);
}
