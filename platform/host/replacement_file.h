// Replacing a host file in one step: the new bytes go to a temporary file beside it,
// which is renamed over it on commit, so that a reader sees the old file or the new one,
// never a part of either.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/file_stamp.h"

namespace w95::host {

class ReplacementFile {
public:
    // Starts replacing the file at `path` (which need not exist yet). The new file takes
    // the mode and extended attributes of the one there now (the DOS attributes live in
    // one), or `newFileMode`, less the umask, when there is none. Nothing with the errno
    // when the temporary file cannot be made.
    static std::optional<ReplacementFile> Begin(const std::string& path, int& error, mode_t newFileMode = 0666);

    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    // A replacement that was not committed leaves the old file as it was and takes its
    // temporary file away.
    ~ReplacementFile();

    // The temporary file, for what a caller sets beyond its bytes (times, another mode).
    int Descriptor() const { return m_fd; }
    bool Write(std::string_view bytes, int& error);
    // Puts the new file in place once its bytes are on the disk. `stamp`, when given, is
    // that of the new file in place. False with the errno of the step that failed; the
    // old file is then still there unless the failure came after the rename.
    bool Commit(int& error, FileStamp* stamp = nullptr);

private:
    ReplacementFile(std::string path, std::string temporaryPath, int fd);

    std::string m_path;
    std::string m_temporaryPath;
    int m_fd;
    bool m_committed = false;
};

// Replaces the file at `path` by `bytes`, as ReplacementFile does.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, int& error, FileStamp* stamp = nullptr,
                      mode_t newFileMode = 0666);

}  // namespace w95::host
