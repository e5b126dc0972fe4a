/*
 * Runs the driver's calls on a thread of their own. Start passes a block on its stack to the new
 * thread, waits for the registration answer and keeps the thread handle only on success.
 * WaitUntilIdle then queues one more call behind the waiting ones and waits for its event.
 */
#include "watcher_thread.h"

#include <win32/win32.h>

namespace {

struct WATCHER_START {
    CDriverChannel* pDriver;
    PREGISTRY_EVENT_ROUTINE pfnRoutine;
    HANDLE hRegistered;  // signalled once bRegistered holds the driver's answer
    BOOL bRegistered;
};

DWORD WINAPI WatchRegistry(LPVOID lpParameter) {
    WATCHER_START* pStart = static_cast<WATCHER_START*>(lpParameter);
    BOOL bRegistered = pStart->pDriver->SetCallback(pStart->pfnRoutine);
    // The answer is stored before the event is set, because Start reads it as soon as it wakes.
    pStart->bRegistered = bRegistered;
    SetEvent(pStart->hRegistered);  // pStart is gone from here on
    if (!bRegistered) return 0;
    // SleepEx returns after running queued calls, so the loop puts the thread back to sleep.
    for (;;) SleepEx(INFINITE, TRUE);
}

// Queued behind the driver's calls: they have all run when this one runs.
void WINAPI SignalIdle(ULONG_PTR dwEvent) {
    SetEvent(reinterpret_cast<HANDLE>(dwEvent));
}

}  // namespace

CWatcherThread::~CWatcherThread() {
    if (m_hThread) CloseHandle(m_hThread);
}

DWORD CWatcherThread::Start(CDriverChannel& driver, PREGISTRY_EVENT_ROUTINE pfnRoutine) {
    WATCHER_START start{&driver, pfnRoutine, CreateEventA(nullptr, TRUE, FALSE, nullptr), FALSE};
    if (!start.hRegistered) return WATCHER_NO_EVENT;
    DWORD dwThreadId = 0;
    HANDLE hThread = CreateThread(nullptr, 0, WatchRegistry, &start, 0, &dwThreadId);
    if (!hThread) {
        CloseHandle(start.hRegistered);
        return WATCHER_NO_THREAD;
    }
    // The thread uses the start block on this stack, so Start must not return before the signal.
    WaitForSingleObject(start.hRegistered, INFINITE);
    CloseHandle(start.hRegistered);
    if (!start.bRegistered) {
        CloseHandle(hThread);
        return WATCHER_NOT_REGISTERED;
    }
    m_hThread = hThread;
    return 0;
}

void CWatcherThread::WaitUntilIdle() {
    if (!m_hThread) return;
    HANDLE hIdle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!hIdle) return;
    // Waiting without a queued call would never end, since SignalIdle is what sets the event.
    if (QueueUserAPC(SignalIdle, m_hThread, reinterpret_cast<ULONG_PTR>(hIdle))) WaitForSingleObject(hIdle, INFINITE);
    CloseHandle(hIdle);
}
