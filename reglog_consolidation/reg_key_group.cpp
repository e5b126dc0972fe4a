/*
 * Collects the records of one key path and drops those that cancel out. Each record's section name
 * is first added as a member; the value handlers then note creations and modifications by value
 * name. A deletion looks its value up there and, if the log also created it, takes the records
 * concerned out of both the member list and the log file.
 */
#include "reg_key_group.h"

#include <new>

#include "log_file.h"
#include "memory_guard.h"
#include "value_record_list.h"

CRegKeyGroup::CRegKeyGroup(LPCSTR lpszKeyPath)
    : m_strKeyPath(lpszKeyPath), m_strUpperKeyPath(lpszKeyPath), m_createdValues(10), m_modifiedValues(10) {
    m_strUpperKeyPath.MakeUpper();
    m_members.SetSize(0, 10);
}

// The map holds bare pointers, so the lists still in it are freed here.
CRegKeyGroup::~CRegKeyGroup() {
    for (auto* pPair = m_modifiedValues.PGetFirstAssoc(); pPair; pPair = m_modifiedValues.PGetNextAssoc(pPair))
        delete pPair->value;
}

void CRegKeyGroup::AddMember(LPCSTR lpszSection) {
    m_members.Add(lpszSection);
}

int CRegKeyGroup::OnValueCreated(LPCSTR lpszValueName, LPCSTR lpszSection) {
    // A second creation of the same value overwrites the first: after CV 1 and CV 2 the map holds
    // CV 2, and CV 1 can no longer be cancelled.
    return RunCatchingMemory([&] { m_createdValues.SetAt(lpszValueName, lpszSection); });
}

int CRegKeyGroup::OnValueModified(LPCSTR lpszValueName, LPCSTR lpszSection) {
    CObject* pFound;
    if (m_modifiedValues.Lookup(lpszValueName, pFound))
        return RunCatchingMemory([&] { static_cast<CValueRecordList*>(pFound)->AddRecord(lpszSection); });
    // This method owns the new list until SetAt has put it in the map; a failure on the way frees
    // it below.
    CValueRecordList* pList = new (std::nothrow) CValueRecordList;
    if (!pList) return HIVLER_OUT_OF_MEMORY;
    int nResult = RunCatchingMemory([&] {
        pList->AddRecord(lpszSection);
        m_modifiedValues.SetAt(lpszValueName, pList);
    });
    if (nResult != HIVLER_SUCCESS) delete pList;
    return nResult;
}

int CRegKeyGroup::OnValueDeleted(LPCSTR lpszValueName, LPCSTR lpszSection) {
    const CMapStringToString::CPair* pCreated = m_createdValues.PLookup(lpszValueName);
    // The value existed before the log began, so its deletion, and any changes noted for it, must
    // stay for the restore.
    if (!pCreated) return HIVLER_SUCCESS;

    // Created and deleted within the log: neither record, nor any change in between, is kept.
    RemoveMember(pCreated->value);
    RemoveMember(lpszSection);
    // Done after the removals because pCreated points into this map. A later creation of the same
    // value starts afresh.
    m_createdValues.RemoveKey(lpszValueName);
    CObject* pFound;
    if (m_modifiedValues.Lookup(lpszValueName, pFound)) {
        auto* pList = static_cast<CValueRecordList*>(pFound);
        const CStringList& records = pList->GetRecords();
        for (POSITION position = records.GetHeadPosition(); position;) RemoveMember(records.GetNext(position));
        delete pList;
        // The entry has to go along with the list, or the destructor would delete the list again.
        m_modifiedValues.RemoveKey(lpszValueName);
    }
    return HIVLER_SUCCESS;
}

void CRegKeyGroup::DeleteMemberSections() const {
    for (int i = 0; i < m_members.GetSize(); ++i) DeleteLogSection(m_members.GetAt(i));
}

// Takes the name out of the file and the member list together, so the index cannot name a section
// that is gone. An unknown name changes nothing.
void CRegKeyGroup::RemoveMember(LPCSTR lpszSection) {
    for (int i = 0; i < m_members.GetSize(); ++i) {
        if (m_members.GetAt(i) == lpszSection) {
            DeleteLogSection(lpszSection);
            m_members.RemoveAt(i);
            return;
        }
    }
}
