// DuplicateHandle within the process: a second handle on an object, or a real handle for
// the current thread's pseudo-handle (which a thread can hand to another for
// QueueUserAPC). Handles do not cross processes here.
#include <win32/kernel.h>
#include "kernel32/handles/handles.h"
#include "kernel32/threads/threads.h"

using namespace w95;

extern "C" BOOL WINAPI DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                                       LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions) {
    if (hSourceProcessHandle != GetCurrentProcess() || hTargetProcessHandle != GetCurrentProcess()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool isCurrentThread = hSourceHandle == GetCurrentThread();
    std::shared_ptr<KernelObject> object = isCurrentThread ? CurrentThreadObject() : LookupHandle(hSourceHandle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if ((dwOptions & DUPLICATE_CLOSE_SOURCE) && !isCurrentThread) RemoveHandle(hSourceHandle);
    if (lpTargetHandle) *lpTargetHandle = AddHandle(object);
    return TRUE;
}
