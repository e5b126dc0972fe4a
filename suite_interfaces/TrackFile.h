// DATBOX32: the track file QVTRACK.DAT of a data directory, one tagTRACKINFO per tracked
// object, keyed by the object ID.
#pragma once
#include "KeyedRecordFile.h"
#include "TrackInfo.h"

class CTrackFile : public CKeyedRecordFile {
public:
    // The data directory (QVTRACK.DAT in it) or the file's full path.
    explicit CTrackFile(LPCSTR lpszDirectoryOrPath);

    int GetFirst(tagTRACKINFO* pRecord, DWORD* pdwPos) { return GetFirstRecord(pRecord, pdwPos); }
    int GetNext(tagTRACKINFO* pRecord, DWORD* pdwPos) { return GetNextRecord(pRecord, pdwPos); }
    int Add(const tagTRACKINFO* pRecord) { return AddRecord(pRecord); }
    int Update(const tagTRACKINFO* pRecord) { return UpdateRecord(pRecord); }
    int GetObjectInfo(tagTRACKINFO* pRecord) { return FindRecord(pRecord); }

protected:
    // A tracked object has an ID, a type of 1 to 4, a file name that is not empty, and a
    // file name and a description that end inside their fields.
    bool IsRecordSound(const BYTE* pRecord, UINT uRecordSize) const override;
};
