// W95CopyHiveFile: a copy of a live hive that no concurrent write can tear. Writers
// append a record and then rewrite the header, or rewrite the whole file, always while
// holding the machine lock "registry"; holding it for the copy sees one committed state.
#include <win32/kernel.h>
#include <win32/registry.h>

#include "kernel32/machine/machine.h"

BOOL WINAPI W95CopyHiveFile(LPCSTR lpHiveFileName, LPCSTR lpNewFileName) {
    std::shared_ptr<w95::Machine> machine = w95::Machine::Current();
    if (!machine) return CopyFileA(lpHiveFileName, lpNewFileName, FALSE);
    w95::MachineLock lock(*machine, "registry");
    return CopyFileA(lpHiveFileName, lpNewFileName, FALSE);
}
