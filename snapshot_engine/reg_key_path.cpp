/*
 * Matches a key path against a fixed table of root names and returns the root's handle with a
 * pointer into the caller's own string, so the sub-key lives only as long as the path.
 */
#include "reg_key_path.h"

#include <initializer_list>
#include <cstring>

#include <win32/win32.h>

namespace {

struct RootName {
    LPCSTR lpszName;
    HKEY hRoot;
};

// In the order they are tried.
const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},     {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},   {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG}, {"HKEY_DYN_DATA", HKEY_DYN_DATA},
};

// Every root name starts with these; they are not compared.
constexpr size_t kCommonPrefixChars = 5;

}  // namespace

int SplitRegKeyPath(LPCSTR lpszKeyPath, HKEY* phRoot, LPCSTR* ppszSubKey) {
    size_t cchPath = std::strlen(lpszKeyPath);
    if (cchPath < kCommonPrefixChars) return 0;
    for (const RootName& root : kRoots) {
        size_t cchName = std::strlen(root.lpszName);
        LPCSTR lpszRest = root.lpszName + kCommonPrefixChars;
        // A match proves the path is at least as long as the name. "HKEY_USERS\.DEFAULT" matches
        // on "USERS"; the name has 10 characters, so the sub-key starts at index 11.
        if (std::strncmp(lpszKeyPath + kCommonPrefixChars, lpszRest, cchName - kCommonPrefixChars) != 0) continue;
        *phRoot = root.hRoot;
        *ppszSubKey = cchPath > cchName ? lpszKeyPath + cchName + 1 : lpszKeyPath + cchPath;
        return 1;
    }
    return 0;
}
