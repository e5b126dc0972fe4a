// The machine-wide table of top-level windows: one small file per window in
// ROOT/session/windows, written (atomically) by the owning process under the "windows"
// machine lock, read by any process. A record whose process has ended is dropped when it
// is read.
// Internal to USER32.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <win32/types.h>
#include "kernel32/machine/machine.h"

namespace w95::user {

struct WindowRecord {
    DWORD handle = 0;
    DWORD processId = 0;
    DWORD threadId = 0;
    unsigned long long processStart = 0;  // tells a reused process id from the owner
    std::string className;
    std::string title;
    DWORD style = 0;
    DWORD exStyle = 0;
    long long zStamp = 0;  // higher is nearer the top
    std::vector<std::pair<std::string, ULONG_PTR>> properties;

    bool operator==(const WindowRecord&) const = default;
};

class MachineWindowTable {
public:
    explicit MachineWindowTable(std::shared_ptr<Machine> machine);

    // False when the record cannot be written; other processes then see the last one.
    bool Publish(const WindowRecord& record) const;
    void Withdraw(DWORD handle) const;
    // Every record of a running process; records of ended processes are removed.
    std::vector<WindowRecord> LiveRecords() const;
    std::optional<WindowRecord> Find(DWORD handle) const;

    // The first of `count` window handles no other process of the machine will use; 0
    // when none can be given (all are used, or the counters cannot be kept).
    DWORD TakeHandles(DWORD count) const;
    // The first of `count` consecutive z-order stamps, above every stamp given before;
    // nothing when the counters cannot be kept.
    std::optional<long long> TakeStamps(long long count) const;

    // The text form of a record, one "key=value" line each; exposed for tests.
    static std::string Format(const WindowRecord& record);
    static std::optional<WindowRecord> Parse(const std::string& text);

private:
    std::string Folder() const;
    std::string RecordPath(DWORD handle) const;
    std::optional<WindowRecord> ReadRecord(const std::string& path) const;
    bool IsLive(const WindowRecord& record) const;

    std::shared_ptr<Machine> m_machine;
};

}  // namespace w95::user
