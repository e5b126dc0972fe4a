/*
 * Serves framework memory from malloc, once an atomically replaced hook has had its chance to
 * refuse the numbered request.
 */
#include "mfc/afx_memory.h"

#include <atomic>
#include <cstdlib>

#include "mfc/cmemoryexception.h"

static std::atomic<AFX_ALLOC_HOOK> s_pfnAllocHook{nullptr};
static std::atomic<LONG> s_lRequestNumber{0};

AFX_ALLOC_HOOK AfxSetAllocHook(AFX_ALLOC_HOOK pfnNewHook) {
    return s_pfnAllocHook.exchange(pfnNewHook);
}

void* AfxAllocMemory(size_t nSize) {
    LONG lRequest = ++s_lRequestNumber;
    // Read once, so the null test and the call use the same hook even if another thread replaces
    // it.
    AFX_ALLOC_HOOK pfnHook = s_pfnAllocHook.load();
    if (pfnHook && !pfnHook(nSize, lRequest)) AfxThrowMemoryException();
    // malloc(0) may answer null, which would look like exhaustion.
    void* pMemory = std::malloc(nSize ? nSize : 1);
    if (!pMemory) AfxThrowMemoryException();
    return pMemory;
}

void AfxFreeMemory(void* pMemory) {
    std::free(pMemory);
}
