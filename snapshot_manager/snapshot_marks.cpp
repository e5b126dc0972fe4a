// The user's marks on a snapshot: preserved, and its description.
#include <cstring>

#include <win32/win32.h>

#include "snapshot.h"
#include "snapshot_manager.h"

// Flips a snapshot's preserved mark or replaces its description. Both methods change the stored
// record through UpdateRecord and touch the CSnapshot object only once that succeeded, so a failed
// update leaves the object as it was. The new mark comes from the record, not the object: 0
// becomes 1, anything else 0.
int CSnapshotManager::PreserveSnapshot(CSnapshot* pSnapshot, DWORD dwObjectID) {
    SetErrorCode(0);
    if (!pSnapshot) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WORD wPreserved = 0;
    if (!UpdateRecord(dwObjectID, [&wPreserved](tagSNAPSHOTINFO& info) {
            wPreserved = info.wPreserved == 0 ? 1 : 0;
            info.wPreserved = wPreserved;
        }))
        return 0;
    pSnapshot->SetPreserved(wPreserved);
    return 1;
}

int CSnapshotManager::ChangeDescription(CSnapshot* pSnapshot, LPCSTR lpszDescription) {
    SetErrorCode(0);
    if (!pSnapshot || !lpszDescription) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CHAR szStored[SNAPMAN_DESCRIPTION_CHARS];
    // Cuts longer text to fit, null included, so the object later gets this cut text too.
    lstrcpynA(szStored, lpszDescription, sizeof szStored);
    if (!UpdateRecord(pSnapshot->GetObjectID(), [&szStored](tagSNAPSHOTINFO& info) {
            // No bytes of the old text stay behind the new one.
            std::memset(info.szDescription, 0, sizeof info.szDescription);
            lstrcpynA(info.szDescription, szStored, sizeof info.szDescription);
        }))
        return 0;
    pSnapshot->SetDescription(szStored);
    return 1;
}
