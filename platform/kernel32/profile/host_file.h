// Whole-file reads and atomic replacement of host files, and the cheap stat that tells
// whether a file changed since it was read.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

#include <win32/types.h>

namespace w95::profile {

// What stat says of a file; two equal stamps mean the file was not replaced or
// rewritten in between (as far as the file system's time stamps can tell).
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& hostPath);

// Nanoseconds of the real-time clock, in the time base of the stamps.
int64_t NowNs();

// Reads the whole file. On failure returns false with a Win32 error code.
bool ReadWholeFile(const std::string& hostPath, std::string& text, FileStamp& stamp, DWORD& error);

// Replaces the file by `text` in one step: writes a temporary file in the same folder and
// renames it over the old one, so that another process sees either the old text or the
// new. The new file keeps the old one's permissions and extended attributes (where the
// DOS attributes live). On success `stamp` describes the new file.
bool ReplaceFileAtomically(const std::string& hostPath, std::string_view text, FileStamp& stamp, DWORD& error);

}  // namespace w95::profile
