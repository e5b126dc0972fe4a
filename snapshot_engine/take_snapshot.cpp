// Construction, the prepared snapshot's fields, and the list of components to back up.
#include "take_snapshot.h"

#include <cstdio>
#include <new>

#include <win32/win32.h>

#include "snapshot.h"
#include "snapshot_component.h"
#include "track_object_manager.h"

// Prepares a new snapshot in memory, without backing up any file. The constructor loads the
// tracked objects, and a decision then calls CreateNewSnapShotObject, which must come before
// either AddComponent because both add to m_pNewSnapshot. Each AddComponent fills a component
// owned by that snapshot and queues a pointer to it in m_backupList, which the backup step later
// walks. Failures are kept in m_dwErrorCode and reported as 0 or a null pointer.
CTakeSnapshot::CTakeSnapshot(LPCSTR lpszDataDirectory, CSnapshot* pPreviousSnapshot)
    : m_dwErrorCode(0),
      m_dwTrackFileError(0),
      m_szDataDirectory(),
      m_pPreviousSnapshot(pPreviousSnapshot),
      m_pNewSnapshot(nullptr),
      m_pTrackManager(nullptr),
      m_pFailedComponent(nullptr) {
    // A null directory becomes an empty string, and a longer path is cut to 255 characters plus
    // the terminator.
    lstrcpynA(m_szDataDirectory, lpszDataDirectory ? lpszDataDirectory : "", sizeof m_szDataDirectory);
    m_pTrackManager = new (std::nothrow) CTrackObjectManager(m_szDataDirectory);
    if (!m_pTrackManager)
        m_dwErrorCode = TAKE_ERROR_MAKE_OBJECT;
    else if (!m_pTrackManager->GetTrackObjects())
        m_dwErrorCode = m_pTrackManager->GetErrorCode();
    // Kept apart from m_dwErrorCode because each decision resets that code, while the reason for a
    // failed load must outlast it.
    if (m_dwErrorCode != TRACK_ERROR_BASE + TRACK_ERROR_NO_RECORDS) m_dwTrackFileError = m_dwErrorCode;
}

CTakeSnapshot::~CTakeSnapshot() {
    // The list goes first because its entries point at components that the next delete destroys.
    // After a successful JustDoIt m_pNewSnapshot is null, so the delete does nothing.
    EmptyBackupList();
    delete m_pNewSnapshot;
    delete m_pTrackManager;
}

void CTakeSnapshot::SetSnapShotObject(CSnapshot* pPreviousSnapshot) {
    m_pPreviousSnapshot = pPreviousSnapshot;
}

int CTakeSnapshot::ComposeLocation(DWORD dwSnapshotID, LPSTR lpszLocation) {
    // The number is padded to eight digits, so 12 gives "00000012.QVS". The largest DWORD,
    // 4294967295, has ten digits and makes 14 characters, which with the terminator fill
    // TAKE_LOCATION_CHARS exactly.
    std::snprintf(lpszLocation, TAKE_LOCATION_CHARS, "%08lu.%s", static_cast<unsigned long>(dwSnapshotID), "QVS");
    return 1;
}

int CTakeSnapshot::SetDescription(LPCSTR lpszDescription) {
    if (!m_pNewSnapshot || !lpszDescription) return 0;
    m_pNewSnapshot->SetDescription(lpszDescription);
    return 1;
}

int CTakeSnapshot::SetPreserved(int bPreserved) {
    if (!m_pNewSnapshot) return 0;
    m_pNewSnapshot->SetPreserved(bPreserved ? 1 : 0);
    return 1;
}

int CTakeSnapshot::CreateNewSnapShotObject(BYTE byStartOfGroup) {
    // A decision asked again starts from nothing.
    EmptyBackupList();
    delete m_pNewSnapshot;
    // If this allocation fails the pointer becomes null, so the snapshot deleted above is not left
    // dangling.
    m_pNewSnapshot = new (std::nothrow) CSnapshot(m_szDataDirectory);
    if (!m_pNewSnapshot) {
        m_dwErrorCode = TAKE_ERROR_MAKE_OBJECT;
        return 0;
    }
    m_pNewSnapshot->SetStartOfGroup(byStartOfGroup);
    return 1;
}

int CTakeSnapshot::AddComponent(CSnapshotComponent* pPrevious) {
    CSnapshotComponent* pComponent = m_pNewSnapshot->AddComponent(pPrevious->GetObjectID(), pPrevious->GetObjectType());
    if (!pComponent) {
        m_dwErrorCode = m_pNewSnapshot->GetErrorCode();
        return 0;
    }
    CHAR szText[COMP_FILE_NAME_CHARS];
    pComponent->SetObjectID(pPrevious->GetObjectID());
    pComponent->SetObjectType(pPrevious->GetObjectType());
    pPrevious->GetDescription(szText, sizeof szText);
    pComponent->SetDescription(szText);
    pPrevious->GetFileName(szText, sizeof szText);
    pComponent->SetFileName(szText);
    // Until its backup is redone the component still names the older snapshot's backup.
    pPrevious->GetBackupLocation(szText, sizeof szText);
    pComponent->SetBackupLocation(szText);
    pComponent->SetDate(pPrevious->GetDate());
    pComponent->SetTime(pPrevious->GetTime());
    pComponent->SetSize(pPrevious->GetSize());
    pComponent->SetFileExist(pPrevious->GetFileExist());
    pComponent->SetReservedData(pPrevious->GetReservedData());
    // The 0 marks a carried-over component, which lets the backup step reuse the older backup
    // unless the snapshot starts a group.
    return AddToBackupList(pComponent, 0);
}

int CTakeSnapshot::AddComponent(CTrackObject* pObject) {
    CSnapshotComponent* pComponent = m_pNewSnapshot->AddComponent(pObject->GetObjectID(), pObject->GetObjectType());
    if (!pComponent) {
        m_dwErrorCode = m_pNewSnapshot->GetErrorCode();
        return 0;
    }
    CHAR szFileName[TRACK_FILE_NAME_CHARS];
    CHAR szDescription[TRACK_DESCRIPTION_CHARS];
    pComponent->SetFileName(pObject->GetFileName(szFileName));
    pComponent->SetDescription(pObject->GetFileDescription(szDescription));
    pComponent->SetObjectID(pObject->GetObjectID());
    pComponent->SetObjectType(pObject->GetObjectType());
    pComponent->SetStartOfGroup(1);
    // The 1 makes the backup step write a full backup, since a newly tracked object has no older
    // one to share.
    return AddToBackupList(pComponent, 1);
}

int CTakeSnapshot::AddToBackupList(CSnapshotComponent* pComponent, int bNewObject) {
    const BackupEntry entry{pComponent, bNewObject};
    // The list copies sizeof entry bytes, so handing it the address of a local is enough.
    if (!m_backupList.AddTail(reinterpret_cast<DWORD_PTR>(&entry), sizeof entry)) {
        m_dwErrorCode = TAKE_ERROR_MAKE_OBJECT;
        return 0;
    }
    return 1;
}

void CTakeSnapshot::EmptyBackupList() {
    // The entries are the list's own copies; the components belong to the new snapshot.
    m_backupList.RemoveAll();
}
