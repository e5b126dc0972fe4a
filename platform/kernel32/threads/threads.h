// Threads and their queues of asynchronous procedure calls. Internal to the personality.
#pragma once
#include <deque>
#include <memory>
#include <utility>
#include <win32/kernel.h>
#include "kernel32/handles/handles.h"

namespace w95 {

class ThreadObject : public Waitable {
public:
    bool IsSignaled(DWORD) const override { return finished; }
    DWORD id = 0;
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE;
    std::deque<std::pair<PAPCFUNC, ULONG_PTR>> apcs;  // guarded by WaitMutex()
};

// The calling thread's object, made on first use for threads the personality did not start.
std::shared_ptr<ThreadObject> CurrentThreadObject();

}  // namespace w95
