/*
 * Keeps a count of finished records and a mark for the next one, both in the object and in a small
 * file. The constructor loads them, and MarkBegun and MarkDone store them through Write, which
 * changes the members only after the file has taken the new values. A failed mark therefore leaves
 * the object at the last progress it knew.
 */
#include "restart_progress.h"

#include <cstdio>

#include <win32/win32.h>

#define RESTART_PROGRESS_FILE_NAME "QVRSTART.PRG"

namespace {

// The file's only record, little-endian as every record of the suite.
#pragma pack(push, 1)
struct tagRESTARTPROGRESS {
    DWORD dwDone;
    DWORD dwNextBegun;
};
#pragma pack(pop)
static_assert(sizeof(tagRESTARTPROGRESS) == 8);

}  // namespace

CRestartProgress::CRestartProgress(LPCSTR lpszDataDirectory) : m_szFile(), m_dwDone(0), m_bNextBegun(FALSE) {
    int nLength = std::snprintf(m_szFile, sizeof m_szFile, "%s%s", lpszDataDirectory, RESTART_PROGRESS_FILE_NAME);
    // snprintf returns the length the whole name needs, so a result of the buffer's size or more
    // means the name was cut.
    if (nLength < 0 || static_cast<size_t>(nLength) >= sizeof m_szFile) m_szFile[0] = '\0';
    HANDLE hFile = m_szFile[0] ? CreateFileA(m_szFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE;
    if (hFile == INVALID_HANDLE_VALUE) return;
    tagRESTARTPROGRESS progress = {};
    DWORD cbRead = 0;
    // A file shorter than the record counts as no progress, and the list starts at record 0.
    if (ReadFile(hFile, &progress, sizeof progress, &cbRead, nullptr) && cbRead == sizeof progress) {
        m_dwDone = progress.dwDone;
        m_bNextBegun = progress.dwNextBegun != 0;
    }
    CloseHandle(hFile);
}

// OPEN_ALWAYS makes the file at the first mark and later keeps it, so each write starts at offset
// 0 over the old record.
BOOL CRestartProgress::Write(DWORD dwDone, BOOL bNextBegun) {
    // Eight bytes written in place, in one call: the file holds the old progress or the
    // new, never a mix, and no rename per record makes the list slow to work off.
    HANDLE hFile = m_szFile[0] ? CreateFileA(m_szFile, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)
                               : INVALID_HANDLE_VALUE;
    if (hFile == INVALID_HANDLE_VALUE) return FALSE;
    tagRESTARTPROGRESS progress = {dwDone, bNextBegun ? 1u : 0u};
    DWORD cbWritten = 0;
    BOOL bWritten = WriteFile(hFile, &progress, sizeof progress, &cbWritten, nullptr) && cbWritten == sizeof progress;
    // CloseHandle stands first so that the handle is closed even after a failed write.
    bWritten = CloseHandle(hFile) && bWritten;
    if (!bWritten) return FALSE;
    m_dwDone = dwDone;
    m_bNextBegun = bNextBegun;
    return TRUE;
}

// With two records done, MarkBegun(2) stores {2, 1} for the third, and MarkDone(3) then stores {3,
// 0}.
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
    // A file that was never written counts as forgotten, or a first restore could not start its
    // list.
    return DeleteFileA(m_szFile) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
