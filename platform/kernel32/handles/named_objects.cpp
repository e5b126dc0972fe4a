#include "kernel32/handles/named_objects.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include <win32/kernel.h>
#include "kernel32/machine/machine.h"
#include "kernel32/process/process_identity.h"
#include "kernel32/text/text.h"

namespace w95 {
namespace {

constexpr uint32_t kMaxObjects = 128;
constexpr uint32_t kMaxHolders = 1024;

struct Holder {
    uint32_t slotPlusOne;  // 0: a free entry
    session::ProcessIdentity process;
};

struct Table {
    NamedObjectSlot slots[kMaxObjects];
    Holder holders[kMaxHolders];
};

Table& TableOf(const SharedRegion& region) {
    return *static_cast<Table*>(region.Data());
}

// This process's objects by slot, so that a second handle shares the first's object.
struct LocalObject {
    std::weak_ptr<KernelObject> object;
    pid_t process;  // a forked child's copy of the parent's entry does not count
};
std::mutex g_localMutex;
std::map<std::pair<const SharedRegion*, uint32_t>, LocalObject>* g_local =
    new std::map<std::pair<const SharedRegion*, uint32_t>, LocalObject>;

std::shared_ptr<KernelObject> LocalObjectOf(const SharedRegion& region, uint32_t index) {
    std::lock_guard<std::mutex> lock(g_localMutex);
    auto it = g_local->find({&region, index});
    if (it == g_local->end() || it->second.process != getpid()) return nullptr;
    return it->second.object.lock();
}

void RememberLocalObject(const SharedRegion& region, uint32_t index, const std::shared_ptr<KernelObject>& object) {
    std::lock_guard<std::mutex> lock(g_localMutex);
    (*g_local)[{&region, index}] = {object, getpid()};
}

// Under the lock. A slot is let go once no process holds it; a mutex still owned by a
// live thread (whose process closed its last handle) waits for that thread to end.
bool TryFreeSlot(NamedObjectSlot& slot) {
    if (slot.kind == NamedKind::Mutex && slot.recursion > 0) {
        // The thread's own id, not GetCurrentThreadId(): handles are also closed at exit,
        // after the thread's objects are gone.
        int result =
            slot.ownerThread == static_cast<DWORD>(syscall(SYS_gettid)) ? 0 : pthread_mutex_trylock(&slot.ownership);
        if (result == EBUSY) {
            slot.name[0] = '\0';  // no longer found by its name
            return false;
        }
        if (result == EOWNERDEAD) pthread_mutex_consistent(&slot.ownership);
        pthread_mutex_unlock(&slot.ownership);
    }
    if (slot.kind == NamedKind::Mapping && slot.sessionBacked) unlink(slot.backingPath);
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    return true;
}

bool IsHeld(const Table& table, uint32_t index) {
    for (const Holder& holder : table.holders)
        if (holder.slotPlusOne == index + 1) return true;
    return false;
}

// Under the lock: lets go of the holds of processes that are gone, of one slot or of
// all (`index` kMaxObjects), and frees the slots left without holders.
void LetGoOfTheDead(SharedRegion& region, uint32_t index) {
    Table& table = TableOf(region);
    for (Holder& holder : table.holders)
        if (holder.slotPlusOne && (index == kMaxObjects || holder.slotPlusOne == index + 1) &&
            !session::IsCurrentProcess(holder.process) && !session::IsAlive(holder.process))
            holder = {};
    for (uint32_t i = 0; i < kMaxObjects; ++i)
        if ((index == kMaxObjects || i == index) && table.slots[i].kind != NamedKind::None && !IsHeld(table, i))
            TryFreeSlot(table.slots[i]);
}

bool AddHolder(SharedRegion& region, uint32_t index) {
    Table& table = TableOf(region);
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (Holder& holder : table.holders) {
            if (holder.slotPlusOne) continue;
            holder = {index + 1, session::CachedProcessIdentity()};
            return true;
        }
        LetGoOfTheDead(region, kMaxObjects);
    }
    return false;
}

int FindSlot(const Table& table, const std::string& name) {
    for (uint32_t i = 0; i < kMaxObjects; ++i)
        if (table.slots[i].kind != NamedKind::None && name == table.slots[i].name) return static_cast<int>(i);
    return -1;
}

int FreeSlot(SharedRegion& region) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        Table& table = TableOf(region);
        for (uint32_t i = 0; i < kMaxObjects; ++i)
            if (table.slots[i].kind == NamedKind::None) return static_cast<int>(i);
        LetGoOfTheDead(region, kMaxObjects);
    }
    return -1;
}

SharedRegion* CurrentTable() {
    std::shared_ptr<Machine> machine = Machine::Current();
    return SharedRegion::Of(machine.get(), "named-objects", sizeof(Table));
}

}  // namespace

NamedObjectSlot& NamedObjectReference::Slot() const {
    return TableOf(region).slots[index];
}

NamedObjectReference::~NamedObjectReference() {
    if (process != getpid()) return;
    SharedRegionLock lock(region);
    Table& table = TableOf(region);
    for (Holder& holder : table.holders) {
        if (holder.slotPlusOne == index + 1 && session::IsCurrentProcess(holder.process)) {
            holder = {};
            break;
        }
    }
    if (!IsHeld(table, index)) TryFreeSlot(table.slots[index]);
}

std::shared_ptr<KernelObject> OpenNamedObject(const std::string& name, NamedKind kind, const NamedObjectMaker& make,
                                              const LocalObjectMaker& makeLocal, DWORD& error) {
    if (name.size() > MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return nullptr;
    }
    if (name.empty()) {  // the name of no object, not even of one let go while owned
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    SharedRegion* region = CurrentTable();
    if (!region) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    std::string key = ToUpper(name);
    int index = -1;
    {
        SharedRegionLock lock(*region);
        Table& table = TableOf(*region);
        index = FindSlot(table, key);
        if (index >= 0) {
            LetGoOfTheDead(*region, static_cast<uint32_t>(index));
            if (table.slots[index].kind == NamedKind::None) index = -1;
        }
        if (index >= 0) {
            if (table.slots[index].kind != kind) {
                error = ERROR_INVALID_HANDLE;
                return nullptr;
            }
            error = make ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
            if (auto object = LocalObjectOf(*region, static_cast<uint32_t>(index))) return object;
        } else {
            if (!make) {
                error = ERROR_FILE_NOT_FOUND;
                return nullptr;
            }
            index = FreeSlot(*region);
            if (index < 0) {
                error = ERROR_NOT_ENOUGH_MEMORY;
                return nullptr;
            }
            NamedObjectSlot& slot = table.slots[index];
            std::memset(static_cast<void*>(&slot), 0, sizeof slot);
            std::strcpy(slot.name, key.c_str());
            if (!make(slot, *region, static_cast<uint32_t>(index), error)) {
                std::memset(static_cast<void*>(&slot), 0, sizeof slot);
                return nullptr;
            }
            slot.kind = kind;
            error = ERROR_SUCCESS;
        }
        if (!AddHolder(*region, static_cast<uint32_t>(index))) {
            if (!IsHeld(table, static_cast<uint32_t>(index))) TryFreeSlot(table.slots[index]);
            error = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
    }
    // Made outside the lock: a reference that is not kept lets go of its hold at once.
    std::shared_ptr<KernelObject> object =
        makeLocal(std::make_shared<NamedObjectReference>(*region, static_cast<uint32_t>(index)));
    if (object) RememberLocalObject(*region, static_cast<uint32_t>(index), object);
    return object;
}

}  // namespace w95
