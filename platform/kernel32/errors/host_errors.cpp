/*
 * Turns a host errno into a Win32 error by trying the caller's overrides first and the shared
 * switch second.
 */
#include "kernel32/errors/host_errors.h"

#include <cerrno>

#include <win32/kernel.h>

namespace w95 {
namespace {

DWORD TableError(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // An errno without a case, such as EIO, still becomes an error and never reads as success.
    default: return ERROR_INVALID_FUNCTION;
    }
}

}  // namespace

DWORD ErrorFromErrno(int err, std::initializer_list<ErrnoOverride> overrides) {
    // The first match wins: {{EEXIST, ERROR_FILE_EXISTS}} turns EEXIST into ERROR_FILE_EXISTS, not
    // ERROR_ALREADY_EXISTS.
    for (const ErrnoOverride& override : overrides)
        if (override.err == err) return override.error;
    return TableError(err);
}

void SetLastErrorFromErrno(std::initializer_list<ErrnoOverride> overrides) {
    // errno is read only here, so call this before anything else can overwrite it.
    SetLastError(ErrorFromErrno(errno, overrides));
}

}  // namespace w95
