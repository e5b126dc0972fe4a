// Comparison with the backup, backup, restore and deletion of a file component.
#include <algorithm>
#include <cstring>

#include <win32/win32.h>

#include "MwCore32.h"
#include "read_only_view.h"
#include "snapshot_component.h"

WORD CSnapshotComponent::CompareContents32(LPCSTR lpszFirst, LPCSTR lpszSecond, DWORD dwLength) {
    CReadOnlyView first;
    CReadOnlyView second;
    WORD wCode = first.Open(lpszFirst);
    if (wCode == COMP_SUCCESS) wCode = second.Open(lpszSecond);
    if (wCode != COMP_SUCCESS) return wCode;
    // A file shorter than promised (a damaged backup) differs; it is never read past its end.
    if (first.Size() < dwLength || second.Size() < dwLength) return COMP_CHANGED;
    for (DWORD dwOffset = 0; dwOffset < dwLength; dwOffset += CReadOnlyView::kWindowBytes) {
        DWORD dwWindow = std::min(dwLength - dwOffset, CReadOnlyView::kWindowBytes);
        const BYTE* pFirst = first.Window(dwOffset, dwWindow);
        const BYTE* pSecond = second.Window(dwOffset, dwWindow);
        if (!pFirst || !pSecond) return COMP_ERROR_MAPPING;
        if (std::memcmp(pFirst, pSecond, dwWindow) != 0) return COMP_CHANGED;
    }
    return COMP_UNCHANGED;
}

WORD CSnapshotComponent::CheckBackupExists(LPSTR lpszBackup) {
    if (!m_byFileExist) return COMP_ERROR_NOT_BACKED_UP;
    ConstructBackupFileName(lpszBackup);
    return MwFileExists(lpszBackup) ? COMP_SUCCESS : COMP_ERROR_NO_BACKUP_FILE;
}

WORD CSnapshotComponent::CompareWithBackup(LPCSTR lpszBackup) {
    CHAR szTemp[MAX_PATH];
    GetTempFileNameA(szTemp, sizeof szTemp);
    WORD wCode = ExtractBackupFile(lpszBackup, szTemp);
    if (wCode == COMP_SUCCESS) wCode = CompareContents32(szTemp, m_szFileName, m_dwSize);
    MwDeleteFile(szTemp);
    return wCode;
}

void CSnapshotComponent::Compare() {
    // Decided for every tracked file each time Windows shuts down, so each file is looked
    // at as few times as the verdicts allow: a stamp that can be read says the live file
    // is there, and only an unreadable one needs asking whether the file exists at all.
    WORD wDate, wTime;
    DWORD dwSize;
    const int bStamped = ReadFileStamp(&wDate, &wTime, &dwSize);
    if (!bStamped && !MwFileExists(m_szFileName)) {
        m_dwErrorCode = COMP_ERROR_NO_CURRENT_FILE;
        return;
    }
    // Nothing was backed up last time, but the file is there now; an empty one is still
    // as good as missing, and would be backed up as missing again.
    if (!m_byFileExist) {
        m_dwErrorCode = bStamped && dwSize == 0 ? COMP_UNCHANGED : COMP_CHANGED;
        return;
    }
    if (!MwFileExists(BackupFilePath().c_str())) {
        m_dwErrorCode = COMP_ERROR_NO_BACKUP_FILE;
        return;
    }
    if (!bStamped) {
        m_dwErrorCode = COMP_ERROR_FILE_INFO;
        return;
    }
    if (dwSize == 0) {
        m_dwErrorCode = COMP_UNCHANGED;
    } else if (dwSize != m_dwSize) {
        m_dwErrorCode = COMP_CHANGED;
    } else if (wDate == m_wDate && wTime == m_wTime) {
        m_dwErrorCode = COMP_UNCHANGED;  // trusted without reading any contents
    } else {
        CHAR szBackup[MAX_PATH];
        ConstructBackupFileName(szBackup);
        m_dwErrorCode = CompareWithBackup(szBackup) == COMP_UNCHANGED ? COMP_UNCHANGED : COMP_CHANGED;
    }
}

void CSnapshotComponent::CompareContents() {
    ChangeCurrFileName();
    CHAR szBackup[MAX_PATH];
    if (WORD wCode = CheckBackupExists(szBackup)) {
        m_dwErrorCode = wCode;
        return;
    }
    long lSize = MwGetFileSize(m_szFileName);
    if (!MwFileExists(m_szFileName) || lSize < 0 || static_cast<DWORD>(lSize) != m_dwSize) {
        m_dwErrorCode = COMP_CHANGED;
        return;
    }
    m_dwErrorCode = CompareWithBackup(szBackup);
}

int CSnapshotComponent::Backup(LPCSTR lpszLocation, int bCompress) {
    Compare();
    switch (m_dwErrorCode) {
    case COMP_CHANGED:
    case COMP_ERROR_NO_BACKUP_FILE: ForceBackup(lpszLocation, bCompress); break;
    case COMP_UNCHANGED:
        // The component keeps its old location and shares the older snapshot's backup.
        m_dwErrorCode = IncrementRefCount();
        break;
    default: break;
    }
    return m_dwErrorCode == COMP_SUCCESS;
}

int CSnapshotComponent::ForceBackup(LPCSTR lpszLocation, int bCompress) {
    if (!MwFileExists(m_szFileName)) {
        m_dwErrorCode = COMP_ERROR_NO_CURRENT_FILE;
        return 0;
    }
    SetBackupLocation(lpszLocation);
    CHAR szBackup[MAX_PATH];
    ConstructBackupFileName(szBackup);
    m_dwErrorCode = CreateBackupFile(m_szFileName, szBackup, bCompress, m_uFileType);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;
    if (!ReadFileStamp(&m_wDate, &m_wTime, &m_dwSize)) {
        m_dwErrorCode = COMP_ERROR_FILE_INFO;
        return 0;
    }
    return 1;
}

int CSnapshotComponent::Restore() {
    CHAR szBackup[MAX_PATH];
    m_dwErrorCode = CheckBackupExists(szBackup);
    if (m_dwErrorCode == COMP_SUCCESS) m_dwErrorCode = ExtractBackupFile(szBackup, m_szFileName);
    return m_dwErrorCode == COMP_SUCCESS;
}

int CSnapshotComponent::Delete() {
    CHAR szBackup[MAX_PATH];
    m_dwErrorCode = CheckBackupExists(szBackup);
    if (m_dwErrorCode == COMP_SUCCESS) m_dwErrorCode = DeleteBackupFile(szBackup);
    return m_dwErrorCode == COMP_SUCCESS;
}

int CSnapshotComponent::SetBackupUsers(WORD wOtherUsers) {
    CHAR szBackup[MAX_PATH];
    m_dwErrorCode = CheckBackupExists(szBackup);
    if (m_dwErrorCode != COMP_SUCCESS) return 0;
    long hBackup = MwOpenFile(szBackup, 2);
    tagCOMP_FILE_HEADER header;
    m_dwErrorCode = hBackup ? ReadHeader(hBackup, &header) : COMP_ERROR_OPEN;
    if (m_dwErrorCode == COMP_SUCCESS)
        m_dwErrorCode = StoreRefCount(hBackup, header, szBackup, wOtherUsers);
    else if (hBackup)
        MwCloseFile(hBackup);
    return m_dwErrorCode == COMP_SUCCESS;
}
