/*
 * Keeps a machine-wide mutex as two things that must agree: recursion and ownerThread in the
 * shared slot, and a pthread lock that the owning thread holds while recursion is above 0. Callers
 * hold the region's lock. Acquire follows an IsSignaled that returned true, and the owning thread
 * itself must call Release.
 */
#include "kernel32/threads/named_sync.h"

#include <cerrno>

#include <win32/kernel.h>

namespace w95 {

bool NamedMutex::IsSignaled(DWORD threadId) const {
    NamedObjectSlot& slot = Slot();
    if (slot.recursion == 0 || slot.ownerThread == threadId) return true;
    // The lock serves as a probe: EBUSY means the owner still lives. It is unlocked again below
    // because Acquire does the real locking.
    int result = pthread_mutex_trylock(&slot.ownership);
    if (result == EBUSY) return false;
    // The owner ended without releasing it (or never got to hold the lock).
    if (result == EOWNERDEAD) pthread_mutex_consistent(&slot.ownership);
    pthread_mutex_unlock(&slot.ownership);
    slot.recursion = 0;
    slot.ownerThread = 0;
    slot.abandoned = 1;
    Region()->AnnounceChange();
    return true;
}

void NamedMutex::Acquire(DWORD threadId) {
    NamedObjectSlot& slot = Slot();
    if (slot.recursion++ > 0) return;
    if (pthread_mutex_lock(&slot.ownership) == EOWNERDEAD) pthread_mutex_consistent(&slot.ownership);
    slot.ownerThread = threadId;
    slot.abandoned = 0;
}

DWORD NamedMutex::Release(DWORD threadId) {
    NamedObjectSlot& slot = Slot();
    if (slot.recursion == 0 || slot.ownerThread != threadId) return ERROR_NOT_OWNER;
    if (--slot.recursion == 0) {
        slot.ownerThread = 0;
        pthread_mutex_unlock(&slot.ownership);
    }
    return ERROR_SUCCESS;
}

}  // namespace w95
