// The process's table of kernel handles. Internal to the personality.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <win32/types.h>

namespace w95 {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// An object that waits can be satisfied by. State changes happen under WaitLock() and
// are announced with NotifyWaiters(), so one condition serves every wait.
class Waitable : public KernelObject {
public:
    virtual bool IsSignaled(DWORD threadId) const = 0;
    // Called when a wait is satisfied by this object (auto-reset, mutex ownership).
    virtual void Acquire(DWORD threadId) { (void)threadId; }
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

// Named kernel objects (events, mutexes, mappings) of this process.
std::shared_ptr<KernelObject> FindNamedObject(const std::string& name);
void NameObject(const std::string& name, const std::shared_ptr<KernelObject>& object);

}  // namespace w95
