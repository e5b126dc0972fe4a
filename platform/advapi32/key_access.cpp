/*
 * Turns a handle and sub-key text into a position in a hive, then gives access to the key there. A
 * KeyAccess locates its key, takes the machine lock when writing, refreshes the hive and only then
 * looks the key up. Commit works under that same lock and puts the key's own path before a
 * relative change.
 */
#include "advapi32/key_access.h"

#include <cstring>

#include <win32/errors.h>

namespace w95 {

LONG ParseSubKey(LPCSTR subKey, size_t baseDepth, std::vector<std::string>& names) {
    names.clear();
    if (!subKey) return ERROR_SUCCESS;
    for (const char* at = subKey; *at;) {
        const char* end = std::strchr(at, '\\');
        size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
        if (length > kMaxRegistryNameLength) return ERROR_INVALID_PARAMETER;
        if (length > 0) names.emplace_back(at, length);
        // The step past a backslash is left out at the end of the text, so that `at` stops on the
        // terminator.
        at += length + (end ? 1 : 0);
    }
    return baseDepth + names.size() > kMaxKeyDepth ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

LONG LocateSubKey(HKEY hKey, LPCSTR subKey, KeyLocation& base, std::vector<std::string>& names) {
    LONG result = LocateKey(hKey, base);
    return result == ERROR_SUCCESS ? ParseSubKey(subKey, base.path.size(), names) : result;
}

static KeyLocation LocationOf(HKEY hKey, LONG& status) {
    KeyLocation location;
    status = LocateKey(hKey, location);
    return location;
}

KeyAccess::KeyAccess(HKEY hKey, Mode mode) : m_location(LocationOf(hKey, m_status)) {
    if (m_status == ERROR_SUCCESS) Open(mode);
}

KeyAccess::KeyAccess(const KeyLocation& location, Mode mode) : m_location(location) {
    Open(mode);
}

void KeyAccess::Open(Mode mode) {
    if (mode == Mode::Write) {
        m_lock = m_location.hive->Lock();
        if (m_lock && !m_lock->Held()) {
            m_status = ERROR_REGISTRY_IO_FAILED;
            return;
        }
    }
    m_status = m_location.hive->Refresh();
    if (m_status != ERROR_SUCCESS) return;
    m_key = m_location.hive->Root().Find(m_location.path);
    if (!m_key && !m_location.isRoot) m_status = ERROR_KEY_DELETED;
}

LONG KeyAccess::Commit(HiveChange change) {
    Hive& hive = *m_location.hive;
    if (!m_key && change.kind != HiveChange::Kind::CreateKey) {
        HiveChange makeRoot;
        makeRoot.path = m_location.path;
        LONG result = hive.Commit(makeRoot);
        if (result != ERROR_SUCCESS) return result;
    }
    // The hive takes paths from its root: under a key at .DEFAULT, a change to Software becomes
    // .DEFAULT, Software.
    change.path.insert(change.path.begin(), m_location.path.begin(), m_location.path.end());
    LONG result = hive.Commit(change);
    // Looked up again because the commit may have made a root's key, and Key() would otherwise go
    // on returning the empty one.
    m_key = hive.Root().Find(m_location.path);
    return result;
}

}  // namespace w95
