#include "host/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace w95::host {
namespace {

// A name of our own beside the target, unique across processes and threads; a leading
// dot keeps it out of the way of those who list the folder.
int CreateTemporaryBeside(const std::string& path, mode_t mode, std::string& temporaryPath) {
    static std::atomic<unsigned> counter{0};
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = path.substr(slash + 1);
    for (;;) {
        temporaryPath = folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        int fd = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

// One attribute's value; false with the errno when it cannot be read. An attribute
// that went away meanwhile reads as nothing.
bool ReadAttribute(const std::string& path, const char* name, std::vector<char>& value, bool& present, int& error) {
    for (;;) {
        ssize_t size = getxattr(path.c_str(), name, nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<size_t>(size));
            size = getxattr(path.c_str(), name, value.data(), value.size());
        }
        if (size >= 0) {
            value.resize(static_cast<size_t>(size));
            present = true;
            return true;
        }
        if (errno == ERANGE) continue;  // it grew between the two calls
        present = false;
        if (errno == ENODATA) return true;
        error = errno;
        return false;
    }
}

// Every extended attribute of the old file goes to the new one. Those of the user
// namespace are ours (the DOS attributes among them) and must arrive; the others
// belong to the host (security labels, access lists) and are copied as it allows.
bool CopyExtendedAttributes(const std::string& fromPath, int toFd, int& error) {
    std::vector<char> names;
    for (;;) {
        ssize_t size = listxattr(fromPath.c_str(), nullptr, 0);
        if (size >= 0) {
            names.resize(static_cast<size_t>(size));
            size = listxattr(fromPath.c_str(), names.data(), names.size());
        }
        if (size >= 0) {
            names.resize(static_cast<size_t>(size));
            break;
        }
        if (errno == ERANGE) continue;
        if (errno == ENOTSUP) return true;  // a file system without them: there are none
        error = errno;
        return false;
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::string_view(names.data() + at).size() + 1) {
        const char* name = names.data() + at;
        bool present = false;
        if (!ReadAttribute(fromPath, name, value, present, error)) return false;
        if (!present) continue;
        bool ours = std::string_view(name).starts_with("user.");
        if (fsetxattr(toFd, name, value.data(), value.size(), 0) != 0 && ours) {
            error = errno;
            return false;
        }
    }
    return true;
}

// The old file's mode and extended attributes, when there is an old file.
bool TakeTraitsOf(const std::string& path, int fd, int& error) {
    struct stat old;
    if (stat(path.c_str(), &old) != 0) {
        if (errno == ENOENT) return true;
        error = errno;
        return false;
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) {
        error = errno;
        return false;
    }
    return CopyExtendedAttributes(path, fd, error);
}

}  // namespace

std::optional<ReplacementFile> ReplacementFile::Begin(const std::string& path, int& error, mode_t newFileMode) {
    std::string temporaryPath;
    int fd = CreateTemporaryBeside(path, newFileMode, temporaryPath);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    ReplacementFile file(path, std::move(temporaryPath), fd);
    if (!TakeTraitsOf(path, fd, error)) return std::nullopt;
    return file;
}

ReplacementFile::ReplacementFile(std::string path, std::string temporaryPath, int fd)
    : m_path(std::move(path)), m_temporaryPath(std::move(temporaryPath)), m_fd(fd) {
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_temporaryPath(std::move(other.m_temporaryPath)),
      m_fd(other.m_fd),
      m_committed(other.m_committed) {
    other.m_fd = -1;
    other.m_committed = true;  // the moved-from object owns no temporary file
}

ReplacementFile::~ReplacementFile() {
    if (m_fd >= 0) close(m_fd);
    if (!m_committed) unlink(m_temporaryPath.c_str());
}

bool ReplacementFile::Write(std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        ssize_t written = write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) {
            error = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool ReplacementFile::Commit(int& error, FileStamp* stamp) {
    if (fsync(m_fd) != 0 || rename(m_temporaryPath.c_str(), m_path.c_str()) != 0) {
        error = errno;
        return false;
    }
    m_committed = true;
    // The rename moves the change time, so the stamp is taken after it; the descriptor
    // still names the new file even if another writer has replaced it since.
    bool stamped = !stamp || StampOfDescriptor(m_fd, *stamp, error);
    int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && stamped) {
        error = errno;
        return false;
    }
    return stamped;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, int& error, FileStamp* stamp,
                      mode_t newFileMode) {
    std::optional<ReplacementFile> file = ReplacementFile::Begin(path, error, newFileMode);
    return file && file->Write(bytes, error) && file->Commit(error, stamp);
}

}  // namespace w95::host
