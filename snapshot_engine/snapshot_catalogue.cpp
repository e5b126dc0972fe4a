// The catalogue QVCOMP.DAT of a snapshot: reading it into components, writing them back,
// and creating and deleting it.
#include <cstdio>

#include <win32/win32.h>

#include "MwCore32.h"
#include "SnapComponentFile.h"
#include "snapshot.h"
#include "snapshot_component.h"

namespace {

// The catalogue opened in a mode, closed whichever way an operation leaves. An empty
// path (one that BuildCompFilePath could not make) does not open.
class Catalogue : public CSnapComponentFile {
public:
    // The base is constructed with the path before Open runs. An empty path stops the expression
    // at its first operand, so Open is not called.
    Catalogue(LPCSTR lpszPath, int nMode) : CSnapComponentFile(lpszPath), m_bOpen(*lpszPath && Open(nMode)) {}
    ~Catalogue() override { Close(); }
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

}  // namespace

// An empty part gets no separator: without a location the path is the data directory followed
// directly by the catalogue name.
static LPCSTR BackslashUnlessEndsWithOne(LPCSTR lpszPath) {
    return *lpszPath && !MwEndsWithBackslash(lpszPath) ? "\\" : "";
}

// With data directory C:\DATA and location S1 the result is C:\DATA\S1\QVCOMP.DAT; a backslash
// already at the end of a part is not doubled. snprintf returns the length the whole path needs,
// so 259 fits and 260 or more means it was cut. The buffer is then emptied, so that a cut path
// cannot name some other file.
int CSnapshot::BuildCompFilePath(LPSTR lpszBuffer) {
    int n = std::snprintf(lpszBuffer, MAX_PATH, "%s%s%s%s%s", m_szDataDirectory,
                          BackslashUnlessEndsWithOne(m_szDataDirectory), m_szLocation,
                          BackslashUnlessEndsWithOne(m_szLocation), SNAP_CATALOGUE_NAME);
    if (n > 0 && n < MAX_PATH) return 1;
    *lpszBuffer = 0;
    return 0;
}

// Works only on an empty list; call UnReadComponents first to pick up a catalogue changed on disk.
// An empty catalogue counts as a failure, with SNAP_ERROR_NO_COMPONENTS.
int CSnapshot::ReadComponents() {
    m_dwErrorCode = 0;
    if (!m_componentList.IsEmpty()) return 1;
    CHAR szPath[MAX_PATH];
    BuildCompFilePath(szPath);
    Catalogue catalogue(szPath, CFileManager::MODE_READ);
    if (!catalogue.IsOpen()) {
        m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
        return 0;
    }
    tagSNAPCOMPONENTINFO info;
    DWORD dwPos = 0;
    for (int bMore = catalogue.GetFirst(&info, &dwPos); bMore; bMore = catalogue.GetNext(&info, &dwPos)) {
        // An unknown type code has shown the factory's message; what was read stays.
        CSnapshotComponent* pComponent = CreateComponentObject(&info);
        // Until ListComponent succeeds the component belongs to this loop, which therefore deletes
        // it on failure; deleting null does nothing.
        if (!pComponent || !ListComponent(pComponent)) {
            delete pComponent;
            m_dwErrorCode = SNAP_ERROR_MAKE_OBJECT;
            return 0;
        }
    }
    if (m_componentList.IsEmpty()) {
        m_dwErrorCode = SNAP_ERROR_NO_COMPONENTS;
        return 0;
    }
    return 1;
}

// Works on a catalogue the caller has opened for reading and writing, so WriteComponents can store
// the whole list with one opening.
int CSnapshot::StoreComponent(CSnapComponentFile& file, const CSnapshotComponent* pComponent) {
    tagSNAPCOMPONENTINFO info;
    if (!ObjectToInfo(pComponent, &info)) {
        m_dwErrorCode = SNAP_ERROR_MAKE_OBJECT;
        return 0;
    }
    if (file.Update(&info)) return 1;
    // Only a missing record is appended: after any other failure the record may be
    // there, and a second copy would list the component twice.
    if (file.GetErrorCode() != ERROR_NOT_FOUND || !file.Add(&info)) {
        m_dwErrorCode = SNAP_ERROR_ADD_RECORD;
        return 0;
    }
    return 1;
}

int CSnapshot::WriteComponents() {
    m_dwErrorCode = 0;
    if (m_componentList.IsEmpty()) {
        m_dwErrorCode = SNAP_ERROR_NO_COMPONENTS;
        return 0;
    }
    CHAR szPath[MAX_PATH];
    BuildCompFilePath(szPath);
    Catalogue catalogue(szPath, CFileManager::MODE_READWRITE);
    if (!catalogue.IsOpen()) {
        m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
        return 0;
    }
    int nResult = 0;
    DWORD dwPos = m_componentList.GetHeadPosition();
    while (dwPos) {
        // The first failure ends the loop with the error code StoreComponent set. Records stored
        // before it stay in the catalogue; since an existing record is replaced, a repeated call
        // does not duplicate them.
        nResult = StoreComponent(catalogue, reinterpret_cast<CSnapshotComponent*>(m_componentList.GetNext(&dwPos)));
        if (!nResult) break;
    }
    return nResult;
}

int CSnapshot::UpdateComponent(DWORD dwObjectID) {
    m_dwErrorCode = 0;
    // The component must be in the list: GetComponent looks only in memory and sets the error code
    // when the ID is missing.
    CSnapshotComponent* pComponent = GetComponent(dwObjectID);
    if (!pComponent) return 0;
    CHAR szPath[MAX_PATH];
    BuildCompFilePath(szPath);
    Catalogue catalogue(szPath, CFileManager::MODE_READWRITE);
    if (!catalogue.IsOpen()) {
        m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
        return 0;
    }
    return StoreComponent(catalogue, pComponent);
}

int CSnapshot::RemoveComponent(DWORD dwObjectID, std::unique_ptr<CSnapshotComponent>* pDetached) {
    m_dwErrorCode = 0;
    DWORD dwPos = FindPosition(dwObjectID);
    if (!dwPos) return 0;
    // The list entry is only a pointer value, so the object may be handed over or deleted before
    // RemoveAt drops the entry. IndexComponents has to come after RemoveAt, because it reads the
    // ID of each listed component and would otherwise touch the one just given up.
    auto* pComponent = reinterpret_cast<CSnapshotComponent*>(m_componentList.GetAt(dwPos));
    if (pDetached)
        pDetached->reset(pComponent);
    else
        delete pComponent;
    m_componentList.RemoveAt(dwPos, 0);
    IndexComponents();

    CHAR szPath[MAX_PATH];
    BuildCompFilePath(szPath);
    DWORD dwLeft = 0;
    DWORD dwCountError = 0;
    int nResult = 1;
    {
        // The inner block closes the catalogue at its end, before DeleteCompFile tries to delete
        // the file. A failure to open it returns with the component already out of the list and,
        // with pDetached, already in the caller's hands.
        Catalogue catalogue(szPath, CFileManager::MODE_READWRITE);
        if (!catalogue.IsOpen()) {
            m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
            return 0;
        }
        if (!catalogue.Remove(dwObjectID)) {
            m_dwErrorCode = SNAP_ERROR_REMOVE_RECORD;
            nResult = 0;
        }
        // The count is taken even when Remove failed, and both results are saved here because the
        // catalogue object is gone when they are tested.
        dwLeft = catalogue.GetTotalRecords();
        dwCountError = catalogue.GetErrorCode();
    }
    // A count that could not be read is no empty catalogue.
    if (dwLeft == 0 && dwCountError == 0) {
        EmptyComponentList();
        DeleteCompFile(szPath);
    }
    return nResult;
}

int CSnapshot::CreateComponentFile() {
    m_dwErrorCode = 0;
    CHAR szPath[MAX_PATH];
    if (!BuildCompFilePath(szPath)) {
        m_dwErrorCode = SNAP_ERROR_CREATE_CATALOGUE;
        return 0;
    }
    // Uses the base class because Catalogue would try to open a file that need not exist yet.
    // Create makes it, and it is closed again at once; later operations open it for themselves.
    CSnapComponentFile catalogue(szPath);
    if (!catalogue.Create(CFileManager::MODE_READWRITE)) {
        m_dwErrorCode = SNAP_ERROR_CREATE_CATALOGUE;
        return 0;
    }
    catalogue.Close();
    return 1;
}

int CSnapshot::DeleteComponentFile(int bForce) {
    m_dwErrorCode = 0;
    CHAR szPath[MAX_PATH];
    if (!BuildCompFilePath(szPath)) {
        m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
        return 0;
    }
    // The forced path neither opens the catalogue nor empties the list in memory; the other path
    // empties the list once it knows that the catalogue holds no records.
    if (bForce) return DeleteCompFile(szPath);
    {
        // This block also ends before the delete, so the file is closed by then. A count that
        // fails is reported as SNAP_ERROR_OPEN_CATALOGUE rather than taken for 0.
        Catalogue catalogue(szPath, CFileManager::MODE_READ);
        if (!catalogue.IsOpen()) {
            m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
            return 0;
        }
        DWORD dwRecords = catalogue.GetTotalRecords();
        if (catalogue.GetErrorCode() != 0) {
            m_dwErrorCode = SNAP_ERROR_OPEN_CATALOGUE;
            return 0;
        }
        if (dwRecords > 0) {
            m_dwErrorCode = SNAP_ERROR_CATALOGUE_NOT_EMPTY;
            return 0;
        }
    }
    EmptyComponentList();
    return DeleteCompFile(szPath);
}

// A file that was already missing counts as deleted, and its directory is still tried. The outcome
// for the directory is ignored, because other files may rightly keep it in place.
int CSnapshot::DeleteCompFile(LPCSTR lpszPath) {
    CHAR szDirectory[MW_PATH_PART_SIZE];
    if (!lpszPath || !MwSplitPath(lpszPath, szDirectory, nullptr)) {
        m_dwErrorCode = SNAP_ERROR_MAKE_OBJECT;
        return 0;
    }
    // A catalogue that is still there after the delete was not deleted.
    if (!MwDeleteFile(lpszPath) && MwFileExists(lpszPath)) {
        m_dwErrorCode = SNAP_ERROR_DELETE_CATALOGUE;
        return 0;
    }
    MwRemoveEmptyDirectory(szDirectory);
    return 1;
}

int CSnapshot::UpdateDateTime() {
    m_dwErrorCode = 0;
    CHAR szPath[MAX_PATH];
    MWFILESTAMP stamp;
    // Both fields change only after the stamp has been read, so a failure keeps the old date and
    // time. They are in DOS format, one 16-bit word each.
    if (!BuildCompFilePath(szPath) || !MwGetFileStamp(szPath, &stamp)) {
        m_dwErrorCode = SNAP_ERROR_CATALOGUE_STAMP;
        return 0;
    }
    m_wDate = stamp.wDosDate;
    m_wTime = stamp.wDosTime;
    return 1;
}
