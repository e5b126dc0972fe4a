/*
 * Reads files whole through a single descriptor. The path forms open the file, take its stamp and
 * hand the descriptor to ReadToEnd, so stamp and bytes belong to the same file even if the path is
 * replaced meanwhile.
 */
#include "host/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace w95::host {
namespace {

// Closes the descriptor on every way out.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (m_fd >= 0) close(m_fd);
    }
    // A copy would close the same descriptor twice, and the second close could hit a file opened
    // since.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Descriptor() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, int& error) {
    FileStamp ignored;
    return ReadWholeFile(path, bytes, ignored, error);
}

bool ReadWholeFile(const std::string& path, std::string& bytes, FileStamp& stamp, int& error) {
    OpenFile file(path);
    if (file.Descriptor() < 0) {
        error = errno;
        return false;
    }
    // Taken before the bytes, so that a write during the read can show as a difference from this
    // stamp later.
    if (!StampOfDescriptor(file.Descriptor(), stamp, error)) return false;
    bytes.reserve(static_cast<size_t>(stamp.size));  // files of /proc say 0 and are read all the same
    return ReadToEnd(file.Descriptor(), bytes, error);
}

bool ReadToEnd(int fd, std::string& bytes, int& error) {
    bytes.clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Bytes read before the failure stay in the string.
            error = errno;
            return false;
        }
        if (got == 0) return true;
        bytes.append(chunk, static_cast<size_t>(got));
    }
}

}  // namespace w95::host
