// CSnapshotManager: the snapshot list of one data directory. It reads the list from
// QVSNAPS.DAT, takes new snapshots through the engine, numbers them from the "SHOT"
// counter, groups them (a group starts with a full registry copy, its later members hold
// the registry's change logs), rolls the oldest unprotected snapshot out when more are
// kept than configured, and marks, describes and deletes snapshots.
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
class CSnapshot;
class CSnapshotFile;

#define SNAPMAN_ERROR_BASE 5000
#define SNAPMAN_ERROR_NO_OBJECT 1            // no memory, or an object could not be made
#define SNAPMAN_ERROR_EMPTY_LIST 71          // the list is empty when walking it
#define SNAPMAN_ERROR_STORAGE_DIRECTORY 91   // the snapshot's directory could not be made
#define SNAPMAN_ERROR_LIST_OR_CONTROL 999    // list operation, group start or control record
#define SNAPMAN_ERROR_NO_NEW_ID 5001         // the "SHOT" counter gave no ID

#define SNAPMAN_DATA_DIRECTORY_CHARS 256
#define SNAPMAN_DESCRIPTION_CHARS 61         // as in tagSNAPSHOTINFO
#define SNAPMAN_MONITOR_DESCRIPTION "Monitor Enabled"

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

    // Rebuilds the list from QVSNAPS.DAT; 0 when the file holds no record.
    int ReadSnapshotObjects();
    void EmptySnapshotObjectList();

    // Fill the given record or snapshot, or a new one (a record to be freed with delete,
    // a snapshot on the data directory); null with SNAPMAN_ERROR_NO_OBJECT.
    tagSNAPSHOTINFO* Object2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo);
    CSnapshot* Info2Object(const tagSNAPSHOTINFO* pInfo, CSnapshot* pSnapshot);
    void SnapshotInfo2Object(CSnapshot* pSnapshot, const tagSNAPSHOTINFO* pInfo);
    void SnapshotObject2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo);

    // Re-reads the list, then CreateSnapshot.
    int TakeSnapshot(int bFlag);
    // bFlag non-zero: a snapshot of everything that starts a group, described
    // SNAPMAN_MONITOR_DESCRIPTION; zero: the changes since the newest snapshot. 1 also
    // when nothing changed and no snapshot was needed.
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

    DWORD GetErrorCode() const { return m_dwErrorCode; }

protected:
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

    // The snapshot after dwPosition when it belongs to the same group, else null.
    CSnapshot* GetNextInGroup(DWORD& dwPosition);
    // Reads the record of dwObjectID, lets change alter it and writes it back.
    int UpdateRecord(DWORD dwObjectID, const std::function<void(tagSNAPSHOTINFO&)>& change);
    // Deletes the backups of the snapshot's components and takes them out of its
    // catalogue: all of them, or only those that restore themselves.
    int DeleteComponentsOf(CSnapshot* pSnapshot, bool bFileComponentsOnly);
    // A control value; 0 with SNAPMAN_ERROR_LIST_OR_CONTROL when it cannot be read.
    int ReadControlValue(DWORD dwTag, CONTROLREADER pfnRead, DWORD& dwValue);
    // Undoes the storage directory of a snapshot the engine could not finish.
    void RemoveEmptyStorageDirectory(LPCSTR lpszLocation);

    DWORD m_dwErrorCode;
    CGenList* m_pSnapshotList;
    CSnapshotFile* m_pSnapshotFile;
    CMessageString* m_pMessageStrings;
    CHAR m_szDataDirectory[SNAPMAN_DATA_DIRECTORY_CHARS];
};
