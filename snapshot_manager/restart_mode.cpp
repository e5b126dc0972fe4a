// Restart mode: working off QVRSTART.DAT while the run line and the marks carry the
// restore across restarts of Windows.
#include <win32/win32.h>

#include "FileManager.h"
#include "MessageString.h"
#include "RestartInfo.h"
#include "SnapshotFile.h"
#include "qvxdll32.h"
#include "restart_settings.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"

void CSnapshotManager::SetRunLineForRestart() {
    if (!m_pMessageStrings) return;
    CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).Set();
}

void CSnapshotManager::ResetRunLine() {
    if (!m_pMessageStrings) return;
    CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).Reset();
}

int CSnapshotManager::AreWeInRestartMode() {
    if (!m_pMessageStrings) return 0;
    return CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).IsRestartMarkSet();
}

DWORD CSnapshotManager::ReplayRestartRecords(CFileManager& file) {
    CSnapshot snapshot(m_szDataDirectory);
    tagRESTARTINFO record;
    DWORD dwPosition = 0;
    DWORD dwFailedRestore = 0;
    while (file.GetFirst(&record, sizeof record, &dwPosition)) {
        tagSNAPSHOTINFO info = {};
        info.dwObjectID = record.dwSnapshotID;
        if (!m_pSnapshotFile || !m_pSnapshotFile->GetObjectInfo(&info)) break;
        SnapshotInfo2Object(&snapshot, &info);
        if (!snapshot.ReadComponents()) break;
        CSnapshotComponent* pComponent = snapshot.GetComponent(record.dwComponentID);
        if (!pComponent) break;
        // A record that stays would be restored again and again.
        if (!file.Remove(dwPosition, sizeof record)) break;
        // Its record is gone: a failure here cannot be retried, only reported.
        if (!pComponent->Restore() && !dwFailedRestore) dwFailedRestore = pComponent->GetErrorCode();
        snapshot.UnReadComponents();
    }
    return dwFailedRestore;
}

int CSnapshotManager::RestoreSnapshotOnRestart() {
    DWORD dwFailedRestore = 0;
    // After a restart nobody is left to tell of a component that could not be put back.
    return WorkOffRestartFile(dwFailedRestore);
}

int CSnapshotManager::WorkOffRestartFile(DWORD& dwFailedRestore) {
    SetErrorCode(0);
    ComposeRestartFileName();
    CFileManager file(m_szRestartFileName);
    int bOpened = file.Open(CFileManager::MODE_READWRITE);
    SetRunLineForRestart();
    dwFailedRestore = bOpened ? ReplayRestartRecords(file) : 0;
    // No file means nothing is pending; one that cannot be worked is not worked off.
    int bLeft =
        bOpened ? file.GetTotalRecords(sizeof(tagRESTARTINFO)) > 0 || file.GetErrorCode() != 0 : file.IsFileExist();
    file.Close();
    // The file exists only while a restore is pending.
    if (!bLeft) DeleteFileA(m_szRestartFileName);
    ResetRunLine();
    if (bLeft) {
        m_dwErrorCode = SNAPMAN_RESTART_LIST_LEFT;
        return 0;
    }
    // Without the status the next snapshot would continue a group that no longer
    // describes the registry.
    if (!SetRestoredStatus(1)) {
        SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
        return 0;
    }
    return 1;
}
