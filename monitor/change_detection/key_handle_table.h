// The full paths of the registry keys that programs hold open, by their 32-bit handle,
// with the number of opens not yet closed. The predefined roots are always there.
#pragma once
#include <string>
#include <unordered_map>

#include <win32/types.h>

class CKeyHandleTable {
public:
    // The seven predefined roots, each counted once.
    CKeyHandleTable();

    // The key's path, or null when the handle is not known.
    LPCSTR FindPath(DWORD hKey) const;
    BOOL IsKnown(DWORD hKey) const { return FindPath(hKey) != nullptr; }

    // One more open of a known handle; FALSE when the handle is not known.
    BOOL AddReference(DWORD hKey);
    // One open fewer; the entry goes when none is left. Unknown handles are ignored.
    void Release(DWORD hKey);
    // Gives the handle this path, counted once, whatever it held before.
    void Assign(DWORD hKey, LPCSTR lpszPath);

private:
    struct KEY_ENTRY {
        std::string strPath;
        DWORD dwReferences;
    };
    std::unordered_map<DWORD, KEY_ENTRY> m_entries;
};
