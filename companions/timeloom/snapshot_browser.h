// CSnapshotBrowser: the snapshot list as the snapshot browser shows it, newest first
// and without the virtually deleted snapshots, over the manager of the data directory.
// The browser's commands address snapshots of this list only.
#pragma once
#include <vector>

#include <win32/types.h>

#include "snapshot.h"
#include "snapshot_manager.h"

class CSnapshotBrowser : public CSnapshotManager {
public:
    explicit CSnapshotBrowser(LPCSTR lpszDataDirectory);

    // Re-reads QVSNAPS.DAT. 1, also for an empty list; 0 with the manager's error code.
    // Snapshots handed out before are gone afterwards, and after TakeSnapshot.
    int ReadVisibleSnapshots();
    const std::vector<CSnapshot*>& VisibleSnapshots() const { return m_visibleSnapshots; }
    // The shown snapshot with that ID, or null.
    CSnapshot* FindVisibleSnapshot(DWORD dwObjectID) const;
    // The one on top of the list, which the next snapshot is compared with; null when
    // the list is empty.
    CSnapshot* NewestSnapshot() const;

private:
    std::vector<CSnapshot*> m_visibleSnapshots;
};
