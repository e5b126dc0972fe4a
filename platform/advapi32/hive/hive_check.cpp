// W95CheckHiveFile: whether a file holds a whole, undamaged hive, as the registry would
// read it: its header, its tree and every change record after it, each checked by its
// chain.
#include <span>
#include <string>

#include <win32/errors.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include "host/whole_file.h"
#include "kernel32/errors/host_errors.h"
#include "kernel32/machine/paths.h"
#include "advapi32/hive/hive_format.h"

BOOL WINAPI W95CheckHiveFile(LPCSTR lpFileName) {
    w95::ResolvedPath resolved;
    if (!lpFileName || !w95::ResolveExistingPath(lpFileName, resolved)) return FALSE;
    std::string file;
    int error = 0;
    if (!w95::host::ReadWholeFile(resolved.hostPath, file, error)) {
        SetLastError(w95::ErrorFromErrno(error));
        return FALSE;
    }
    w95::HiveContents contents;
    if (!w95::DecodeHiveFile(std::span(reinterpret_cast<const BYTE*>(file.data()), file.size()), contents)) {
        SetLastError(ERROR_REGISTRY_CORRUPT);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
