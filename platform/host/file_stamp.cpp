/*
 * Turns what stat reports into a FileStamp that compares with ==. Path and descriptor lookups both
 * fill it through StampOfStat, so either way of looking gives the same stamp for an unchanged
 * file.
 */
#include "host/file_stamp.h"

#include <cerrno>
#include <ctime>

namespace w95::host {
namespace {

int64_t Nanoseconds(const timespec& time) {
    // The seconds are widened before the multiplication: 2000000000 s becomes 2000000000000000000
    // ns, which fits in 64 bits but not in 32.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

}  // namespace

FileStamp StampOfStat(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.mode = info.st_mode;
    stamp.modifiedNs = Nanoseconds(info.st_mtim);
    stamp.changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

bool StampOfPath(const std::string& path, FileStamp& stamp, int& error) {
    struct stat info;
    stamp = FileStamp();
    if (stat(path.c_str(), &info) == 0) {
        stamp = StampOfStat(info);
        return true;
    }
    // The stamp was reset above, so a missing file leaves it equal to FileStamp().
    if (errno == ENOENT) return true;
    error = errno;
    return false;
}

bool StampOfDescriptor(int fd, FileStamp& stamp, int& error) {
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = errno;
        return false;
    }
    stamp = StampOfStat(info);
    return true;
}

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

}  // namespace w95::host
