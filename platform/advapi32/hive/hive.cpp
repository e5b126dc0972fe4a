#include "advapi32/hive/hive.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>

#include <win32/errors.h>
#include "host/replacement_file.h"
#include "host/whole_file.h"

namespace w95 {
namespace {

// The log may grow to the size of the tree (and at least this much) before the file is
// rewritten compactly, so a write costs a small append and, now and then, a rewrite
// whose cost is spread over as many bytes of log as the tree has.
constexpr uint64_t kMinLogBytes = 64 * 1024;

// How coarse file times may be: a jiffy on most Linux file systems, two seconds on FAT.
constexpr int64_t kTimestampTickNs = 2'000'000'000;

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

uint32_t LittleEndian32(const BYTE* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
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

bool Hive::StatFile(FileStamp& stamp) const {
    stamp = FileStamp();
    // Without a host path (no Windows folder yet) the file is looked for again each time.
    if (m_hostPath.empty()) return false;
    int error = 0;
    return host::StampOfPath(m_hostPath, stamp, error);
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
    int64_t checkingAt = host::NowNs();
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
    m_verifiedNs = host::NowNs();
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
    FileStamp stamp;
    int error = 0;
    LONG result = ERROR_REGISTRY_IO_FAILED;
    if (host::StampOfDescriptor(fd, stamp, error)) {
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
    auto file = std::make_shared<std::string>();
    int error = 0;
    if (!host::ReadToEnd(fd, *file, error)) {
        m_state = State::Unknown;
        return ERROR_REGISTRY_IO_FAILED;
    }
    HiveContents contents;
    m_stamp = stamp;
    if (!DecodeHiveFile(std::move(file), contents)) {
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
    FileStamp stamp;
    int error = 0;
    bool written = WriteAt(fd, record, m_header.committedSize) && WriteAt(fd, EncodeHiveHeader(header), 0) &&
                   host::StampOfDescriptor(fd, stamp, error);
    close(fd);
    if (!written) return ERROR_REGISTRY_IO_FAILED;
    m_header = header;
    m_stamp = stamp;
    m_verifiedNs = host::NowNs();
    return ERROR_SUCCESS;
}

LONG Hive::Rewrite() {
    if (m_hostPath.empty()) return ERROR_REGISTRY_IO_FAILED;
    HiveHeader header;
    std::vector<BYTE> file = EncodeHiveFile(*m_root, header);
    // A new hive file is made 0644 (less the umask); a rewritten one keeps the mode and
    // the DOS attributes of the file it replaces.
    FileStamp stamp;
    int error = 0;
    if (!host::ReplaceWholeFile(m_hostPath, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()),
                                error, &stamp, 0644))
        return ERROR_REGISTRY_IO_FAILED;
    m_header = header;
    m_logStart = header.committedSize;
    m_stamp = stamp;
    m_verifiedNs = host::NowNs();
    return ERROR_SUCCESS;
}

}  // namespace w95
