// Deleting snapshots: virtually (file components gone, the record hidden) while later
// members of the group still build on its registry component, physically once the whole
// group is hidden; and the roll-out of the oldest snapshot beyond the number kept.
#include <memory>
#include <vector>

#include <win32/win32.h>

#include "SnapshotFile.h"
#include "component_errors.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"

int CSnapshotManager::DeleteComponentsOf(CSnapshot* pSnapshot, bool bFileComponentsOnly) {
    // The IDs first: removing a component changes the list being walked.
    std::vector<DWORD> ids;
    DWORD dwPosition = 0;
    for (CSnapshotComponent* pComponent = pSnapshot->GetFirst(dwPosition); pComponent;
         pComponent = pSnapshot->GetNext(dwPosition))
        if (!bFileComponentsOnly || pComponent->TypeOfObject() == COMP_RESTORES_ITSELF)
            ids.push_back(pComponent->GetObjectID());
    int nResult = 1;
    for (DWORD dwObjectID : ids)
        if (!DeleteComponent(pSnapshot, dwObjectID)) nResult = 0;
    return nResult;
}

int CSnapshotManager::DeleteComponent(CSnapshot* pSnapshot, DWORD dwObjectID) {
    CSnapshotComponent* pComponent = pSnapshot->GetComponent(dwObjectID);
    WORD wUsers = 0;
    // A backup that other snapshots still use gets their number before the record goes:
    // counted afresh from their catalogues, it is right again when a delete cut short is
    // run again. The registry's backups are never shared.
    const bool bCounted =
        pComponent->TypeOfObject() == COMP_RESTORES_ITSELF && CountOtherBackupUsers(pSnapshot, pComponent, wUsers);
    const bool bShared = bCounted && wUsers > 0;
    if (bShared && !pComponent->SetBackupUsers(wUsers) && !IsNothingToRelease(pComponent->GetErrorCode())) {
        SetErrorCode(pComponent->GetErrorCode());
        return 0;
    }
    // A backup that goes, goes after its record, so that no record names it once gone.
    std::unique_ptr<CSnapshotComponent> pRemoved;
    if (!pSnapshot->RemoveComponent(dwObjectID, &pRemoved)) {
        SetErrorCode(pSnapshot->GetErrorCode());
        return 0;
    }
    // Without the other users' number only the one share can be given up.
    if (!bShared && !(bCounted ? pRemoved->SetBackupUsers(0) : pRemoved->Delete()) &&
        !IsNothingToRelease(pRemoved->GetErrorCode())) {
        SetErrorCode(pRemoved->GetErrorCode());
        return 0;
    }
    return 1;
}

bool CSnapshotManager::IsNothingToRelease(DWORD dwComponentError) {
    return dwComponentError == COMP_ERROR_NOT_BACKED_UP || dwComponentError == COMP_ERROR_NO_BACKUP_FILE;
}

bool CSnapshotManager::CountOtherBackupUsers(const CSnapshot* pSnapshot, CSnapshotComponent* pComponent, WORD& wUsers) {
    CHAR szLocation[COMP_BACKUP_LOCATION_CHARS], szOther[COMP_BACKUP_LOCATION_CHARS];
    pComponent->GetBackupLocation(szLocation, sizeof szLocation);
    wUsers = 0;
    DWORD dwPosition = 0;
    for (CSnapshot* pOther = GetFirst(dwPosition); pOther; pOther = GetNext(dwPosition)) {
        if (pOther == pSnapshot || pOther->GetObjectID() == pSnapshot->GetObjectID()) continue;
        // A snapshot whose catalogue is gone, or empty, uses nothing.
        if (!pOther->ReadComponents()) {
            if (pOther->GetErrorCode() == SNAP_ERROR_OPEN_CATALOGUE ||
                pOther->GetErrorCode() == SNAP_ERROR_NO_COMPONENTS)
                continue;
            return false;
        }
        CSnapshotComponent* pUser = pOther->GetComponent(pComponent->GetObjectID());
        if (!pUser || pUser->GetFileExist() != 1 || pUser->TypeOfObject() != COMP_RESTORES_ITSELF) continue;
        pUser->GetBackupLocation(szOther, sizeof szOther);
        if (lstrcmpiA(szOther, szLocation) == 0) ++wUsers;
    }
    return true;
}

int CSnapshotManager::DeleteComponents(CSnapshot* pSnapshot) {
    return DeleteComponentsOf(pSnapshot, false);
}

int CSnapshotManager::DeleteSnapshotVirtually(CSnapshot* pSnapshot) {
    if (!UpdateRecord(pSnapshot->GetObjectID(), [](tagSNAPSHOTINFO& info) { info.wVirtualStatus = 1; })) return 0;
    pSnapshot->SetVirtualStatus(1);
    return 1;
}

int CSnapshotManager::DeleteSnapshot(CSnapshot* pSnapshot) {
    if (!BeginWithComponents(pSnapshot) || !DeleteComponentsOf(pSnapshot, true)) return 0;
    if (!DeleteSnapshotVirtually(pSnapshot)) return 0;
    if (IsAllSnapshotsAlreadyDeleted(pSnapshot)) PhysicallyRemoveSnapshots(pSnapshot);
    return 1;
}

int CSnapshotManager::PhysicallyRemoveSnapshots(CSnapshot* pSnapshot) {
    DWORD dwPosition = 0;
    CSnapshot* pMember = GetStartOfGroupSnapshot(pSnapshot, dwPosition);
    if (!pMember) return 0;
    int nResult = 1;
    for (; pMember; pMember = GetNextInGroup(dwPosition)) {
        if (pMember->ReadComponents()) DeleteComponents(pMember);
        if (!m_pSnapshotFile->Remove(pMember->GetObjectID())) {
            SetErrorCode(m_pSnapshotFile->GetErrorCode());
            nResult = 0;
        }
    }
    return nResult;
}

int CSnapshotManager::RollOut(CSnapshot* pNewSnapshot) {
    DWORD dwConfigured = 0;
    // Without the number kept nothing may go.
    if (!ReadControlValue(CONTROL_TAG_SCOU, &CControlObjectManager::GetEndNo, dwConfigured)) return 0;
    if (dwConfigured >= static_cast<DWORD>(GetRealSnapshotCount())) return 1;
    WORD wLastPreserved = 0;
    DWORD dwPosition = 0;
    for (CSnapshot* pSnapshot = GetFirst(dwPosition); pSnapshot; pSnapshot = GetNext(dwPosition)) {
        if (pSnapshot == pNewSnapshot) continue;
        wLastPreserved = IsSnapshotGroupPreserved(pSnapshot);
        if (!wLastPreserved && pSnapshot->GetVirtualStatus() != 1 && DeleteSnapshot(pSnapshot)) return 1;
    }
    return wLastPreserved ? 0 : 1;
}
