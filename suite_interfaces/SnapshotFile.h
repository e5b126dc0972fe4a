// DATBOX32: the snapshot list QVSNAPS.DAT of a data directory, one tagSNAPSHOTINFO per
// snapshot, oldest first, keyed by the snapshot ID.
#pragma once
#include "KeyedRecordFile.h"
#include "SnapshotInfo.h"

class CSnapshotFile : public CKeyedRecordFile {
public:
    // The data directory (QVSNAPS.DAT in it) or the file's full path.
    explicit CSnapshotFile(LPCSTR lpszDirectoryOrPath);

    int GetFirst(tagSNAPSHOTINFO* pRecord, DWORD* pdwPos) { return GetFirstRecord(pRecord, pdwPos); }
    int GetNext(tagSNAPSHOTINFO* pRecord, DWORD* pdwPos) { return GetNextRecord(pRecord, pdwPos); }
    int Add(const tagSNAPSHOTINFO* pRecord) { return AddRecord(pRecord); }
    int Update(const tagSNAPSHOTINFO* pRecord) { return UpdateRecord(pRecord); }
    int GetObjectInfo(tagSNAPSHOTINFO* pRecord) { return FindRecord(pRecord); }

protected:
    // A snapshot has an ID, a description and a location that end inside their fields,
    // and a location that is not empty.
    bool IsRecordSound(const BYTE* pRecord, UINT uRecordSize) const override;
};
