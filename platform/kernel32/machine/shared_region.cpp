/*
 * Keeps one mapping per named region for the life of the process, backed by a session file inside
 * a machine and by anonymous memory outside one. Each mapping starts with a header holding a
 * robust lock and a change counter, and the caller's data follows. A waiter reads the counter,
 * checks the state under the lock and sleeps on the value it read; whoever changes the state then
 * bumps the counter and wakes the sleepers through a futex.
 */
#include "kernel32/machine/shared_region.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <win32/kernel.h>
#include "kernel32/machine/machine.h"

namespace w95 {

// The layout of every region's first bytes; `magic` is written last, once the rest is
// ready, so that a region half made by a process that died is made again.
struct SharedRegionHeader {
    uint32_t magic;
    // Compared when a region is mapped: a file made for another data size gets a new header.
    uint32_t dataBytes;
    pthread_mutex_t lock;
    std::atomic<uint32_t> changes;
};

namespace {

constexpr uint32_t kRegionMagic = 0x57395352;  // "RS9W"

size_t DataOffset() {
    // Rounds the header's size up to a multiple of 64, so the data starts on a 64-byte boundary:
    // 64 stays 64, while 65 becomes 128.
    return (sizeof(SharedRegionHeader) + 63) / 64 * 64;
}

void MakeHeader(SharedRegionHeader& header, size_t bytes) {
    header.dataBytes = static_cast<uint32_t>(bytes);
    InitSharedMutex(header.lock);
    header.changes.store(0);
    // Keeps the stores above from moving past the write of `magic`, which declares the header
    // ready.
    std::atomic_thread_fence(std::memory_order_release);
    header.magic = kRegionMagic;
}

// The region's file, made and sized under an flock so that two processes starting
// together make it once.
SharedRegionHeader* MapMachineRegion(const std::string& path, size_t total, size_t bytes) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st;
    void* memory = MAP_FAILED;
    // A file of the wrong size is first cut to nothing, so that growing it again yields zeros
    // instead of old contents. A file of the right size keeps its data, as the second ftruncate()
    // then changes nothing.
    if (fstat(fd, &st) == 0 && (static_cast<size_t>(st.st_size) == total || ftruncate(fd, 0) == 0) &&
        ftruncate(fd, static_cast<off_t>(total)) == 0)
        memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    auto* header = memory == MAP_FAILED ? nullptr : static_cast<SharedRegionHeader*>(memory);
    if (header && (header->magic != kRegionMagic || header->dataBytes != bytes)) MakeHeader(*header, bytes);
    // The header is complete by now, so the next process to get the flock finds it valid and
    // leaves it alone. The mapping outlives the descriptor closed below.
    flock(fd, LOCK_UN);
    close(fd);
    return header;
}

SharedRegionHeader* MapProcessRegion(size_t total, size_t bytes) {
    void* memory = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    auto* header = static_cast<SharedRegionHeader*>(memory);
    MakeHeader(*header, bytes);
    return header;
}

std::mutex g_regionsMutex;
// Never unmapped: a thread's list of held robust locks points into them.
std::map<std::string, SharedRegion*>* g_regions = new std::map<std::string, SharedRegion*>;
std::atomic<int> g_mixedWaiters{0};

long Futex(std::atomic<uint32_t>* word, int operation, uint32_t value, const struct timespec* timeout) {
    // The operations passed here carry no FUTEX_PRIVATE_FLAG, so a wake reaches sleepers in other
    // processes that map the same file.
    return syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), operation, value, timeout, nullptr, 0);
}

}  // namespace

void InitSharedMutex(pthread_mutex_t& mutex) {
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

SharedRegion* SharedRegion::Of(const Machine* machine, const std::string& name, size_t bytes) {
    std::string folder = machine ? machine->SessionDir() : "";
    // Outside a machine the key holds the pid, so that a forked child makes its own.
    std::string key = machine ? folder + "/" + name : name + "@" + std::to_string(getpid());
    std::lock_guard<std::mutex> lock(g_regionsMutex);
    auto it = g_regions->find(key);
    // A region already mapped is returned as it is, whatever `bytes` says now, so callers of one
    // name must agree on the size.
    if (it != g_regions->end()) return it->second;
    size_t total = DataOffset() + bytes;
    SharedRegionHeader* header = nullptr;
    if (machine) {
        mkdir(folder.c_str(), 0777);
        header = MapMachineRegion(folder + "/" + name, total, bytes);
    } else {
        header = MapProcessRegion(total, bytes);
    }
    if (!header) return nullptr;
    auto* region = new SharedRegion(header, folder);
    (*g_regions)[key] = region;
    return region;
}

void* SharedRegion::Data() const {
    return reinterpret_cast<char*>(m_header) + DataOffset();
}

uint32_t SharedRegion::Changes() const {
    return m_header->changes.load();
}

void SharedRegion::AnnounceChange() {
    // The counter must move before the wake: a thread about to sleep on the old value then finds
    // it changed and returns at once, so no wake is lost.
    m_header->changes.fetch_add(1);
    Futex(&m_header->changes, FUTEX_WAKE, INT_MAX, nullptr);
}

void SharedRegion::WaitForChange(uint32_t seen, DWORD milliseconds) {
    // 2500 ms becomes 2 s and 500000000 ns. For INFINITE the value is ignored and a null timeout
    // is passed.
    struct timespec timeout = {static_cast<time_t>(milliseconds / 1000),
                               static_cast<long>(milliseconds % 1000) * 1000000L};
    // This may return on a change, a timeout or a signal, and the result is dropped, so the caller
    // has to look at the state again.
    Futex(&m_header->changes, FUTEX_WAIT, seen, milliseconds == INFINITE ? nullptr : &timeout);
}

SharedRegionLock::SharedRegionLock(SharedRegion& region) : m_region(region) {
    // EOWNERDEAD means that the lock was taken although its last holder died. Without
    // pthread_mutex_consistent(), the unlock would make the mutex unusable for good.
    if (pthread_mutex_lock(&m_region.m_header->lock) == EOWNERDEAD) pthread_mutex_consistent(&m_region.m_header->lock);
}

SharedRegionLock::~SharedRegionLock() {
    pthread_mutex_unlock(&m_region.m_header->lock);
}

void AnnounceProcessChangeToRegions() {
    if (g_mixedWaiters.load() == 0) return;
    std::vector<SharedRegion*> regions;
    {
        std::lock_guard<std::mutex> lock(g_regionsMutex);
        // The pointers are copied so that the wakes run without the mutex; they stay valid because
        // regions are never deleted.
        for (auto& [key, region] : *g_regions) regions.push_back(region);
    }
    for (SharedRegion* region : regions) region->AnnounceChange();
}

MixedWaitScope::MixedWaitScope() {
    g_mixedWaiters.fetch_add(1);
}

MixedWaitScope::~MixedWaitScope() {
    g_mixedWaiters.fetch_sub(1);
}

}  // namespace w95
