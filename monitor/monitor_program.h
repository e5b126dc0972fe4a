// The state of the one monitor of a session's process.
#pragma once
#include <win32/types.h>

class CChangeDetection;

struct MONITOR_PROGRAM {
    HINSTANCE hInstance;
    char szProgramDir[MAX_PATH];  // with its trailing backslash
    BOOL bConfirm;                // ask before Windows shuts down
    DWORD dwSleep;                // nonzero: no monitoring and no shutdown snapshot
    CChangeDetection* pChangeDetection;
};

extern MONITOR_PROGRAM g_monitor;
