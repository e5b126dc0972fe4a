// Every allocation of the class framework goes through AfxAllocMemory, so that running
// out of memory is reported one way, by throwing CMemoryException*, and so that a test
// can make allocations fail through the allocation hook.
#pragma once
#include <cstddef>
#include <win32/types.h>

// Called before each framework allocation with its size and its running number; an
// answer of FALSE makes that allocation fail as if memory were exhausted.
typedef BOOL (*AFX_ALLOC_HOOK)(size_t nSize, LONG lRequestNumber);

// Installs a hook (null removes it) and answers the one it replaces.
AFX_ALLOC_HOOK AfxSetAllocHook(AFX_ALLOC_HOOK pfnNewHook);

// Throws CMemoryException* when the memory cannot be had; never answers null.
void* AfxAllocMemory(size_t nSize);
void AfxFreeMemory(void* pMemory);
