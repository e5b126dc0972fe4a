// The records of one registry key path within a consolidation run, and the values
// created and modified under it, so that records which cancel out can be found.
#pragma once
#include "mfc/cmapstringtoob.h"
#include "mfc/cmapstringtostring.h"
#include "mfc/cobject.h"
#include "mfc/cstring.h"
#include "mfc/cstringarray.h"

class CRegKeyGroup : public CObject {
public:
    // lpszKeyPath: the P value of the record that makes the group. Throws CMemoryException*.
    explicit CRegKeyGroup(LPCSTR lpszKeyPath);
    ~CRegKeyGroup() override;

    const CString& GetKeyPath() const { return m_strKeyPath; }
    // Key paths compare without regard to case, through this spelling.
    const CString& GetUpperKeyPath() const { return m_strUpperKeyPath; }
    BOOL IsKeyCreated() const { return m_bKeyCreated; }
    void SetKeyCreated() { m_bKeyCreated = TRUE; }
    int GetMemberCount() const { return m_members.GetSize(); }
    const CString& GetMember(int nIndex) const { return m_members.GetAt(nIndex); }

    // Appends a record's section name. Throws CMemoryException*.
    void AddMember(LPCSTR lpszSection);
    // The value records; each answers the record's result (1, or 4 without memory).
    int OnValueCreated(LPCSTR lpszValueName, LPCSTR lpszSection);
    int OnValueModified(LPCSTR lpszValueName, LPCSTR lpszSection);
    int OnValueDeleted(LPCSTR lpszValueName, LPCSTR lpszSection);
    // Deletes the section of every member from the log.
    void DeleteMemberSections() const;

private:
    // Takes the first member equal to the name (exactly) out, with its section.
    void RemoveMember(LPCSTR lpszSection);

    CString m_strKeyPath;
    CString m_strUpperKeyPath;
    BOOL m_bKeyCreated = FALSE;
    CMapStringToString m_createdValues;  // value name -> section of its latest CV record
    CMapStringToOb m_modifiedValues;     // value name -> owned CValueRecordList of its MV records
    CStringArray m_members;              // section names, in log order
};
