// File mappings: over a file's descriptor, or over anonymous shared memory (memfd) when
// made from INVALID_HANDLE_VALUE. A named mapping is machine-wide: other processes map
// the same host file, which for memory backed by no file is one of the session folder.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include <win32/kernel.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/handles/named_objects.h"
#include "kernel32/machine/paths.h"

namespace w95 {
namespace {

// Owns its descriptor and closes it when the last reference goes. Views already made stay usable
// after that, since an mmap() does not need its descriptor any more.
class MappingObject : public KernelObject {
public:
    MappingObject(int fd, uint64_t size, bool writable) : fd(fd), size(size), writable(writable) {}
    ~MappingObject() override { close(fd); }
    int fd;
    uint64_t size;
    bool writable;
    std::shared_ptr<NamedObjectReference> name;  // held while the handle lives
};

// Memory backed by no file for a named mapping of a machine: a file of the session
// folder, which other processes open by its name.
int MakeSessionBacking(const SharedRegion& region, uint32_t index, uint64_t size, NamedObjectSlot& slot) {
    // The slot's index names the file, so mappings in different slots of a region get different
    // files.
    std::string path = region.Folder() + "/mapping-" + std::to_string(index);
    // The path has to fit the slot's fixed buffer together with its terminating zero, or other
    // processes could not find the file.
    if (path.size() >= sizeof slot.backingPath) return -1;
    // O_TRUNC discards what an earlier mapping with this index left behind, so that the
    // ftruncate() below yields memory of zeros.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    std::strcpy(slot.backingPath, path.c_str());
    slot.sessionBacked = 1;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Another process's named mapping, opened from the host file it maps.
std::shared_ptr<KernelObject> OpenNamedMapping(std::shared_ptr<NamedObjectReference> reference) {
    uint64_t size;
    bool writable;
    std::string path;
    {
        // The slot is shared with other processes, so its fields are copied under the region's
        // lock; the file is opened after the lock is released.
        SharedRegionLock lock(reference->region);
        const NamedObjectSlot& slot = reference->Slot();
        size = slot.size;
        writable = slot.writable != 0;
        path = slot.backingPath;
    }
    int fd = open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto mapping = std::make_shared<MappingObject>(fd, size, writable);
    // The mapping holds on to the reference, which ties the use of the name to the life of this
    // object.
    mapping->name = std::move(reference);
    return mapping;
}

std::mutex g_viewsMutex;
// Length of each view by its base address: munmap() needs a length, but UnmapViewOfFile() is given
// only the address.
std::map<const void*, size_t> g_views;

}  // namespace
}  // namespace w95

using namespace w95;

// The descriptor a new mapping maps: the file's, or memory of its own for
// INVALID_HANDLE_VALUE; -1 with the error set when it cannot be mapped so. `size` 0
// becomes the file's size.
static int NewMappingDescriptor(HANDLE hFile, bool writable, uint64_t& size, std::string& hostPath) {
    if (hFile == INVALID_HANDLE_VALUE) {
        int fd = memfd_create("w95-mapping", MFD_CLOEXEC);
        // A new memfd is empty; setting its size gives that many zero bytes. The caller has
        // already refused size 0 for this case.
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
            if (fd >= 0) close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return -1;
        }
        return fd;
    }
    auto file = HandleObject<FileObject>(hFile);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (writable && !(file->access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    struct stat st;
    if (fstat(file->fd, &st) != 0) {
        SetLastErrorFromErrno();
        return -1;
    }
    // This changes the caller's variable, so the mapping object and the slot record the real size.
    // An empty file with no size given cannot be mapped and fails below.
    if (size == 0) size = static_cast<uint64_t>(st.st_size);
    if (size == 0) {
        SetLastError(ERROR_FILE_INVALID);
        return -1;
    }
    // A mapping larger than its file grows the file, as on Windows.
    if (size > static_cast<uint64_t>(st.st_size) && (!writable || ftruncate(file->fd, static_cast<off_t>(size)) != 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    hostPath = file->hostPath;
    // The mapping gets a descriptor of its own, so it goes on working after the program closes the
    // file handle.
    return dup(file->fd);
}

extern "C" HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                            DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName) {
    // The two halves form one 64-bit size: high 1 and low 0 mean 4 GiB.
    uint64_t size = (static_cast<uint64_t>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    // The page protection sits in the low byte, with section flags such as SEC_COMMIT above it.
    // Anything but PAGE_READWRITE counts as not writable here.
    bool writable = (flProtect & 0xFF) == PAGE_READWRITE;
    if (hFile == INVALID_HANDLE_VALUE && size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string hostPath;
    // An empty name is treated like none: the mapping is private to the process's handles and
    // takes no named slot.
    if (!lpName || !*lpName) {
        int fd = NewMappingDescriptor(hFile, writable, size, hostPath);
        if (fd < 0) return nullptr;
        SetLastError(ERROR_SUCCESS);
        return AddHandle(std::make_shared<MappingObject>(fd, size, writable));
    }
    // Shared by the two lambdas below: `make` stores the descriptor it creates here, and
    // `makeLocal` takes -1 to mean that this call created none.
    int fd = -1;
    DWORD error = ERROR_SUCCESS;
    auto make = [&](NamedObjectSlot& slot, const SharedRegion& region, uint32_t index, DWORD& failure) {
        // Only memory that other processes must reach needs a session file. A mapping over a real
        // file, or one outside a machine, takes the same path as an unnamed mapping.
        if (hFile == INVALID_HANDLE_VALUE && region.IsMachineWide()) {
            fd = MakeSessionBacking(region, index, size, slot);
            failure = ERROR_NOT_ENOUGH_MEMORY;
        } else {
            fd = NewMappingDescriptor(hFile, writable, size, hostPath);
            failure = GetLastError();
            if (fd >= 0 && hostPath.size() < sizeof slot.backingPath) std::strcpy(slot.backingPath, hostPath.c_str());
        }
        // Stored only now because NewMappingDescriptor() may have replaced a size of 0 with the
        // file's size.
        slot.size = size;
        slot.writable = writable;
        return fd >= 0;
    };
    // The process that made it keeps the descriptor it made; others open the host file.
    auto makeLocal = [&](std::shared_ptr<NamedObjectReference> reference) -> std::shared_ptr<KernelObject> {
        // With no descriptor from `make`, the mapping is opened from the path, size and access
        // recorded in the slot, and this call's own size and protection play no part.
        if (fd < 0) return OpenNamedMapping(std::move(reference));
        auto mapping = std::make_shared<MappingObject>(fd, size, writable);
        mapping->name = std::move(reference);
        return mapping;
    };
    std::shared_ptr<KernelObject> mapping = OpenNamedObject(lpName, NamedKind::Mapping, make, makeLocal, error);
    if (!mapping) {
        SetLastError(error);
        return nullptr;
    }
    HANDLE handle = AddHandle(mapping);
    // The error is passed on even with a valid handle, since Win32 callers learn from
    // ERROR_ALREADY_EXISTS that the name was there before.
    SetLastError(error);
    return handle;
}

extern "C" HANDLE WINAPI OpenFileMappingA(DWORD, BOOL, LPCSTR lpName) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    // The null maker means that this call has no way to create a mapping, only to open one through
    // OpenNamedMapping().
    std::shared_ptr<KernelObject> mapping =
        OpenNamedObject(lpName, NamedKind::Mapping, nullptr, OpenNamedMapping, error);
    if (!mapping) {
        SetLastError(error);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return AddHandle(mapping);
}

extern "C" LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                       DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
    auto mapping = HandleObject<MappingObject>(hFileMappingObject);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    uint64_t offset = (static_cast<uint64_t>(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
    bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    // mmap() takes only offsets that are multiples of the page size: with 4096-byte pages 8192
    // passes and 100 fails. An offset at or past the end would leave nothing to map.
    if (offset % static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) != 0 || offset >= mapping->size ||
        (write && !mapping->writable)) {
        // When both the offset and the access are wrong, the access error wins.
        SetLastError(write && !mapping->writable ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A length of 0 means up to the end: for a mapping of 10000 bytes and offset 8192 that is 1808
    // bytes. Asking for 2000 there would reach 10192 and is denied below.
    size_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : static_cast<size_t>(mapping->size - offset);
    if (offset + length > mapping->size) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool copy = (dwDesiredAccess & FILE_MAP_COPY) != 0;
    // With MAP_PRIVATE, writes stay in this view and never reach the file, so a descriptor opened
    // only for reading is enough for a copy view.
    void* view = mmap(nullptr, length, PROT_READ | (write || copy ? PROT_WRITE : 0), copy ? MAP_PRIVATE : MAP_SHARED,
                      mapping->fd, static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    g_views[view] = length;
    return view;
}

extern "C" BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    // Only the exact address MapViewOfFile() returned is found; one inside a view fails.
    auto it = g_views.find(lpBaseAddress);
    if (it == g_views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    // Unmapping and erasing share the lock under which MapViewOfFile() records views. The system
    // may give the freed address to another thread at once, and the erase must not remove that
    // thread's new entry.
    munmap(const_cast<void*>(it->first), it->second);
    g_views.erase(it);
    return TRUE;
}

extern "C" BOOL WINAPI FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush) {
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    auto it = g_views.find(lpBaseAddress);
    if (it == g_views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    // A count of 0 flushes the whole view, and MS_SYNC waits until the write is done.
    msync(const_cast<void*>(it->first), dwNumberOfBytesToFlush ? dwNumberOfBytesToFlush : it->second, MS_SYNC);
    return TRUE;
}
