// The sharing modes of open files, kept for every process of a machine: a table in a
// shared region of the opens of each file (by device and inode), with what each may do
// and lets others do. The opens of a process that died are let go when next met.
// Outside a machine the table is the process's own. Internal to the personality.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include <win32/types.h>

namespace w95 {

class SharedRegion;

// What an open does with the file (the FILE_SHARE_* flags say what it lets others do).
enum FileUse : uint32_t { kFileRead = 1, kFileWrite = 2, kFileDelete = 4 };

// One open of a file, in the table while the object lives.
class SharedOpen {
public:
    // Enters an open with `uses` and `share` of the file `st` names; null with
    // ERROR_SHARING_VIOLATION when an open of it refuses that (or that open's use is
    // refused by `share`), or ERROR_TOO_MANY_OPEN_FILES.
    static std::unique_ptr<SharedOpen> Enter(const struct stat& st, uint32_t uses, DWORD share, DWORD& error);
    ~SharedOpen();
    SharedOpen(const SharedOpen&) = delete;
    SharedOpen& operator=(const SharedOpen&) = delete;

private:
    SharedOpen(SharedRegion& region, uint32_t index, uint64_t serial)
        : m_region(region), m_index(index), m_serial(serial), m_process(getpid()) {}
    SharedRegion& m_region;
    uint32_t m_index;
    uint64_t m_serial;
    pid_t m_process;
};

// ERROR_SUCCESS when the file `st` names may be used so now (deleted, renamed) without
// being opened, ERROR_SHARING_VIOLATION when an open refuses it.
DWORD CheckSharing(const struct stat& st, uint32_t uses, DWORD share);

}  // namespace w95
