// HIVLER.DLL: consolidates the registry change log in place before a snapshot stores
// it. Records without a key path and records that cancel each other out are deleted;
// the rest are indexed key by key for the restore.
#pragma once
#include <win32/types.h>

// Results of ParseRegistryOutPut. Callers keep the low 16 bits; only 1 is success.
enum : DWORD {
    HIVLER_SUCCESS = 1,        // log consolidated, index written
    HIVLER_NOT_GROUPED = 2,    // no record had a key path, or a cancelled key could not be removed
    HIVLER_MISSING_ENTRY = 3,  // MaxPathLen missing or 0 (also: no file), or the last value record had no VN
    HIVLER_OUT_OF_MEMORY = 4,
    HIVLER_NULL_PATH = 5,
    HIVLER_CANNOT_OPEN = 7,  // the log could not be opened to take its size
};

// lpszLogFile: the full path of the change log. One call at a time per process.
extern "C" DWORD WINAPI ParseRegistryOutPut(LPCSTR lpszLogFile);
