// Whether a snapshot is due, and the new snapshot's components and description.
#include <win32/win32.h>

#include "program_menu_folders.h"
#include "qvcomp32.h"
#include "snapshot.h"
#include "snapshot_component.h"
#include "snapshot_description.h"
#include "take_snapshot.h"
#include "track_object_manager.h"
#include "tracked_file_names.h"

// The monitor's hidden window, which other programs find by class and title.
static const char kMonitorWindow[] = "QVANEMON";

// Clears what the last decision left, then picks one of three routes. Without a previous snapshot
// everything tracked is recorded; with a newly tracked object a snapshot is due without comparing
// files; otherwise the live files are compared with the previous snapshot. The test for a previous
// snapshot must come first, because the other two routes dereference it.
int CTakeSnapshot::ShouldWeTakeSnapshot(BYTE byStartOfGroup) {
    m_dwErrorCode = COMP_UNCHANGED;
    m_pFailedComponent = nullptr;
    SetSnapshotDescription("");
    if (!m_pTrackManager) {
        m_dwErrorCode = TAKE_ERROR_MAKE_OBJECT;
        return 0;
    }
    if (!m_pTrackManager->GetFirst()) {
        // Nothing tracked is nothing to record; a track file that could not be read says
        // nothing of what is tracked.
        m_dwErrorCode = m_dwTrackFileError ? m_dwTrackFileError : m_pTrackManager->GetErrorCode();
        return 0;
    }
    if (!m_pPreviousSnapshot) return NoPreviousSnapShot(byStartOfGroup);
    if (IsNewObjectTobeTracked()) return BuildSnapShotList(byStartOfGroup);
    return NoNewObject(byStartOfGroup);
}

// Treats every tracked object as new. COMP_CHANGED is set after the loop, so a failed AddComponent
// keeps its own code.
int CTakeSnapshot::NoPreviousSnapShot(BYTE byStartOfGroup) {
    if (!CreateNewSnapShotObject(byStartOfGroup)) return 0;
    for (CTrackObject* pObject = m_pTrackManager->GetFirst(); pObject; pObject = m_pTrackManager->GetNext())
        if (!AddComponent(pObject)) return 0;
    m_dwErrorCode = COMP_CHANGED;
    m_pNewSnapshot->SetDescription("Initial Settings");
    m_pNewSnapshot->SetPreserved(1);
    return 1;
}

// Carries over objects the previous snapshot knows by ID and adds the rest as new, in the order of
// the track list. Files are not compared here: a carried-over file that also changed is left for
// Backup to store, and the description names just the new ones.
int CTakeSnapshot::BuildSnapShotList(BYTE byStartOfGroup) {
    SetSnapshotDescription("New Track File(s) :");
    if (!CreateNewSnapShotObject(byStartOfGroup)) return 0;
    // Components of objects no longer tracked are left behind.
    for (CTrackObject* pObject = m_pTrackManager->GetFirst(); pObject; pObject = m_pTrackManager->GetNext()) {
        CSnapshotComponent* pPrevious = m_pPreviousSnapshot->GetComponent(pObject->GetObjectID());
        if (pPrevious) {
            if (!AddComponent(pPrevious)) return 0;
            continue;
        }
        if (!AddComponent(pObject)) return 0;
        CHAR szFileName[TRACK_FILE_NAME_CHARS];
        // The heading takes 19 of the 59 usable characters. Five names as long as "WIN.INI" add 8
        // each with their space and fill the text, so a sixth is dropped.
        AppendFileNameToSnapshotDescription(pObject->GetFileName(szFileName));
    }
    m_dwErrorCode = COMP_CHANGED;
    m_pNewSnapshot->SetDescription(SnapshotDescription());
    return 1;
}

int CTakeSnapshot::NoNewObject(BYTE byStartOfGroup) {
    SetSnapshotDescription("Changes in");
    // Both the comparison and the carry-over below use this one set of names, so they agree on
    // which components are still tracked.
    const CTrackedFileNames tracked(*m_pTrackManager);
    int bChanged = 0;
    if (!ComparePreviousComponents(tracked, &bChanged)) return 0;
    if (!bChanged) {
        m_dwErrorCode = COMP_UNCHANGED;
        return 0;
    }
    if (!CreateNewSnapShotObject(byStartOfGroup)) return 0;
    // When a Programs folder was installed or removed, this replaces the "Changes in" text, so it
    // must run before the description is handed to the snapshot below.
    DescribeProgramMenuChange();
    DWORD dwPos;
    for (CSnapshotComponent* pPrevious = m_pPreviousSnapshot->GetFirst(dwPos); pPrevious;
         pPrevious = m_pPreviousSnapshot->GetNext(dwPos)) {
        CHAR szFileName[COMP_FILE_NAME_CHARS];
        pPrevious->GetFileName(szFileName, sizeof szFileName);
        // Unchanged components are added as well as changed ones, so the new snapshot describes
        // all the files still tracked, not just the differences.
        if (tracked.IsFileStillInTrack(szFileName) && !AddComponent(pPrevious)) return 0;
    }
    m_dwErrorCode = COMP_CHANGED;
    m_pNewSnapshot->SetDescription(SnapshotDescription());
    return 1;
}

// Goes on after the first change so that later changed files are named too. The caller must set
// *pbChanged to 0 beforehand, as it is only ever raised here. On success m_dwErrorCode holds
// merely the last comparison's result, so the caller sets the final code from the flag.
int CTakeSnapshot::ComparePreviousComponents(const CTrackedFileNames& tracked, int* pbChanged) {
    DWORD dwPos;
    for (CSnapshotComponent* pPrevious = m_pPreviousSnapshot->GetFirst(dwPos); pPrevious;
         pPrevious = m_pPreviousSnapshot->GetNext(dwPos)) {
        CHAR szFileName[COMP_FILE_NAME_CHARS];
        pPrevious->GetFileName(szFileName, sizeof szFileName);
        if (!tracked.IsFileStillInTrack(szFileName)) continue;
        pPrevious->Compare();
        m_dwErrorCode = pPrevious->GetErrorCode();
        switch (m_dwErrorCode) {
        case COMP_ERROR_NO_BACKUP_FILE:
        // An untrustworthy comparison ends the decision even if earlier files had changed, and
        // remembers the component for GetFailedComponent.
        case COMP_ERROR_FILE_INFO: m_pFailedComponent = pPrevious; return 0;
        case COMP_CHANGED:
            *pbChanged = 1;
            AppendFileNameToSnapshotDescription(szFileName);
            break;
        default: break;  // unchanged, or the file is gone: nothing to back up
        }
    }
    return 1;
}

void CTakeSnapshot::DescribeProgramMenuChange() {
    // The desktop window stands in as owner when the monitor is not running.
    HWND hOwner = FindWindowA(kMonitorWindow, kMonitorWindow);
    if (!hOwner) hOwner = GetDesktopWindow();
    CHAR szFolder[MAX_PATH] = "";
    switch (GatherProgramMenuFolders(hOwner, QvComp32Instance(), szFolder, 1)) {
    case kFolderRemoved: SetSnapshotDescription("Removed ", szFolder); break;
    case kFolderInstalled: SetSnapshotDescription("Installed ", szFolder); break;
    default: break;  // the changed files describe it
    }
}

// Stops at the first tracked object whose ID the previous snapshot lacks. An object that is no
// longer tracked does not count, so dropping one does not by itself make a snapshot due.
int CTakeSnapshot::IsNewObjectTobeTracked() {
    for (CTrackObject* pObject = m_pTrackManager->GetFirst(); pObject; pObject = m_pTrackManager->GetNext())
        if (!m_pPreviousSnapshot->GetComponent(pObject->GetObjectID())) return 1;
    return 0;
}
