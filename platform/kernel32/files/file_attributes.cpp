// DOS attributes live in an extended attribute; read-only is also the host's write bits,
// so that host tools see it too.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <win32/kernel.h>
#include "kernel32/errors/host_errors.h"
#include "kernel32/files/files.h"
#include "kernel32/machine/paths.h"

namespace w95 {
namespace {

constexpr const char* kAttributeName = "user.w95.attributes";
// The directory bit and FILE_ATTRIBUTE_NORMAL are left out because they are worked out on each
// read; the mask applies when storing and when reading.
constexpr DWORD kStoredAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

DWORD DosAttributesOf(const std::string& hostPath) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    return DosAttributesOf(hostPath, st);
}

DWORD DosAttributesOf(const std::string& hostPath, const struct stat& st) {
    char text[16] = {};
    // One byte is held back because getxattr adds no terminator; the zeroed last byte ends the
    // string for strtoul.
    ssize_t n = getxattr(hostPath.c_str(), kAttributeName, text, sizeof text - 1);
    // A missing or empty attribute falls back to archive for a file and nothing for a directory.
    DWORD attributes = n > 0 ? static_cast<DWORD>(std::strtoul(text, nullptr, 16)) & kStoredAttributes
                             : (S_ISDIR(st.st_mode) ? 0 : FILE_ATTRIBUTE_ARCHIVE);
    // The host's write bits overrule the stored read-only bit: a stored "21" on a file of mode
    // 0644 gives 0x20, and a stored "20" on mode 0444 gives 0x21.
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        attributes |= FILE_ATTRIBUTE_READONLY;
    else
        attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // FILE_ATTRIBUTE_NORMAL is valid only alone, so it stands in for an empty set.
    return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

bool SetDosAttributes(const std::string& hostPath, DWORD attributes) {
    struct stat st;
    if (stat(hostPath.c_str(), &st) != 0) return false;
    char text[16];
    std::snprintf(text, sizeof text, "%x", attributes & kStoredAttributes);
    setxattr(hostPath.c_str(), kAttributeName, text, std::strlen(text), 0);  // best effort where unsupported
    mode_t mode = st.st_mode & 07777;
    // Read-only drops all three write bits, since one left over would make DosAttributesOf report
    // the file as writable. Clearing it gives back the owner's bit alone: 0666 becomes 0444 and
    // then 0644.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else if (!(mode & S_IWUSR))
        mode |= S_IWUSR;
    // An unchanged mode skips chmod, which would fail for a user who does not own the file.
    return mode == (st.st_mode & 07777) || chmod(hostPath.c_str(), mode) == 0;
}

}  // namespace w95

using namespace w95;

extern "C" DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    ResolvedPath path;
    if (!ResolveExistingPath(lpFileName, path)) return INVALID_FILE_ATTRIBUTES;
    // The status gathered while resolving the path is reused, which saves a second stat.
    return DosAttributesOf(path.hostPath, path.status);
}

extern "C" BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    ResolvedPath path;
    if (!ResolveExistingPath(lpFileName, path)) return FALSE;
    if (IsWriteProtected(path.windowsPath)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!SetDosAttributes(path.hostPath, dwFileAttributes)) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}
