#include "restart_progress.h"

#include <cstdio>

#include <win32/win32.h>

#include "profile_flush.h"

#define RESTART_PROGRESS_FILE_NAME "QVRSTART.INI"
#define PROGRESS_SECTION "Progress"
#define DONE_KEY "Done"
#define BEGUN_KEY "Begun"

CRestartProgress::CRestartProgress(LPCSTR lpszDataDirectory) : m_szFile(), m_dwDone(0), m_bNextBegun(FALSE) {
    int nLength = std::snprintf(m_szFile, sizeof m_szFile, "%s%s", lpszDataDirectory, RESTART_PROGRESS_FILE_NAME);
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof m_szFile) m_szFile[0] = '\0';
    if (!m_szFile[0]) return;
    m_dwDone = GetPrivateProfileIntA(PROGRESS_SECTION, DONE_KEY, 0, m_szFile);
    m_bNextBegun = GetPrivateProfileIntA(PROGRESS_SECTION, BEGUN_KEY, 0, m_szFile) != 0;
}

BOOL CRestartProgress::Write(DWORD dwDone, BOOL bNextBegun) {
    CHAR szDone[16];
    std::snprintf(szDone, sizeof szDone, "%lu", static_cast<unsigned long>(dwDone));
    // Both keys reach the disk in one write of the file.
    if (!m_szFile[0] || !WritePrivateProfileStringA(PROGRESS_SECTION, DONE_KEY, szDone, m_szFile) ||
        !WritePrivateProfileStringA(PROGRESS_SECTION, BEGUN_KEY, bNextBegun ? "1" : "0", m_szFile) ||
        !FlushProfileFile(m_szFile))
        return FALSE;
    m_dwDone = dwDone;
    m_bNextBegun = bNextBegun;
    return TRUE;
}

BOOL CRestartProgress::MarkBegun(DWORD dwRecord) {
    return Write(dwRecord, TRUE);
}

BOOL CRestartProgress::MarkDone(DWORD dwRecords) {
    return Write(dwRecords, FALSE);
}

BOOL CRestartProgress::Forget() {
    m_dwDone = 0;
    m_bNextBegun = FALSE;
    if (!m_szFile[0]) return FALSE;
    // Nothing of it may wait in the profile cache to be written again.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_szFile);
    return DeleteFileA(m_szFile) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
