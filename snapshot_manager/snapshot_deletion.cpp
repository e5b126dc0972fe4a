// Deleting snapshots: virtually (file components gone, the record hidden) while later
// members of the group still build on its registry component, physically once the whole
// group is hidden; and the roll-out of the oldest snapshot beyond the number kept.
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
    for (DWORD dwObjectID : ids) {
        // A backup that is already gone must not keep its record in the catalogue, so
        // the record goes whatever Delete answers.
        pSnapshot->GetComponent(dwObjectID)->Delete();
        pSnapshot->RemoveComponent(dwObjectID);
    }
    return 1;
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
    if (!BeginWithComponents(pSnapshot)) return 0;
    DeleteComponentsOf(pSnapshot, true);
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
