#include "advapi32/hive/hive.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include <win32/errors.h>

namespace w95 {
namespace {

// The log may grow to the size of the tree (and at least this much) before the file is
// rewritten compactly, so a write costs a small append and, now and then, a rewrite
// whose cost is spread over as many bytes of log as the tree has.
constexpr uint64_t kMinLogBytes = 64 * 1024;

// How coarse file times may be: a jiffy on most Linux file systems, two seconds on FAT.
constexpr int64_t kTimestampTickNs = 2'000'000'000;

int64_t RealTimeNs() {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool ReadAt(int fd, BYTE* bytes, size_t size, uint64_t offset) {
    while (size > 0) {
        ssize_t done = pread(fd, bytes, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        size -= static_cast<size_t>(done);
        offset += static_cast<uint64_t>(done);
    }
    return true;
}

bool WriteAt(int fd, const std::vector<BYTE>& bytes, uint64_t offset) {
    const BYTE* data = bytes.data();
    size_t size = bytes.size();
    while (size > 0) {
        ssize_t done = pwrite(fd, data, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
        offset += static_cast<uint64_t>(done);
    }
    return true;
}

bool ReadToEnd(int fd, std::vector<BYTE>& bytes) {
    bytes.clear();
    BYTE chunk[65536];
    for (uint64_t offset = 0;;) {
        ssize_t done = pread(fd, chunk, sizeof chunk, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        if (done == 0) return true;
        bytes.insert(bytes.end(), chunk, chunk + done);
        offset += static_cast<uint64_t>(done);
    }
}

uint32_t LittleEndian32(const BYTE* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A rewritten hive keeps the permissions and extended attributes (the DOS attributes
// among them) of the file it replaces.
bool CopyFileTraits(const std::string& fromPath, int toFd) {
    struct stat info;
    if (stat(fromPath.c_str(), &info) != 0) return fchmod(toFd, 0644) == 0;
    if (fchmod(toFd, info.st_mode & 07777) != 0) return false;
    ssize_t listSize = listxattr(fromPath.c_str(), nullptr, 0);
    if (listSize <= 0) return true;
    std::string names(static_cast<size_t>(listSize), '\0');
    listSize = listxattr(fromPath.c_str(), names.data(), names.size());
    for (size_t at = 0; listSize > 0 && at < static_cast<size_t>(listSize); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t valueSize = getxattr(fromPath.c_str(), name, nullptr, 0);
        if (valueSize < 0) continue;
        std::string value(static_cast<size_t>(valueSize), '\0');
        valueSize = getxattr(fromPath.c_str(), name, value.data(), value.size());
        if (valueSize >= 0) fsetxattr(toFd, name, value.data(), static_cast<size_t>(valueSize), 0);
    }
    return true;
}

}  // namespace

Hive::Hive(std::shared_ptr<Machine> machine, std::string windowsPath)
    : m_machine(std::move(machine)), m_windowsPath(std::move(windowsPath)), m_root(std::make_unique<HiveKey>("")) {
}

Hive::Hive() : m_root(std::make_unique<HiveKey>("")), m_state(State::Loaded) {
}

std::unique_ptr<MachineLock> Hive::Lock() const {
    return m_machine ? std::make_unique<MachineLock>(*m_machine, "registry") : nullptr;
}

Hive::FileStamp Hive::StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

bool Hive::StatFile(FileStamp& stamp) const {
    struct stat info;
    stamp = FileStamp();
    // Without a host path (no Windows folder yet) the file is looked for again each time.
    if (m_hostPath.empty()) return false;
    if (stat(m_hostPath.c_str(), &info) != 0) return errno == ENOENT;
    stamp = StampOf(info);
    return true;
}

LONG Hive::Refresh() {
    // A damaged file is read again every time, so that a repaired one is seen at once.
    if (!m_machine || (m_state == State::Loaded && StampStillValid())) return ERROR_SUCCESS;
    MachineLock lock(*m_machine, "registry");
    if (!lock.Held()) return ERROR_REGISTRY_IO_FAILED;
    return Reload();
}

bool Hive::StampStillValid() {
    FileStamp now;
    if (!StatFile(now) || !(now == m_stamp)) return false;
    if (!now.exists) return true;
    // File times tick coarsely, so a file rewritten in place within the tick in which we
    // last looked at it may keep its stamp. Such a recent file is checked by its header
    // too; once its times are older than that look, the stamp alone is enough.
    int64_t lookedAt = m_verifiedNs - kTimestampTickNs;
    if (now.modifiedNs < lookedAt && now.changedNs < lookedAt) return true;
    int64_t checkingAt = RealTimeNs();
    int fd = open(m_hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    BYTE bytes[kHiveHeaderSize];
    HiveHeader header;
    bool same = ReadAt(fd, bytes, sizeof bytes, 0) && DecodeHiveHeader(bytes, sizeof bytes, header) &&
                header.committedSize == m_header.committedSize && header.chain == m_header.chain;
    close(fd);
    if (same) m_verifiedNs = checkingAt;
    return same;
}

LONG Hive::Reload() {
    m_verifiedNs = RealTimeNs();
    if (m_hostPath.empty()) {
        ResolvedPath resolved;
        DWORD error = 0;
        if (m_machine->Resolve(m_windowsPath, resolved, error)) m_hostPath = resolved.hostPath;
    }
    int fd = m_hostPath.empty() ? -1 : open(m_hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (!m_hostPath.empty() && errno != ENOENT) {
            m_state = State::Unknown;
            return ERROR_REGISTRY_IO_FAILED;
        }
        BecomeEmpty(FileStamp());
        return ERROR_SUCCESS;
    }
    struct stat info;
    LONG result = ERROR_REGISTRY_IO_FAILED;
    if (fstat(fd, &info) == 0) {
        FileStamp stamp = StampOf(info);
        result = ReadAppended(fd, stamp) ? ERROR_SUCCESS : ReadWhole(fd, stamp);
    } else {
        m_state = State::Unknown;
    }
    close(fd);
    return result;
}

bool Hive::ReadAppended(int fd, const FileStamp& stamp) {
    if (m_state != State::Loaded || m_header.committedSize == 0 || stamp.device != m_stamp.device ||
        stamp.inode != m_stamp.inode)
        return false;
    BYTE headerBytes[kHiveHeaderSize];
    HiveHeader header;
    if (!ReadAt(fd, headerBytes, sizeof headerBytes, 0) || !DecodeHiveHeader(headerBytes, sizeof headerBytes, header))
        return false;
    if (header.committedSize < m_header.committedSize || header.committedSize > static_cast<uint64_t>(stamp.size))
        return false;
    // The new records must continue the log we have: they start right after the chain
    // of our last record, which is read along to make sure it is still the same log.
    uint64_t from = m_header.committedSize - 4;
    std::vector<BYTE> tail(static_cast<size_t>(header.committedSize - from));
    if (!ReadAt(fd, tail.data(), tail.size(), from) || LittleEndian32(tail.data()) != m_header.chain) return false;
    if (!ApplyHiveRecords(tail.data() + 4, tail.size() - 4, m_header.chain, header.chain, *m_root)) return false;
    m_header = header;
    m_stamp = stamp;
    return true;
}

LONG Hive::ReadWhole(int fd, const FileStamp& stamp) {
    std::vector<BYTE> file;
    if (!ReadToEnd(fd, file)) {
        m_state = State::Unknown;
        return ERROR_REGISTRY_IO_FAILED;
    }
    HiveContents contents;
    m_stamp = stamp;
    if (!DecodeHiveFile(file, contents)) {
        m_root = std::make_unique<HiveKey>("");
        m_header = HiveHeader();
        m_state = State::Corrupt;
        return ERROR_REGISTRY_CORRUPT;
    }
    m_root = std::move(contents.root);
    m_header = contents.header;
    m_logStart = contents.logStart;
    m_state = State::Loaded;
    return ERROR_SUCCESS;
}

void Hive::BecomeEmpty(const FileStamp& stamp) {
    m_root = std::make_unique<HiveKey>("");
    m_header = HiveHeader();
    m_logStart = 0;
    m_stamp = stamp;
    m_state = State::Loaded;
}

LONG Hive::Commit(const HiveChange& change) {
    if (m_state != State::Loaded) return m_state == State::Corrupt ? ERROR_REGISTRY_CORRUPT : ERROR_REGISTRY_IO_FAILED;
    if (!ApplyHiveChange(*m_root, change)) return ERROR_FILE_NOT_FOUND;
    if (!m_machine) return ERROR_SUCCESS;
    LONG result = m_header.committedSize == 0 ? Rewrite() : Append(change);
    // After a failed write the file, not the tree, says what is true.
    if (result != ERROR_SUCCESS) m_state = State::Unknown;
    return result;
}

bool Hive::WantsRewrite(size_t recordSize) const {
    uint64_t treeBytes = m_logStart;
    uint64_t logBytes = m_header.committedSize - m_logStart + recordSize;
    return logBytes > std::max(kMinLogBytes, treeBytes);
}

LONG Hive::Append(const HiveChange& change) {
    std::vector<BYTE> record;
    HiveHeader header = m_header;
    AppendHiveRecord(record, EncodeChangePayload(change), header.chain);
    if (WantsRewrite(record.size())) return Rewrite();
    int fd = open(m_hostPath.c_str(), O_WRONLY | O_CLOEXEC);
    // A read-only hive file is replaced whole instead, as its folder allows.
    if (fd < 0) return errno == EACCES || errno == EPERM ? Rewrite() : ERROR_REGISTRY_IO_FAILED;
    header.committedSize += record.size();
    struct stat info;
    bool written = WriteAt(fd, record, m_header.committedSize) && WriteAt(fd, EncodeHiveHeader(header), 0) &&
                   fstat(fd, &info) == 0;
    close(fd);
    if (!written) return ERROR_REGISTRY_IO_FAILED;
    m_header = header;
    m_stamp = StampOf(info);
    m_verifiedNs = RealTimeNs();
    return ERROR_SUCCESS;
}

LONG Hive::Rewrite() {
    if (m_hostPath.empty()) return ERROR_REGISTRY_IO_FAILED;
    HiveHeader header;
    std::vector<BYTE> file = EncodeHiveFile(*m_root, header);
    size_t slash = m_hostPath.rfind('/');
    std::string temp = m_hostPath.substr(0, slash + 1) + "." + m_hostPath.substr(slash + 1) + ".XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return ERROR_REGISTRY_IO_FAILED;
    struct stat info;
    bool written = WriteAt(fd, file, 0) && CopyFileTraits(m_hostPath, fd) &&
                   rename(temp.c_str(), m_hostPath.c_str()) == 0 && fstat(fd, &info) == 0;
    close(fd);
    if (!written) {
        unlink(temp.c_str());
        return ERROR_REGISTRY_IO_FAILED;
    }
    m_header = header;
    m_logStart = header.committedSize;
    m_stamp = StampOf(info);
    m_verifiedNs = RealTimeNs();
    return ERROR_SUCCESS;
}

}  // namespace w95
