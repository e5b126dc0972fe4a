// CTakeSnapshot: decides whether the tracked objects changed since the newest snapshot
// and, when they did, makes the next one: a new CSnapshot whose components carry over
// or replace the previous snapshot's, described by why it was taken, backed up into the
// new snapshot directory (unchanged objects share the older backups), with its catalogue
// written and a copy of every tracked file kept in the data directory's CURRENT folder.
//
// The snapshot manager drives one object per decision: construct, SetSnapShotObject,
// ShouldWeTakeSnapshot and, when that answers non-zero, ComposeLocation, create the
// directory, optionally SetDescription and SetPreserved, then JustDoIt, whose snapshot
// the manager then owns. The previous snapshot is never owned here.
//
// Every operation leaves its result in the error code: COMP_CHANGED (a snapshot is due)
// or COMP_UNCHANGED (nothing changed) after ShouldWeTakeSnapshot, a TAKE_ERROR_* code
// below, or the code of the track manager, snapshot or component that failed.
#pragma once
#include <win32/types.h>

#include "GenList.h"

class CSnapshot;
class CSnapshotComponent;
class CTrackObject;
class CTrackObjectManager;
class CTrackedFileNames;

#define TAKE_ERROR_EMPTY_BACKUP_LIST 6201  // nothing is prepared to back up
#define TAKE_ERROR_MAKE_OBJECT 6202        // an object or list entry could not be made
#define TAKE_ERROR_EMPTY_ENTRY 6203        // a backup-list entry names no component

#define TAKE_DATA_DIRECTORY_CHARS 256
// ComposeLocation writes at most this many characters, terminator included.
#define TAKE_LOCATION_CHARS 15
#define TAKE_CURRENT_DIRECTORY_NAME "CURRENT"

class CTakeSnapshot {
public:
    // Loads the tracked objects of the data directory (which ends with a backslash).
    CTakeSnapshot(LPCSTR lpszDataDirectory, CSnapshot* pPreviousSnapshot);
    ~CTakeSnapshot();
    CTakeSnapshot(const CTakeSnapshot&) = delete;
    CTakeSnapshot& operator=(const CTakeSnapshot&) = delete;

    // The newest existing snapshot, its components read; null before the first one.
    void SetSnapShotObject(CSnapshot* pPreviousSnapshot);
    // Non-zero when a snapshot is due; it is then prepared for JustDoIt. byStartOfGroup
    // is 1 when the new snapshot begins a group (the registry is stored in full). With
    // nothing tracked, 0 with the track manager's code for an empty list; with a track
    // file that could not be read, 0 with the code of that failure.
    int ShouldWeTakeSnapshot(BYTE byStartOfGroup);
    // The snapshot directory's name, relative to the data directory, into lpszLocation
    // (TAKE_LOCATION_CHARS characters); always 1.
    int ComposeLocation(DWORD dwSnapshotID, LPSTR lpszLocation);
    // Replace the prepared snapshot's description or preserved mark; 0 when none is
    // prepared (or, for the description, no text is given).
    int SetDescription(LPCSTR lpszDescription);
    int SetPreserved(int bPreserved);
    // Backs the prepared snapshot up into lpszLocation, writes its catalogue and hands it
    // over; null on failure, when the snapshot stays here and goes with this object.
    CSnapshot* JustDoIt(LPCSTR lpszLocation, DWORD dwSnapshotID);
    // Copies every prepared component's live file, the registry aside, into CURRENT.
    int BackupAllTheCurrentFiles();
    DWORD GetErrorCode() const { return m_dwErrorCode; }
    // The previous snapshot's component whose comparison could not be trusted when the
    // last decision failed on it (its backup gone, its file unreadable); null otherwise.
    CSnapshotComponent* GetFailedComponent() const { return m_pFailedComponent; }

private:
    struct BackupEntry {
        CSnapshotComponent* pComponent;  // owned by the new snapshot
        int bNewObject;                  // made from a tracked object, not carried over
    };

    int NoPreviousSnapShot(BYTE byStartOfGroup);
    int BuildSnapShotList(BYTE byStartOfGroup);
    int NoNewObject(BYTE byStartOfGroup);
    // Compares each still-tracked component of the previous snapshot with its live
    // file, naming the changed ones in the description; *pbChanged tells whether any
    // did. 0 when a comparison cannot be trusted (its code is then the error code).
    int ComparePreviousComponents(const CTrackedFileNames& tracked, int* pbChanged);
    // The description names the Programs folder that was installed or removed, if any.
    void DescribeProgramMenuChange();
    int IsNewObjectTobeTracked();
    int AddComponent(CSnapshotComponent* pPrevious);
    int AddComponent(CTrackObject* pObject);
    int CreateNewSnapShotObject(BYTE byStartOfGroup);
    int AddToBackupList(CSnapshotComponent* pComponent, int bNewObject);
    void EmptyBackupList();
    // Backs up every entry's component; 0 with the failure's code.
    int BackupComponents(LPCSTR lpszLocation);
    // Creates and writes the new snapshot's catalogue and takes its date and time.
    int WriteCatalogue();
    int BuildCurrentDirectory(LPSTR lpszDirectory, UINT cchDirectory);

    DWORD m_dwErrorCode;
    // Why the tracked objects could not be loaded, when the track file has records that
    // could not be read (it is damaged, or unreadable); 0 when they were loaded or the
    // file has none.
    DWORD m_dwTrackFileError;
    CHAR m_szDataDirectory[TAKE_DATA_DIRECTORY_CHARS];
    CSnapshot* m_pPreviousSnapshot;
    CSnapshot* m_pNewSnapshot;
    CTrackObjectManager* m_pTrackManager;
    CGenList m_backupList;                   // copies of BackupEntry
    CSnapshotComponent* m_pFailedComponent;  // of the previous snapshot; not owned
};
