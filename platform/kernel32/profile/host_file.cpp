/*
 * Reads and replaces whole host files and takes the stamps that describe them. ReadWholeFile
 * stamps the descriptor it reads from, and ReplaceFileAtomically stamps the temporary file that it
 * then renames into place, so a stamp handed back belongs to the file whose text was handled.
 * Failures reach the caller as Win32 codes made from errno. Calls share no state but an atomic
 * counter for temporary names.
 */
#include "kernel32/profile/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <vector>

#include <win32/errors.h>

#include "kernel32/machine/paths.h"

namespace w95::profile {
namespace {

int64_t Nanoseconds(const timespec& time) {
    // Widened before multiplying, so that the product is computed in 64 bits; 2 s and 5 ns give
    // 2000000005.
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp StampFromStat(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.mode = st.st_mode;
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    return stamp;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Extended attributes are copied one by one; a file system without them simply has none.
void CopyExtendedAttributes(const std::string& fromPath, int toFd) {
    ssize_t listSize = listxattr(fromPath.c_str(), nullptr, 0);
    if (listSize <= 0) return;
    std::vector<char> names(static_cast<size_t>(listSize));
    // If this second call fails, listSize is -1 and the loop below does not run.
    listSize = listxattr(fromPath.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < listSize;) {
        const char* name = names.data() + at;
        // The list is a run of NUL-terminated names, so the step is the name's length plus its
        // NUL. It is taken before the calls that may skip to the next name.
        at += static_cast<ssize_t>(std::string_view(name).size()) + 1;
        ssize_t valueSize = getxattr(fromPath.c_str(), name, nullptr, 0);
        if (valueSize < 0) continue;
        std::vector<char> value(static_cast<size_t>(valueSize));
        valueSize = getxattr(fromPath.c_str(), name, value.data(), value.size());
        if (valueSize >= 0) fsetxattr(toFd, name, value.data(), static_cast<size_t>(valueSize), 0);
    }
}

// A name of our own beside the target, unique across processes and threads.
int CreateTemporaryBeside(const std::string& hostPath, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    // For "/w/win.ini", process 42 and counter 0 the name is "/w/.win.ini.42-0.tmp". Without a
    // slash, npos + 1 wraps to 0 and the folder is empty.
    size_t slash = hostPath.rfind('/');
    std::string folder = hostPath.substr(0, slash + 1);
    std::string name = hostPath.substr(slash + 1);
    for (;;) {
        temporaryPath = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        // O_EXCL refuses a name that already exists, such as a leftover of an earlier process with
        // the same id; the loop then tries the next number.
        int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

}  // namespace

FileStamp StampOf(const std::string& hostPath) {
    struct stat st;
    // Every failure of stat, not just a missing file, gives the stamp with exists false.
    return stat(hostPath.c_str(), &st) == 0 ? StampFromStat(st) : FileStamp{};
}

int64_t NowNs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

bool ReadWholeFile(const std::string& hostPath, std::string& text, FileStamp& stamp, DWORD& error) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorFromErrno(errno);
        return false;
    }
    struct stat st;
    bool ok = fstat(fd, &st) == 0;
    if (ok) {
        // Taken before the first read, so a write that comes during the reading can still show as
        // a difference from this stamp.
        stamp = StampFromStat(st);
        text.clear();
        text.reserve(static_cast<size_t>(st.st_size));
        char chunk[65536];
        for (;;) {
            ssize_t got = read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = got == 0;
                break;
            }
            text.append(chunk, static_cast<size_t>(got));
        }
    }
    // errno is still that of the failed fstat or read here; close could overwrite it.
    if (!ok) error = ErrorFromErrno(errno);
    close(fd);
    return ok;
}

bool ReplaceFileAtomically(const std::string& hostPath, std::string_view text, FileStamp& stamp, DWORD& error) {
    std::string temporaryPath;
    int fd = CreateTemporaryBeside(hostPath, temporaryPath);
    if (fd < 0) {
        // The open creates the file, so ENOENT speaks of the folder, not of the file.
        error = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
        return false;
    }
    struct stat old;
    if (stat(hostPath.c_str(), &old) == 0) {
        // The mode given to open was cut by the umask; this sets the old file's bits exactly. The
        // descriptor stays writable even if they forbid writing.
        fchmod(fd, old.st_mode & 07777);
        CopyExtendedAttributes(hostPath, fd);
    }
    struct stat st;
    // The rename keeps inode, size and modification time, so a stamp taken now also fits the file
    // under its final name.
    bool ok = WriteAll(fd, text) && fstat(fd, &st) == 0;
    // Kept because close and unlink below may change errno before it is translated.
    int savedErrno = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && rename(temporaryPath.c_str(), hostPath.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        unlink(temporaryPath.c_str());
        error = ErrorFromErrno(savedErrno);
        return false;
    }
    stamp = StampFromStat(st);
    return true;
}

}  // namespace w95::profile
