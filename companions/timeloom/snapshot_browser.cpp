/*
 * Keeps a filtered view of the manager's snapshots, as pointers to the manager's own objects,
 * which stay valid until the next read.
 */
#include "snapshot_browser.h"

CSnapshotBrowser::CSnapshotBrowser(LPCSTR lpszDataDirectory) : CSnapshotManager(lpszDataDirectory) {
}

int CSnapshotBrowser::ReadVisibleSnapshots() {
    // Emptied before the read, so that a failed read leaves no pointers to old snapshots.
    m_visibleSnapshots.clear();
    // A file without records reads as 0 too, with no error: an empty list.
    if (!ReadSnapshotObjects()) return GetErrorCode() == 0;
    DWORD dwPosition = 0;
    // Each one goes in at the front: records read as 1, 2, 3 are held as 3, 2, 1.
    for (CSnapshot* pSnapshot = GetFirst(dwPosition); pSnapshot; pSnapshot = GetNext(dwPosition))
        if (pSnapshot->GetVirtualStatus() == 0) m_visibleSnapshots.insert(m_visibleSnapshots.begin(), pSnapshot);
    return 1;
}

CSnapshot* CSnapshotBrowser::FindVisibleSnapshot(DWORD dwObjectID) const {
    for (CSnapshot* pSnapshot : m_visibleSnapshots)
        if (pSnapshot->GetObjectID() == dwObjectID) return pSnapshot;
    return nullptr;
}

CSnapshot* CSnapshotBrowser::NewestSnapshot() const {
    return m_visibleSnapshots.empty() ? nullptr : m_visibleSnapshots.front();
}
