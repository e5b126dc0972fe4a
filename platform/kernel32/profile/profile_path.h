// Which host file a profile function's file name stands for.
#pragma once
#include <string>

#include <win32/types.h>

namespace w95::profile {

struct ProfilePath {
    std::string windowsPath;  // full, normalised: "C:\WINDOWS\WIN.INI" (case as given)
    std::string hostPath;     // existing components in their on-disk case
    // An earlier call made this resolution, and no folder on the way changed since: what
    // that call saw of the file's place (that it is there) still holds.
    bool reused = false;
};

// NULL means WIN.INI; a name without a folder means that file in the Windows directory;
// anything else is resolved as every API resolves a path (against the current directory,
// without regard to case, inside the machine). Sets the last error and returns false
// when the path leads nowhere (ERROR_PATH_NOT_FOUND for a missing folder).
//
// Programs name one file thousands of times in a row, so a resolution is kept and used
// again while no folder on its way has changed: a stat of each tells, where resolving
// again would list the folders that do not hold the name as spelled.
bool ResolveProfilePath(LPCSTR fileName, ProfilePath& out);

}  // namespace w95::profile
