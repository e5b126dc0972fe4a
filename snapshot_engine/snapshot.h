// CSnapshot: one snapshot in memory, with the snapshot-level fields its manager keeps in
// the snapshot list and the components of its catalogue QVCOMP.DAT, which lies in the
// snapshot's directory under the data directory.
//
// Every operation leaves its result in the error code (0, or a SNAP_ERROR_* code below);
// those returning int answer non-zero for success, those returning a component answer
// none on failure. The snapshot owns the components in its list.
#pragma once
#include <memory>
#include <unordered_map>

#include <win32/types.h>

#include "GenList.h"
#include "SnapComponentInfo.h"

class CSnapComponentFile;
class CSnapshotComponent;

#define SNAP_ERROR_NO_SUCH_COMPONENT 3201    // no component with the given ID
#define SNAP_ERROR_NO_COMPONENTS 3202        // the list, or the catalogue, is empty
#define SNAP_ERROR_CATALOGUE_NOT_EMPTY 3203  // the catalogue still holds records
#define SNAP_ERROR_CREATE_CATALOGUE 3204
#define SNAP_ERROR_OPEN_CATALOGUE 3205
#define SNAP_ERROR_ADD_RECORD 3206
#define SNAP_ERROR_REMOVE_RECORD 3207
#define SNAP_ERROR_MAKE_OBJECT 3208       // an object or record could not be made
#define SNAP_ERROR_CATALOGUE_STAMP 3209   // the catalogue's date and time could not be read
#define SNAP_ERROR_DELETE_CATALOGUE 3210  // the catalogue file could not be deleted

// Field widths, each including the terminator; the setters cut longer input to them.
#define SNAP_DATA_DIRECTORY_CHARS 256
#define SNAP_DESCRIPTION_CHARS 61
#define SNAP_LOCATION_CHARS 15

#define SNAP_CATALOGUE_NAME "QVCOMP.DAT"

class CSnapshot {
public:
    explicit CSnapshot(LPCSTR lpszDataDirectory);
    ~CSnapshot();
    CSnapshot(const CSnapshot&) = delete;
    CSnapshot& operator=(const CSnapshot&) = delete;

    DWORD GetErrorCode() const { return m_dwErrorCode; }
    DWORD GetObjectID() const { return m_dwObjectID; }
    void SetObjectID(DWORD dwObjectID) { m_dwObjectID = dwObjectID; }
    WORD GetDate() const { return m_wDate; }
    void SetDate(WORD wDate) { m_wDate = wDate; }
    WORD GetTime() const { return m_wTime; }
    void SetTime(WORD wTime) { m_wTime = wTime; }
    void GetDescription(LPSTR lpszBuffer, WORD wSize) const;
    void SetDescription(LPCSTR lpszDescription);
    void GetLocation(LPSTR lpszBuffer, WORD wSize) const;
    void SetLocation(LPCSTR lpszLocation);
    WORD GetPreserved() const { return m_wPreserved; }
    void SetPreserved(WORD wPreserved) { m_wPreserved = wPreserved; }
    WORD GetVirtualStatus() const { return m_wVirtualStatus; }
    void SetVirtualStatus(WORD wVirtualStatus) { m_wVirtualStatus = wVirtualStatus; }
    BYTE GetStartOfGroup() const { return m_byStartOfGroup; }
    void SetStartOfGroup(BYTE byStartOfGroup) { m_byStartOfGroup = byStartOfGroup; }

    // Fills the list from the catalogue; a list already read is kept as it is.
    int ReadComponents();
    // Empties the list, so that the next ReadComponents reads the catalogue again.
    int UnReadComponents();
    // Writes every listed component: a record with the same ID is replaced, others appended.
    int WriteComponents();
    int UpdateComponent(DWORD dwObjectID);
    // A new empty component of the type, appended to the list with the ID.
    CSnapshotComponent* AddComponent(DWORD dwObjectID, WORD wObjectType);
    // Takes the component out of the list and its record out of the catalogue, which is
    // deleted with its last record. The component's backup file is not touched. With
    // pDetached the component is handed over instead of destroyed, so that its backup
    // can be released once no record names it.
    int RemoveComponent(DWORD dwObjectID, std::unique_ptr<CSnapshotComponent>* pDetached = nullptr);
    CSnapshotComponent* GetFirst(DWORD& dwPosition);
    CSnapshotComponent* GetNext(DWORD& dwPosition);
    CSnapshotComponent* GetComponent(DWORD dwObjectID);
    int CreateComponentFile();
    // Deletes the catalogue: with bForce whatever it holds, otherwise only when empty.
    int DeleteComponentFile(int bForce);
    // The snapshot's date and time become those of its catalogue file.
    int UpdateDateTime();

protected:
    // The catalogue's path into lpszBuffer (MAX_PATH characters); 0 when it does not fit.
    int BuildCompFilePath(LPSTR lpszBuffer);
    void EmptyComponentList();
    CSnapshotComponent* CreateComponentObject(const tagSNAPCOMPONENTINFO* pInfo);
    int ObjectToInfo(const CSnapshotComponent* pComponent, tagSNAPCOMPONENTINFO* pInfo);
    // Deletes a catalogue file, then its directory when nothing else is left in it; 0
    // with SNAP_ERROR_MAKE_OBJECT for a path that names no file in a directory, or with
    // SNAP_ERROR_DELETE_CATALOGUE when the file is still there.
    int DeleteCompFile(LPCSTR lpszPath);

private:
    DWORD FindPosition(DWORD dwObjectID);
    // Appends the component to the list and its ID to the index; 0 without memory.
    int ListComponent(CSnapshotComponent* pComponent);
    // The index anew from the list, after a removal that may uncover a later duplicate.
    void IndexComponents();
    // Replaces the component's record, or appends it when the catalogue has none.
    int StoreComponent(CSnapComponentFile& file, const CSnapshotComponent* pComponent);

    DWORD m_dwErrorCode;
    CHAR m_szDataDirectory[SNAP_DATA_DIRECTORY_CHARS];
    CGenList m_componentList;
    // The list position of the first component with each ID: a decision asks the
    // previous snapshot for the component of every tracked object, and a walk of the
    // list for each would cost the square of their number. A listed component keeps
    // the ID it was listed with.
    std::unordered_map<DWORD, DWORD> m_positionByID;
    DWORD m_dwObjectID;
    BYTE m_byStartOfGroup;
    WORD m_wDate;
    WORD m_wTime;
    CHAR m_szDescription[SNAP_DESCRIPTION_CHARS];
    CHAR m_szLocation[SNAP_LOCATION_CHARS];
    WORD m_wPreserved;
    WORD m_wVirtualStatus;
};
