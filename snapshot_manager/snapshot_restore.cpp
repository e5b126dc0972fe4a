// Restoring a snapshot or one component: directly, or through the restart list when the
// restore needs a restart of Windows.
#include <win32/win32.h>

#include "component_errors.h"
#include "registry_component.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_manager.h"

int CSnapshotManager::ForEachSnapshotOfGroupUpTo(CSnapshot* pSnapshot, const std::function<int(CSnapshot*)>& visit) {
    DWORD dwPosition = 0;
    CSnapshot* pMember = GetStartOfGroupSnapshot(pSnapshot, dwPosition);
    if (!pMember) return 0;
    for (; pMember; pMember = pMember == pSnapshot ? nullptr : GetNextInGroup(dwPosition))
        if (!visit(pMember)) return 0;
    return 1;
}

int CSnapshotManager::QueryComponentIfItWillReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    switch (pComponent->TypeOfObject()) {
    case COMP_RESTORES_ITSELF: return pComponent->WillYouRebootAfterRestore();
    case COMP_RESTORES_BY_REPLAY: return QueryGroupComponentIfItWillReboot(pSnapshot, pComponent);
    default: return 0;
    }
}

int CSnapshotManager::QueryGroupComponentIfItWillReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    SetErrorCode(0);
    if (pSnapshot->GetStartOfGroup() == 1) return pComponent->WillYouRebootAfterRestore();
    int nWillReboot = 0;
    ForEachSnapshotOfGroupUpTo(pSnapshot, [&](CSnapshot* pMember) {
        if (!pMember->ReadComponents()) return 0;
        CSnapshotComponent* pKept = pMember->GetComponent(pComponent->GetObjectID());
        if (pKept) nWillReboot = pKept->WillYouRebootAfterRestore();
        return nWillReboot ? 0 : 1;
    });
    return nWillReboot;
}

int CSnapshotManager::RestoreComponent_NoReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    SetErrorCode(0);
    DWORD dwCode = 0;
    switch (pComponent->TypeOfObject()) {
    case COMP_RESTORES_ITSELF:
        // A file that did not exist when the snapshot was taken has nothing to put back.
        if (!pComponent->Restore() && pComponent->GetErrorCode() != COMP_ERROR_NOT_BACKED_UP)
            dwCode = pComponent->GetErrorCode();
        break;
    case COMP_RESTORES_BY_REPLAY: {
        DWORD dwUnreadable = 0;
        int bWalked = ForEachSnapshotOfGroupUpTo(pSnapshot, [&](CSnapshot* pMember) {
            if (!pMember->ReadComponents()) {
                dwUnreadable = pMember->GetErrorCode();
                return 0;
            }
            // A failed member does not stop the replay: the later ones still apply.
            CSnapshotComponent* pKept = pMember->GetComponent(pComponent->GetObjectID());
            if (pKept && !pKept->Restore()) dwCode = pKept->GetErrorCode();
            return 1;
        });
        if (!bWalked) dwCode = dwUnreadable ? dwUnreadable : SNAPMAN_ERROR_LIST_OR_CONTROL;
        break;
    }
    default: break;
    }
    SetErrorCode(dwCode);
    return dwCode == 0 ? 1 : 0;
}

int CSnapshotManager::VerifyGroupBackups(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    SetErrorCode(0);
    DWORD dwCode = 0;
    int bWalked = ForEachSnapshotOfGroupUpTo(pSnapshot, [&](CSnapshot* pMember) {
        if (!pMember->ReadComponents()) {
            dwCode = pMember->GetErrorCode();
            return 0;
        }
        auto* pKept = dynamic_cast<CRegistryComponent*>(pMember->GetComponent(pComponent->GetObjectID()));
        if (!pKept || pKept->VerifyBackup()) return 1;
        dwCode = pKept->GetErrorCode();
        return 0;
    });
    if (!bWalked && !dwCode) dwCode = SNAPMAN_ERROR_LIST_OR_CONTROL;
    SetErrorCode(dwCode);
    return dwCode == 0 ? 1 : 0;
}

int CSnapshotManager::RestoreOrQueue(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    // Half a group would leave the registry in a state no snapshot had.
    if (pComponent->TypeOfObject() == COMP_RESTORES_BY_REPLAY && !VerifyGroupBackups(pSnapshot, pComponent)) return 0;
    return QueryComponentIfItWillReboot(pSnapshot, pComponent) ? AddComponentToRestartList(pSnapshot, pComponent)
                                                               : RestoreComponent_NoReboot(pSnapshot, pComponent);
}

DWORD CSnapshotManager::WorkOffRestartList(DWORD dwKept) {
    if (!m_pRestartList || m_pRestartList->IsEmpty()) return dwKept;
    if (!WriteTheRestartInformationToFile()) return m_dwErrorCode;
    // The first record usually restarts Windows; this returns when none of them did, or
    // when the list could not be worked off.
    if (!RestoreSnapshotOnRestart()) {
        // Nothing marks a list pending that could not begin: it goes.
        if (m_dwErrorCode == SNAPMAN_ERROR_BASE + SNAPMAN_ERROR_RUN_LINE) DiscardRestartFile();
        return m_dwErrorCode;
    }
    return dwKept;
}

// Failure codes are the manager's own, 5000 + n, and are stored through SetErrorCode once
// more, as every code this class passes on.
int CSnapshotManager::RestoreSnapshot(CSnapshot* pSnapshot) {
    EmptyRestartList();
    if (!BeginWithComponents(pSnapshot)) return 0;
    // The last failure is kept: a later success must not hide an earlier failure.
    DWORD dwKept = 0;
    DWORD dwPosition = 0;
    for (CSnapshotComponent* pComponent = pSnapshot->GetFirst(dwPosition); pComponent;
         pComponent = pSnapshot->GetNext(dwPosition)) {
        if (!RestoreOrQueue(pSnapshot, pComponent)) dwKept = m_dwErrorCode;
    }
    dwKept = WorkOffRestartList(dwKept);
    SetErrorCode(dwKept);
    return dwKept == 0 ? 1 : 0;
}

int CSnapshotManager::RestoreComponent(CSnapshot* pSnapshot, CSnapshotComponent* pComponent) {
    EmptyRestartList();
    SetErrorCode(0);
    if (!pSnapshot || !pComponent) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD dwKept = WorkOffRestartList(RestoreOrQueue(pSnapshot, pComponent) ? 0 : m_dwErrorCode);
    SetErrorCode(dwKept);
    return dwKept == 0 ? 1 : 0;
}
