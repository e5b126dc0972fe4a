// The open files of the handle calls are kernel HANDLEs carried in a long, as the
// suite's callers hold them; 0 stands for no file.
#pragma once
#include <win32/kernel.h>

inline long LongFromHandle(HANDLE hFile) {
    return hFile == INVALID_HANDLE_VALUE ? 0 : static_cast<long>(reinterpret_cast<LONG_PTR>(hFile));
}

inline HANDLE HandleFromLong(long hFile) {
    return hFile == 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(hFile));
}
