// W95CheckHiveFile: whether a file holds a whole, undamaged hive, as the registry would
// read it: its header, its tree and every change record after it, each checked by its
// chain.
#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include <win32/errors.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include "kernel/paths.h"
#include "registry/hive_format.h"

BOOL WINAPI W95CheckHiveFile(LPCSTR lpFileName) {
    w95::ResolvedPath resolved;
    if (!lpFileName || !w95::ResolveExistingPath(lpFileName, resolved)) return FALSE;
    int fd = open(resolved.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        w95::SetLastErrorFromErrno();
        return FALSE;
    }
    std::vector<BYTE> file;
    BYTE chunk[65536];
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) file.insert(file.end(), chunk, chunk + got);
    close(fd);
    if (got < 0) {
        SetLastError(ERROR_REGISTRY_IO_FAILED);
        return FALSE;
    }
    w95::HiveContents contents;
    if (!w95::DecodeHiveFile(file, contents)) {
        SetLastError(ERROR_REGISTRY_CORRUPT);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
