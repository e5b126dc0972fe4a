/*
 * Records which process has which file open in a table that the processes of a machine share, and
 * refuses a use that clashes with an open already there. Enter checks the table and adds an entry
 * under one hold of the region's lock, and the SharedOpen it returns clears that entry when
 * destroyed. CheckSharing runs the same check without adding anything.
 */
#include "kernel32/files/sharing_modes.h"

#include <unistd.h>

#include <win32/kernel.h>
#include "kernel32/machine/machine.h"
#include "kernel32/machine/shared_region.h"
#include "kernel32/process/process_identity.h"

namespace w95 {
namespace {

constexpr uint32_t kMaxOpens = 2048;

struct OpenEntry {
    uint64_t serial;  // 0: a free entry
    uint64_t device;
    // Files are told apart by device and inode, so two hard links to one file share their
    // restrictions.
    uint64_t inode;
    session::ProcessIdentity process;
    uint32_t uses;
    uint32_t share;
};

struct OpenTable {
    uint64_t lastSerial;
    OpenEntry opens[kMaxOpens];
};

SharedRegion* CurrentRegion() {
    std::shared_ptr<Machine> machine = Machine::Current();
    return SharedRegion::Of(machine.get(), "open-files", sizeof(OpenTable));
}

OpenTable& TableOf(SharedRegion& region) {
    return *static_cast<OpenTable*>(region.Data());
}

// Both sides must agree. An open that lets others only read refuses a new writer; a new open that
// lets others only read is refused while a writer is there, whatever that writer allows.
bool Refuses(uint32_t uses, DWORD share, const OpenEntry& open) {
    auto refused = [](uint32_t use, DWORD lets) {
        return ((use & kFileRead) && !(lets & FILE_SHARE_READ)) || ((use & kFileWrite) && !(lets & FILE_SHARE_WRITE)) ||
               ((use & kFileDelete) && !(lets & FILE_SHARE_DELETE));
    };
    return refused(uses, open.share) || refused(open.uses, share);
}

// Under the lock: whether a live open of the file refuses the use; the dead are let go.
bool Conflicts(OpenTable& table, const struct stat& st, uint32_t uses, DWORD share) {
    for (OpenEntry& open : table.opens) {
        // Whether a process lives is asked only of an entry that would refuse, so other dead
        // entries stay until FreeEntry needs room.
        if (!open.serial || open.device != st.st_dev || open.inode != st.st_ino || !Refuses(uses, share, open))
            continue;
        if (session::IsCurrentProcess(open.process) || session::IsAlive(open.process)) return true;
        open = {};
    }
    return false;
}

OpenEntry* FreeEntry(OpenTable& table) {
    for (OpenEntry& open : table.opens)
        if (!open.serial) return &open;
    for (OpenEntry& open : table.opens)
        if (!session::IsCurrentProcess(open.process) && !session::IsAlive(open.process)) open = {};
    for (OpenEntry& open : table.opens)
        if (!open.serial) return &open;
    return nullptr;
}

}  // namespace

std::unique_ptr<SharedOpen> SharedOpen::Enter(const struct stat& st, uint32_t uses, DWORD share, DWORD& error) {
    SharedRegion* region = CurrentRegion();
    if (!region) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return nullptr;
    }
    // Held until return: if it were let go between check and entry, two processes could both pass
    // with clashing modes.
    SharedRegionLock lock(*region);
    OpenTable& table = TableOf(*region);
    if (Conflicts(table, st, uses, share)) {
        error = ERROR_SHARING_VIOLATION;
        return nullptr;
    }
    OpenEntry* entry = FreeEntry(table);
    if (!entry) {
        error = ERROR_TOO_MANY_OPEN_FILES;
        return nullptr;
    }
    *entry = {++table.lastSerial,
              static_cast<uint64_t>(st.st_dev),
              static_cast<uint64_t>(st.st_ino),
              session::CachedProcessIdentity(),
              uses,
              share};
    error = ERROR_SUCCESS;
    return std::unique_ptr<SharedOpen>(
        new SharedOpen(*region, static_cast<uint32_t>(entry - table.opens), entry->serial));
}

SharedOpen::~SharedOpen() {
    if (m_process != getpid()) return;  // a forked child's copy of the parent's open
    SharedRegionLock lock(m_region);
    OpenEntry& entry = TableOf(m_region).opens[m_index];
    // The entry may have been let go and given to another open since; the serial tells, as each
    // open takes a new one.
    if (entry.serial == m_serial) entry = {};
}

DWORD CheckSharing(const struct stat& st, uint32_t uses, DWORD share) {
    SharedRegion* region = CurrentRegion();
    if (!region) return ERROR_SUCCESS;
    SharedRegionLock lock(*region);
    return Conflicts(TableOf(*region), st, uses, share) ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

}  // namespace w95
