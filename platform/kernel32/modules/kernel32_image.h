// The in-memory image of KERNEL32's headers that carries the Win16-lock exports.
#pragma once
#include <win32/types.h>

namespace w95 {

// The image's address (what GetModuleHandleA("KERNEL32") answers), or null when no
// place for it was found.
HMODULE Kernel32Image();

}  // namespace w95
