// Which host file a profile function's file name stands for.
#pragma once
#include <win32/types.h>

#include "kernel32/machine/machine.h"

namespace w95::profile {

// NULL means WIN.INI; a name without a folder means that file in the Windows directory;
// anything else is resolved as every API resolves a path (against the current directory,
// without regard to case, inside the machine). Sets the last error and returns false
// when the path leads nowhere (ERROR_PATH_NOT_FOUND for a missing folder).
bool ResolveProfilePath(LPCSTR fileName, ResolvedPath& out);

}  // namespace w95::profile
