// Named kernel objects (events, mutexes, semaphores, file mappings): one table per
// machine in a shared region, so that one name in two processes of a machine is one
// object; outside a machine the table is the process's own. An object lives while a
// process holds a handle on it; the handles of a process that died are let go the next
// time its objects are looked up. Internal to the personality.
#pragma once
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <win32/types.h>
#include "kernel32/handles/handles.h"
#include "kernel32/machine/shared_region.h"

namespace w95 {

enum class NamedKind : uint32_t { None, Event, Mutex, Semaphore, Mapping };

// One object of the table. Its state is read and changed under the region's lock.
struct NamedObjectSlot {
    NamedKind kind;
    char name[MAX_PATH + 1];  // upper-cased: names match without regard to case
    // Events.
    uint32_t manualReset;
    uint32_t signaled;
    // Mutexes. The owning thread also holds `ownership`, so that its death is seen:
    // the next look finds the lock's holder gone (EOWNERDEAD) and the mutex abandoned.
    pthread_mutex_t ownership;
    uint32_t ownerThread;
    uint32_t recursion;
    uint32_t abandoned;
    // Semaphores.
    int32_t count;
    int32_t maximum;
    // Mappings: the host file every process maps, and whether it is one of the
    // session's own (made for memory backed by no file) that goes with the object.
    uint64_t size;
    uint32_t writable;
    uint32_t sessionBacked;
    char backingPath[4096];
};

// A process's hold on one object of the table; the object goes when the last hold of
// the last process does. Local objects (the handle's object) own one each.
class NamedObjectReference {
public:
    NamedObjectReference(SharedRegion& region, uint32_t index) : region(region), index(index) {}
    ~NamedObjectReference();
    NamedObjectReference(const NamedObjectReference&) = delete;
    NamedObjectReference& operator=(const NamedObjectReference&) = delete;
    // The object's state; read or changed only under the region's lock.
    NamedObjectSlot& Slot() const;

    SharedRegion& region;
    const uint32_t index;
    const pid_t process = getpid();
};

// Fills a new slot (under the lock); false with a Win32 error when it cannot be made.
using NamedObjectMaker = std::function<bool(NamedObjectSlot&, const SharedRegion&, uint32_t index, DWORD& error)>;
// Makes this process's object for a slot it did not know yet.
using LocalObjectMaker = std::function<std::shared_ptr<KernelObject>(std::shared_ptr<NamedObjectReference>)>;

// Opens the object `name` of `kind`, making it with `make` when it is missing and
// `make` is given. The process's object for it, with `error` ERROR_SUCCESS (made),
// ERROR_ALREADY_EXISTS (found, when making) or, on failure (null), ERROR_FILE_NOT_FOUND,
// ERROR_INVALID_HANDLE (the name is another kind's), ERROR_FILENAME_EXCED_RANGE or
// ERROR_NOT_ENOUGH_MEMORY (the table is full).
std::shared_ptr<KernelObject> OpenNamedObject(const std::string& name, NamedKind kind, const NamedObjectMaker& make,
                                              const LocalObjectMaker& makeLocal, DWORD& error);

}  // namespace w95
