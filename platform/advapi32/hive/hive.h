// One hive: its tree, kept in step with its file. Every change is on disk when Commit
// returns; a process notices that another changed the file by its stamp and reads the
// appended records, or the whole file when it was rewritten.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <win32/types.h>
#include "host/file_stamp.h"
#include "kernel32/machine/machine.h"
#include "advapi32/hive/hive_change.h"
#include "advapi32/hive/hive_format.h"
#include "advapi32/hive/key_tree.h"

namespace w95 {

class Hive {
public:
    // A hive stored in the machine's file `windowsPath` ("C:\WINDOWS\System.dat").
    Hive(std::shared_ptr<Machine> machine, std::string windowsPath);
    // A hive that lives in this process's memory only.
    Hive();
    Hive(const Hive&) = delete;
    Hive& operator=(const Hive&) = delete;

    // The machine-wide lock that writers hold; null for a memory hive.
    std::unique_ptr<MachineLock> Lock() const;

    // Brings the tree up to date with the file. ERROR_SUCCESS; ERROR_REGISTRY_CORRUPT
    // while the file is damaged (it is left as it is); ERROR_REGISTRY_IO_FAILED when it
    // cannot be read. A missing file is an empty hive.
    LONG Refresh();

    // The tree as of the last successful Refresh.
    HiveKey& Root() { return *m_root; }

    // Applies a change and writes it through; the caller holds Lock() and has refreshed.
    LONG Commit(const HiveChange& change);

private:
    using FileStamp = host::FileStamp;
    enum class State { Unknown, Loaded, Corrupt };

    // The file's stamp ("not there" for a missing file); false when it cannot be seen.
    bool StatFile(FileStamp& stamp) const;
    bool StampStillValid();
    LONG Reload();
    bool ReadAppended(int fd, const FileStamp& stamp);
    LONG ReadWhole(int fd, const FileStamp& stamp);
    void BecomeEmpty(const FileStamp& stamp);
    LONG Append(const HiveChange& change);
    LONG Rewrite();
    bool WantsRewrite(size_t recordSize) const;

    std::shared_ptr<Machine> m_machine;  // null for a memory hive
    std::string m_windowsPath;
    std::string m_hostPath;
    std::unique_ptr<HiveKey> m_root;
    State m_state = State::Unknown;
    FileStamp m_stamp;
    HiveHeader m_header;  // committedSize 0: no file yet
    uint64_t m_logStart = 0;
    int64_t m_verifiedNs = 0;  // when the tree was last known to match the file
};

}  // namespace w95
