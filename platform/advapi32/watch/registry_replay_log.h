// Event records kept in the registry for the next listener of the registry watch, under
// HKEY_LOCAL_MACHINE\RMLogStart or \RMLogShut: sub-keys "1", "2", ..., each with binary
// values "Log1", "Log2", ... in the order the records came, so that the listener replays
// sub-key 1 to the last and in each the values from Log1 up. Internal to the personality.
#pragma once
#include <vector>

#include <win32/types.h>

namespace w95 {

// Records per sub-key: a new sub-key begins when the last one holds this many, which
// keeps every key small.
inline constexpr DWORD kReplayRecordsPerSubKey = 64;

// Appends a record under HKEY_LOCAL_MACHINE\`replayKey`. The caller holds the machine lock
// kRegistryWatchLock (registry_watch_channel.h), as the numbering is machine-wide.
LONG AppendReplayRecord(const char* replayKey, const std::vector<BYTE>& record);

}  // namespace w95
