/*
 * Maps handle values to shared objects under one mutex, and holds the mutex and condition that the
 * process's waits share. The table owns a reference per handle, so an object lives on while
 * another handle or a caller of LookupHandle still has it.
 */
#include "kernel32/handles/handles.h"

#include <map>

#include <win32/kernel.h>
#include "kernel32/machine/shared_region.h"

namespace w95 {
namespace {

std::mutex g_tableMutex;
std::map<UINT_PTR, std::shared_ptr<KernelObject>> g_handles;
UINT_PTR g_nextHandle = 0x100;

}  // namespace

// Never destroyed: a program may end (exit() on another thread) while its threads wait.
std::mutex& WaitMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::condition_variable& WaitCondition() {
    static auto* condition = new std::condition_variable;
    return *condition;
}

void NotifyWaiters() {
    WaitCondition().notify_all();
    AnnounceProcessChangeToRegions();
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    UINT_PTR value = g_nextHandle;
    // Values run 0x100, 0x104, 0x108 and are not given out again after a close, so a stale handle
    // is not found instead of naming a newer object.
    g_nextHandle += 4;
    g_handles[value] = std::move(object);
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = g_handles.find(reinterpret_cast<UINT_PTR>(handle));
    return it == g_handles.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object;  // released outside the lock
    std::lock_guard<std::mutex> lock(g_tableMutex);
    auto it = g_handles.find(reinterpret_cast<UINT_PTR>(handle));
    if (it == g_handles.end()) return false;
    // Moved out so that erase destroys an empty pointer: an object's destructor that used the
    // table would otherwise lock g_tableMutex twice.
    object = std::move(it->second);
    g_handles.erase(it);
    return true;
}

}  // namespace w95

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (!w95::RemoveHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
