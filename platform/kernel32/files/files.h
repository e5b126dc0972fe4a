// Internal pieces shared by the file APIs.
#pragma once
#include <sys/stat.h>

#include <memory>
#include <string>
#include <win32/types.h>
#include "kernel32/files/sharing_modes.h"
#include "kernel32/handles/handles.h"

namespace w95 {

class FileObject : public KernelObject {
public:
    FileObject(int fd, std::string hostPath, DWORD access) : fd(fd), hostPath(std::move(hostPath)), access(access) {}
    ~FileObject() override;
    int fd;
    std::string hostPath;
    DWORD access;
    std::unique_ptr<SharedOpen> sharing;  // null for an open that neither reads nor writes
};

// DOS attributes of a host file (FILE_ATTRIBUTE_*), INVALID_FILE_ATTRIBUTES when missing.
DWORD DosAttributesOf(const std::string& hostPath);
// The same for a file whose stat the caller has.
DWORD DosAttributesOf(const std::string& hostPath, const struct stat& st);
bool SetDosAttributes(const std::string& hostPath, DWORD attributes);
// True when the path's drive is read-only (CD-ROM) or the file carries the read-only attribute.
bool IsWriteProtected(const std::string& windowsPath);
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void UnixFromFileTime(const FILETIME& fileTime, int64_t& seconds, int64_t& nanoseconds);

}  // namespace w95
