/*
 * Keeps one map from handle to path and open count; the constructor enters the predefined roots,
 * and the other methods look entries up, count them, drop them or overwrite them.
 */
#include "key_handle_table.h"

static const struct {
    DWORD hKey;
    LPCSTR lpszPath;
} kRootKeys[] = {
    {0x80000000, "HKEY_CLASSES_ROOT"}, {0x80000001, "HKEY_CURRENT_USER"},     {0x80000002, "HKEY_LOCAL_MACHINE"},
    {0x80000003, "HKEY_USERS"},        {0x80000004, "HKEY_PERFORMANCE_DATA"}, {0x80000005, "HKEY_CURRENT_CONFIG"},
    {0x80000006, "HKEY_DYN_DATA"},
};

CKeyHandleTable::CKeyHandleTable() {
    for (const auto& root : kRootKeys) Assign(root.hKey, root.lpszPath);
}

// The pointer leads into the entry's own string, so it goes stale once the entry is erased or
// reassigned.
LPCSTR CKeyHandleTable::FindPath(DWORD hKey) const {
    auto found = m_entries.find(hKey);
    return found == m_entries.end() ? nullptr : found->second.strPath.c_str();
}

BOOL CKeyHandleTable::AddReference(DWORD hKey) {
    auto found = m_entries.find(hKey);
    if (found == m_entries.end()) return FALSE;
    ++found->second.dwReferences;
    return TRUE;
}

void CKeyHandleTable::Release(DWORD hKey) {
    auto found = m_entries.find(hKey);
    // One Assign, one AddReference and two Releases take the count 1, 2, 1, 0, and the last erases
    // the entry.
    if (found != m_entries.end() && --found->second.dwReferences == 0) m_entries.erase(found);
}

void CKeyHandleTable::Assign(DWORD hKey, LPCSTR lpszPath) {
    m_entries[hKey] = KEY_ENTRY{lpszPath, 1};
}
