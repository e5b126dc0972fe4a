// Memory: zero-filled blocks of the process heap, the heap DATBOX32 hands its texts from.
#include <win32/kernel.h>

#include "MwCore32.h"

// The GMEM_* flags of callers are accepted; every block is fixed and zero-filled.
extern "C" LPVOID WINAPI MwAllocate(UINT, DWORD cbSize) {
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, cbSize);
}

extern "C" void WINAPI MwFree(LPVOID lpMemory) {
    if (lpMemory) HeapFree(GetProcessHeap(), 0, lpMemory);
}
