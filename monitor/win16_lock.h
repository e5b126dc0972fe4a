// The Win16 lock of Windows 95, reached through three unnamed KERNEL32 exports that are
// read from KERNEL32's image in memory: ordinal 93 gives the lock's address, 97 enters
// a system lock, 98 leaves it.
#pragma once
#include <win32/types.h>

#define KERNEL32_ORDINAL_WIN16_LOCK 93
#define KERNEL32_ORDINAL_ENTER_LOCK 97
#define KERNEL32_ORDINAL_LEAVE_LOCK 98

// The address of an export of a loaded module's image, found by ordinal in its export
// table; null when the image has no "MZ" or "PE" signature, no export table, or no such
// ordinal.
FARPROC FindExportByOrdinal(HMODULE hModule, WORD wOrdinal);

class CWin16Lock {
public:
    // Finds the three routines and asks for the lock's address.
    CWin16Lock();

    // FALSE when a routine is missing or the lock's address is 0.
    BOOL IsAvailable() const { return m_pLock != nullptr; }
    void Enter();
    void Leave();

private:
    typedef void(WINAPI* PFN_SYSTEM_LOCK)(LPVOID pLock);

    LPVOID m_pLock;
    PFN_SYSTEM_LOCK m_pfnEnter;
    PFN_SYSTEM_LOCK m_pfnLeave;
};
