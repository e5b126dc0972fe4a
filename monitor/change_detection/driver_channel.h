// The monitor's line to the registry-watch driver VQVANED.VXD in the program directory:
// opening it loads the driver, and the handle stays open until the process ends, which
// unloads it. The driver talks back by queueing calls to the thread that registered.
#pragma once
#include <win32/registry_watch.h>

#include "VqvanedControl.h"
#include <win32/types.h>

// What the driver queues for each registry event, with the record's address.
typedef void(WINAPI* PREGISTRY_EVENT_ROUTINE)(ULONG_PTR dwRecord);

class CDriverChannel {
public:
    CDriverChannel() : m_hDriver(INVALID_HANDLE_VALUE) {}
    ~CDriverChannel();
    CDriverChannel(const CDriverChannel&) = delete;
    CDriverChannel& operator=(const CDriverChannel&) = delete;

    // lpszProgramDir: the program directory with its trailing backslash.
    BOOL Open(LPCSTR lpszProgramDir);
    BOOL IsOpen() const { return m_hDriver != INVALID_HANDLE_VALUE; }

    // From the calling thread, which the driver's calls will run on.
    BOOL SetCallback(PREGISTRY_EVENT_ROUTINE pfnRoutine);
    void ReleaseEvent(ULONG_PTR dwRecord);
    void Stop();
    void EnableReporting(BOOL bEnable);

private:
    BOOL Control(DWORD dwCode, LPVOID lpIn, DWORD cbIn, LPVOID lpOut, DWORD cbOut);

    HANDLE m_hDriver;
};
