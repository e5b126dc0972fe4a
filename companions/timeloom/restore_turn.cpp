#include "restore_turn.h"

#include <win32/win32.h>

#include "program_output.h"

#define RESTORE_TURN_CLASS "TimeloomRestoreTurn"
// Longer than a restore waits for the session to answer its restart of Windows.
#define RESTORE_TURN_WAIT_MS 180000
#define RESTORE_TURN_POLL_MS 50
#define RESTORE_TURN_BACK_OFF_MS 200

struct TURN_WINDOWS {
    HWND hwndOwn;
    BOOL bOtherFound;
};

static BOOL CALLBACK LookForOtherTurn(HWND hwnd, LPARAM lParam) {
    auto* pWindows = reinterpret_cast<TURN_WINDOWS*>(lParam);
    CHAR szClass[sizeof RESTORE_TURN_CLASS + 1] = "";
    if (hwnd == pWindows->hwndOwn || !GetClassNameA(hwnd, szClass, sizeof szClass)) return TRUE;
    if (lstrcmpiA(szClass, RESTORE_TURN_CLASS) != 0) return TRUE;
    pWindows->bOtherFound = TRUE;
    return FALSE;
}

// One look at every window of the machine, so that a window going meanwhile cannot hide
// another behind it.
static BOOL AnotherCopyHasTurn(HWND hwndOwn) {
    TURN_WINDOWS windows = {hwndOwn, FALSE};
    EnumWindows(LookForOtherTurn, reinterpret_cast<LPARAM>(&windows));
    return windows.bOtherFound;
}

static HWND ShowTurnWindow() {
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = hInstance;
    windowClass.lpszClassName = RESTORE_TURN_CLASS;
    // Registered already when a turn was taken before.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, RESTORE_TURN_CLASS, "Timeloom - Restoring", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           hInstance, nullptr);
}

// Different for each copy and each attempt, so that two copies stepping back together
// do not come again together.
static DWORD BackOffMs(UINT uAttempt) {
    DWORD dwMix = GetCurrentProcessId() * 2654435761u + uAttempt * 40503u + GetTickCount();
    return RESTORE_TURN_POLL_MS + (dwMix >> 8) % RESTORE_TURN_BACK_OFF_MS;
}

CRestoreTurn::~CRestoreTurn() {
    if (m_hwndTurn) DestroyWindow(m_hwndTurn);
}

BOOL CRestoreTurn::Take() {
    if (m_hwndTurn) return TRUE;
    const DWORD dwStart = GetTickCount();
    for (UINT uAttempt = 0;; ++uAttempt) {
        while (AnotherCopyHasTurn(nullptr)) {
            if (GetTickCount() - dwStart >= RESTORE_TURN_WAIT_MS) {
                ReportError("another copy of Timeloom is still restoring; try again once it has finished");
                return FALSE;
            }
            Sleep(RESTORE_TURN_POLL_MS);
        }
        m_hwndTurn = ShowTurnWindow();
        if (!m_hwndTurn) {
            ReportError("the restore cannot begin: a window cannot be made (error %lu)",
                        static_cast<unsigned long>(GetLastError()));
            return FALSE;
        }
        if (!AnotherCopyHasTurn(m_hwndTurn)) return TRUE;
        DestroyWindow(m_hwndTurn);
        m_hwndTurn = nullptr;
        Sleep(BackOffMs(uAttempt));
    }
}
