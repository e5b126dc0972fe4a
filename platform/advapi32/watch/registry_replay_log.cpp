#include "advapi32/watch/registry_replay_log.h"

#include <algorithm>
#include <string>

#include <win32/errors.h>
#include <win32/registry.h>
#include "advapi32/key_access.h"

namespace w95 {

// One write access to HKEY_LOCAL_MACHINE for the whole append, instead of the half a dozen
// API calls that would open, count and close the keys: a session without a listener
// keeps a record for every registry call of every program.
LONG AppendReplayRecord(const char* replayKey, const std::vector<BYTE>& record) {
    auto lock = LockRegistry();
    KeyAccess machine(HKEY_LOCAL_MACHINE, KeyAccess::Mode::Write);
    if (machine.Status() != ERROR_SUCCESS) return machine.Status();
    // Sub-keys and values are numbered from 1 without gaps, so their counts name the last.
    const HiveKey* replay = machine.Key().Find({replayKey});
    size_t subKey = std::max<size_t>(replay ? replay->Subkeys().Size() : 0, 1);
    const HiveKey* last = replay ? replay->Subkeys().Find(std::to_string(subKey)) : nullptr;
    size_t values = last ? last->Values().Size() : 0;
    if (last && values >= kReplayRecordsPerSubKey) {
        ++subKey;
        values = 0;
        last = nullptr;
    }
    if (!last) {
        HiveChange create;
        create.kind = HiveChange::Kind::CreateKey;
        create.path = {replayKey, std::to_string(subKey)};
        if (LONG result = machine.Commit(create)) return result;
    }
    HiveChange set;
    set.kind = HiveChange::Kind::SetValue;
    set.path = {replayKey, std::to_string(subKey)};
    set.valueName = "Log" + std::to_string(values + 1);
    set.type = REG_BINARY;
    set.data = record;
    return machine.Commit(std::move(set));
}

}  // namespace w95
