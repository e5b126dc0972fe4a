/*
 * Gives NodeList<CObject*> the form of a CObject class, with every call passed on to m_list. A
 * walk starts at GetHeadPosition and calls GetNext until the position is null.
 */
#include "mfc/coblist.h"

CObList::CObList(int nBlockSize) : m_list(nBlockSize) {
}

CObList::~CObList() = default;

int CObList::GetCount() const {
    return m_list.GetCount();
}

BOOL CObList::IsEmpty() const {
    return m_list.IsEmpty();
}

POSITION CObList::GetHeadPosition() const {
    return m_list.GetHeadPosition();
}

// Answers a reference to the stored pointer, so the caller can replace it in place; the const
// overload answers a copy.
CObject*& CObList::GetNext(POSITION& rPosition) {
    return m_list.GetNext(rPosition);
}

CObject* CObList::GetNext(POSITION& rPosition) const {
    return m_list.GetNext(rPosition);
}

CObject*& CObList::GetAt(POSITION position) {
    return m_list.GetAt(position);
}

CObject* CObList::GetAt(POSITION position) const {
    return m_list.GetAt(position);
}

POSITION CObList::AddTail(CObject* newElement) {
    return m_list.AddTail(newElement);
}

// To remove during a walk, save the position, call GetNext to move past it, then remove the saved
// one.
void CObList::RemoveAt(POSITION position) {
    m_list.RemoveAt(position);
}

void CObList::RemoveAll() {
    m_list.RemoveAll();
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
    return m_list.Find(searchValue, startAfter);
}
