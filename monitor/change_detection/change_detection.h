// Change detection, as the monitor's shell uses it: starting and stopping the logging of
// registry changes that the driver reports, and the event routine the driver calls.
#pragma once
#include <atomic>

#include <win32/types.h>

#include "change_filter.h"
#include "change_log.h"
#include "driver_channel.h"
#include "event_routine.h"
#include "monitor/win16_lock.h"
#include "watcher_thread.h"

// Answers of StartMonitoring, beside the watcher's 20003 to 20005.
#define MONITORING_STARTED 20000
#define MONITORING_NO_DRIVER 20001

class CChangeDetection {
public:
    // lpszProgramDir: with its trailing backslash; its DETECT.INI is the filter. With
    // bSleep set, monitoring neither starts nor stops.
    CChangeDetection(LPCSTR lpszProgramDir, BOOL bSleep);
    CChangeDetection(const CChangeDetection&) = delete;
    CChangeDetection& operator=(const CChangeDetection&) = delete;

    // Loads the driver, replays what it recorded while nobody listened, and has the
    // watcher thread listen. MONITORING_STARTED or an error code. Once per process.
    DWORD StartMonitoring();
    // Tells the driver to stop and writes the counters back. It may be called again.
    // Called outside the Win16 lock: the watcher takes it for what it still logs.
    void StopMonitoring();

    // The event routine: the driver's queued call with the address of a record.
    static void WINAPI EventRoutine(ULONG_PTR dwRecord);

private:
    void HandleDriverRecord(ULONG_PTR dwRecord);

    char m_szProgramDir[MAX_PATH];
    BOOL m_bSleep;
    CChangeFilter m_filter;
    CChangeLog m_log;
    CRegistryEventHandler m_handler;
    CDriverChannel m_driver;
    CWatcherThread m_watcher;
    // Held while the log is written, so that no snapshot takes it half written.
    CWin16Lock m_logLock;
    // Set while records come from the driver, which wants them back; clear while the
    // replayed ones are handled.
    std::atomic<BOOL> m_bAcknowledge;

    static CChangeDetection* s_pListening;
};
