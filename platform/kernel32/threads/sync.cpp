// Events, mutexes and waits. Every waitable object changes state under one lock and
// wakes every waiter; alertable waits also run the thread's queued procedure calls.
#include <chrono>
#include <thread>
#include <vector>

#include <win32/kernel.h>
#include "kernel32/threads/threads.h"

namespace w95 {
namespace {

class EventObject : public Waitable {
public:
    EventObject(bool manualReset, bool signaled) : manualReset(manualReset), signaled(signaled) {}
    bool IsSignaled(DWORD) const override { return signaled; }
    void Acquire(DWORD) override {
        if (!manualReset) signaled = false;
    }
    bool manualReset;
    bool signaled;
};

class MutexObject : public Waitable {
public:
    bool IsSignaled(DWORD threadId) const override { return count == 0 || owner == threadId; }
    void Acquire(DWORD threadId) override {
        owner = threadId;
        ++count;
    }
    DWORD owner = 0;
    DWORD count = 0;
};

template <class T, class Make>
HANDLE CreateNamed(LPCSTR name, Make make) {
    if (name && *name) {
        std::shared_ptr<KernelObject> existing = FindNamedObject(name);
        if (existing) {
            if (!std::dynamic_pointer_cast<T>(existing)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            HANDLE handle = AddHandle(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    std::shared_ptr<T> object = make();
    if (name && *name) NameObject(name, object);
    SetLastError(ERROR_SUCCESS);
    return AddHandle(object);
}

// Runs the calling thread's queued calls outside the lock; true when any ran.
bool RunQueuedCalls(std::unique_lock<std::mutex>& lock, ThreadObject& self) {
    if (self.apcs.empty()) return false;
    while (!self.apcs.empty()) {
        auto [function, data] = self.apcs.front();
        self.apcs.pop_front();
        lock.unlock();
        function(data);
        lock.lock();
    }
    return true;
}

DWORD Wait(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, bool alertable) {
    std::shared_ptr<ThreadObject> self = CurrentThreadObject();
    std::vector<std::shared_ptr<Waitable>> objects;
    if (count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < count; ++i) {
        auto object = std::dynamic_pointer_cast<Waitable>(LookupHandle(handles[i]));
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(object);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock<std::mutex> lock(WaitMutex());
    for (;;) {
        if (alertable && RunQueuedCalls(lock, *self)) return WAIT_IO_COMPLETION;
        if (waitAll && count > 0) {
            bool all = true;
            for (auto& object : objects) all = all && object->IsSignaled(self->id);
            if (all) {
                for (auto& object : objects) object->Acquire(self->id);
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignaled(self->id)) {
                    objects[i]->Acquire(self->id);
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        if (milliseconds == 0) return WAIT_TIMEOUT;
        if (milliseconds == INFINITE) {
            WaitCondition().wait(lock);
        } else if (WaitCondition().wait_until(lock, deadline) == std::cv_status::timeout &&
                   std::chrono::steady_clock::now() >= deadline) {
            milliseconds = 0;  // one last look at the objects, then time out
        }
    }
}

}  // namespace
}  // namespace w95

using namespace w95;

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
    return CreateNamed<EventObject>(lpName, [&] { return std::make_shared<EventObject>(bManualReset, bInitialState); });
}

static BOOL ChangeEvent(HANDLE hEvent, bool signaled, bool pulse) {
    auto event = HandleObject<EventObject>(hEvent);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        event->signaled = signaled;
    }
    NotifyWaiters();
    if (pulse) {
        // Waiting threads get their chance at the signal before it is taken back.
        std::this_thread::yield();
        std::lock_guard<std::mutex> lock(WaitMutex());
        event->signaled = false;
    }
    return TRUE;
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, true, false);
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, false, false);
}

extern "C" BOOL WINAPI PulseEvent(HANDLE hEvent) {
    return ChangeEvent(hEvent, true, true);
}

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
    return CreateNamed<MutexObject>(lpName, [&] {
        auto mutex = std::make_shared<MutexObject>();
        if (bInitialOwner) mutex->Acquire(GetCurrentThreadId());
        return mutex;
    });
}

extern "C" HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
    auto existing = lpName ? std::dynamic_pointer_cast<MutexObject>(FindNamedObject(lpName)) : nullptr;
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddHandle(existing);
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    auto mutex = HandleObject<MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD self = GetCurrentThreadId();
    {
        std::lock_guard<std::mutex> lock(WaitMutex());
        if (mutex->count == 0 || mutex->owner != self) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        if (--mutex->count == 0) mutex->owner = 0;
    }
    NotifyWaiters();
    return TRUE;
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return Wait(1, &hHandle, false, dwMilliseconds, false);
}

extern "C" DWORD WINAPI WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
    return Wait(1, &hHandle, false, dwMilliseconds, bAlertable);
}

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds) {
    return Wait(nCount, lpHandles, bWaitAll, dwMilliseconds, false);
}

extern "C" DWORD WINAPI WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                 DWORD dwMilliseconds, BOOL bAlertable) {
    return Wait(nCount, lpHandles, bWaitAll, dwMilliseconds, bAlertable);
}

extern "C" DWORD WINAPI SleepEx(DWORD dwMilliseconds, BOOL bAlertable) {
    DWORD result = Wait(0, nullptr, false, dwMilliseconds, bAlertable);
    return result == WAIT_IO_COMPLETION ? WAIT_IO_COMPLETION : 0;
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
    SleepEx(dwMilliseconds, FALSE);
}
