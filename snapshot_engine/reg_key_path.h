// The split of a change log's key path ("HKEY_USERS\.DEFAULT\Software") into its
// predefined root and the sub-key below it.
#pragma once
#include <win32/types.h>

// Finds the root whose name, from its sixth character on (after "HKEY_"), is a prefix of
// the path from its sixth character on. *ppszSubKey is the rest of the path after the
// root's name and the one separator that follows it, "" for a bare root. 0 when no root
// matches (HKEY_PERFORMANCE_DATA is never one).
int SplitRegKeyPath(LPCSTR lpszKeyPath, HKEY* phRoot, LPCSTR* ppszSubKey);
