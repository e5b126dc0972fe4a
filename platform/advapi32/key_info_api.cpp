// Enumerating sub-keys and describing a key. Keys have no class and, as on Windows 95,
// no last-write time: both are reported empty.
#include <algorithm>
#include <cstring>

#include <win32/errors.h>
#include <win32/registry.h>
#include "advapi32/key_access.h"
#include "advapi32/registry_state.h"

namespace w95 {
namespace {

void ReportNoClass(LPSTR lpClass, LPDWORD lpcchClass) {
    if (!lpcchClass) return;
    // The terminator needs one character, so a buffer of size 0 is not written; the length is
    // reported as 0 either way.
    if (lpClass && *lpcchClass > 0) lpClass[0] = '\0';
    *lpcchClass = 0;
}

// The name of sub-key `index` (creation order) into a buffer of *lpcchName characters;
// *lpcchName becomes its length. A buffer too small gives ERROR_MORE_DATA and is left
// untouched.
LONG EnumKey(HKEY hKey, DWORD index, LPSTR lpName, LPDWORD lpcchName) {
    if (!lpName || !lpcchName) return ERROR_INVALID_PARAMETER;
    auto lock = LockRegistry();
    KeyAccess access(hKey, KeyAccess::Mode::Read);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    const auto& subkeys = access.Key().Subkeys();
    // The index counts the sub-keys as they stand now: with A, B and C, deleting A moves B to 0,
    // and a caller going on with 1 gets C and misses B. A predefined root without a key ends the
    // enumeration at index 0.
    if (index >= subkeys.Size()) return ERROR_NO_MORE_ITEMS;
    const std::string& name = subkeys.At(index).Name();
    // The size must leave room for the terminator: Run needs 4, so 3 fails and *lpcchName stays as
    // it was; after success it is 3.
    if (*lpcchName <= name.size()) return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    *lpcchName = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace
}  // namespace w95

using namespace w95;

// `cchName` is this function's own copy, so the length EnumKey stores does not reach the caller,
// who finds the end by the terminator.
extern "C" LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    return EnumKey(hKey, dwIndex, lpName, &cchName);
}

extern "C" LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD, LPSTR lpClass,
                                     LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
    if (lpClass && !lpcchClass) return ERROR_INVALID_PARAMETER;
    LONG result = EnumKey(hKey, dwIndex, lpName, lpcchName);
    // The class and time outputs stay untouched on failure, the end of the enumeration included.
    if (result != ERROR_SUCCESS) return result;
    ReportNoClass(lpClass, lpcchClass);
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                                        LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                        LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                                        LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime) {
    if (lpClass && !lpcchClass) return ERROR_INVALID_PARAMETER;
    // Needed for a read too: Subkeys() and Values() may decode the key and fill its lists even
    // through a const reference.
    auto lock = LockRegistry();
    KeyAccess access(hKey, KeyAccess::Mode::Read);
    if (access.Status() != ERROR_SUCCESS) return access.Status();
    const HiveKey& key = access.Key();

    // Name lengths exclude the terminator; data lengths are in bytes.
    DWORD longestSubkey = 0, longestValueName = 0, largestData = 0;
    // The maxima stay 0 for an empty list; sub-keys Run and Classes give 7, so a name buffer needs
    // 8.
    for (size_t i = 0; i < key.Subkeys().Size(); ++i)
        longestSubkey = std::max(longestSubkey, static_cast<DWORD>(key.Subkeys().At(i).Name().size()));
    for (size_t i = 0; i < key.Values().Size(); ++i) {
        const HiveValue& value = key.Values().At(i);
        longestValueName = std::max(longestValueName, static_cast<DWORD>(value.Name().size()));
        largestData = std::max(largestData, static_cast<DWORD>(value.Data().size()));
    }
    ReportNoClass(lpClass, lpcchClass);
    if (lpcSubKeys) *lpcSubKeys = static_cast<DWORD>(key.Subkeys().Size());
    if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = longestSubkey;
    if (lpcbMaxClassLen) *lpcbMaxClassLen = 0;
    if (lpcValues) *lpcValues = static_cast<DWORD>(key.Values().Size());
    if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = longestValueName;
    if (lpcbMaxValueLen) *lpcbMaxValueLen = largestData;
    if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}
