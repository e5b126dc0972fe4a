// QVXDLL32, loaded from the program directory for one use and freed again: the monitor
// never keeps the engine's library loaded between uses.
#pragma once
#include <win32/types.h>

#include "quivane_api.h"

// Room for the engine's words for a failure.
#define MONITOR_ERROR_TEXT_CHARS 1024

class CMonitorLoader {
public:
    // Loads the library and finds OpenQuivane, TakeSnapshot and CloseQuivane by name.
    explicit CMonitorLoader(LPCSTR lpszProgramDir);
    ~CMonitorLoader();
    CMonitorLoader(const CMonitorLoader&) = delete;
    CMonitorLoader& operator=(const CMonitorLoader&) = delete;

    // 0, MONITOR_NO_LIBRARY, MONITOR_NO_ENTRY_POINT, or the answer of the last call.
    DWORD GetErrorCode() const { return m_dwErrorCode; }

    // Both answer the loader's error code at once when it has one, and else keep and
    // answer the engine's answer.
    // Opens the engine and closes it again: the answer of OpenQuivane.
    DWORD CheckEngine();
    // Opens the engine, takes a snapshot of what changed and closes it: the answer of
    // OpenQuivane when it failed, else that of TakeSnapshot. When the snapshot failed,
    // the engine's words for the failure are kept (GetErrorText).
    DWORD TakeSnapshot();
    // The engine's words for the last failed snapshot; empty when it has none.
    LPCSTR GetErrorText() const { return m_szErrorText; }
    // Another export of the loaded library, null when there is none.
    FARPROC FindEntryPoint(LPCSTR lpszName) const;

private:
    DWORD m_dwErrorCode;
    HMODULE m_hLibrary;
    PFN_OPENQUIVANE m_pfnOpenQuivane;
    PFN_TAKESNAPSHOT m_pfnTakeSnapshot;
    PFN_CLOSEQUIVANE m_pfnCloseQuivane;
    char m_szErrorText[MONITOR_ERROR_TEXT_CHARS];
};
