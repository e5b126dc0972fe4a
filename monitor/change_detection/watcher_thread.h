// The thread the driver's reports run on: it registers the event routine with the
// driver, so that the driver queues its calls to this thread, and then sleeps alertably
// for good, so that the queued calls run on it one after another.
#pragma once
#include <win32/types.h>

#include "driver_channel.h"

// Results of starting the thread; 0 when it runs.
#define WATCHER_NO_EVENT 20003
#define WATCHER_NO_THREAD 20004
#define WATCHER_NOT_REGISTERED 20005

class CWatcherThread {
public:
    CWatcherThread() : m_hThread(nullptr) {}
    ~CWatcherThread();
    CWatcherThread(const CWatcherThread&) = delete;
    CWatcherThread& operator=(const CWatcherThread&) = delete;

    // Starts the thread and waits until it has registered pfnRoutine.
    DWORD Start(CDriverChannel& driver, PREGISTRY_EVENT_ROUTINE pfnRoutine);
    // Waits until the thread has run every call queued to it so far. Does nothing when
    // the thread does not run.
    void WaitUntilIdle();

private:
    HANDLE m_hThread;
};
