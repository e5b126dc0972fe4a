// One API call's access to a key: its hive brought up to date and, for a write, the
// machine-wide lock held until the call is done, so that what the call read is still
// true when it writes.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <win32/types.h>
#include "advapi32/hive/hive_change.h"
#include "advapi32/registry_state.h"

namespace w95 {

// Splits a sub-key argument into its names; null, "" and empty components (leading,
// trailing or doubled backslashes) give nothing. ERROR_INVALID_PARAMETER for a name
// longer than 255 characters or a key nested deeper than 512 below `baseDepth`.
LONG ParseSubKey(LPCSTR subKey, size_t baseDepth, std::vector<std::string>& names);

// The key a handle names (`base`) and the names of a sub-key argument below it.
LONG LocateSubKey(HKEY hKey, LPCSTR subKey, KeyLocation& base, std::vector<std::string>& names);

class KeyAccess {
public:
    enum class Mode { Read, Write };
    KeyAccess(const KeyLocation& location, Mode mode);
    // The key a handle names; ERROR_INVALID_HANDLE in Status() for anything else.
    KeyAccess(HKEY hKey, Mode mode);

    // ERROR_SUCCESS; a hive error; ERROR_KEY_DELETED when the key of an open handle is gone.
    LONG Status() const { return m_status; }

    // The key. A predefined root whose key does not exist yet reads as an empty key.
    HiveKey& Key() { return m_key ? *m_key : m_absentRoot; }

    // Writes a change whose path is relative to the key, first making a root's key when
    // the change needs it to exist.
    LONG Commit(HiveChange change);

private:
    void Open(Mode mode);

    LONG m_status = 0;  // first: the handle constructor sets it while locating
    KeyLocation m_location;
    std::unique_ptr<MachineLock> m_lock;
    HiveKey* m_key = nullptr;
    HiveKey m_absentRoot{""};
};

}  // namespace w95
