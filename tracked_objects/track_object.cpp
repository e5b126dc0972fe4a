/*
 * Holds the fields of one tracked object in fixed buffers and copies them from and to the track
 * file's record. Each string copy is bounded by its destination, so longer input is cut and stays
 * terminated.
 */
#include "track_object.h"

#include <win32/win32.h>

CTrackObject::CTrackObject() : m_dwObjectID(0), m_wObjectType(0), m_wNotify(0), m_szFileName(), m_szFileDescription() {
}

CTrackObject::~CTrackObject() = default;

void CTrackObject::GetObjectInfo(tagTRACKINFO* pInfo) const {
    // A null record is ignored here and in SetObjectInfo, with no sign to the caller.
    if (!pInfo) return;
    pInfo->dwObjectID = m_dwObjectID;
    pInfo->wObjectType = m_wObjectType;
    pInfo->wNotify = m_wNotify;
    lstrcpynA(pInfo->szFileName, m_szFileName, sizeof pInfo->szFileName);
    lstrcpynA(pInfo->szFileDescription, m_szFileDescription, sizeof pInfo->szFileDescription);
}

void CTrackObject::SetObjectInfo(const tagTRACKINFO* pInfo) {
    if (!pInfo) return;
    m_dwObjectID = pInfo->dwObjectID;
    m_wObjectType = pInfo->wObjectType;
    m_wNotify = pInfo->wNotify;
    // A record read from disk need not be terminated: the copies are bounded.
    lstrcpynA(m_szFileName, pInfo->szFileName, sizeof m_szFileName);
    lstrcpynA(m_szFileDescription, pInfo->szFileDescription, sizeof m_szFileDescription);
}

// Writes nothing to a null or zero-sized buffer, yet returns the pointer as given. The size counts
// the terminator: 31 yields at most 30 characters.
static LPSTR CopyField(LPSTR lpszBuffer, UINT cchBuffer, LPCSTR lpszField) {
    if (lpszBuffer && cchBuffer > 0) lstrcpynA(lpszBuffer, lpszField, cchBuffer);
    return lpszBuffer;
}

LPSTR CTrackObject::GetFileName(LPSTR lpszBuffer, UINT cchBuffer) const {
    return CopyField(lpszBuffer, cchBuffer, m_szFileName);
}

// Null is stored as an empty name; SetFileDescription treats it alike.
void CTrackObject::SetFileName(LPCSTR lpszFileName) {
    lstrcpynA(m_szFileName, lpszFileName ? lpszFileName : "", sizeof m_szFileName);
}

LPSTR CTrackObject::GetFileDescription(LPSTR lpszBuffer, UINT cchBuffer) const {
    return CopyField(lpszBuffer, cchBuffer, m_szFileDescription);
}

void CTrackObject::SetFileDescription(LPCSTR lpszDescription) {
    lstrcpynA(m_szFileDescription, lpszDescription ? lpszDescription : "", sizeof m_szFileDescription);
}
