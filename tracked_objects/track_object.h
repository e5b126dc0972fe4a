// CTrackObject: one configuration object that every snapshot backs up, as one record of
// the track file QVTRACK.DAT holds it.
#pragma once
#include <win32/types.h>

#include "TrackInfo.h"

// Field widths, each including the terminator; the setters cut longer input to them.
#define TRACK_FILE_NAME_CHARS 256
#define TRACK_DESCRIPTION_CHARS 31

class CTrackObject {
public:
    CTrackObject();
    ~CTrackObject();

    void GetObjectInfo(tagTRACKINFO* pInfo) const;
    void SetObjectInfo(const tagTRACKINFO* pInfo);
    // Copy the field into lpszBuffer (cchBuffer characters, the field's width unless
    // told) and return lpszBuffer.
    LPSTR GetFileName(LPSTR lpszBuffer, UINT cchBuffer = TRACK_FILE_NAME_CHARS) const;
    void SetFileName(LPCSTR lpszFileName);
    LPSTR GetFileDescription(LPSTR lpszBuffer, UINT cchBuffer = TRACK_DESCRIPTION_CHARS) const;
    void SetFileDescription(LPCSTR lpszDescription);
    WORD GetObjectType() const { return m_wObjectType; }
    void SetObjectType(WORD wObjectType) { m_wObjectType = wObjectType; }
    WORD GetNotify() const { return m_wNotify; }
    void SetNotify(WORD wNotify) { m_wNotify = wNotify; }
    // The ID is given once, with the record, and never changes.
    DWORD GetObjectID() const { return m_dwObjectID; }

private:
    DWORD m_dwObjectID;
    WORD m_wObjectType;
    WORD m_wNotify;
    CHAR m_szFileName[TRACK_FILE_NAME_CHARS];
    CHAR m_szFileDescription[TRACK_DESCRIPTION_CHARS];
};
