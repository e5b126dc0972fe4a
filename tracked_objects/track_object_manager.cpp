// Construction, the list and its track file, and the error rule.
#include "track_object_manager.h"

#include <new>

#include <win32/win32.h>

#include "ControlObjectManager.h"
#include "MwCore32.h"

// A failed open does not make the manager unusable: its code is kept, 2002 when there is no track
// file yet, and CreateFileA can then make the file. The list starts empty; GetTrackObjects loads
// it.
CTrackObjectManager::CTrackObjectManager(LPCSTR lpszDataDirectory)
    : m_pTrackFile(nullptr), m_pObjectList(nullptr), m_dwErrorCode(0), m_dwPosition(0), m_szDataDirectory() {
    lstrcpynA(m_szDataDirectory, lpszDataDirectory ? lpszDataDirectory : "", sizeof m_szDataDirectory);
    // Lets a directory be given with or without its last backslash; the track file and later the
    // control file are both opened with this form.
    MwAddTrailingBackslash(m_szDataDirectory, sizeof m_szDataDirectory);
    m_pTrackFile = new (std::nothrow) CTrackFile(m_szDataDirectory);
    m_pObjectList = new (std::nothrow) CGenList;
    if (!m_pTrackFile || !m_pObjectList) {
        SetErrorCode(TRACK_ERROR_NO_MEMORY);
        return;
    }
    m_pTrackFile->Open(CFileManager::MODE_READWRITE);
    SetErrorCode(m_pTrackFile->GetErrorCode());
}

CTrackObjectManager::~CTrackObjectManager() {
    // The list holds the objects as plain numbers, so deleting the list alone would leak them;
    // they have to go first.
    EmptyObjectList();
    delete m_pObjectList;
    if (m_pTrackFile) m_pTrackFile->Close();
    delete m_pTrackFile;
}

void CTrackObjectManager::SetErrorCode(DWORD dwCode) {
    // 0 must stay 0, or success would read as 2000. A file error such as 2 becomes 2002.
    m_dwErrorCode = dwCode == 0 ? 0 : static_cast<WORD>(dwCode + TRACK_ERROR_BASE);
}

// Deletes the objects and then the list entries, so pointers handed out earlier become invalid.
// GetNext moves the position on before each delete, and the cursor is cleared because it would
// point to an entry that is gone.
void CTrackObjectManager::EmptyObjectList() {
    if (!m_pObjectList) return;
    DWORD dwPos = m_pObjectList->GetHeadPosition();
    while (dwPos) delete reinterpret_cast<CTrackObject*>(m_pObjectList->GetNext(&dwPos));
    m_pObjectList->RemoveAll();
    m_dwPosition = 0;
}

int CTrackObjectManager::GetTrackObjects() {
    SetErrorCode(0);
    // The old list is dropped before the file is read, so a failed reload leaves an empty list and
    // not the previous one.
    EmptyObjectList();
    if (!m_pTrackFile || !m_pObjectList) {
        SetErrorCode(TRACK_ERROR_NO_MEMORY);
        return 0;
    }
    tagTRACKINFO info;
    DWORD dwPos = 0;
    if (!m_pTrackFile->GetFirst(&info, &dwPos)) {
        // A file without records tracks nothing; one that cannot be read is no such file.
        DWORD dwFileError = m_pTrackFile->GetErrorCode();
        SetErrorCode(dwFileError == ERROR_HANDLE_EOF ? TRACK_ERROR_NO_RECORDS : dwFileError);
        return 0;
    }
    // The record read by GetFirst is already in info, so the body runs before the next read.
    do {
        CTrackObject* pObject = new (std::nothrow) CTrackObject;
        if (pObject) pObject->SetObjectInfo(&info);
        if (!pObject || !m_pObjectList->AddTail(reinterpret_cast<DWORD_PTR>(pObject), 0)) {
            delete pObject;
            SetErrorCode(TRACK_ERROR_NO_MEMORY);
            // Gives up the objects loaded so far: when the third cannot be made, the first two go
            // as well, and no partial list can later be written over the full file.
            EmptyObjectList();
            return 0;
        }
    } while (m_pTrackFile->GetNext(&info, &dwPos));
    return 1;
}

int CTrackObjectManager::WriteTrackObjectsToFile() {
    SetErrorCode(0);
    if (!m_pTrackFile) {
        SetErrorCode(TRACK_ERROR_NO_MEMORY);
        return 0;
    }
    // Adding behind records that could not be removed would list objects twice.
    if (!m_pTrackFile->RemoveAll()) {
        SetErrorCode(m_pTrackFile->GetErrorCode());
        return 0;
    }
    // Stays 0 when the list is empty, so the caller gets 0 with the code 2071 that GetFirst sets.
    int nResult = 0;
    // This walk uses the same cursor as the callers' GetFirst and GetNext, so a write made in the
    // middle of a caller's own walk ends that walk.
    for (CTrackObject* pObject = GetFirst(); pObject; pObject = GetNext()) {
        // Zeroed first because the string copies stop at the terminator; otherwise leftover stack
        // bytes behind it would go into the file.
        tagTRACKINFO info = {};
        pObject->GetObjectInfo(&info);
        nResult = m_pTrackFile->Add(&info);
        if (!nResult) {
            SetErrorCode(m_pTrackFile->GetErrorCode());
            break;
        }
    }
    return nResult;
}

// Starts the walk. The list's GetNext returns the object at the position and moves on, so
// m_dwPosition names the object to be handed out next, not the one just returned.
CTrackObject* CTrackObjectManager::GetFirst() {
    SetErrorCode(0);
    m_dwPosition = m_pObjectList ? m_pObjectList->GetHeadPosition() : 0;
    if (!m_dwPosition) {
        SetErrorCode(TRACK_ERROR_EMPTY_LIST);
        return nullptr;
    }
    return reinterpret_cast<CTrackObject*>(m_pObjectList->GetNext(&m_dwPosition));
}

CTrackObject* CTrackObjectManager::GetNext() {
    // Position 0 means the end of the list or a walk not begun. The error code is left alone, so
    // reaching the end is not recorded as a failure.
    if (!m_dwPosition) return nullptr;
    return reinterpret_cast<CTrackObject*>(m_pObjectList->GetNext(&m_dwPosition));
}

// The list owns the new object. The caller may change it through the pointer but must not delete
// it, and the pointer ends with removal, emptying or a reload.
CTrackObject* CTrackObjectManager::CreateTrackObject(const tagTRACKINFO* pInfo) {
    SetErrorCode(0);
    if (!pInfo) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CTrackObject* pObject = new (std::nothrow) CTrackObject;
    if (pObject) pObject->SetObjectInfo(pInfo);
    // An object the list did not take would be lost: it counts as not made.
    if (!pObject || !m_pObjectList || !m_pObjectList->AddTail(reinterpret_cast<DWORD_PTR>(pObject), 0)) {
        delete pObject;
        SetErrorCode(TRACK_ERROR_NO_MEMORY);
        return nullptr;
    }
    return pObject;
}

CTrackObject* CTrackObjectManager::CreateNewTrackObject(LPCSTR lpszFileName, LPCSTR lpszDescription, int nNotify) {
    SetErrorCode(0);
    // Checked before the counter is touched, so a call without a name uses up no ID.
    if (!lpszFileName) {
        SetErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CControlObjectManager control(m_szDataDirectory);
    DWORD dwObjectID = control.GenerateNewID(CONTROL_TAG_COMP);
    if (dwObjectID == 0) {
        // ERROR_INVALID_DATA stands in when the control file gives no code, so a null result never
        // comes with error code 0.
        SetErrorCode(control.GetErrorCode() ? control.GetErrorCode() : ERROR_INVALID_DATA);
        return nullptr;
    }
    tagTRACKINFO info = {};
    info.dwObjectID = dwObjectID;
    info.wObjectType = DetermineObjectType(lpszFileName);
    // Keeps the low 16 bits: 0x12345 is stored as 0x2345.
    info.wNotify = static_cast<WORD>(nNotify);
    lstrcpynA(info.szFileName, lpszFileName, sizeof info.szFileName);
    lstrcpynA(info.szFileDescription, lpszDescription ? lpszDescription : "", sizeof info.szFileDescription);
    return CreateTrackObject(&info);
}

// Matching callback for FindPos, which takes 0 as a match, in the manner of strcmp.
static int SameObjectID(DWORD_PTR dwElement, DWORD_PTR dwObjectID, DWORD) {
    return reinterpret_cast<const CTrackObject*>(dwElement)->GetObjectID() == dwObjectID ? 0 : 1;
}

// Looks the object up by ID, so pObject may be a mere copy. If it is the listed object itself, it
// is deleted and the caller's pointer is dead afterwards.
int CTrackObjectManager::RemoveTrackObject(const CTrackObject* pObject) {
    SetErrorCode(0);
    DWORD dwPos = pObject && m_pObjectList ? m_pObjectList->FindPos(pObject->GetObjectID(), 0, SameObjectID, 0) : 0;
    CTrackObject* pListed = dwPos ? reinterpret_cast<CTrackObject*>(m_pObjectList->GetAt(dwPos)) : nullptr;
    if (!pListed || !m_pObjectList->RemoveAt(dwPos, 0)) {
        SetErrorCode(TRACK_ERROR_NOT_LISTED);
        return 0;
    }
    // The cursor is one object ahead, so removing the object just returned by GetFirst or GetNext
    // keeps the walk intact; removing the one due next ends it.
    if (m_dwPosition == dwPos) m_dwPosition = 0;
    delete pListed;
    return 1;
}

int CTrackObjectManager::IsTrackObjectRemovable(const CTrackObject* pObject) {
    SetErrorCode(0);
    // ID 8 gives 0 and ID 9 gives 1; null gives 0. Whether the object is listed is not checked,
    // and RemoveTrackObject does not ask this question itself.
    return pObject && pObject->GetObjectID() > TRACK_LAST_BUILT_IN_ID;
}

int CTrackObjectManager::IsTrackFileEmpty() {
    SetErrorCode(0);
    if (!m_pTrackFile) return 1;
    // A damaged file counts no records, but it is not empty: it is left as it is.
    DWORD dwRecords = m_pTrackFile->GetTotalRecords(sizeof(tagTRACKINFO));
    SetErrorCode(m_pTrackFile->GetErrorCode());
    // Both conditions are needed, since a file that cannot be counted also reports 0 records.
    return dwRecords == 0 && m_dwErrorCode == 0;
}

int CTrackObjectManager::IsFileExist() {
    SetErrorCode(0);
    return m_pTrackFile && m_pTrackFile->IsFileExist();
}

int CTrackObjectManager::CreateFileA() {
    SetErrorCode(0);
    if (!m_pTrackFile) {
        SetErrorCode(TRACK_ERROR_NO_MEMORY);
        return 0;
    }
    // Only the file is made anew; objects already in the list stay and can be written to it.
    int nResult = m_pTrackFile->Create(CFileManager::MODE_READWRITE);
    SetErrorCode(m_pTrackFile->GetErrorCode());
    return nResult;
}

LPSTR CTrackObjectManager::GetFileName(LPSTR lpszBuffer, UINT uSize) {
    SetErrorCode(0);
    if (!m_pTrackFile) {
        // Without a track file object the caller still gets a terminated, empty string if the
        // buffer has room for it.
        if (lpszBuffer && uSize) *lpszBuffer = 0;
        return lpszBuffer;
    }
    return m_pTrackFile->GetFileName(lpszBuffer, uSize);
}
