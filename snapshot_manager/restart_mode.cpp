// Restart mode: working off QVRSTART.DAT while the run line and the marks carry the
// restore across restarts of Windows.
#include <vector>

#include <win32/win32.h>

#include "FileManager.h"
#include "MessageString.h"
#include "RestartInfo.h"
#include "SnapshotFile.h"
#include "component_errors.h"
#include "qvxdll32.h"
#include "registry_component.h"
#include "restart_progress.h"
#include "restart_settings.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"

int CSnapshotManager::SetRunLineForRestart() {
    if (!m_pMessageStrings) return 0;
    return CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).Set();
}

void CSnapshotManager::ResetRunLine() {
    if (!m_pMessageStrings) return;
    CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).Reset();
}

int CSnapshotManager::AreWeInRestartMode() {
    if (!m_pMessageStrings) return 0;
    return CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).IsRestartMarkSet();
}

int CSnapshotManager::IsRunLineLeftOver() {
    if (!m_pMessageStrings || AreWeInRestartMode()) return 0;
    return CRestartSettings(*m_pMessageStrings, QvxDll32ProgramDirectory()).IsProgramInRunLine();
}

int CSnapshotManager::ResetLeftOverRunLine() {
    if (!IsRunLineLeftOver()) return 0;
    ResetRunLine();
    // The list was written before the run line; no record of it was worked.
    DiscardRestartFile();
    return 1;
}

void CSnapshotManager::DiscardRestartFile() {
    ComposeRestartFileName();
    if (m_szRestartFileName[0]) DeleteFileA(m_szRestartFileName);
    CRestartProgress(m_szDataDirectory).Forget();
}

int CSnapshotManager::RestoreRestartRecord(const tagRESTARTINFO& record, CRestartProgress& progress,
                                           CSnapshot& snapshot, DWORD& dwFailedRestore) {
    tagSNAPSHOTINFO info = {};
    info.dwObjectID = record.dwSnapshotID;
    if (!m_pSnapshotFile || !m_pSnapshotFile->GetObjectInfo(&info)) return 0;
    snapshot.UnReadComponents();
    SnapshotInfo2Object(&snapshot, &info);
    if (!snapshot.ReadComponents()) return 0;
    CSnapshotComponent* pComponent = snapshot.GetComponent(record.dwComponentID);
    if (!pComponent) return 0;
    const DWORD dwRecord = progress.GetDone();
    int bRestored = 0;
    if (pComponent->WillYouRebootAfterRestore()) {
        // The restart usually ends this process inside the restore; the next start then
        // finds the record begun and asks whether its hives are already in place.
        auto* pRegistry = dynamic_cast<CRegistryComponent*>(pComponent);
        const bool bResumed = progress.IsNextBegun();
        if (!progress.MarkBegun(dwRecord)) return 0;
        bRestored = (bResumed && pRegistry && pRegistry->HaveHivesBeenPutBack()) || pComponent->Restore();
    } else {
        // A replay cut short is replayed again from its start: its records set values
        // and keys to what they became, so doing one twice does no harm.
        bRestored = pComponent->Restore();
    }
    // A file that did not exist when its snapshot was taken has nothing to put back.
    if (!bRestored && pComponent->GetErrorCode() != COMP_ERROR_NOT_BACKED_UP) {
        dwFailedRestore = pComponent->GetErrorCode();
        return 0;
    }
    return progress.MarkDone(dwRecord + 1);
}

int CSnapshotManager::RestoreSnapshotOnRestart() {
    SetErrorCode(0);
    ComposeRestartFileName();
    CFileManager file(m_szRestartFileName);
    if (!file.Open(CFileManager::MODE_READWRITE)) {
        // No file means nothing is pending; one that cannot be worked is not worked off.
        int nResult = 0;
        if (file.IsFileExist())
            m_dwErrorCode = SNAPMAN_RESTART_LIST_LEFT;
        else
            nResult = FinishRestore();
        ResetRunLine();
        return nResult;
    }
    if (!SetRunLineForRestart()) {
        // Nothing would start the program again to finish what is left.
        ResetRunLine();
        SetErrorCode(SNAPMAN_ERROR_RUN_LINE);
        return 0;
    }
    // Read once: the records stay in the file, the progress says where to go on.
    std::vector<tagRESTARTINFO> records;
    tagRESTARTINFO record;
    DWORD dwPosition = 0;
    for (int bMore = file.GetFirst(&record, sizeof record, &dwPosition); bMore;
         bMore = file.GetNext(&record, sizeof record, &dwPosition))
        records.push_back(record);
    int bRead = file.GetErrorCode() == ERROR_HANDLE_EOF || file.GetErrorCode() == 0;
    file.Close();
    // Both hives are of one snapshot again before anything else is restored.
    CRegistryComponent::FinishCutHiveSwitch();
    CRestartProgress progress(m_szDataDirectory);
    CSnapshot snapshot(m_szDataDirectory);
    DWORD dwFailedRestore = 0;
    while (bRead && progress.GetDone() < records.size() &&
           RestoreRestartRecord(records[progress.GetDone()], progress, snapshot, dwFailedRestore)) {
    }
    const int bLeft = !bRead || progress.GetDone() < records.size();
    // The file exists only while a restore is pending; the restored status is written
    // while the mark still says so, so that a cut here is finished at the next start.
    int nResult = 0;
    if (dwFailedRestore)
        SetErrorCode(dwFailedRestore);
    else if (bLeft)
        m_dwErrorCode = SNAPMAN_RESTART_LIST_LEFT;
    else {
        DiscardRestartFile();
        nResult = FinishRestore();
    }
    ResetRunLine();
    return nResult;
}

int CSnapshotManager::FinishRestore() {
    // Without the status the next snapshot would continue a group that no longer
    // describes the registry.
    if (!SetRestoredStatus(1)) {
        SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
        return 0;
    }
    return 1;
}
