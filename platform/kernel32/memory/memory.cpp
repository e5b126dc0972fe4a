// Global, local and heap memory: plain blocks with their size in front, so that
// GlobalSize works; movable blocks never move here, so locking returns the block.
#include <cstdlib>
#include <cstring>

#include <win32/kernel.h>

namespace {

// The 16-byte alignment also pads the header to 16 bytes, so the data after it stays as well
// aligned as the allocation itself. A 10-byte request takes 26 bytes, and the caller gets the
// address 16 bytes in.
struct alignas(16) BlockHeader {
    SIZE_T size;
};

// A request for 0 bytes still yields a non-null block, since the header is allocated regardless.
void* AllocateBlock(SIZE_T bytes, bool zero) {
    auto* header = static_cast<BlockHeader*>(zero ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                                  : std::malloc(sizeof(BlockHeader) + bytes));
    if (!header) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    header->size = bytes;
    return header + 1;
}

// Steps back over the header to the address malloc returned, so a non-null argument must come from
// AllocateBlock, not from inside a block.
void FreeBlock(void* block) {
    if (block) std::free(static_cast<BlockHeader*>(block) - 1);
}

}  // namespace

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    return static_cast<HGLOBAL>(AllocateBlock(dwBytes, uFlags & GMEM_ZEROINIT));
}

extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    FreeBlock(hMem);
    return nullptr;
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    return hMem;
}

extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL) {
    return TRUE;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    return hMem ? (reinterpret_cast<BlockHeader*>(hMem) - 1)->size : 0;
}

extern "C" HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    return static_cast<HLOCAL>(AllocateBlock(uBytes, uFlags & LMEM_ZEROINIT));
}

extern "C" HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    FreeBlock(hMem);
    return nullptr;
}

// The address of a static serves as a non-null handle; HeapAlloc and HeapFree ignore which heap
// they are given.
extern "C" HANDLE WINAPI GetProcessHeap(void) {
    static int heap;
    return &heap;
}

extern "C" LPVOID WINAPI HeapAlloc(HANDLE, DWORD dwFlags, SIZE_T dwBytes) {
    return AllocateBlock(dwBytes, dwFlags & HEAP_ZERO_MEMORY);
}

extern "C" BOOL WINAPI HeapFree(HANDLE, DWORD, LPVOID lpMem) {
    FreeBlock(lpMem);
    return TRUE;
}
