#include "RecordFileLock.h"

#include <cstdio>

#include <win32/win32.h>

#include "FileManager.h"

// "DATBOX32 record file 1A2B3C4D": a hash of the upper-cased full path, so that every
// spelling of one file names one lock and no path is too long for a name. Two files
// that share a hash only share their lock.
static void LockNameOf(LPCSTR lpszFileName, LPSTR lpszName, size_t cchName) {
    CHAR szFull[MAX_PATH];
    LPSTR lpszFilePart = nullptr;
    DWORD cchFull = GetFullPathNameA(lpszFileName, sizeof szFull, szFull, &lpszFilePart);
    LPCSTR lpszPath = cchFull > 0 && cchFull < sizeof szFull ? CharUpperA(szFull) : lpszFileName;
    DWORD dwHash = 2166136261u;
    for (LPCSTR p = lpszPath; *p; ++p) dwHash = (dwHash ^ static_cast<BYTE>(*p)) * 16777619u;
    std::snprintf(lpszName, cchName, "DATBOX32 record file %08lX", static_cast<unsigned long>(dwHash));
}

CRecordFileLock::CRecordFileLock(LPCSTR lpszFileName) {
    Take(lpszFileName);
}

CRecordFileLock::CRecordFileLock(CFileManager& file) {
    CHAR szFileName[MAX_PATH];
    Take(file.GetFileName(szFileName, sizeof szFileName));
}

// Leaves the last error as it was: callers report the errors of their file calls.
void CRecordFileLock::Take(LPCSTR lpszFileName) {
    DWORD dwLastError = GetLastError();
    CHAR szName[64];
    LockNameOf(lpszFileName, szName, sizeof szName);
    m_hMutex = CreateMutexA(nullptr, FALSE, szName);
    // Without the lock the change goes ahead as it did before there was one.
    if (m_hMutex) {
        DWORD dwResult = WaitForSingleObject(m_hMutex, INFINITE);
        m_bHeld = dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED;
    }
    SetLastError(dwLastError);
}

CRecordFileLock::~CRecordFileLock() {
    DWORD dwLastError = GetLastError();
    if (m_bHeld) ReleaseMutex(m_hMutex);
    if (m_hMutex) CloseHandle(m_hMutex);
    SetLastError(dwLastError);
}
