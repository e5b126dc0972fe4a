// Groups: runs of snapshots in list order, each beginning with a start-of-group mark.
#include <win32/win32.h>

#include "snapshot.h"
#include "snapshot_manager.h"

// Finds the bounds of a group by walking the snapshot list, since only the start mark separates
// one group from the next. GetStartOfGroupSnapshot goes back to the mark, and GetNextInGroup goes
// forward from there until the next mark or the list's end. Positions are the list's own, with 0
// for none. The preserved and deleted checks run on this pair of walkers, and IsStartOfGroup
// decides when a new mark is due.
int CSnapshotManager::GetSnapshotListPosition(const CSnapshot* pSnapshot, DWORD& dwPosition) {
    dwPosition = m_pSnapshotList ? m_pSnapshotList->FindPos(reinterpret_cast<DWORD_PTR>(pSnapshot), 0, nullptr, 0) : 0;
    return dwPosition ? 1 : 0;
}

CSnapshot* CSnapshotManager::GetStartOfGroupSnapshot(CSnapshot* pSnapshot, DWORD& dwPosition) {
    SetErrorCode(0);
    DWORD dwWalk = 0;
    if (!pSnapshot) {
        dwPosition = 0;
        return nullptr;
    }
    GetSnapshotListPosition(pSnapshot, dwWalk);
    while (dwWalk) {
        // GetPrev moves dwWalk on to the previous entry, so the candidate's own position is saved
        // first.
        DWORD dwHere = dwWalk;
        CSnapshot* pCandidate = reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetPrev(&dwWalk));
        if (pCandidate->GetStartOfGroup() == 1) {
            dwPosition = dwHere;
            return pCandidate;
        }
    }
    dwPosition = 0;
    SetErrorCode(SNAPMAN_ERROR_LIST_OR_CONTROL);
    return nullptr;
}

CSnapshot* CSnapshotManager::GetNextInGroup(DWORD& dwPosition) {
    if (!dwPosition) return nullptr;
    DWORD dwNext = dwPosition;
    m_pSnapshotList->GetNext(&dwNext);
    if (!dwNext) return nullptr;
    CSnapshot* pNext = reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetAt(dwNext));
    // The next group begins here; dwPosition stays on the last member.
    if (pNext->GetStartOfGroup() == 1) return nullptr;
    dwPosition = dwNext;
    return pNext;
}

WORD CSnapshotManager::IsSnapshotGroupPreserved(CSnapshot* pSnapshot) {
    DWORD dwPosition = 0;
    for (CSnapshot* pMember = GetStartOfGroupSnapshot(pSnapshot, dwPosition); pMember;
         pMember = GetNextInGroup(dwPosition))
        if (pMember->GetPreserved()) return pMember->GetPreserved();
    return 0;
}

int CSnapshotManager::IsAllSnapshotsAlreadyDeleted(CSnapshot* pSnapshot) {
    DWORD dwPosition = 0;
    CSnapshot* pMember = GetStartOfGroupSnapshot(pSnapshot, dwPosition);
    // Without a group start the answer is no, so DeleteSnapshot does not go on to physical
    // removal.
    if (!pMember) return 0;
    for (; pMember; pMember = GetNextInGroup(dwPosition))
        if (pMember->GetVirtualStatus() != 1) return 0;
    return 1;
}

int CSnapshotManager::IsStartOfGroup(CSnapshot* pNewest) {
    // An unreadable control record starts a group: a full registry copy is always sound.
    DWORD dwRestored = 0;
    if (!ReadControlValue(CONTROL_TAG_REST, &CControlObjectManager::GetEndNo, dwRestored) || dwRestored == 1) return 1;
    DWORD dwGroupLength = 0;
    if (!ReadControlValue(CONTROL_TAG_SHOT, &CControlObjectManager::GetFrequency, dwGroupLength)) return 1;
    DWORD dwStart = 0;
    if (!GetStartOfGroupSnapshot(pNewest, dwStart)) return 1;
    int nStartIndex = m_pSnapshotList->GetIndex(dwStart);
    if (nStartIndex < 0) return 1;
    // At least, not exactly, the group length: a group that grew past a lowered length
    // must still end.
    DWORD dwMembers = static_cast<DWORD>(m_pSnapshotList->GetCount() - nStartIndex);
    // With 10 snapshots listed and the start at index 7, the group has 3 members; a length of 3 or
    // less starts a new one.
    return dwMembers >= dwGroupLength ? 1 : 0;
}
