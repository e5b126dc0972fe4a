// Construction, the snapshot-level fields and the component list.
#include "snapshot.h"

#include <win32/win32.h>

#include "component_factory.h"
#include "snapshot_component.h"

// A null data directory is kept as an empty string, and one longer than 255 characters is cut. The
// list starts empty; nothing is read from disk until ReadComponents.
CSnapshot::CSnapshot(LPCSTR lpszDataDirectory)
    : m_dwErrorCode(0),
      m_szDataDirectory(),
      m_dwObjectID(0),
      m_byStartOfGroup(0),
      m_wDate(0),
      m_wTime(0),
      m_szDescription(),
      m_szLocation(),
      m_wPreserved(0),
      m_wVirtualStatus(0) {
    lstrcpynA(m_szDataDirectory, lpszDataDirectory ? lpszDataDirectory : "", sizeof m_szDataDirectory);
}

CSnapshot::~CSnapshot() {
    EmptyComponentList();
}

// Copies at most wSize - 1 characters and a terminator: with wSize 5, "Monday" arrives as "Mond".
// A null buffer or a size of 0 leaves everything untouched.
static void CopyField(LPSTR lpszBuffer, WORD wSize, LPCSTR lpszField) {
    if (lpszBuffer && wSize > 0) lstrcpynA(lpszBuffer, lpszField, wSize);
}

void CSnapshot::GetDescription(LPSTR lpszBuffer, WORD wSize) const {
    CopyField(lpszBuffer, wSize, m_szDescription);
}

// Null clears the field; text beyond 60 characters is cut.
void CSnapshot::SetDescription(LPCSTR lpszDescription) {
    lstrcpynA(m_szDescription, lpszDescription ? lpszDescription : "", sizeof m_szDescription);
}

void CSnapshot::GetLocation(LPSTR lpszBuffer, WORD wSize) const {
    CopyField(lpszBuffer, wSize, m_szLocation);
}

void CSnapshot::SetLocation(LPCSTR lpszLocation) {
    lstrcpynA(m_szLocation, lpszLocation ? lpszLocation : "", sizeof m_szLocation);
}

// The list holds plain pointer values, so the objects must be deleted here before RemoveAll
// forgets them. GetNext moves dwPos on before the delete. The index goes too, since its positions
// would otherwise refer to removed entries.
void CSnapshot::EmptyComponentList() {
    DWORD dwPos = m_componentList.GetHeadPosition();
    while (dwPos) delete reinterpret_cast<CSnapshotComponent*>(m_componentList.GetNext(&dwPos));
    m_componentList.RemoveAll();
    m_positionByID.clear();
}

// The component must already have its ID, which becomes the index key. try_emplace leaves an
// existing entry alone, so the first of several equal IDs stays the one found. On 0 the caller
// still owns the component.
int CSnapshot::ListComponent(CSnapshotComponent* pComponent) {
    DWORD dwPos = m_componentList.AddTail(reinterpret_cast<DWORD_PTR>(pComponent), 0);
    if (!dwPos) return 0;
    m_positionByID.try_emplace(pComponent->GetObjectID(), dwPos);
    return 1;
}

void CSnapshot::IndexComponents() {
    m_positionByID.clear();
    for (DWORD dwPos = m_componentList.GetHeadPosition(); dwPos;) {
        // GetNext advances dwPos, so the position of the component it returns is saved first. With
        // IDs 5, 7, 5 in the list, 5 maps to the first position; once that entry is removed, a new
        // pass maps it to the last.
        DWORD dwHere = dwPos;
        const auto* pComponent = reinterpret_cast<const CSnapshotComponent*>(m_componentList.GetNext(&dwPos));
        m_positionByID.try_emplace(pComponent->GetObjectID(), dwHere);
    }
}

// Nothing is written back: changes not yet stored in the catalogue are lost, and pointers handed
// out earlier become invalid.
int CSnapshot::UnReadComponents() {
    m_dwErrorCode = 0;
    EmptyComponentList();
    return 1;
}

CSnapshotComponent* CSnapshot::AddComponent(DWORD dwObjectID, WORD wObjectType) {
    m_dwErrorCode = 0;
    CSnapshotComponent* pComponent = CreateSnapshotComponent(wObjectType, m_szDataDirectory, m_byStartOfGroup);
    // The ID is set before ListComponent, which indexes by it. The new component exists only in
    // memory until WriteComponents or UpdateComponent stores it.
    if (pComponent) pComponent->SetObjectID(dwObjectID);
    if (!pComponent || !ListComponent(pComponent)) {
        delete pComponent;
        m_dwErrorCode = SNAP_ERROR_MAKE_OBJECT;
        return nullptr;
    }
    return pComponent;
}

CSnapshotComponent* CSnapshot::GetFirst(DWORD& dwPosition) {
    m_dwErrorCode = 0;
    dwPosition = m_componentList.GetHeadPosition();
    if (!dwPosition) {
        m_dwErrorCode = SNAP_ERROR_NO_COMPONENTS;
        return nullptr;
    }
    // dwPosition then refers to the second component, or is 0 when there is just one, ready for
    // GetNext.
    return GetNext(dwPosition);
}

// A position of 0 ends the walk. The error code is left alone, so the end of the list is not
// reported as a failure.
CSnapshotComponent* CSnapshot::GetNext(DWORD& dwPosition) {
    if (!dwPosition) return nullptr;
    return reinterpret_cast<CSnapshotComponent*>(m_componentList.GetNext(&dwPosition));
}

// Sets the error code only on a miss; callers clear it beforehand. List positions are non-zero,
// which frees 0 to mean not found.
DWORD CSnapshot::FindPosition(DWORD dwObjectID) {
    auto found = m_positionByID.find(dwObjectID);
    if (found != m_positionByID.end()) return found->second;
    m_dwErrorCode = SNAP_ERROR_NO_SUCH_COMPONENT;
    return 0;
}

CSnapshotComponent* CSnapshot::GetComponent(DWORD dwObjectID) {
    m_dwErrorCode = 0;
    DWORD dwPos = FindPosition(dwObjectID);
    return dwPos ? reinterpret_cast<CSnapshotComponent*>(m_componentList.GetAt(dwPos)) : nullptr;
}

// The component returned is not in the list yet and belongs to the caller. The error code is also
// left to the caller.
CSnapshotComponent* CSnapshot::CreateComponentObject(const tagSNAPCOMPONENTINFO* pInfo) {
    if (!pInfo) return nullptr;
    CSnapshotComponent* pComponent =
        CreateSnapshotComponent(pInfo->wObjectType, m_szDataDirectory, m_byStartOfGroup == 1 ? 1 : 0);
    if (!pComponent) return nullptr;
    pComponent->SetObjectID(pInfo->dwObjectID);
    pComponent->SetObjectType(pInfo->wObjectType);
    // Text fields of a record read from disk need not be terminated; the setters copy
    // no more than their own widths, which are the record's.
    pComponent->SetDescription(pInfo->szDescription);
    pComponent->SetFileName(pInfo->szFileName);
    pComponent->SetBackupLocation(pInfo->szBackupLocation);
    pComponent->SetDate(pInfo->wDate);
    pComponent->SetTime(pInfo->wTime);
    pComponent->SetSize(pInfo->dwSize);
    pComponent->SetFileExist(pInfo->byFileExist);
    pComponent->SetReservedData(pInfo->dwReservedData);
    return pComponent;
}

// The record is cleared before it is filled, so the bytes behind each text's terminator are zeros
// and not leftovers from the caller's stack. Each text is bounded by the width of its record
// field.
int CSnapshot::ObjectToInfo(const CSnapshotComponent* pComponent, tagSNAPCOMPONENTINFO* pInfo) {
    if (!pComponent || !pInfo) return 0;
    *pInfo = {};
    pInfo->byFileExist = pComponent->GetFileExist();
    pInfo->dwObjectID = pComponent->GetObjectID();
    pInfo->wObjectType = pComponent->GetObjectType();
    pComponent->GetDescription(pInfo->szDescription, sizeof pInfo->szDescription);
    pComponent->GetFileName(pInfo->szFileName, sizeof pInfo->szFileName);
    pComponent->GetBackupLocation(pInfo->szBackupLocation, sizeof pInfo->szBackupLocation);
    pInfo->wDate = pComponent->GetDate();
    pInfo->wTime = pComponent->GetTime();
    pInfo->dwSize = pComponent->GetSize();
    pInfo->dwReservedData = pComponent->GetReservedData();
    return 1;
}
