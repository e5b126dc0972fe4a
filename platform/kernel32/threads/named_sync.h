// The process's objects for machine-wide events, mutexes and semaphores: their state is
// in the table of named objects, read and changed under its region's lock.
// Internal to the personality.
#pragma once
#include <memory>

#include "kernel32/handles/named_objects.h"

namespace w95 {

class NamedWaitable : public Waitable {
public:
    explicit NamedWaitable(std::shared_ptr<NamedObjectReference> reference) : m_reference(std::move(reference)) {}
    SharedRegion* Region() const override { return &m_reference->region; }
    NamedObjectSlot& Slot() const { return m_reference->Slot(); }

private:
    std::shared_ptr<NamedObjectReference> m_reference;
};

class NamedEvent : public NamedWaitable {
public:
    using NamedWaitable::NamedWaitable;
    bool IsSignaled(DWORD) const override { return Slot().signaled != 0; }
    void Acquire(DWORD) override {
        if (!Slot().manualReset) Slot().signaled = 0;
    }
};

class NamedMutex : public NamedWaitable {
public:
    using NamedWaitable::NamedWaitable;
    // Also finds out whether the owner is gone, and then frees the mutex as abandoned.
    bool IsSignaled(DWORD threadId) const override;
    void Acquire(DWORD threadId) override;
    bool Abandoned() const override { return Slot().abandoned != 0; }
    bool WatchesOwner(DWORD threadId) const override { return Slot().recursion > 0 && Slot().ownerThread != threadId; }
    // ERROR_SUCCESS, or ERROR_NOT_OWNER when the thread does not own it.
    DWORD Release(DWORD threadId);
};

class NamedSemaphore : public NamedWaitable {
public:
    using NamedWaitable::NamedWaitable;
    bool IsSignaled(DWORD) const override { return Slot().count > 0; }
    void Acquire(DWORD) override { --Slot().count; }
};

}  // namespace w95
