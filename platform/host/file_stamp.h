// What stat says of a file: enough to tell whether it was replaced or rewritten since.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace w95::host {

// Two equal stamps mean the file was not replaced, rewritten or given other attributes
// in between, as far as the file system's times can tell.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    mode_t mode = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;  // the inode's change time: attributes and renames move it too

    bool operator==(const FileStamp&) const = default;
};

// File systems stamp times from a coarse clock (a scheduler tick, at most 10 ms). A file
// changed less than this before it was looked at may change again without its stamp
// moving, so its stamp alone is not trusted until then.
constexpr int64_t kCoarseClockNs = 50'000'000;

FileStamp StampOfStat(const struct stat& info);

// The stamp of the file at `path`; a missing file has the stamp of no file (`exists`
// false). False with the errno when the file cannot be looked at.
bool StampOfPath(const std::string& path, FileStamp& stamp, int& error);
bool StampOfDescriptor(int fd, FileStamp& stamp, int& error);

// Nanoseconds of the real-time clock, the time base of the stamps.
int64_t NowNs();

}  // namespace w95::host
