// File mappings: over a file's descriptor, or over anonymous shared memory (memfd) when
// made from INVALID_HANDLE_VALUE. Names are known within the process.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include <win32/kernel.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"

namespace w95 {
namespace {

class MappingObject : public KernelObject {
public:
    MappingObject(int fd, uint64_t size, bool writable) : fd(fd), size(size), writable(writable) {}
    ~MappingObject() override { close(fd); }
    int fd;
    uint64_t size;
    bool writable;
};

std::mutex g_viewsMutex;
std::map<const void*, size_t> g_views;

}  // namespace
}  // namespace w95

using namespace w95;

extern "C" HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                            DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName) {
    if (lpName) {
        if (auto existing = std::dynamic_pointer_cast<MappingObject>(FindNamedObject(lpName))) {
            HANDLE handle = AddHandle(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    uint64_t size = (static_cast<uint64_t>(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    bool writable = (flProtect & 0xFF) == PAGE_READWRITE;
    int fd = -1;
    if (hFile == INVALID_HANDLE_VALUE) {
        if (size == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        fd = memfd_create("w95-mapping", MFD_CLOEXEC);
        if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
            if (fd >= 0) close(fd);
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    } else {
        auto file = HandleObject<FileObject>(hFile);
        if (!file) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (writable && !(file->access & GENERIC_WRITE)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        struct stat st;
        if (fstat(file->fd, &st) != 0) {
            SetLastErrorFromErrno();
            return nullptr;
        }
        if (size == 0) size = static_cast<uint64_t>(st.st_size);
        if (size == 0) {
            SetLastError(ERROR_FILE_INVALID);
            return nullptr;
        }
        // A mapping larger than its file grows the file, as on Windows.
        if (size > static_cast<uint64_t>(st.st_size) &&
            (!writable || ftruncate(file->fd, static_cast<off_t>(size)) != 0)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        fd = dup(file->fd);
    }
    auto mapping = std::make_shared<MappingObject>(fd, size, writable);
    if (lpName) NameObject(lpName, mapping);
    SetLastError(ERROR_SUCCESS);
    return AddHandle(mapping);
}

extern "C" HANDLE WINAPI OpenFileMappingA(DWORD, BOOL, LPCSTR lpName) {
    auto existing = lpName ? std::dynamic_pointer_cast<MappingObject>(FindNamedObject(lpName)) : nullptr;
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return AddHandle(existing);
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
    if (offset % static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) != 0 || offset >= mapping->size ||
        (write && !mapping->writable)) {
        SetLastError(write && !mapping->writable ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : static_cast<size_t>(mapping->size - offset);
    if (offset + length > mapping->size) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    bool copy = (dwDesiredAccess & FILE_MAP_COPY) != 0;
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
    auto it = g_views.find(lpBaseAddress);
    if (it == g_views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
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
    msync(const_cast<void*>(it->first), dwNumberOfBytesToFlush ? dwNumberOfBytesToFlush : it->second, MS_SYNC);
    return TRUE;
}
