// Machine-wide state in shared memory: a file of the session folder that every process
// of the machine maps, with one lock that survives the death of its holder and a change
// counter that waiting threads of every process sleep on. Outside a machine the region
// is memory of the process alone. Internal to the personality.
#pragma once
#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include <win32/types.h>

namespace w95 {

class Machine;
struct SharedRegionHeader;

class SharedRegion {
public:
    // The region `name` of `machine` (ROOT/session/NAME), or of this process when
    // `machine` is null, with `bytes` bytes of data zeroed when first made. Regions stay
    // mapped for the life of the process. Null when the region cannot be made.
    static SharedRegion* Of(const Machine* machine, const std::string& name, size_t bytes);

    void* Data() const;
    bool IsMachineWide() const { return !m_folder.empty(); }
    // The session folder of a machine-wide region, "" otherwise.
    const std::string& Folder() const { return m_folder; }

    // Waiting: read Changes(), look at the state under the lock, and sleep with
    // WaitForChange() on what was read; AnnounceChange() after every change wakes them.
    uint32_t Changes() const;
    void AnnounceChange();
    void WaitForChange(uint32_t seen, DWORD milliseconds);

private:
    friend class SharedRegionLock;
    SharedRegion(SharedRegionHeader* header, std::string folder) : m_header(header), m_folder(std::move(folder)) {}
    SharedRegionHeader* m_header;
    std::string m_folder;
};

// The region's lock, held for a scope. A holder that died leaves the lock to the next
// taker, which finds the state as the dead one left it.
class SharedRegionLock {
public:
    explicit SharedRegionLock(SharedRegion& region);
    ~SharedRegionLock();
    SharedRegionLock(const SharedRegionLock&) = delete;
    SharedRegionLock& operator=(const SharedRegionLock&) = delete;

private:
    SharedRegion& m_region;
};

// Wakes threads of this process that wait on machine-wide objects together with
// objects of the process, after a change to the latter.
void AnnounceProcessChangeToRegions();
// Threads of this process inside such a wait, counted while the wait lasts.
class MixedWaitScope {
public:
    MixedWaitScope();
    ~MixedWaitScope();
    MixedWaitScope(const MixedWaitScope&) = delete;
    MixedWaitScope& operator=(const MixedWaitScope&) = delete;
};

// Makes `mutex`, inside a region's data, one that every process can take and whose
// holder's death the next taker learns of (EOWNERDEAD).
void InitSharedMutex(pthread_mutex_t& mutex);

}  // namespace w95
