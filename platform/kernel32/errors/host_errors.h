// The Win32 error for a host errno, beside the last error it is set as. One table for
// the whole personality; a call whose documented error differs for some errno says so
// where it asks: ErrorFromErrno(errno, {{EEXIST, ERROR_FILE_EXISTS}}).
// Internal to the personality.
#pragma once
#include <initializer_list>

#include <win32/types.h>

namespace w95 {

struct ErrnoOverride {
    int err;
    DWORD error;
};

DWORD ErrorFromErrno(int err, std::initializer_list<ErrnoOverride> overrides = {});
// Sets the last error from the current errno.
void SetLastErrorFromErrno(std::initializer_list<ErrnoOverride> overrides = {});

}  // namespace w95
