// Backing up the prepared snapshot, its catalogue, and the copies in CURRENT.
#include <cstring>

#include <win32/win32.h>

#include "MwCore32.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "take_snapshot.h"

// Turns the prepared snapshot into files on disk: component backups first, then the catalogue,
// then plain copies of the live files in CURRENT. All three stages depend on a decision having
// filled m_pNewSnapshot, and the two that copy files walk m_backupList. A failed backup or
// catalogue ends the job with its error code, while a failed copy into CURRENT does not. The
// backup list is emptied either way, so another JustDoIt needs a new decision first.
CSnapshot* CTakeSnapshot::JustDoIt(LPCSTR lpszLocation, DWORD dwSnapshotID) {
    if (m_backupList.IsEmpty() || !m_pNewSnapshot) {
        m_dwErrorCode = TAKE_ERROR_EMPTY_BACKUP_LIST;
        return nullptr;
    }
    m_pNewSnapshot->SetObjectID(dwSnapshotID);
    m_pNewSnapshot->SetLocation(lpszLocation);
    // The catalogue is written after the backups, so a failed backup leaves it unwritten.
    int bDone = BackupComponents(lpszLocation) && WriteCatalogue();
    if (bDone) BackupAllTheCurrentFiles();  // the copies are a convenience: no failure
    EmptyBackupList();
    if (!bDone) return nullptr;
    CSnapshot* pSnapshot = m_pNewSnapshot;
    // Clearing the member hands ownership to the caller; otherwise the destructor would delete the
    // returned snapshot.
    m_pNewSnapshot = nullptr;
    return pSnapshot;
}

int CTakeSnapshot::BackupComponents(LPCSTR lpszLocation) {
    // At the start of a group each existing file is backed up in full, even when it was carried
    // over unchanged.
    const int bWholeGroup = m_pNewSnapshot->GetStartOfGroup() == 1;
    DWORD dwPos = m_backupList.GetHeadPosition();
    while (dwPos) {
        // GetNext moves dwPos on before the entry is used, so the continue below cannot repeat an
        // entry. A position of 0 ends the walk.
        const auto* pEntry = reinterpret_cast<const BackupEntry*>(m_backupList.GetNext(&dwPos));
        if (!pEntry || !pEntry->pComponent) {
            m_dwErrorCode = TAKE_ERROR_EMPTY_ENTRY;
            return 0;
        }
        CSnapshotComponent* pComponent = pEntry->pComponent;
        // A missing or empty file stays in the snapshot, marked missing, with no backup.
        if (!pComponent->IsCurrentFileExist()) continue;
        // File components are stored uncompressed.
        int bBackedUp = pEntry->bNewObject || bWholeGroup ? pComponent->ForceBackup(lpszLocation, 0)
                                                          : pComponent->Backup(lpszLocation, 0);
        if (!bBackedUp) {
            m_dwErrorCode = pComponent->GetErrorCode();
            return 0;
        }
    }
    return 1;
}

int CTakeSnapshot::WriteCatalogue() {
    if (!m_pNewSnapshot->CreateComponentFile() || m_pNewSnapshot->WriteComponents() != 1 ||
        !m_pNewSnapshot->UpdateDateTime()) {
        m_dwErrorCode = m_pNewSnapshot->GetErrorCode();
        return 0;
    }
    return 1;
}

int CTakeSnapshot::BuildCurrentDirectory(LPSTR lpszDirectory, UINT cchDirectory) {
    // The sizeof counts the terminator and the 1 is for the trailing backslash. For "C:\QVDATA\"
    // that is 10 + 8 + 1 = 19 characters.
    const size_t cchNeeded = std::strlen(m_szDataDirectory) + sizeof TAKE_CURRENT_DIRECTORY_NAME + 1;
    if (cchNeeded > cchDirectory) return 0;
    lstrcpynA(lpszDirectory, m_szDataDirectory, static_cast<int>(cchDirectory));
    lstrcatA(lpszDirectory, TAKE_CURRENT_DIRECTORY_NAME "\\");
    return MwDirectoryExists(lpszDirectory) || MwCreateDirectory(lpszDirectory);
}

int CTakeSnapshot::BackupAllTheCurrentFiles() {
    if (m_backupList.IsEmpty()) {
        m_dwErrorCode = TAKE_ERROR_EMPTY_BACKUP_LIST;
        return 0;
    }
    CHAR szCurrent[MAX_PATH];
    if (!BuildCurrentDirectory(szCurrent, sizeof szCurrent)) return 0;
    const size_t cchCurrent = std::strlen(szCurrent);
    DWORD dwPos = m_backupList.GetHeadPosition();
    while (dwPos) {
        const auto* pEntry = reinterpret_cast<const BackupEntry*>(m_backupList.GetNext(&dwPos));
        if (!pEntry || !pEntry->pComponent) return 0;
        CSnapshotComponent* pComponent = pEntry->pComponent;
        // The registry is no file to copy: its hives are stored by its component.
        if (pComponent->GetObjectType() == COMP_TYPE_REGISTRY) continue;
        CHAR szFileName[COMP_FILE_NAME_CHARS];
        pComponent->GetFileName(szFileName, sizeof szFileName);
        // Missing and empty files are skipped, so a copy already in CURRENT is left alone.
        if (MwGetFileSize(szFileName) < 1) continue;
        LPCSTR lpszName = std::strrchr(szFileName, '\\');
        lpszName = lpszName ? lpszName + 1 : szFileName;
        // With an 18-character prefix such as "C:\QVDATA\CURRENT\" and MAX_PATH of 260, a
        // 241-character name still fits and a longer one is skipped.
        if (cchCurrent + std::strlen(lpszName) >= sizeof szCurrent) continue;  // no such path
        std::strcpy(szCurrent + cchCurrent, lpszName);
        // The destination comes first. The result is ignored, so one failed copy does not stop the
        // others.
        MwCopyFile(szCurrent, szFileName);
        szCurrent[cchCurrent] = '\0';
    }
    return 1;
}
