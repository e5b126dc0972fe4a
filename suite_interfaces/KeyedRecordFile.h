// DATBOX32: a record file whose records carry a 32-bit object ID at a fixed offset, the
// common part of the typed record files (CSnapshotFile, CSnapComponentFile, CTrackFile,
// CControlFile). Records keep their file order; Update, Remove and GetObjectInfo act on
// the first record with the ID.
#pragma once
#include "FileManager.h"

class CKeyedRecordFile : public CFileManager {
public:
    // lpszDirectoryOrPath: a directory (ending with a backslash, or an existing
    // directory), which gets lpszDefaultName appended, or the file's full path.
    CKeyedRecordFile(LPCSTR lpszDirectoryOrPath, LPCSTR lpszDefaultName, UINT uRecordSize, UINT uKeyOffset);

    using CFileManager::GetTotalRecords;
    DWORD GetTotalRecords();
    // Empties the file.
    int RemoveAll();
    // Removes the record with the object ID; 0 with ERROR_NOT_FOUND when there is none.
    int Remove(DWORD dwObjectID);

protected:
    int GetFirstRecord(LPVOID lpRecord, DWORD* pdwPos);
    int GetNextRecord(LPVOID lpRecord, DWORD* pdwPos);
    int AddRecord(LPCVOID lpRecord);
    // Replaces the record with the same object ID; 0 with ERROR_NOT_FOUND when none.
    int UpdateRecord(LPCVOID lpRecord);
    // Fills the record whose object ID lpRecord holds; 0 with ERROR_NOT_FOUND when none.
    int FindRecord(LPVOID lpRecord);

private:
    // Loads the records and finds the first with the ID: its offset in the image, or -1
    // with the error code set.
    long Locate(RecordImage& image, DWORD dwObjectID, bool bWrites);
    DWORD KeyOf(LPCVOID lpRecord) const;

    UINT m_uRecordSize;
    UINT m_uKeyOffset;
};
