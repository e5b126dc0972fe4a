// What one call of ParseRegistryOutPut shares between its parts. It is library-wide, so
// only one call may run at a time in a process; every call clears it at both ends.
#pragma once
#include <win32/types.h>

class CRegKeyGroup;

struct HivlerCallState {
    LPCSTR lpszLogFile = nullptr;        // the caller's path, used by every profile call
    char* pszKeyPath = nullptr;          // buffer for one record's key path
    DWORD cbKeyPath = 0;                 // its size: MaxPathLen of the log
    CRegKeyGroup* pLastFound = nullptr;  // shortcut: records of one key usually follow each other
    int nLargestMemberCount = 0;         // while the index is written
};

extern HivlerCallState g_hivlerCall;

// Forgets everything of the last call and frees its key-path buffer.
void ClearHivlerCallState();
