// CSnapshotManager: the snapshot list of one data directory. It reads the list from
// QVSNAPS.DAT, takes new snapshots through the engine, numbers them from the "SHOT"
// counter, groups them (a group starts with a full registry copy, its later members hold
// the registry's change logs), rolls the oldest unprotected snapshot out when more are
// kept than configured, and marks, describes and deletes snapshots. It also restores a
// snapshot or one of its components, finishing across a restart of Windows where the
// registry needs one.
//
// Operations answer non-zero for success. The last failure is kept as 5000 plus the
// failure's code (SNAPMAN_ERROR_*, or the code of the DATBOX32 or QVCOMP32 object that
// failed); GetErrorCode reads it, 0 after a success that clears it.
//
// The list owns its CSnapshot objects. Pointers handed out by the list walkers stay
// valid until the next ReadSnapshotObjects or the manager's destruction.
#pragma once
#include <functional>

#include <win32/types.h>

#include "ControlObjectManager.h"
#include "GenList.h"
#include "SnapshotInfo.h"

class CMessageString;
class CRestartProgress;
class CSnapshot;
class CSnapshotComponent;
class CSnapshotFile;
struct tagRESTARTINFO;

#define SNAPMAN_ERROR_BASE 5000
#define SNAPMAN_ERROR_NO_OBJECT 1           // no memory, or an object could not be made
#define SNAPMAN_ERROR_EMPTY_LIST 71         // the list is empty when walking it
#define SNAPMAN_ERROR_STORAGE_DIRECTORY 91  // the snapshot's directory could not be made
#define SNAPMAN_ERROR_RUN_LINE 92           // the run line or the restart mark could not be written
#define SNAPMAN_ERROR_LIST_OR_CONTROL 999   // list operation, group start or control record
#define SNAPMAN_ERROR_NO_NEW_ID 5001        // the "SHOT" counter gave no ID

#define SNAPMAN_DATA_DIRECTORY_CHARS 256
#define SNAPMAN_DESCRIPTION_CHARS 61  // as in tagSNAPSHOTINFO
#define SNAPMAN_MONITOR_DESCRIPTION "Monitor Enabled"
#define SNAPMAN_RESTART_FILE_NAME "QVRSTART.DAT"
// A restart list that was not worked off; stored as it is, without the 5000.
#define SNAPMAN_RESTART_LIST_LEFT 999

class CSnapshotManager {
public:
    // The data directory, with or without its trailing backslash. Test GetErrorCode
    // afterwards: QVSNAPS.DAT must exist and be writable.
    explicit CSnapshotManager(LPCSTR lpszDataDirectory);
    virtual ~CSnapshotManager();
    CSnapshotManager(const CSnapshotManager&) = delete;
    CSnapshotManager& operator=(const CSnapshotManager&) = delete;

    // QVSNAPS.DAT, created anew and empty.
    int CreateFileA();
    int IsFileExist();
    int IsThereAnySnapshotAlreadyTaken();

    // Rebuilds the list from QVSNAPS.DAT; 0 when the file holds no record (the error
    // code is then 0) or cannot be read (the file's code, 5000 + ERROR_FILE_CORRUPT for
    // a damaged one).
    int ReadSnapshotObjects();
    void EmptySnapshotObjectList();

    // Fill the given record or snapshot, or a new one (a record to be freed with delete,
    // a snapshot on the data directory); null with SNAPMAN_ERROR_NO_OBJECT.
    tagSNAPSHOTINFO* Object2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo);
    CSnapshot* Info2Object(const tagSNAPSHOTINFO* pInfo, CSnapshot* pSnapshot);
    void SnapshotInfo2Object(CSnapshot* pSnapshot, const tagSNAPSHOTINFO* pInfo);
    void SnapshotObject2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo);

    // Re-reads the list, then CreateSnapshot, holding the list's lock throughout, so
    // that takes of several programs follow one another; a list that cannot be read is a
    // failure.
    int TakeSnapshot(int bFlag);
    // bFlag non-zero: a snapshot of everything that starts a group, described
    // SNAPMAN_MONITOR_DESCRIPTION; zero: the changes since the newest snapshot. 1 also
    // when nothing changed or nothing is tracked and no snapshot was needed.
    int CreateSnapshot(int bFlag);

    // Toggles the preserved mark of the record dwObjectID and of the snapshot.
    int PreserveSnapshot(CSnapshot* pSnapshot, DWORD dwObjectID);
    // Stores at most 60 characters of the text.
    int ChangeDescription(CSnapshot* pSnapshot, LPCSTR lpszDescription);

    // Deletes the snapshot's file components and hides it; once every snapshot of its
    // group is hidden, the whole group goes from disk and from QVSNAPS.DAT.
    int DeleteSnapshot(CSnapshot* pSnapshot);
    int DeleteSnapshotVirtually(CSnapshot* pSnapshot);
    int DeleteComponents(CSnapshot* pSnapshot);
    int PhysicallyRemoveSnapshots(CSnapshot* pSnapshot);
    int IsAllSnapshotsAlreadyDeleted(CSnapshot* pSnapshot);
    // The first non-zero preserved mark of the snapshot's group, 0 when none.
    WORD IsSnapshotGroupPreserved(CSnapshot* pSnapshot);

    int GetSnapshotListPosition(const CSnapshot* pSnapshot, DWORD& dwPosition);
    // The first snapshot of the group, with its position; null when there is none.
    CSnapshot* GetStartOfGroupSnapshot(CSnapshot* pSnapshot, DWORD& dwPosition);
    int GetRealSnapshotCount();

    DWORD GetMaxNoofSnapshots();
    DWORD GetNoofSnapshotsConfigured();
    int SetNoofSnapshotsToConfigure(DWORD dwCount);
    // Writes the "REST" end number: 1 after a completed restore, 0 after a new snapshot.
    int SetRestoredStatus(DWORD dwValue);

    // Removes at most one snapshot, the oldest live one outside preserved groups, when
    // more live snapshots exist than are configured. pNewSnapshot is never removed.
    int RollOut(CSnapshot* pNewSnapshot);

    // Restore. A component whose restore needs a restart of Windows (the registry, from a
    // group's full copies) goes to the restart list with one record per snapshot of its
    // group up to the one restored; the list is written to QVRSTART.DAT and worked off at
    // once, and the restart its first record causes leaves the rest to the snapshot
    // program, which the run line starts again (RestoreSnapshotOnRestart). Other
    // components are restored directly. The registry's stored hives and logs of the whole
    // group are checked before any of the registry is replaced: a restore that could not
    // use one of them changes nothing of the registry and fails with its code. 1 when
    // every restore succeeded; a file that did not exist when the snapshot was taken is
    // no failure. Otherwise the code of the last failure as this manager stored it, passed
    // on once more (a component's 4204 reads 14204).
    int RestoreSnapshot(CSnapshot* pSnapshot);
    int RestoreComponent(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    // Non-zero when restoring the component needs a restart of Windows.
    int QueryComponentIfItWillReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    // The same for a component restored by replaying its group: whether any member of the
    // group up to pSnapshot needs one.
    int QueryGroupComponentIfItWillReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    // Appends the component's records to the restart list (made on first use); on
    // failure the list is left as it was.
    int AddComponentToRestartList(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    // QVRSTART.DAT, created anew with the restart list's records in list order; its
    // replay starts at the first.
    int WriteTheRestartInformationToFile();
    void ComposeRestartFileName();
    // Works QVRSTART.DAT off from where its progress (restart_progress.h) says the last
    // replay stopped: a record is counted done once restored, and one whose restore
    // restarts Windows is marked begun before, so a replay cut short resumes there and a
    // restart does not repeat what it finished. A hive switch cut short is finished
    // first. The file goes once worked off. The run line and the marks are set meanwhile
    // and cleared afterwards, also when records are left. 1 when the list was worked off
    // and the next snapshot will start a group; 0 with SNAPMAN_RESTART_LIST_LEFT when a
    // record named a snapshot or component that is not there or the file could not be
    // worked (the records from it on stay); 0 with the code of a restore that failed
    // (its record and the later ones stay); 0 with 5092 when the run line could not be
    // written, and with 5999 when the restored status could not be.
    int RestoreSnapshotOnRestart();
    // 1 while WIN.INI carries the restart mark: a restore waits to be finished.
    int AreWeInRestartMode();
    // WIN.INI's run line starts the snapshot program once, the restart mark is set and
    // the monitor sleeps (DETECT.INI); 0 when the run line or the mark could not be
    // written. ResetRunLine takes all of it back.
    int SetRunLineForRestart();
    void ResetRunLine();
    // 1 when the run line starts the snapshot program while no restore is pending: a
    // restore was cut short after it wrote the run line and before its restart mark, so
    // nothing of its restart list was worked and nothing will finish it.
    int IsRunLineLeftOver();
    // Takes such a run line back with the monitor's sleep, and the restart list goes. 1
    // when there was one.
    int ResetLeftOverRunLine();

    DWORD GetErrorCode() const { return m_dwErrorCode; }
    // The suite's words for the last failure: the message of the message file numbered
    // by GetErrorCode, with "%1" the file and "%2" the snapshot that a failed take
    // concerns (the file whose backup is gone, and the snapshot that kept it). 0 with an
    // empty text when the message file has no such message.
    int GetErrorText(LPSTR lpszText, UINT cchText);
    // The ID of the snapshot the last TakeSnapshot or CreateSnapshot took, 0 when it
    // took none: another program may have taken one since, so the newest need not be it.
    DWORD GetLastTakenID() const { return m_dwLastTakenID; }

protected:
    // Restores the component now: a replayed component with its whole group up to
    // pSnapshot, in list order.
    int RestoreComponent_NoReboot(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);

    // Walk the list oldest first; dwPosition moves to the next snapshot.
    CSnapshot* GetFirst(DWORD& dwPosition);
    CSnapshot* GetNext(DWORD& dwPosition);
    // Whether a snapshot after pNewest (null: the list is empty) begins a new group.
    int IsStartOfGroup(CSnapshot* pNewest);

private:
    typedef DWORD (CControlObjectManager::*CONTROLREADER)(DWORD dwTag);

    DWORD GenerateNewSnapshotID();
    CSnapshot* ReadCurrentSnapshot();
    void SetErrorCode(DWORD dwCode);
    // Clears the error code; 1 when the snapshot is given and its catalogue could be
    // read, else 0 with the failure kept.
    int BeginWithComponents(CSnapshot* pSnapshot);

    // The snapshot after dwPosition when it belongs to the same group, else null.
    CSnapshot* GetNextInGroup(DWORD& dwPosition);
    // Reads the record of dwObjectID, lets change alter it and writes it back.
    int UpdateRecord(DWORD dwObjectID, const std::function<void(tagSNAPSHOTINFO&)>& change);
    // Deletes the backups of the snapshot's components and takes them out of its
    // catalogue: all of them, or only those that restore themselves. 0 when a record or
    // a backup could not be changed; the others are still done.
    int DeleteComponentsOf(CSnapshot* pSnapshot, bool bFileComponentsOnly);
    // Takes the component out of the catalogue and gives up its share of its backup
    // file. A file component's backup keeps the number of other snapshots' catalogue
    // records that still name it, so that a delete cut short and run again never gives
    // a share up twice.
    int DeleteComponent(CSnapshot* pSnapshot, DWORD dwObjectID);
    // Nothing backed up, or a backup already gone, leaves nothing to give up.
    static bool IsNothingToRelease(DWORD dwComponentError);
    // How many components of the other listed snapshots use the file component's backup;
    // false when a catalogue could not be read whole.
    bool CountOtherBackupUsers(const CSnapshot* pSnapshot, CSnapshotComponent* pComponent, WORD& wUsers);
    // A control value; 0 with SNAPMAN_ERROR_LIST_OR_CONTROL when it cannot be read.
    int ReadControlValue(DWORD dwTag, CONTROLREADER pfnRead, DWORD& dwValue);
    // Undoes the storage directory of a snapshot the engine could not finish.
    void RemoveEmptyStorageDirectory(LPCSTR lpszLocation);
    // Notes the file of the component that a take could not compare and the snapshot
    // whose backup it names (the reference snapshot when no listed one has it).
    void NoteFailedComponent(const CSnapshotComponent* pComponent, const CSnapshot* pReference);

    // Calls visit with each snapshot from the first of pSnapshot's group through
    // pSnapshot, in list order, while it answers non-zero. 0 when a visit answered 0 or
    // the group has no start (SNAPMAN_ERROR_LIST_OR_CONTROL).
    int ForEachSnapshotOfGroupUpTo(CSnapshot* pSnapshot, const std::function<int(CSnapshot*)>& visit);
    // Restores the component now, or queues it when its restore needs a restart.
    int RestoreOrQueue(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    // Whether every registry component of the group up to pSnapshot stored what its
    // restore needs; 0 with the code of the first that did not.
    int VerifyGroupBackups(CSnapshot* pSnapshot, CSnapshotComponent* pComponent);
    void EmptyRestartList();
    // Writes a non-empty restart list and works it off. Answers the failure code to keep:
    // the write's or the replay's, else dwKept.
    DWORD WorkOffRestartList(DWORD dwKept);
    // Restores the record the progress names next and counts it done. 0 when its
    // snapshot or component is not there, the progress cannot be written, or the restore
    // failed (its code in dwFailedRestore).
    int RestoreRestartRecord(const tagRESTARTINFO& record, CRestartProgress& progress, CSnapshot& snapshot,
                             DWORD& dwFailedRestore);
    // QVRSTART.DAT and its progress go.
    void DiscardRestartFile();
    // The restored status after a list was worked off.
    int FinishRestore();

    DWORD m_dwErrorCode;
    CGenList* m_pSnapshotList;
    CGenList* m_pRestartList = nullptr;  // tagRESTARTINFO copies; null until first used
    CSnapshotFile* m_pSnapshotFile;
    CMessageString* m_pMessageStrings;
    CHAR m_szDataDirectory[SNAPMAN_DATA_DIRECTORY_CHARS];
    CHAR m_szRestartFileName[SNAPMAN_DATA_DIRECTORY_CHARS] = {};
    // What the last failed take could not compare (GetErrorText's inserts).
    CHAR m_szFailedFileName[SNAPMAN_DATA_DIRECTORY_CHARS] = {};
    DWORD m_dwFailedSnapshotID = 0;
    DWORD m_dwLastTakenID = 0;
};
