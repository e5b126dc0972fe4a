// The shell's task allocator: the blocks of item ID lists and of whatever else the
// shell and its callers exchange.
#pragma once
#include <win32/shell.h>

namespace w95::shell {

// The process's one allocator (no reference added).
IMalloc& ShellAllocator();

}  // namespace w95::shell
