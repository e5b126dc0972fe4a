// The process's table of kernel handles. Internal to the personality.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <win32/types.h>

namespace w95 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

class SharedRegion;

// An object that waits can be satisfied by. State changes of the process's objects
// happen under WaitMutex() and are announced with NotifyWaiters(), so one condition
// serves every wait; machine-wide objects keep theirs in a shared region, under its lock.
class Waitable : public KernelObject {
public:
    virtual bool IsSignaled(DWORD threadId) const = 0;
    // Called when a wait is satisfied by this object (auto-reset, mutex ownership).
    virtual void Acquire(DWORD threadId) { (void)threadId; }
    // Asked just before Acquire: the wait reports WAIT_ABANDONED (a mutex whose owner died).
    virtual bool Abandoned() const { return false; }
    // The region of a machine-wide object, null for the process's own.
    virtual SharedRegion* Region() const { return nullptr; }
    // True while only looking again tells when it becomes signaled: an owner that dies
    // announces nothing.
    virtual bool WatchesOwner(DWORD threadId) const {
        (void)threadId;
        return false;
    }
};

std::mutex& WaitMutex();
std::condition_variable& WaitCondition();
void NotifyWaiters();

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> HandleObject(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

}  // namespace w95
