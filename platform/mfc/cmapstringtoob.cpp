/*
 * Gives StringMap<CObject*> the form of a CObject class: the methods pass their arguments to m_map
 * and return its answer unchanged. A walk either passes the position from GetStartPosition to
 * GetNextAssoc, or passes each pair from PGetFirstAssoc on to PGetNextAssoc. Hashing out a change
 * in lookup or storage therefore means changing the template, not this class.
 */
#include "mfc/cmapstringtoob.h"

CMapStringToOb::CMapStringToOb(int nBlockSize) : m_map(nBlockSize) {
}

CMapStringToOb::~CMapStringToOb() = default;

int CMapStringToOb::GetCount() const {
    return m_map.GetCount();
}

BOOL CMapStringToOb::IsEmpty() const {
    return m_map.IsEmpty();
}

BOOL CMapStringToOb::Lookup(LPCSTR key, CObject*& rValue) const {
    return m_map.Lookup(key, rValue);
}

void CMapStringToOb::SetAt(LPCSTR key, CObject* newValue) {
    m_map.SetAt(key, newValue);
}

CMapStringToOb::CPair* CMapStringToOb::PLookup(LPCSTR key) {
    return m_map.PLookup(key);
}

const CMapStringToOb::CPair* CMapStringToOb::PLookup(LPCSTR key) const {
    return m_map.PLookup(key);
}

BOOL CMapStringToOb::RemoveKey(LPCSTR key) {
    return m_map.RemoveKey(key);
}

// Objects known only through this map must be walked and deleted before this call, since their
// pointers go with the entries.
void CMapStringToOb::RemoveAll() {
    m_map.RemoveAll();
}

POSITION CMapStringToOb::GetStartPosition() const {
    return m_map.GetStartPosition();
}

void CMapStringToOb::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CObject*& rValue) const {
    m_map.GetNextAssoc(rNextPosition, rKey, rValue);
}

CMapStringToOb::CPair* CMapStringToOb::PGetFirstAssoc() {
    return m_map.PGetFirstAssoc();
}

CMapStringToOb::CPair* CMapStringToOb::PGetNextAssoc(const CPair* pPair) {
    return m_map.PGetNextAssoc(pPair);
}
