// DATBOX32: the component catalogue QVCOMP.DAT of one snapshot, one tagSNAPCOMPONENTINFO
// per component, keyed by the tracked object's ID.
#pragma once
#include "KeyedRecordFile.h"
#include "SnapComponentInfo.h"

class CSnapComponentFile : public CKeyedRecordFile {
public:
    // The snapshot directory (QVCOMP.DAT in it) or the catalogue's full path.
    explicit CSnapComponentFile(LPCSTR lpszDirectoryOrPath);

    int GetFirst(tagSNAPCOMPONENTINFO* pRecord, DWORD* pdwPos) { return GetFirstRecord(pRecord, pdwPos); }
    int GetNext(tagSNAPCOMPONENTINFO* pRecord, DWORD* pdwPos) { return GetNextRecord(pRecord, pdwPos); }
    int Add(const tagSNAPCOMPONENTINFO* pRecord) { return AddRecord(pRecord); }
    int Update(const tagSNAPCOMPONENTINFO* pRecord) { return UpdateRecord(pRecord); }
    int GetObjectInfo(tagSNAPCOMPONENTINFO* pRecord) { return FindRecord(pRecord); }
};
