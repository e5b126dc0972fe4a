// The in-memory image of KERNEL32's headers that carries the Win16-lock exports.
#pragma once
#include <win32/types.h>

namespace w95 {

// The image's address (what GetModuleHandleA("KERNEL32") answers), or null when no
// place for it was found.
HMODULE Kernel32Image();

}  // namespace w95

// The Win16 lock, exported by ordinal only: its address, and entering and leaving it.
extern "C" void* WINAPI Win16LockAddress();
extern "C" void WINAPI EnterSystemLock(void* lock);
extern "C" void WINAPI LeaveSystemLock(void* lock);
