// Taking a snapshot: the engine decides and backs up; the manager numbers the snapshot,
// makes its directory, records it and rolls the oldest one out.
#include <win32/win32.h>

#include "MwCore32.h"
#include "RecordFileLock.h"
#include "SnapshotFile.h"
#include "component_errors.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"
#include "take_snapshot.h"
#include "track_codes.h"

int CSnapshotManager::TakeSnapshot(int bFlag) {
    SetErrorCode(0);
    m_dwLastTakenID = 0;
    if (!m_pSnapshotFile) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return 0;
    }
    CRecordFileLock lock(*m_pSnapshotFile);
    // An empty file is no failure: the first snapshot then starts a group. A damaged one
    // is, and nothing may be added to it.
    if (!ReadSnapshotObjects() && m_dwErrorCode) return 0;
    return CreateSnapshot(bFlag);
}

// The engine's answers that mean no snapshot is needed: nothing changed, or nothing is
// tracked. Every other answer is a failure to decide (a backup gone, a file unreadable,
// a damaged track file).
static bool IsNothingToRecord(DWORD dwEngineCode) {
    return dwEngineCode == 0 || dwEngineCode == COMP_UNCHANGED ||
           dwEngineCode == TRACK_ERROR_BASE + TRACK_ERROR_EMPTY_LIST;
}

void CSnapshotManager::RemoveEmptyStorageDirectory(LPCSTR lpszLocation) {
    CHAR szDirectory[MAX_PATH];
    if (lstrlenA(m_szDataDirectory) + lstrlenA(lpszLocation) >= MAX_PATH) return;
    lstrcpyA(szDirectory, m_szDataDirectory);
    lstrcatA(szDirectory, lpszLocation);
    if (MwIsDirectoryEmpty(szDirectory)) MwRemoveEmptyDirectory(szDirectory);
}

void CSnapshotManager::NoteFailedComponent(const CSnapshotComponent* pComponent, const CSnapshot* pReference) {
    m_szFailedFileName[0] = '\0';
    m_dwFailedSnapshotID = 0;
    if (!pComponent) return;
    pComponent->GetFileName(m_szFailedFileName, sizeof m_szFailedFileName);
    // An unchanged file shares the backup of the snapshot that last found it changed.
    CHAR szBackupLocation[SNAP_LOCATION_CHARS];
    pComponent->GetBackupLocation(szBackupLocation, sizeof szBackupLocation);
    m_dwFailedSnapshotID = pReference ? pReference->GetObjectID() : 0;
    DWORD dwPosition = 0;
    for (CSnapshot* pSnapshot = GetFirst(dwPosition); pSnapshot; pSnapshot = GetNext(dwPosition)) {
        CHAR szLocation[SNAP_LOCATION_CHARS];
        pSnapshot->GetLocation(szLocation, sizeof szLocation);
        if (lstrcmpiA(szLocation, szBackupLocation) == 0) m_dwFailedSnapshotID = pSnapshot->GetObjectID();
    }
}

int CSnapshotManager::CreateSnapshot(int bFlag) {
    CTakeSnapshot engine(m_szDataDirectory, nullptr);
    SetErrorCode(0);
    NoteFailedComponent(nullptr, nullptr);
    m_dwLastTakenID = 0;
    if (!m_pSnapshotList || !m_pSnapshotFile) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return 0;
    }
    CSnapshot* pReference = bFlag ? nullptr : ReadCurrentSnapshot();
    BYTE byStartOfGroup = bFlag ? 1 : static_cast<BYTE>(IsStartOfGroup(pReference));
    if (pReference && !pReference->ReadComponents()) {
        SetErrorCode(pReference->GetErrorCode());
        return 0;
    }
    engine.SetSnapShotObject(pReference);
    if (!engine.ShouldWeTakeSnapshot(byStartOfGroup)) {
        NoteFailedComponent(engine.GetFailedComponent(), pReference);
        DWORD dwCode = engine.GetErrorCode();
        SetErrorCode(IsNothingToRecord(dwCode) ? 0 : dwCode);
        return IsNothingToRecord(dwCode) ? 1 : 0;
    }

    DWORD dwID = GenerateNewSnapshotID();
    if (!dwID) {
        SetErrorCode(m_dwErrorCode);
        return 0;
    }
    CHAR szLocation[TAKE_LOCATION_CHARS];
    engine.ComposeLocation(dwID, szLocation);
    CHAR szDirectory[MAX_PATH];
    if (lstrlenA(m_szDataDirectory) + lstrlenA(szLocation) >= MAX_PATH) {
        SetErrorCode(SNAPMAN_ERROR_STORAGE_DIRECTORY);
        return 0;
    }
    lstrcpyA(szDirectory, m_szDataDirectory);
    lstrcatA(szDirectory, szLocation);
    if (!MwCreateDirectory(szDirectory)) {
        SetErrorCode(SNAPMAN_ERROR_STORAGE_DIRECTORY);
        return 0;
    }
    if (bFlag) {
        engine.SetDescription(SNAPMAN_MONITOR_DESCRIPTION);
        engine.SetPreserved(0);
    }
    CSnapshot* pNewSnapshot = engine.JustDoIt(szLocation, dwID);
    if (!pNewSnapshot) {
        SetErrorCode(engine.GetErrorCode());
        RemoveEmptyStorageDirectory(szLocation);
        return 0;
    }
    if (!m_pSnapshotList->AddTail(reinterpret_cast<DWORD_PTR>(pNewSnapshot), 0)) {
        delete pNewSnapshot;
        SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
        return 0;
    }
    // From here the list owns the snapshot; one whose record is missing stays listed
    // until the next re-read, which no longer finds it.
    tagSNAPSHOTINFO info;
    SnapshotObject2Info(pNewSnapshot, &info);
    if (!m_pSnapshotFile->Add(&info)) {
        SetErrorCode(m_pSnapshotFile->GetErrorCode());
        return 0;
    }
    m_dwLastTakenID = dwID;
    RollOut(pNewSnapshot);
    SetRestoredStatus(0);
    SetErrorCode(0);
    return 1;
}
