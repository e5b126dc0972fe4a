/*
 * Gives NodeList<CString> the form of a CObject class, with every call passed on to m_list. A walk
 * starts at GetHeadPosition and calls GetNext until the position is null.
 */
#include "mfc/cstringlist.h"

CStringList::CStringList(int nBlockSize) : m_list(nBlockSize) {
}

CStringList::~CStringList() = default;

int CStringList::GetCount() const {
    return m_list.GetCount();
}

BOOL CStringList::IsEmpty() const {
    return m_list.IsEmpty();
}

POSITION CStringList::GetHeadPosition() const {
    return m_list.GetHeadPosition();
}

// The reference is to the string in the list, so assigning to it changes the list.
CString& CStringList::GetNext(POSITION& rPosition) {
    return m_list.GetNext(rPosition);
}

const CString& CStringList::GetNext(POSITION& rPosition) const {
    return m_list.GetNext(rPosition);
}

CString& CStringList::GetAt(POSITION position) {
    return m_list.GetAt(position);
}

const CString& CStringList::GetAt(POSITION position) const {
    return m_list.GetAt(position);
}

POSITION CStringList::AddTail(LPCSTR newElement) {
    return m_list.AddTail(newElement);
}

// During a walk, let GetNext move past an element before removing it by its saved position.
void CStringList::RemoveAt(POSITION position) {
    m_list.RemoveAt(position);
}

void CStringList::RemoveAll() {
    m_list.RemoveAll();
}

// Passing each answer back as startAfter visits all the equal strings in turn, until null.
POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const {
    return m_list.Find(searchValue, startAfter);
}
