/*
 * Gives StringMap<CString> the form of a CObject class, leaving lookup, storage and walking to
 * m_map. Only SetAt does work of its own, turning the C string into a CString. A walk either
 * passes the position from GetStartPosition to GetNextAssoc, or passes each pair from
 * PGetFirstAssoc on to PGetNextAssoc.
 */
#include "mfc/cmapstringtostring.h"

CMapStringToString::CMapStringToString(int nBlockSize) : m_map(nBlockSize) {
}

CMapStringToString::~CMapStringToString() = default;

int CMapStringToString::GetCount() const {
    return m_map.GetCount();
}

BOOL CMapStringToString::IsEmpty() const {
    return m_map.IsEmpty();
}

BOOL CMapStringToString::Lookup(LPCSTR key, CString& rValue) const {
    return m_map.Lookup(key, rValue);
}

void CMapStringToString::SetAt(LPCSTR key, LPCSTR newValue) {
    // The CString is built before the map is entered, so running out of memory for it leaves the
    // map untouched. A null newValue is stored as an empty string.
    m_map.SetAt(key, CString(newValue));
}

CMapStringToString::CPair* CMapStringToString::PLookup(LPCSTR key) {
    return m_map.PLookup(key);
}

const CMapStringToString::CPair* CMapStringToString::PLookup(LPCSTR key) const {
    return m_map.PLookup(key);
}

BOOL CMapStringToString::RemoveKey(LPCSTR key) {
    return m_map.RemoveKey(key);
}

void CMapStringToString::RemoveAll() {
    m_map.RemoveAll();
}

POSITION CMapStringToString::GetStartPosition() const {
    return m_map.GetStartPosition();
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const {
    m_map.GetNextAssoc(rNextPosition, rKey, rValue);
}

CMapStringToString::CPair* CMapStringToString::PGetFirstAssoc() {
    return m_map.PGetFirstAssoc();
}

CMapStringToString::CPair* CMapStringToString::PGetNextAssoc(const CPair* pPair) {
    return m_map.PGetNextAssoc(pPair);
}
