#include "shutdown_snapshot.h"

#include <win32/win32.h>

#include "change_detection.h"
#include "error_display.h"
#include "monitor_errors.h"
#include "monitor_loader.h"
#include "monitor_program.h"
#include "win16_lock.h"

static void SnapshotInsideLock() {
    CMonitorLoader loader(g_monitor.szProgramDir);
    if (DWORD dwError = loader.TakeSnapshot()) {
        ShowFatalErrorDialog(g_monitor.hInstance, dwError);
        if (loader.GetErrorText()[0]) ShowErrorExplanation(g_monitor.hInstance, loader.GetErrorText());
    }
}

BOOL TakeShutdownSnapshot() {
    // The snapshot's own registry reads and writes are not to be logged. Logging stops
    // before the lock is entered, as the watcher logs what it still has inside the lock.
    g_monitor.pChangeDetection->StopMonitoring();
    CWin16Lock win16Lock;
    if (win16Lock.IsAvailable()) {
        win16Lock.Enter();
        SnapshotInsideLock();
        win16Lock.Leave();
    } else {
        ShowFatalErrorDialog(g_monitor.hInstance, MONITOR_NO_WIN16_LOCK);
    }
    if (g_monitor.bConfirm &&
        MessageBoxA(nullptr, "Do you REALLY want to ShutDown ?", "Quivane Monitor", MB_YESNO | MB_ICONQUESTION) == IDNO)
        return FALSE;
    return TRUE;
}
