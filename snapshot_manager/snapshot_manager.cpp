// Construction, QVSNAPS.DAT, the list and its records, and the error rule.
#include "snapshot_manager.h"

#include <cstring>
#include <new>

#include <win32/win32.h>

#include "MessageString.h"
#include "MwCore32.h"
#include "SnapshotFile.h"
#include "qvxdll32.h"
#include "snapshot.h"

// Keeps the list of CSnapshot objects and the records they are built from. The constructor opens
// the file but leaves the list empty, so ReadSnapshotObjects has to run before the walkers can
// find recorded snapshots, and a re-read destroys the objects of the one before. Two converters
// carry the fields between record and object. UpdateRecord changes the stored record alone, so its
// callers must bring the object into line themselves.
CSnapshotManager::CSnapshotManager(LPCSTR lpszDataDirectory)
    : m_dwErrorCode(0),
      m_pSnapshotList(nullptr),
      m_pSnapshotFile(nullptr),
      m_pMessageStrings(nullptr),
      m_szDataDirectory() {
    lstrcpynA(m_szDataDirectory, lpszDataDirectory ? lpszDataDirectory : "", sizeof m_szDataDirectory);
    if (!MwAddTrailingBackslash(m_szDataDirectory, sizeof m_szDataDirectory)) {
        // Without its backslash the path would name a different file beside the directory.
        SetErrorCode(ERROR_FILENAME_EXCED_RANGE);
        // The list, file and string pointers stay null here, a state that later methods test for.
        return;
    }
    m_pSnapshotList = new (std::nothrow) CGenList;
    m_pSnapshotFile = new (std::nothrow) CSnapshotFile(m_szDataDirectory);
    m_pMessageStrings = new (std::nothrow) CMessageString(QvxDll32Instance());
    if (!m_pSnapshotList || !m_pSnapshotFile || !m_pMessageStrings) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return;
    }
    // A failed open leaves the file object in place, so CreateFileA can still create the file
    // through it.
    if (!m_pSnapshotFile->Open(CFileManager::MODE_READWRITE)) SetErrorCode(m_pSnapshotFile->GetErrorCode());
}

CSnapshotManager::~CSnapshotManager() {
    // The list holds snapshots as plain integers and cannot destroy them itself, so they go before
    // the list does.
    EmptySnapshotObjectList();
    delete m_pSnapshotList;
    delete m_pRestartList;
    delete m_pSnapshotFile;
    delete m_pMessageStrings;
    m_pSnapshotList = nullptr;
    m_pRestartList = nullptr;
    m_pSnapshotFile = nullptr;
    m_pMessageStrings = nullptr;
    m_dwErrorCode = 0;
    std::memset(m_szDataDirectory, 0, sizeof m_szDataDirectory);
    std::memset(m_szRestartFileName, 0, sizeof m_szRestartFileName);
}

int CSnapshotManager::BeginWithComponents(CSnapshot* pSnapshot) {
    SetErrorCode(0);
    if (!pSnapshot) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!pSnapshot->ReadComponents()) {
        SetErrorCode(pSnapshot->GetErrorCode());
        return 0;
    }
    return 1;
}

void CSnapshotManager::SetErrorCode(DWORD dwCode) {
    // ERROR_FILENAME_EXCED_RANGE (206) is kept as 5206. A code that was already stored gains the
    // base again when passed in: 5001 becomes 10001.
    m_dwErrorCode = dwCode == 0 ? 0 : SNAPMAN_ERROR_BASE + dwCode;
}

int CSnapshotManager::CreateFileA() {
    if (!m_pSnapshotFile) return 0;
    int nResult = m_pSnapshotFile->Create(CFileManager::MODE_READWRITE);
    SetErrorCode(m_pSnapshotFile->GetErrorCode());
    return nResult;
}

int CSnapshotManager::IsFileExist() {
    return m_pSnapshotFile ? m_pSnapshotFile->IsFileExist() : 0;
}

int CSnapshotManager::IsThereAnySnapshotAlreadyTaken() {
    // This counts records in the file, not list entries, so it needs no earlier
    // ReadSnapshotObjects, and hidden snapshots count too.
    return m_pSnapshotFile && m_pSnapshotFile->GetTotalRecords(sizeof(tagSNAPSHOTINFO)) > 0 ? 1 : 0;
}

void CSnapshotManager::EmptySnapshotObjectList() {
    if (!m_pSnapshotList) return;
    // GetNext moves the position on before the snapshot it returned is deleted.
    DWORD dwPosition = m_pSnapshotList->GetHeadPosition();
    while (dwPosition) delete reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetNext(&dwPosition));
    // Emptied here too, so that the list never holds a destroyed snapshot.
    m_pSnapshotList->RemoveAll();
}

int CSnapshotManager::ReadSnapshotObjects() {
    SetErrorCode(0);
    if (!m_pSnapshotList || !m_pSnapshotFile) return 0;
    EmptySnapshotObjectList();
    tagSNAPSHOTINFO info;
    DWORD dwPosition = 0;
    // File order becomes list order, which makes the tail the newest snapshot; ReadCurrentSnapshot
    // relies on that.
    for (int bMore = m_pSnapshotFile->GetFirst(&info, &dwPosition); bMore;
         bMore = m_pSnapshotFile->GetNext(&info, &dwPosition)) {
        CSnapshot* pSnapshot = Info2Object(&info, nullptr);
        if (!pSnapshot || !m_pSnapshotList->AddTail(reinterpret_cast<DWORD_PTR>(pSnapshot), 0)) {
            // This snapshot is not in the list, so emptying the list would not free it. After a
            // failed Info2Object the pointer is null and the delete does nothing.
            delete pSnapshot;
            // A partly filled list is dropped, because group starts and the newest snapshot would
            // be wrong in it.
            EmptySnapshotObjectList();
            SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
            return 0;
        }
    }
    if (!m_pSnapshotList->IsEmpty()) return 1;
    // A file without records is an empty list; one that could not be read (a damaged
    // file) is no list at all.
    DWORD dwFileError = m_pSnapshotFile->GetErrorCode();
    // End of file leaves the code at 0, by which TakeSnapshot tells an empty file, where it goes
    // on, from an unreadable one, where it stops.
    if (dwFileError != ERROR_HANDLE_EOF) SetErrorCode(dwFileError);
    return 0;
}

tagSNAPSHOTINFO* CSnapshotManager::Object2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo) {
    if (!pInfo) pInfo = new (std::nothrow) tagSNAPSHOTINFO;
    if (!pInfo) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return nullptr;
    }
    SnapshotObject2Info(pSnapshot, pInfo);
    return pInfo;
}

CSnapshot* CSnapshotManager::Info2Object(const tagSNAPSHOTINFO* pInfo, CSnapshot* pSnapshot) {
    if (!pSnapshot) pSnapshot = new (std::nothrow) CSnapshot(m_szDataDirectory);
    if (!pSnapshot) {
        SetErrorCode(SNAPMAN_ERROR_NO_OBJECT);
        return nullptr;
    }
    SnapshotInfo2Object(pSnapshot, pInfo);
    return pSnapshot;
}

void CSnapshotManager::SnapshotInfo2Object(CSnapshot* pSnapshot, const tagSNAPSHOTINFO* pInfo) {
    // The record's texts may lack their terminator in a damaged file.
    CHAR szDescription[sizeof pInfo->szDescription + 1] = {};
    // Each buffer is zeroed and one character longer than its field, so a field filled to its last
    // byte still ends in a terminator after the copy.
    CHAR szLocation[sizeof pInfo->szLocation + 1] = {};
    std::memcpy(szDescription, pInfo->szDescription, sizeof pInfo->szDescription);
    std::memcpy(szLocation, pInfo->szLocation, sizeof pInfo->szLocation);
    pSnapshot->SetObjectID(pInfo->dwObjectID);
    pSnapshot->SetDate(pInfo->wDate);
    pSnapshot->SetTime(pInfo->wTime);
    pSnapshot->SetDescription(szDescription);
    pSnapshot->SetLocation(szLocation);
    pSnapshot->SetPreserved(pInfo->wPreserved);
    pSnapshot->SetVirtualStatus(pInfo->wVirtualStatus);
    pSnapshot->SetStartOfGroup(pInfo->byStartOfGroup);
}

void CSnapshotManager::SnapshotObject2Info(const CSnapshot* pSnapshot, tagSNAPSHOTINFO* pInfo) {
    // Zero-filled, so that the file holds no stray bytes behind the texts.
    std::memset(pInfo, 0, sizeof *pInfo);
    pInfo->dwObjectID = pSnapshot->GetObjectID();
    pInfo->wDate = pSnapshot->GetDate();
    pInfo->wTime = pSnapshot->GetTime();
    pSnapshot->GetDescription(pInfo->szDescription, sizeof pInfo->szDescription);
    pSnapshot->GetLocation(pInfo->szLocation, sizeof pInfo->szLocation);
    pInfo->wPreserved = pSnapshot->GetPreserved();
    pInfo->wVirtualStatus = pSnapshot->GetVirtualStatus();
    pInfo->byStartOfGroup = pSnapshot->GetStartOfGroup();
}

CSnapshot* CSnapshotManager::GetFirst(DWORD& dwPosition) {
    SetErrorCode(0);
    dwPosition = m_pSnapshotList ? m_pSnapshotList->GetHeadPosition() : 0;
    if (!dwPosition) {
        SetErrorCode(SNAPMAN_ERROR_EMPTY_LIST);
        return nullptr;
    }
    // The position already points past the returned snapshot: with one entry in the list it is 0
    // now, and the following GetNext ends the walk.
    return reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetNext(&dwPosition));
}

CSnapshot* CSnapshotManager::GetNext(DWORD& dwPosition) {
    // The end of a walk is no failure, so the error code is left alone.
    if (!dwPosition) return nullptr;
    return reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetNext(&dwPosition));
}

CSnapshot* CSnapshotManager::ReadCurrentSnapshot() {
    SetErrorCode(0);
    if (!m_pSnapshotList || m_pSnapshotList->IsEmpty()) return nullptr;
    return reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetAt(m_pSnapshotList->GetTailPosition()));
}

int CSnapshotManager::GetRealSnapshotCount() {
    int nCount = 0;
    DWORD dwPosition = m_pSnapshotList ? m_pSnapshotList->GetHeadPosition() : 0;
    while (dwPosition) {
        const CSnapshot* pSnapshot = reinterpret_cast<CSnapshot*>(m_pSnapshotList->GetNext(&dwPosition));
        // Hidden snapshots stay listed until their whole group goes, but must not count against
        // the number kept. With 5 listed and 2 hidden the answer is 3, and RollOut removes nothing
        // when 3 are configured.
        if (pSnapshot->GetVirtualStatus() != 1) ++nCount;
    }
    return nCount;
}

int CSnapshotManager::UpdateRecord(DWORD dwObjectID, const std::function<void(tagSNAPSHOTINFO&)>& change) {
    if (!m_pSnapshotFile) return 0;
    tagSNAPSHOTINFO info = {};
    // The ID is the key by which GetObjectInfo finds the record and fills in the rest.
    info.dwObjectID = dwObjectID;
    if (!m_pSnapshotFile->GetObjectInfo(&info)) {
        SetErrorCode(m_pSnapshotFile->GetErrorCode());
        return 0;
    }
    // The change works on the record as just read, so fields it does not touch are written back as
    // they were.
    change(info);
    if (!m_pSnapshotFile->Update(&info)) {
        SetErrorCode(m_pSnapshotFile->GetErrorCode());
        return 0;
    }
    return 1;
}
