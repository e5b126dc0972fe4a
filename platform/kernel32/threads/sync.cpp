// Events, mutexes, semaphores and waits. Every object of the process changes state
// under one lock and wakes every waiter; named ones are machine-wide (named_sync.h) and
// wake waiters of every process. Alertable waits also run the thread's queued calls.
#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <win32/kernel.h>
#include "kernel32/threads/named_sync.h"
#include "kernel32/threads/threads.h"

namespace w95 {
namespace {

// An unnamed event. Wait calls IsSignaled and Acquire under one hold of WaitMutex, so an
// auto-reset event lets one waiter through per signal; a manual-reset one stays signaled until
// SetEventState clears it.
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

// Free while count is 0 and open to its owner at any count, so a thread can take it again without
// blocking itself. Taken twice, it needs two ReleaseMutex calls before another thread gets in.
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

// Acquire does not check the count itself; the caller must have seen IsSignaled return true under
// the same lock.
class SemaphoreObject : public Waitable {
public:
    SemaphoreObject(LONG count, LONG maximum) : count(count), maximum(maximum) {}
    bool IsSignaled(DWORD) const override { return count > 0; }
    void Acquire(DWORD) override { --count; }
    LONG count;
    LONG maximum;
};

// A handle on the named object, found or (with `make`) made in the table of named
// objects; the last error says which (ERROR_ALREADY_EXISTS when it was there).
template <class Named>
HANDLE NamedObjectHandle(LPCSTR name, NamedKind kind, const NamedObjectMaker& make) {
    DWORD error = ERROR_SUCCESS;
    std::shared_ptr<KernelObject> object = OpenNamedObject(
        name, kind, make,
        [](std::shared_ptr<NamedObjectReference> reference) { return std::make_shared<Named>(std::move(reference)); },
        error);
    HANDLE handle = object ? AddHandle(object) : nullptr;
    // Set after AddHandle, so that the caller reads the outcome of the lookup; CreateMutexA
    // decides by it whether the mutex is new.
    SetLastError(error);
    return handle;
}

// An unnamed object is the process's own.
template <class Named, class MakeLocal>
HANDLE CreateObject(LPCSTR name, NamedKind kind, MakeLocal makeLocal, const NamedObjectMaker& makeNamed) {
    if (name && *name) return NamedObjectHandle<Named>(name, kind, makeNamed);
    // Callers tell a new object from an existing one by the last error, so an older code must not
    // remain.
    SetLastError(ERROR_SUCCESS);
    return AddHandle(makeLocal());
}

template <class Named>
HANDLE OpenObject(LPCSTR name, NamedKind kind) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NamedObjectHandle<Named>(name, kind, nullptr);
}

// Runs the calling thread's queued calls outside the lock; true when any ran.
bool RunQueuedCalls(std::unique_lock<std::mutex>& lock, ThreadObject& self) {
    if (self.apcs.empty()) return false;
    while (!self.apcs.empty()) {
        auto [function, data] = self.apcs.front();
        // Taken off the queue before it runs, and run without the lock: the function may itself
        // set events, wait or queue calls, all of which lock WaitMutex. Calls it queues on this
        // thread are run by the same loop.
        self.apcs.pop_front();
        lock.unlock();
        function(data);
        lock.lock();
    }
    return true;
}

// Under the locks: the result of a wait that the objects satisfy now.
std::optional<DWORD> TakeSignaled(const std::vector<std::shared_ptr<Waitable>>& objects, bool waitAll, DWORD threadId) {
    DWORD count = static_cast<DWORD>(objects.size());
    // A wait for all takes nothing until every object is signaled, so it never holds some while
    // waiting for the rest. With no objects it falls through and finds nothing, which leaves the
    // caller to its timeout.
    if (waitAll && count > 0) {
        for (auto& object : objects)
            if (!object->IsSignaled(threadId)) return std::nullopt;
        std::optional<DWORD> abandoned;
        for (DWORD i = 0; i < count; ++i) {
            // Asked before Acquire, which clears the flag of a NamedMutex. The first abandoned
            // index is reported: with objects 1 and 2 abandoned the result is WAIT_ABANDONED + 1,
            // though all are taken.
            if (!abandoned && objects[i]->Abandoned()) abandoned = WAIT_ABANDONED + i;
            objects[i]->Acquire(threadId);
        }
        return abandoned ? *abandoned : WAIT_OBJECT_0;
    }
    // A wait for any takes only the first signaled object: with 1 and 3 signaled and neither
    // abandoned, 1 is acquired, 3 is left alone and the result is WAIT_OBJECT_0 + 1.
    for (DWORD i = 0; i < count; ++i) {
        if (!objects[i]->IsSignaled(threadId)) continue;
        bool abandoned = objects[i]->Abandoned();
        objects[i]->Acquire(threadId);
        return (abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0) + i;
    }
    return std::nullopt;
}

// How often a wait looks whether the owner of a machine-wide mutex is still there.
constexpr DWORD kOwnerWatchMs = 50;

// Every wait and sleep here ends up in this loop. Each pass runs queued calls if alertable, tries
// to take the objects under the locks, and otherwise sleeps until something may have changed.
// Waking proves nothing, so each pass looks afresh.
DWORD Wait(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds, bool alertable) {
    std::shared_ptr<ThreadObject> self = CurrentThreadObject();
    std::vector<std::shared_ptr<Waitable>> objects;
    if (count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Machine-wide objects of one wait are of one machine, the process's.
    SharedRegion* region = nullptr;
    for (DWORD i = 0; i < count; ++i) {
        // The handles are looked up once; the shared pointers keep the objects alive for the whole
        // wait.
        auto object = std::dynamic_pointer_cast<Waitable>(LookupHandle(handles[i]));
        if (!object || (region && object->Region() && object->Region() != region)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (object->Region()) region = object->Region();
        objects.push_back(object);
    }
    std::optional<MixedWaitScope> mixed;
    if (region) mixed.emplace();
    // Fixed once, so that wakeups which satisfy nothing do not lengthen the wait. INFINITE gets a
    // deadline too, but the code below tests for INFINITE before using it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Must be read before the look at the objects: a change announced between that look and
        // the sleep then differs from `seen`. Read afterwards, it would be slept through.
        uint32_t seen = region ? region->Changes() : 0;
        bool watchOwners = false;
        std::unique_lock<std::mutex> lock(WaitMutex());
        // Queued calls come before the objects: once any ran, the wait ends without taking an
        // object, even a signaled one.
        if (alertable && RunQueuedCalls(lock, *self)) return WAIT_IO_COMPLETION;
        {
            std::optional<SharedRegionLock> shared;
            // The order is WaitMutex first, then the region. Testing and acquiring share one hold,
            // or another process could take the object in between.
            if (region) shared.emplace(*region);
            if (std::optional<DWORD> result = TakeSignaled(objects, waitAll, self->id)) return *result;
            for (auto& object : objects) watchOwners = watchOwners || object->WatchesOwner(self->id);
        }
        if (milliseconds == 0) return WAIT_TIMEOUT;
        if (region) {
            // Given up before sleeping, or no other thread of the process could change an object
            // or begin a wait meanwhile.
            lock.unlock();
            DWORD slice = INFINITE;
            if (milliseconds != INFINITE) {
                // Rounded up, so that 0.4 ms left becomes a sleep of 1 ms and not a busy loop of
                // zero-length ones; a deadline already past gives 0.
                auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                slice = static_cast<DWORD>(std::max<long long>(left.count(), 0));
            }
            // An owner that dies announces no change, so the wait wakes by itself to let
            // IsSignaled find out. With 200 ms left the slice is 50, with 30 left it stays 30.
            if (watchOwners) slice = std::min(slice, kOwnerWatchMs);
            region->WaitForChange(seen, slice);
            // Zero makes the next pass the last: one more look at the objects, then WAIT_TIMEOUT.
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline) milliseconds = 0;
        } else if (milliseconds == INFINITE) {
            // The lock has been held since the look at the objects and is released atomically with
            // going to sleep, so no change made under WaitMutex slips in between.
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
    return CreateObject<NamedEvent>(
        lpName, NamedKind::Event, [&] { return std::make_shared<EventObject>(bManualReset, bInitialState); },
        [&](NamedObjectSlot& slot, const SharedRegion&, uint32_t, DWORD&) {
            slot.manualReset = bManualReset != FALSE;
            slot.signaled = bInitialState != FALSE;
            return true;
        });
}

extern "C" HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR lpName) {
    return OpenObject<NamedEvent>(lpName, NamedKind::Event);
}

// Sets the event's state, in the process or machine-wide.
static bool SetEventState(HANDLE hEvent, bool signaled) {
    auto object = LookupHandle(hEvent);
    if (auto event = std::dynamic_pointer_cast<EventObject>(object)) {
        {
            std::lock_guard<std::mutex> lock(WaitMutex());
            event->signaled = signaled;
        }
        // A reset wakes the waiters too; they look again and go back to sleep.
        NotifyWaiters();
        return true;
    }
    if (auto event = std::dynamic_pointer_cast<NamedEvent>(object)) {
        {
            SharedRegionLock lock(*event->Region());
            event->Slot().signaled = signaled;
        }
        event->Region()->AnnounceChange();
        return true;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    return SetEventState(hEvent, true);
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    return SetEventState(hEvent, false);
}

extern "C" BOOL WINAPI PulseEvent(HANDLE hEvent) {
    if (!SetEventState(hEvent, true)) return FALSE;
    // Waiting threads get their chance at the signal before it is taken back.
    std::this_thread::yield();
    return SetEventState(hEvent, false);
}

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
    DWORD self = GetCurrentThreadId();
    HANDLE handle = CreateObject<NamedMutex>(
        lpName, NamedKind::Mutex,
        [&] {
            auto mutex = std::make_shared<MutexObject>();
            // Needs no lock: no other thread can reach the mutex before it has a handle.
            if (bInitialOwner) mutex->Acquire(self);
            return mutex;
        },
        [](NamedObjectSlot& slot, const SharedRegion&, uint32_t, DWORD&) {
            InitSharedMutex(slot.ownership);
            return true;
        });
    // Made now: the creator owns it when asked to; an existing one is not taken.
    if (handle && bInitialOwner && GetLastError() == ERROR_SUCCESS) {
        // An unnamed mutex is no NamedMutex and is passed over here, having been taken when it was
        // made.
        if (auto mutex = HandleObject<NamedMutex>(handle)) {
            SharedRegionLock lock(*mutex->Region());
            mutex->Acquire(self);
        }
    }
    return handle;
}

extern "C" HANDLE WINAPI OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
    return OpenObject<NamedMutex>(lpName, NamedKind::Mutex);
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    DWORD self = GetCurrentThreadId();
    DWORD error = ERROR_SUCCESS;
    auto object = LookupHandle(hMutex);
    if (auto mutex = std::dynamic_pointer_cast<MutexObject>(object)) {
        {
            std::lock_guard<std::mutex> lock(WaitMutex());
            if (mutex->count == 0 || mutex->owner != self)
                error = ERROR_NOT_OWNER;
            else if (--mutex->count == 0)
                mutex->owner = 0;
        }
        if (error == ERROR_SUCCESS) NotifyWaiters();
    } else if (auto named = std::dynamic_pointer_cast<NamedMutex>(object)) {
        {
            SharedRegionLock lock(*named->Region());
            error = named->Release(self);
        }
        if (error == ERROR_SUCCESS) named->Region()->AnnounceChange();
    } else {
        error = ERROR_INVALID_HANDLE;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

extern "C" HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                                          LPCSTR lpName) {
    // Establishes 0 <= count <= maximum, which AddToCount relies on.
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateObject<NamedSemaphore>(
        lpName, NamedKind::Semaphore, [&] { return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount); },
        [&](NamedObjectSlot& slot, const SharedRegion&, uint32_t, DWORD&) {
            slot.count = lInitialCount;
            slot.maximum = lMaximumCount;
            return true;
        });
}

extern "C" HANDLE WINAPI OpenSemaphoreA(DWORD, BOOL, LPCSTR lpName) {
    return OpenObject<NamedSemaphore>(lpName, NamedKind::Semaphore);
}

// Adds `release` to a count below `maximum`; false when it would pass it.
static bool AddToCount(LONG& count, LONG maximum, LONG release, LPLONG previous) {
    // Compared by subtraction because the sum could overflow: with maximum 2147483647, count 5 and
    // release 2147483647, only 2147483642 fit and the release is refused. A refusal leaves both
    // the count and *previous as they were.
    if (release > maximum - count) return false;
    if (previous) *previous = count;
    count += release;
    return true;
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
    DWORD error = ERROR_SUCCESS;
    auto object = LookupHandle(hSemaphore);
    // Tested ahead of the object's type, so a count of 0 or less gives ERROR_INVALID_PARAMETER
    // even with a bad handle.
    if (lReleaseCount <= 0) {
        error = ERROR_INVALID_PARAMETER;
    } else if (auto semaphore = std::dynamic_pointer_cast<SemaphoreObject>(object)) {
        {
            std::lock_guard<std::mutex> lock(WaitMutex());
            if (!AddToCount(semaphore->count, semaphore->maximum, lReleaseCount, lpPreviousCount))
                error = ERROR_TOO_MANY_POSTS;
        }
        if (error == ERROR_SUCCESS) NotifyWaiters();
    } else if (auto named = std::dynamic_pointer_cast<NamedSemaphore>(object)) {
        {
            SharedRegionLock lock(*named->Region());
            NamedObjectSlot& slot = named->Slot();
            if (!AddToCount(slot.count, slot.maximum, lReleaseCount, lpPreviousCount)) error = ERROR_TOO_MANY_POSTS;
        }
        if (error == ERROR_SUCCESS) named->Region()->AnnounceChange();
    } else {
        error = ERROR_INVALID_HANDLE;
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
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
    // A wait on no objects can never be satisfied, so it ends by timeout or, when alertable, after
    // queued calls. The timeout is reported as 0.
    DWORD result = Wait(0, nullptr, false, dwMilliseconds, bAlertable);
    return result == WAIT_IO_COMPLETION ? WAIT_IO_COMPLETION : 0;
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
    SleepEx(dwMilliseconds, FALSE);
}
